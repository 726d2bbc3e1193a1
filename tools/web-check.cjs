// Opens the web build in headless Chromium as a phone would (a portrait page,
// touch), and reports: the first frame's time from the page's start, the sizes a
// web server would send (gzip), that a touch reaches the game, and that the saved
// game survives a reload. Exit status 1 when a check fails.
//   node tools/web-check.cjs [build/web]   (needs playwright-core and chromium)
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { chromium } = require('playwright-core');

const dir = path.resolve(process.argv[2] || 'build/web');
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const files = ['woodshop.html', 'woodshop.js', 'woodshop.wasm', 'woodshop.data'];

function serve() {
  const packed = Object.fromEntries(files.map(f => [f, zlib.gzipSync(fs.readFileSync(path.join(dir, f)), { level: 9 })]));
  const server = http.createServer((req, res) => {
    const name = path.basename(decodeURIComponent(req.url.split('?')[0])) || 'woodshop.html';
    if (!packed[name]) { res.writeHead(404); res.end(); return; }
    const body = packed[name];
    res.writeHead(200, { 'Content-Type': types[path.extname(name)], 'Content-Encoding': 'gzip' });
    res.end(body);
  });
  return new Promise(r => server.listen(0, '127.0.0.1', () => r(server)));
}

(async () => {
  let failed = false;
  const check = (ok, what) => { console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`); if (!ok) failed = true; };
  let total = 0;
  for (const f of files) {
    const raw = fs.statSync(path.join(dir, f)).size;
    const gz = zlib.gzipSync(fs.readFileSync(path.join(dir, f)), { level: 9 }).length;
    total += gz;
    console.log(`     ${f}: ${(raw / 1e6).toFixed(2)} MB, ${(gz / 1e6).toFixed(2)} MB sent`);
  }
  check(total < 25e6, `download ${(total / 1e6).toFixed(2)} MB (under 25 MB)`);

  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/woodshop.html`;
  const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
                '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'];
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args });
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const log = [];
  page.on('console', m => log.push(m.text()));
  page.on('pageerror', e => log.push('page error: ' + e.message));

  const firstFrame = async () => {
    await page.waitForFunction(() => performance.getEntriesByName('woodshop-first-frame').length > 0, null, { timeout: 30000 });
    return page.evaluate(() => performance.getEntriesByName('woodshop-first-frame')[0].startTime);
  };
  await page.goto(url);
  const ms = await firstFrame();
  check(ms < 1000, `first frame ${ms.toFixed(0)} ms after the page's start (within 1 s)`);
  // The menu is up once the catalogue has loaded and the offers are dressed.
  await page.waitForFunction(() => true);
  const started = Date.now();
  while (!log.some(l => l.includes('catalogue.json')) && Date.now() - started < 60000) await page.waitForTimeout(250);
  console.log(`     the menu after ${((Date.now() - started) / 1000 + ms / 1000).toFixed(1)} s`);
  await page.waitForTimeout(1500);
  await page.screenshot({ path: path.join(dir, 'web-menu.png') });
  check(!log.some(l => l.startsWith('page error')), 'no page error');

  // A tap on the vibration switch (top right) reaches the game, which saves the
  // switch at once; the folder then is in IndexedDB, and a reload starts from it.
  const folderFiles = () => page.evaluate(() => new Promise(resolve => {
    const open = indexedDB.open('/home/web_user/.local/share/woodshop');
    // Never the one to make the database: the game's storage makes it with its own version.
    open.onupgradeneeded = () => open.transaction.abort();
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve([]); return; }
      const store = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA');
      const all = store.getAll(), keys = store.getAllKeys();
      all.onsuccess = () => {
        resolve(keys.result.map((k, i) => [String(k),
          all.result[i].contents ? new TextDecoder().decode(all.result[i].contents) : null]));
        db.close();
      };
    };
    open.onerror = () => resolve([]);
  }));
  const userIds = async () => {
    const analytics = (await folderFiles()).find(([k]) => k.endsWith('/analytics.jsonl'));
    return analytics ? [...analytics[1].matchAll(/"userId":"([0-9a-f]+)"/g)].map(m => m[1]) : [];
  };
  const tapSwitch = async () => {
    const v = page.viewportSize();
    await page.touchscreen.tap(v.width * 0.898, v.height * 0.053);
    await page.waitForTimeout(1000);
  };
  await tapSwitch();
  const saved = await folderFiles();
  check(saved.some(([k]) => k.endsWith('/settings.db')), `a tap saved the game into IndexedDB (${saved.length} entries)`);
  const before = await userIds();
  await page.reload();
  await firstFrame();
  await page.waitForTimeout(3000);
  await tapSwitch();
  const after = await userIds();
  check(before.length > 0 && after.length > before.length && after.every(id => id === before[0]),
        `the reload went on with the saved player (${new Set(after).size} player id, ${before.length} -> ${after.length} starts logged)`);

  for (const l of log.filter(l => /error|warn/i.test(l))) console.log('     log: ' + l);
  await browser.close();
  server.close();
  process.exit(failed ? 1 : 0);
})().catch(e => { console.error(e); process.exit(1); });
