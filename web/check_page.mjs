// The page around the game, checked in Debian's Chromium: what the game test does not look at.
//   node web/check_page.mjs SITE_DIR
// SITE_DIR is an assembled site (build-web/site). It is copied, so the check can stand in for a
// new build. Each check prints one line; the first failure stops the run with status 1.
// Checked: the first screen's download; the canvas's place and the letterbox on a phone, sideways
// and on a desktop; the manifest and its icons; the full-screen button; the phone's keyboard
// (typing, Backspace, an IME's composition, Enter) and that SDL hears none of it; Back through the
// page's history; export and import; the whole font handed over; the offline copy, and a new
// build's copy replacing it.
import { createRequire } from 'node:module';
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.dirname(here);
// The test driver the project pins with the browser test.
const { chromium } = createRequire(path.join(repo, 'tests/web/package.json'))('playwright-core');

const FIRST_SCREEN_LIMIT = 2.5e6;  // bytes on the wire before the first frame
const GAME_BG = [0x16, 0x1a, 0x33];

const [siteArg] = process.argv.slice(2);
if (!siteArg) {
  console.error('usage: node web/check_page.mjs SITE_DIR');
  process.exit(2);
}
const site = fs.mkdtempSync(path.join(os.tmpdir(), 'lumivar-page-'));
fs.cpSync(siteArg, site, { recursive: true });

const step = (what) => console.log(`page check: ${what}`);
function fail(what) {
  process.exitCode = 1;
  throw new Error(what);
}
function expect(ok, what) { if (!ok) fail(what); }

function chromiumPath() {
  if (process.env.LUMIVAR_CHROMIUM) return process.env.LUMIVAR_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (set LUMIVAR_CHROMIUM)');
}

async function serve(dir) {
  const child = spawn(process.execPath, [path.join(repo, 'scripts/web_serve.mjs'), dir, '0'],
                      { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    child.stdout.once('data', (d) => {
      const m = /serving (\S+)/.exec(String(d));
      m ? resolve(m[1]) : reject(new Error(`server said ${d}`));
    });
    child.once('exit', (code) => reject(new Error(`server exited ${code}`)));
  });
  return { child, url };
}

