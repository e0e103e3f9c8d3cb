// Start times of the browser build, for docs/web.md: with the CPU throttled 4x, the first frame
// of N fresh loads (each in a browser of its own, nothing kept) and of two reloads after each,
// on the phone-sized page browser_test.mjs uses. Prints each time and the medians.
//   node tests/web/start_times.mjs SITE_DIR [N]
// Compare two builds by running this for each in turn, since a shared machine's load changes
// every figure.
import { chromium } from 'playwright-core';
import { spawn, execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const [site, count] = process.argv.slice(2);
if (!site) {
  console.error('usage: start_times.mjs SITE_DIR [N]');
  process.exit(2);
}
const n = Math.max(1, Number(count) || 3);
const here = path.dirname(fileURLToPath(import.meta.url));
const chromiumPath = process.env.LUMIVAR_CHROMIUM ||
  execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();

const server = spawn(process.execPath, [path.join(here, '../../scripts/web_serve.mjs'), site, '0'], {
  stdio: ['ignore', 'pipe', 'inherit'],
});
const url = await new Promise((resolve, reject) => {
  server.stdout.once('data', (d) => {
    const m = /serving (\S+)/.exec(String(d));
    m ? resolve(m[1]) : reject(new Error(`server said ${d}`));
  });
});

const fresh = [], reload = [];
try {
  for (let i = 0; i < n; ++i) {
    const browser = await chromium.launch({
      executablePath: chromiumPath, args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
    });
    const context = await browser.newContext({ viewport: { width: 360, height: 740 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    const throttle = (rate) => cdp.send('Emulation.setCPUThrottlingRate', { rate });
    const first = async (how) => {
      await throttle(4);
      if (how === 'reload') await page.reload();
      else await page.goto(url);
      await page.waitForFunction(() => window.Module && Module.lumivarFirstFrameAt, null, { timeout: 60000 });
      const t = await page.evaluate(() => Module.lumivarFirstFrameAt);
      await throttle(1);
      return Math.round(t);
    };
    fresh.push(await first('fresh'));
    await page.waitForTimeout(6000);  // what the first visit keeps is written while nothing moves
    for (let k = 0; k < 2; ++k) {
      reload.push(await first('reload'));
      await page.waitForTimeout(2000);
    }
    await browser.close();
  }
} finally {
  server.kill();
}
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
console.log(`fresh load: ${fresh.join(' ')} ms, median ${median(fresh)}`);
console.log(`reload: ${reload.join(' ')} ms, median ${median(reload)}`);
