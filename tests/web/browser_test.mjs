// The browser build played in Debian's Chromium on a phone-sized page with touch:
//   node tests/web/browser_test.mjs SITE_DIR DESKTOP_SHOT [FIGURES_JSON]
// SITE_DIR is build-web/site, DESKTOP_SHOT the desktop headless build's picture of the first
// screen. Each step prints one line; the first failure stops the run with status 1. With
// FIGURES_JSON, the figures docs/web.md gives are measured too and written there.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launchBrowser, phone, serve } from './phone.mjs';

const [site, desktopShot, figuresFile] = process.argv.slice(2);
if (!site || !desktopShot) {
  console.error('usage: browser_test.mjs SITE_DIR DESKTOP_SHOT [FIGURES_JSON]');
  process.exit(2);
}
const measuring = Boolean(figuresFile);
const figures = {};

function fail(what) {
  console.error(`browser test: FAILED: ${what}`);
  process.exitCode = 1;
  throw new Error(what);
}
const step = (what) => console.log(`browser test: ${what}`);

const browser = await launchBrowser();
const server = await serve(site);
let context, page, cdp;

async function openContext() {
  context = await browser.newContext({
    ...phone, acceptDownloads: true,
  });
  await openPage();
}

// A new tab in the same browser profile (its IndexedDB, its service worker).
async function openPage() {
  page = await context.newPage();
  page.on('pageerror', (e) => console.log(`browser test: page error: ${e.stack || e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error' || /ERROR|abort/i.test(m.text())) console.log(`browser test: console: ${m.text()}`);
  });
  cdp = await context.newCDPSession(page);
}

async function throttle(rate) {
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
}

// Loads (or reloads) the page and waits for the game's first frame; its time from navigation.
async function load(how) {
  if (how === 'reload') await page.reload();
  else await page.goto(server.url);
  await page.waitForFunction(() => window.Module && Module.lumivarFirstFrameAt, null, { timeout: 60000 });
  return page.evaluate(() => Module.lumivarFirstFrameAt);
}

// A control named as a script names it: where it is and what it shows.
async function look(target) {
  return page.evaluate((t) => JSON.parse(Module.ccall('lumivar_look', 'string', ['string'], [t])), target);
}

// A finger's tap on a canvas point (1080 x 1920 units, top-left).
async function tapAt(x, y) {
  const r = await page.evaluate(() => {
    const b = Module.canvas.getBoundingClientRect();
    return { x: b.left, y: b.top, w: b.width, h: b.height };
  });
  await page.touchscreen.tap(r.x + (x * r.w) / 1080, r.y + (y * r.h) / 1920);
}

async function tap(target) {
  const c = await look(target);
  if (!c.found || !c.shown) fail(`${target} is not on the screen (${JSON.stringify(c)})`);
  await tapAt(c.x, c.y);
  await page.waitForTimeout(120);
}

async function waitFor(target, cond, what, timeout = 60000) {
  const end = Date.now() + timeout;
  for (;;) {
    const c = await look(target);
    if (cond(c)) return c;
    if (Date.now() > end) fail(`${what} (last ${JSON.stringify(c)})`);
    await page.waitForTimeout(100);
  }
}

async function savesSettled() {
  await page.waitForFunction(() => Module.lumivarSavesBusy === 0, null, { timeout: 20000 });
}

async function saveFile(name) {
  return page.evaluate((n) => {
    try {
      return new TextDecoder().decode(Module.FS.readFile('/libsdl/Lumivar/Lumivar/' + n));
    } catch {
      return null;
    }
  }, name);
}

// Mean absolute difference per channel (0-255) and the share of pixels off by more than 48, of
// two pictures of one size, decoded by the browser.
async function compare(pngA, pngB) {
  return page.evaluate(async ([a, b]) => {
    const pixels = async (b64) => {
      const img = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return { w: img.width, h: img.height, d: g.getImageData(0, 0, img.width, img.height).data };
    };
    const A = await pixels(a), B = await pixels(b);
    if (A.w !== B.w || A.h !== B.h) return { size: [A.w, A.h, B.w, B.h] };
    let sum = 0, off = 0;
    for (let i = 0; i < A.d.length; i += 4) {
      let worst = 0;
      for (let k = 0; k < 3; ++k) {
        const d = Math.abs(A.d[i + k] - B.d[i + k]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > 48) ++off;
    }
    return { mean: sum / (A.d.length / 4 * 3), off: off / (A.d.length / 4) };
  }, [pngA.toString('base64'), pngB.toString('base64')]);
}

// Share of the main thread's time spent in tasks over `ms`, from the browser's own counter.
async function busyShare(ms) {
  await cdp.send('Performance.enable');
  const task = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const t0 = await task(), w0 = Date.now();
  await page.waitForTimeout(ms);
  const t1 = await task(), w1 = Date.now();
  return (t1 - t0) / ((w1 - w0) / 1000);
}

// Frame intervals (ms) while the page runs for `ms`.
async function frameTimes(ms) {
  return page.evaluate((span) => new Promise((resolve) => {
    const times = [];
    let last = performance.now();
    const end = last + span;
    const on = (t) => {
      times.push(t - last);
      last = t;
      if (t < end) requestAnimationFrame(on);
      else resolve(times);
    };
    requestAnimationFrame(on);
  }), ms);
}
const quantile = (xs, q) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(q * s.length))];
};

try {
  await openContext();

  // ---- A fresh load: the first screen, as the desktop draws it.
  if (measuring) await throttle(4);
  const fresh = await load('fresh');
  if (measuring) {
    figures.first_frame_fresh_ms = fresh;
    // What the first screen downloaded: as sent (compressed where the server could) and as read.
    const got = await page.evaluate((t) => performance.getEntriesByType('resource').filter((e) => e.startTime < t)
      .reduce((a, e) => [a[0] + e.transferSize, a[1] + e.decodedBodySize], [0, 0]), fresh);
    const nav = await page.evaluate(() => { const n = performance.getEntriesByType('navigation')[0]; return [n.transferSize, n.decodedBodySize]; });
    figures.first_screen_sent = got[0] + nav[0];
    figures.first_screen_raw = got[1] + nav[1];
  }
  await throttle(1);
  const starter = await waitFor('button 12', (c) => c.found && c.shown, 'the starter panel shows');
  step(`first screen after ${fresh.toFixed(0)} ms: the starter panel shows`);
  await page.waitForTimeout(500);
  const shot = await page.locator('#canvas').screenshot();
  const diff = await compare(shot, fs.readFileSync(desktopShot));
  if (diff.size) fail(`the first screen is ${diff.size[0]}x${diff.size[1]}, the desktop's ${diff.size[2]}x${diff.size[3]}`);
  step(`first screen against the desktop's: mean difference ${diff.mean.toFixed(2)}/255, ${(diff.off * 100).toFixed(2)} % of pixels off`);
  if (diff.mean > 4 || diff.off > 0.02) fail('the first screen differs from the desktop build\'s');

  // ---- The starter, then map 0 walked and fought.
  await tap('button 12');
  await waitFor('button 12', (c) => !c.shown, 'the starter panel closes');
  await waitFor('list_button_ditu 0', (c) => c.found && c.shown, 'the map trail shows');
  step('starter picked: the map trail shows');
  for (let i = 0; i < 60; ++i) {
    const node = await look('list_button_ditu 0');
    if (node.texts.includes('进入战斗')) break;
    await tap('list_button_ditu 0');
  }
  await tap('list_button_ditu 0');  // the battle node: the lineup, with the starter in it
  await tap('button 22');
  step('map 0: items collected, the fight begun');
  if (measuring) {
    await throttle(4);
    const ft = await frameTimes(4000);
    await throttle(1);
    figures.battle_frame_p50_ms = quantile(ft, 0.5);
    figures.battle_frame_p99_ms = quantile(ft, 0.99);
    figures.battle_frames = ft.length;
  }
  const result = await waitFor('text 14', (c) => c.found && c.shown && c.texts.length > 0 && c.texts[0] !== '',
                               'the battle ends', 240000);
  step(`battle over: ${result.texts[0]}`);
  if (result.texts[0] !== '胜利') fail('the starter lost map 0');
  await tap('button 28');
  await savesSettled();
  const cleared = JSON.parse(await saveFile('save.json'));
  if (!cleared || cleared.ditu_sz[0].shuaxin_cs !== 1) fail('save.json does not hold map 0 cleared');

  // ---- Reload: the save is found.
  if (measuring) await throttle(4);
  const again = await load('reload');
  if (measuring) figures.first_frame_reload_ms = again;
  await throttle(1);
  await page.waitForTimeout(300);
  if ((await look('button 12')).shown) fail('after a reload the starter panel is back: the save was lost');
  const kept = JSON.parse(await saveFile('save.json'));
  if (!kept || kept.ditu_sz[0].shuaxin_cs !== 1) fail('after a reload save.json does not hold map 0 cleared');
  step(`reloaded (first frame after ${again.toFixed(0)} ms): the save is there, map 0 cleared`);

  // ---- The tab closed and the game opened in a new one: the save is still there.
  await page.close();
  await openPage();
  await load('fresh');
  await page.waitForTimeout(300);
  if ((await look('button 12')).shown) fail('after the tab was closed the starter panel is back: the save was lost');
  const reopened = JSON.parse(await saveFile('save.json'));
  if (!reopened || reopened.ditu_sz[0].shuaxin_cs !== 1) fail('after the tab was closed save.json does not hold map 0 cleared');
  step('tab closed and opened again: the save is there');

  // ---- Idle on the map: the main thread's share.
  if (measuring) {
    await throttle(4);
    await page.waitForTimeout(1000);
    figures.idle_busy_share = await busyShare(5000);
    await throttle(1);
    step(`idle on the map: main thread busy ${(figures.idle_busy_share * 100).toFixed(1)} %`);
  }

  // ---- Back closes a panel, through the page's history, and the game stays.
  await tap('button 103');  // the shop
  await waitFor('button 102', (c) => c.shown, 'the shop opens');
  await page.goBack();
  await waitFor('button 102', (c) => !c.shown, 'Back closes the shop', 5000);
  if (!page.url().startsWith(server.url)) fail('Back left the game');
  await page.waitForTimeout(200);
  if (!(await look('list_button_ditu 0')).shown) fail('Back went past the panel');
  step('Back closed the shop; the game stays');

  // ---- Export gives a file, and the import takes it back through the file picker.
  await tap('button 111');  // the reset panel
  await waitFor('button 109', (c) => c.shown, 'the reset panel opens');
  const download = page.waitForEvent('download', { timeout: 15000 });
  await tap('button 147');
  const file = await download;
  const exported = path.join(path.dirname(figuresFile || desktopShot), 'exported.json');
  await file.saveAs(exported);
  let bundle = null;
  try {
    bundle = JSON.parse(fs.readFileSync(exported, 'utf8'));
  } catch {}
  if (!bundle) fail(`the export ${file.suggestedFilename()} is not JSON`);
  step(`export gave ${file.suggestedFilename()} (${fs.statSync(exported).size} bytes)`);
  const chooser = page.waitForEvent('filechooser', { timeout: 15000 });
  await tap('button 148');
  await (await chooser).setFiles(exported);
  await waitFor('button 145', (c) => c.shown, 'the import asks to confirm', 10000);
  step('import: the picked file was checked and the game asks to confirm');
  await page.goBack();
  await waitFor('button 145', (c) => !c.shown, 'Back closes the confirmation', 5000);
  await page.goBack();
  await waitFor('button 109', (c) => !c.shown, 'Back closes the reset panel', 5000);

  // ---- Offline: the service worker keeps the build, so a reload with no network plays.
  const offline = process.env.LUMIVAR_WEB_OFFLINE === '1';
  if (offline) {
    await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller ||
                                     window.Module && Module.lumivarOffline, null, { timeout: 60000 });
    await page.evaluate(() => navigator.serviceWorker.ready);
    await savesSettled();
    await context.setOffline(true);
    await load('reload');
    if (!(await page.evaluate(() => Boolean(navigator.serviceWorker.controller)))) fail('no service worker controls the page');
    await waitFor('list_button_ditu 0', (c) => c.shown, 'the map shows offline');
    await tap('button 103');
    await waitFor('button 102', (c) => c.shown, 'the shop opens offline');
    await context.setOffline(false);
    step('offline: the reload started the game from the service worker, and it plays');
  } else {
    step('offline: skipped, this site has no service worker');
  }
} catch (e) {
  if (!process.exitCode) {
    console.error(`browser test: FAILED: ${e.stack || e}`);
    process.exitCode = 1;
  }
} finally {
  if (measuring && !process.exitCode) fs.writeFileSync(figuresFile, JSON.stringify(figures, null, 2) + '\n');
  await browser.close();
  server.child.kill();
}