const browser = await chromium.launch({
  executablePath: chromiumPath(),
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
const server = await serve(site);
const contexts = [];

async function open(options) {
  const context = await browser.newContext({ acceptDownloads: true, ...options });
  contexts.push(context);
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log(`page check: page error: ${e.stack || e.message}`));
  return { context, page, cdp: await context.newCDPSession(page) };
}

async function firstFrame(page) {
  await page.waitForFunction(() => window.Module && Module.lumivarFirstFrameAt, null, { timeout: 60000 });
}

// The canvas's box and the window's, in CSS pixels.
const layout = (page) => page.evaluate(() => {
  const r = document.getElementById('canvas').getBoundingClientRect();
  return { x: r.left, y: r.top, w: r.width, h: r.height, vw: innerWidth, vh: innerHeight };
});

function centred9x16(b, what) {
  expect(Math.abs(b.w / b.h - 9 / 16) < 0.01, `${what}: the canvas is ${b.w}x${b.h}, not 9:16`);
  expect(Math.abs(b.w - b.vw) < 1 || Math.abs(b.h - b.vh) < 1, `${what}: the canvas ${b.w}x${b.h} fills neither side of ${b.vw}x${b.vh}`);
  expect(Math.abs(b.x - (b.vw - b.w) / 2) <= 1 && Math.abs(b.y - (b.vh - b.h) / 2) <= 1,
         `${what}: the canvas at ${b.x},${b.y} is not centred`);
}

// The colour of a page pixel (CSS pixels), from a screenshot decoded by the browser.
async function pixel(page, x, y) {
  const png = await page.screenshot({ clip: { x, y, width: 1, height: 1 }, scale: 'css' });
  return page.evaluate(async (b64) => {
    const img = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
    const g = new OffscreenCanvas(1, 1).getContext('2d');
    g.drawImage(img, 0, 0);
    return [...g.getImageData(0, 0, 1, 1).data.slice(0, 3)];
  }, png.toString('base64'));
}

function pngSize(buf) {
  expect(buf.subarray(1, 4).toString() === 'PNG', 'an icon is not a PNG');
  return [buf.readUInt32BE(16), buf.readUInt32BE(20)];
}

try {
  // ---- A phone, portrait: the first screen's download, the place of the canvas.
  {
    const { page, cdp } = await open({ viewport: { width: 360, height: 740 }, deviceScaleFactor: 3,
                                       isMobile: true, hasTouch: true });
    await cdp.send('Network.enable');
    const wire = new Map();
    cdp.on('Network.requestWillBeSent', (e) => wire.set(e.requestId, { url: e.request.url, bytes: 0 }));
    cdp.on('Network.loadingFinished', (e) => { if (wire.has(e.requestId)) wire.get(e.requestId).bytes = e.encodedDataLength; });
    await page.goto(server.url);
    await firstFrame(page);
    await page.waitForFunction(() => Module.lumivarFullFont, null, { timeout: 60000 });
    // Everything the page fetched, less what it fetches after the first frame on purpose.
    let first = 0;
    const late = [];
    for (const r of wire.values()) {
      if (/fonts\/wqy-microhei\.ttc$|sw\.js$/.test(r.url)) late.push(r);
      else first += r.bytes;
    }
    expect(first <= FIRST_SCREEN_LIMIT, `the first screen downloads ${(first / 1e6).toFixed(2)} MB`);
    step(`first screen: ${(first / 1e6).toFixed(2)} MB on the wire (limit 2.5); the whole font after it: ${(late.reduce((a, r) => a + r.bytes, 0) / 1e6).toFixed(2)} MB`);

    const b = await layout(page);
    centred9x16(b, 'phone');
    const bar = await pixel(page, 4, 2);
    expect(bar.every((c, i) => Math.abs(c - GAME_BG[i]) <= 2), `the letterbox is rgb(${bar}), not the game's background`);
    expect(!(await page.isVisible('#rotate')), 'the rotate hint shows in portrait');
    step(`phone 360x740: canvas ${b.w}x${b.h} at ${b.x},${b.y}, letterbox rgb(${bar})`);

    // The manifest, and icons of the sizes it says.
    const manifest = await page.evaluate(async () => (await fetch(document.querySelector('link[rel=manifest]').href)).json());
    expect(manifest.name === 'Lumivar' && manifest.display === 'standalone' && manifest.orientation === 'portrait',
           `the manifest is ${JSON.stringify(manifest)}`);
    for (const icon of manifest.icons) {
      const buf = Buffer.from(await page.evaluate(async (src) => [...new Uint8Array(await (await fetch(src)).arrayBuffer())], icon.src));
      const [w, h] = pngSize(buf);
      expect(`${w}x${h}` === icon.sizes, `${icon.src} is ${w}x${h}, the manifest says ${icon.sizes}`);
    }
    step(`manifest: ${manifest.icons.length} icons, portrait, standalone`);

    // The full-screen button: in the bar above the canvas, clear of it.
    const fsBox = await page.locator('#fullscreen').boundingBox();
    expect(fsBox && fsBox.y + fsBox.height <= b.y, `the full-screen button ${JSON.stringify(fsBox)} covers the canvas`);
    await page.locator('#fullscreen').tap();
    await page.waitForFunction(() => document.fullscreenElement, null, { timeout: 5000 });
    await page.waitForFunction(() => document.getElementById('fullscreen').hidden);
    centred9x16(await layout(page), 'full screen');
    await page.evaluate(() => document.exitFullscreen());
    await page.waitForFunction(() => !document.getElementById('fullscreen').hidden);
    step('full screen: the button takes the page full screen and hides there');

    // The phone's keyboard: what the field gets reaches the game, and never SDL's window keys.
    // Each game function the page calls is watched through a spy, put back after each call:
    // Emscripten's export replaces itself with the bare function at its first call.
    await page.evaluate(() => {
      window.spy = (name, note) => {
        let real = Module[name];
        const watch = function () {
          note(...arguments);
          const result = real.apply(this, arguments);
          if (Module[name] !== watch) {
            real = Module[name];
            Module[name] = watch;
          }
          return result;
        };
        Module[name] = watch;
      };
    });
    await page.evaluate(() => {
      window.seen = { typed: [], keys: [], window: 0 };
      spy('ccall', (name, ret, types, args) => { if (name === 'lumivar_type') seen.typed.push(args[0]); });
      spy('_lumivar_key', (c) => seen.keys.push(c));
      window.addEventListener('keydown', () => seen.window++);
      Module.lumivarTextInput(true);
    });
    expect(await page.evaluate(() => document.activeElement.id === 'typing'), 'the keyboard field has no focus');
    await page.keyboard.type('ab');
    await page.keyboard.press('Backspace');
    await cdp.send('Input.imeSetComposition', { text: 'ni', selectionStart: 2, selectionEnd: 2 });
    await cdp.send('Input.insertText', { text: '你' });
    await page.keyboard.press('Enter');
    await page.evaluate(() => Module.lumivarTextInput(false));
    const seen = await page.evaluate(() => window.seen);
    expect(seen.typed.join('|') === 'a|b|你', `typed ${JSON.stringify(seen.typed)}`);
    expect(seen.keys.join() === '8,13', `keys ${JSON.stringify(seen.keys)}`);
    expect(seen.window === 0, `SDL's window heard ${seen.window} keys`);
    expect(await page.evaluate(() => document.activeElement.id !== 'typing'), 'the keyboard stays open');
    step('keyboard: typing, Backspace, an IME\'s word and Enter reach the game; SDL hears none');

    // Back: a touch puts the guard on; each Back reaches the game and the page stays.
    await page.evaluate(() => {
      window.backs = 0;
      spy('_lumivar_back', () => backs++);
    });
    await page.touchscreen.tap(b.x + b.w / 2, b.y / 2);  // the bar above the canvas: no game tap
    for (let i = 1; i <= 2; ++i) {
      await page.goBack();
      await page.waitForFunction((n) => backs === n, i, { timeout: 5000 });
      expect(page.url().startsWith(server.url), 'Back left the page');
    }
    step('Back: twice heard by the game, the page stays');

    // Export: the file the game wrote, as a download.
    const body = JSON.stringify({ check: 'export', at: Date.now() });
    const download = page.waitForEvent('download', { timeout: 10000 });
    await page.evaluate((text) => {
      Module.FS.writeFile('/tmp/lumivar-export.json', text);
      Module.lumivarOfferFile('/tmp/lumivar-export.json', 'lumivar-export.json');
    }, body);
    const file = await download;
    expect(/^lumivar-export-\d{8}-\d{4}\.json$/.test(file.suggestedFilename()), `the download is named ${file.suggestedFilename()}`);
    expect(fs.readFileSync(await file.path(), 'utf8') === body, 'the download is not the file the game wrote');
    step(`export: downloaded as ${file.suggestedFilename()}`);

    // Import: the picked file lands where the game reads it, and the game is told.
    const picked = '{"check": "import"}';
    await page.evaluate(() => {
      window.chosen = [];
      spy('_lumivar_file_chosen', (ok) => window.chosen.push(ok));
      spy('lumivarChooseFile', (p) => { window.askedPath = p; });
    });
    const chooser = page.waitForEvent('filechooser', { timeout: 10000 });
    await page.evaluate(() => Module._lumivar_import());
    await (await chooser).setFiles({ name: 'mine.json', mimeType: 'application/json', buffer: Buffer.from(picked) });
    await page.waitForFunction(() => window.chosen.length > 0, null, { timeout: 5000 });
    const landed = await page.evaluate(() => ({ ok: window.chosen[0], text: new TextDecoder().decode(Module.FS.readFile(window.askedPath)) }));
    expect(landed.ok === 1 && landed.text === picked, `import: ${JSON.stringify(landed)}`);
    step('import: the picked file is where the game reads it, and the game was told');

    // The offline copy, then a new build: its worker's copy replaces the old one.
    await page.waitForFunction(() => Module.lumivarOffline && navigator.serviceWorker.controller, null, { timeout: 60000 });
    const before = await page.evaluate(() => caches.keys());
    expect(before.length === 1, `caches before the new build: ${before}`);
    const sw = path.join(site, 'sw.js');
    fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(/const VERSION = '[^']*'/, "const VERSION = 'checknew'"));
    for (const tail of ['.gz', '.br']) fs.rmSync(sw + tail, { force: true });
    fs.appendFileSync(path.join(site, 'page.css'), '\n/* new build */\n');
    for (const tail of ['.gz', '.br']) fs.rmSync(path.join(site, 'page.css' + tail), { force: true });
    await page.reload();
    await firstFrame(page);
    for (let end = Date.now() + 60000; ; await page.waitForTimeout(250)) {
      const keys = await page.evaluate(() => caches.keys());
      if (keys.length === 1 && keys[0] === 'lumivar-checknew') break;
      expect(Date.now() < end, `the new build's copy did not replace the old one: ${keys}`);
    }
    const css = await page.evaluate(async () => (await fetch('page.css')).text());
    expect(css.includes('new build'), 'the new build\'s files are not the ones served');
    step(`offline copy: ${before[0]} replaced by lumivar-checknew, the old one deleted`);
  }

  // ---- A phone held sideways: asked to turn back.
  {
    const { page } = await open({ viewport: { width: 740, height: 360 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await page.goto(server.url);
    await firstFrame(page);
    expect(await page.isVisible('#rotate'), 'no rotate hint on a phone held sideways');
    step('phone 740x360: the rotate hint shows');
  }

  // ---- A desktop window: letterboxed at the sides, no rotate hint.
  {
    const { page } = await open({ viewport: { width: 1280, height: 720 } });
    await page.goto(server.url);
    await firstFrame(page);
    const b = await layout(page);
    centred9x16(b, 'desktop');
    expect(!(await page.isVisible('#rotate')), 'the rotate hint shows on a desktop');
    const fsBox = await page.locator('#fullscreen').boundingBox();
    expect(fsBox && fsBox.x >= b.x + b.w, `the full-screen button ${JSON.stringify(fsBox)} covers the canvas`);
    step(`desktop 1280x720: canvas ${b.w}x${b.h} at ${b.x},${b.y}`);
  }
} catch (e) {
  console.error(`page check: FAILED: ${e.message}`);
  process.exitCode = 1;
} finally {
  for (const c of contexts) await c.close();
  await browser.close();
  server.child.kill();
  fs.rmSync(site, { recursive: true, force: true });
}
