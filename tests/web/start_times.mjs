// Start times of the browser build, for docs/web.md: with the CPU throttled 4x, the first frame
// of N fresh loads (each in a browser of its own, nothing kept) and of two reloads after each,
// on the phone-sized page browser_test.mjs uses. Prints each time and the medians.
//   node tests/web/start_times.mjs SITE_DIR [N]
// Compare two builds by running this for each in turn, since a shared machine's load changes
// every figure.
import { launchBrowser, phone, serve } from './phone.mjs';

const [site, count] = process.argv.slice(2);
if (!site) {
  console.error('usage: start_times.mjs SITE_DIR [N]');
  process.exit(2);
}
const n = Math.max(1, Number(count) || 3);
const server = await serve(site);
const url = server.url;

const fresh = [], reload = [];
try {
  for (let i = 0; i < n; ++i) {
    const browser = await launchBrowser();
    const context = await browser.newContext(phone);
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
  server.child.kill();
}
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
console.log(`fresh load: ${fresh.join(' ')} ms, median ${median(fresh)}`);
console.log(`reload: ${reload.join(' ')} ms, median ${median(reload)}`);
