// Opens the web build in headless Chromium as a phone would (a portrait page at
// a phone's pixel ratio, touch), and reports: the sizes a web server would send
// (gzip), the first frame's time from the page's start, the longest gap between
// the game's frames while it loads, that a hidden page saves the game into
// IndexedDB and a reload goes on from it, and that a touch reaches the game and
// saves the switch it toggles. Exit status 1 when a check fails, 2 when Chromium
// does not start.
//   node tools/web-check.cjs [build/web]   (needs playwright-core and chromium)
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { chromium } = require('playwright-core');

const dir = path.resolve(process.argv[2] || 'build/web');
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const files = ['woodshop.html', 'woodshop.js', 'woodshop.wasm', 'woodshop.data'];
const folder = '/home/web_user/.local/share/woodshop';
// The machine runs the browser's WebGL in software: these bound what a phone does with a GPU.
const kFirstFrameMs = 1000;
const kLongestFrameMs = 500;

function serve(packed) {
  const server = http.createServer((req, res) => {
    const name = path.basename(decodeURIComponent(req.url.split('?')[0])) || 'woodshop.html';
    if (!packed[name]) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': types[path.extname(name)], 'Content-Encoding': 'gzip', 'Cache-Control': 'no-store' });
    res.end(packed[name]);
  });
  return new Promise(r => server.listen(0, '127.0.0.1', () => r(server)));
}

// Every frame's time, from the page's first script on: the longest gap shows a
// frame the game held for too long.
function watchFrames() {
  window.woodshopFrames = [];
  const tick = t => { window.woodshopFrames.push(t); requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
}

// The data folder as the browser keeps it: [path, text or null] for each entry.
function readFolder(name) {
  return new Promise(resolve => {
    const open = indexedDB.open(name);
    // Never the one to make the database: the game's storage makes it with its own version.
    open.onupgradeneeded = () => open.transaction.abort();
    open.onerror = () => resolve([]);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve([]); return; }
      const tx = db.transaction(['FILE_DATA'], 'readonly');
      const store = tx.objectStore('FILE_DATA');
      const all = store.getAll(), keys = store.getAllKeys();
      tx.oncomplete = () => {
        db.close();
        resolve(keys.result.map((k, i) => [String(k),
          all.result[i].contents ? new TextDecoder().decode(all.result[i].contents) : null]));
      };
      tx.onerror = () => { db.close(); resolve([]); };
    };
  });
}

// Tells the page it is hidden (a phone's home button, another tab), as the browser would.
function hidePage() {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
  document.dispatchEvent(new Event('visibilitychange'));
}

// A page that stops answering fails the check rather than hanging it.
setTimeout(() => { console.log('FAIL the check did not finish within 4 minutes'); process.exit(1); }, 240000).unref();

function showPage() {
  delete document.hidden;
  delete document.visibilityState;
  document.dispatchEvent(new Event('visibilitychange'));
}

(async () => {
  let failed = false;
  const check = (ok, what) => { console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`); if (!ok) failed = true; };
  // Times are figures, not pass or fail: a loaded machine slows them. They fail
  // the run only when asked (WEB_CHECK_STRICT_TIMES=1, on a quiet machine).
  const strictTimes = process.env.WEB_CHECK_STRICT_TIMES === '1';
  const timed = (ok, what) => {
    if (strictTimes) return check(ok, what);
    console.log(`${ok ? 'ok  ' : 'slow'} ${what}`);
  };
  const packed = {};
  let total = 0;
  for (const f of files) {
    const raw = fs.readFileSync(path.join(dir, f));
    packed[f] = zlib.gzipSync(raw, { level: 9 });
    total += packed[f].length;
    console.log(`     ${f}: ${(raw.length / 1e6).toFixed(2)} MB, ${(packed[f].length / 1e6).toFixed(2)} MB sent`);
  }
  check(total < 25e6, `download ${(total / 1e6).toFixed(2)} MB (under 25 MB)`);

  const server = await serve(packed);
  const url = `http://127.0.0.1:${server.address().port}/woodshop.html`;
  const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
                '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'];
  let browser;
  try {
    browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args });
  } catch (e) {
    console.log(`skip: Chromium does not start here (${e.message.split('\n')[0]})`);
    server.close();
    process.exit(2);
  }
  const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
  const firstFrameOf = async page => {
    await page.waitForFunction(() => performance.getEntriesByName('woodshop-first-frame').length > 0, null, { timeout: 30000 });
    return page.evaluate(() => performance.getEntriesByName('woodshop-first-frame')[0].startTime);
  };
  // The first frame of a fresh page, three times (a shared machine's load comes
  // and goes): the middle one is the figure.
  const starts = [];
  for (let i = 0; i < 3; ++i) {
    const fresh = await browser.newContext(phone);
    const p = await fresh.newPage();
    await p.goto(url);
    starts.push(await firstFrameOf(p));
    await fresh.close();
  }
  const ms = [...starts].sort((a, b) => a - b)[1];
  timed(ms < kFirstFrameMs, `first frame ${ms.toFixed(0)} ms after the page's start, the middle of ${starts.map(t => t.toFixed(0)).join(', ')} (within ${kFirstFrameMs} ms)`);

  const context = await browser.newContext(phone);
  await context.addInitScript(watchFrames);
  const page = await context.newPage();
  const log = [];
  page.on('console', m => log.push(m.text()));
  page.on('pageerror', e => log.push('page error: ' + e.message));
  page.on('crash', () => { console.log('FAIL the page crashed'); process.exit(1); });

  const firstFrame = () => firstFrameOf(page);
  // The menu is up once the loading screen has closed: the game logs the banner it shows then.
  const menu = async () => {
    await page.waitForFunction(() => true);
    const started = Date.now();
    while (!log.some(l => l.includes('|banner|')) && Date.now() - started < 60000) await page.waitForTimeout(100);
    return log.some(l => l.includes('|banner|'));
  };
  const folderFiles = () => page.evaluate(readFolder, folder);
  const userIds = files => {
    const analytics = files.find(([k]) => k.endsWith('/analytics.jsonl'));
    return analytics && analytics[1] ? [...analytics[1].matchAll(/"userId":"([0-9a-f]+)"/g)].map(m => m[1]) : [];
  };
  const until = async (what, seconds) => {
    for (const end = Date.now() + seconds * 1000; Date.now() < end; await page.waitForTimeout(200)) {
      const files = await folderFiles();
      if (what(files)) return files;
    }
    return folderFiles();
  };

  await page.goto(url);
  const first = await firstFrame();
  const parts = await page.evaluate(() => [
    ...performance.getEntriesByType('resource').map(r => [r.name.split('/').pop(), r.responseEnd]),
    ['the saved folder read', (performance.getEntriesByName('woodshop-data-read')[0] || {}).startTime],
    ['main', (performance.getEntriesByName('woodshop-main')[0] || {}).startTime]]);
  console.log('     ' + parts.map(([n, t]) => `${n} ${t === undefined ? '?' : t.toFixed(0)} ms`).join(', '));
  await page.screenshot({ path: path.join(dir, 'web-loading.png') });
  const up = await menu();
  // The game's own frames: before its first one the page is starting (the first frame's time above).
  const frames = (await page.evaluate(() => window.woodshopFrames)).filter(t => t >= first);
  const longest = Math.max(...frames.slice(1).map((t, i) => t - frames[i]));
  console.log(`     the menu ${(frames[frames.length - 1] / 1000).toFixed(1)} s after the page's start, ${frames.length} frames`);
  const gaps = frames.slice(1).map((t, i) => [t - frames[i], frames[i]]).sort((a, b) => b[0] - a[0]).slice(0, 4);
  console.log('     longest frames: ' + gaps.map(([g, t]) => `${g.toFixed(0)} ms at ${(t / 1000).toFixed(2)} s`).join(', '));
  check(up, 'the loading screen closed to the menu');
  timed(longest < kLongestFrameMs, `longest frame while loading ${longest.toFixed(0)} ms (under ${kLongestFrameMs} ms)`);
  await page.waitForTimeout(1000);
  await page.screenshot({ path: path.join(dir, 'web-menu.png') });
  const canvas = await page.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height, c.clientWidth, c.clientHeight]; });
  check(canvas[0] === canvas[2] * 3 && canvas[1] === canvas[3] * 3,
        `the canvas draws at the device's pixels (${canvas[0]}x${canvas[1]} for ${canvas[2]}x${canvas[3]} CSS pixels)`);

  // Hidden, the game pauses and saves; the folder reaches IndexedDB.
  await page.evaluate(hidePage);
  const hidden = await until(f => userIds(f).length > 0, 10);
  const before = userIds(hidden);
  check(hidden.some(([k]) => k.endsWith('/settings.db')) && before.length > 0,
        `hiding the page saved the game into IndexedDB (${hidden.length} entries)`);
  // Back in view, the game shows its app-open advert; the menu is back when it closes.
  const banners = () => log.filter(l => l.includes('|banner|')).length;
  const shown = banners();
  await page.evaluate(showPage);
  for (const end = Date.now() + 30000; banners() === shown && Date.now() < end;) await page.waitForTimeout(100);
  await page.waitForTimeout(500);

  // A tap on the vibration switch (top right) reaches the game, which saves the switch at once.
  const record = files => (files.find(([k]) => k.endsWith('/settings.db')) || [])[1];
  const was = record(hidden);
  const v = page.viewportSize();
  await page.touchscreen.tap(v.width * 0.898, v.height * 0.053);
  const tapped = record(await until(f => record(f) !== was, 10));
  check(was !== undefined && tapped !== was, 'a tap on the vibration switch saved the changed record into IndexedDB');
  await page.screenshot({ path: path.join(dir, 'web-tapped.png') });

  // A reload starts from the saved folder: the same player.
  await page.reload();
  await firstFrame();
  await menu();
  await page.evaluate(hidePage);
  const after = userIds(await until(f => userIds(f).length > before.length, 10));
  check(before.length > 0 && after.length > before.length && after.every(id => id === before[0]),
        `the reload went on with the saved player (${new Set(after).size} player id, ${before.length} -> ${after.length} starts logged)`);

  check(!log.some(l => l.startsWith('page error')), 'no page error');
  // WEB_CHECK_LOG=1 prints all the page said.
  for (const l of log.filter(l => process.env.WEB_CHECK_LOG || /error|warn/i.test(l))) console.log('     log: ' + l);
  await browser.close();
  server.close();
  process.exit(failed ? 1 : 0);
})().catch(e => { console.log(`FAIL ${e.message.split('\n')[0]}`); process.exit(1); });
