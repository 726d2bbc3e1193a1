// Opens the web build in headless Chromium as a phone would (a portrait page at
// a phone's pixel ratio, touch), and reports: the sizes a web server would send
// (gzip), the first frame's time from the page's start, the longest gap between
// the game's frames while it loads, that a hidden page saves the game into
// IndexedDB and a reload goes on from it, and that a touch reaches the game and
// saves the switch it toggles; then plays a lathe level by touch (PLAY, an
// offer, a cut, DONE to the level's end, KEEP IT) and finds its coins kept
// after a reload and the kept piece in the gallery with its picture. Before
// that, the desktop program records scripts headless; the page runs the one
// from launch to the same player record and level frame for frame and
// replays the recording of a lathe cut to the same hashes; the lathe's time
// a frame in the page and in the desktop's offscreen window is reported. Screenshots go beside the page. Exit status 1 when a
// check fails (the step named, a screenshot web-failed.png), 2 when Chromium
// does not start.
//   node tools/web-check.cjs [build/web [build/dev/woodshop]]   (needs puppeteer-core and chromium)
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const os = require('os');
const { spawn, spawnSync } = require('child_process');
const puppeteer = require('puppeteer-core');

const dir = path.resolve(process.argv[2] || 'build/web');
// The desktop program that records the run the page replays.
const desktop = path.resolve(process.argv[3] || 'build/dev/woodshop');
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const files = ['woodshop.html', 'woodshop.js', 'woodshop.wasm', 'woodshop.data'];
const folder = '/home/web_user/.local/share/woodshop';
// The machine runs the browser's WebGL in software: these bound what a phone does with a GPU.
const kFirstFrameMs = 1000;
const kLongestFrameMs = 500;

// All the page said, for the lines printed at the end (or at a failure).
const log = [];
const sleep = ms => new Promise(r => setTimeout(r, ms));

function serve(packed) {
  const server = http.createServer((req, res) => {
    const name = path.basename(decodeURIComponent(req.url.split('?')[0])) || 'woodshop.html';
    if (!packed[name]) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'text/plain', 'Content-Encoding': 'gzip', 'Cache-Control': 'no-store' });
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

// The same run on both builds, played by scenario scripts at the phone's
// pixels and recorded by the desktop headless. The page runs the whole game's
// script from launch (the loading screen, the menu, PLAY, an offer, a cut, the
// sponge, the spray) and replays the recording of a lathe cut, one frame an
// animation frame, each frame's hashes printed to be compared with the
// recording's. From launch, a rotation made from angles (the menu camera's
// turn, the spray can) takes the C library's sinf and cosf, whose last bit
// the page's library gives otherwise (see docs/ARCHITECTURE.md, the web page):
// there the player record and the level must agree on every frame, and where
// the scene and the paint first part is said; the cut agrees whole.
const launchScript = {
  screen: [1170, 2532],
  steps: [
    { until: { path: 'screens', equals: ['MainMenuView', 'ShopButtonView'], timeout: 30 } },
    { press: 'buttonWoodturning' }, { wait: 0.6 }, { press: 'offer0' },
    { until: { path: 'level.step', equals: 'WoodturningCutStep', timeout: 10 } }, { wait: 0.5 },
    { dump: 'cut-start' },
    { down: [0.15, 0.25] }, { move: { to: [0.3, 0.56], seconds: 0.3 } },
    { move: { to: [0.7, 0.56], seconds: 1.0 } }, { move: { to: [0.7, 0.25], seconds: 0.2 } }, { up: true },
    { dump: 'cut-end' },
    { press: 'buttonDone' }, { until: { path: 'level.stepIndex', equals: 1, timeout: 10 } }, { wait: 1.5 },
    { drag: { from: [0.3, 0.42], to: [0.7, 0.47], seconds: 0.8 } }, { dump: 'sponged' },
    { press: 'buttonDone' }, { until: { path: 'level.stepIndex', equals: 2, timeout: 10 } }, { wait: 1.5 },
    { drag: { from: [0.3, 0.42], to: [0.7, 0.47], seconds: 0.8 } }, { dump: 'sprayed' },
  ],
};
// The lathe alone (--play turning): the cut, DONE, the evaluation's first frames before its confetti.
const cutScript = {
  screen: [1170, 2532],
  steps: [
    { until: { path: 'level.step', equals: 'WoodturningCutStep', timeout: 20 } },
    { frames: 20 },
    { down: [0.15, 0.25] }, { move: { to: [0.3, 0.56], seconds: 0.3 } },
    { move: { to: [0.7, 0.56], seconds: 1.0 } }, { move: { to: [0.7, 0.25], seconds: 0.2 } }, { up: true },
    { press: 'buttonDone' },
    { until: { path: 'level.stepIndex', equals: 1, timeout: 10 } },
    { frames: 10 },
  ],
};
const runOptions = ['--ads', 'none', '--seed', '11', '--now', '2026-05-01 10:00:00'];
const desktopEnv = { ...process.env, ALSOFT_DRIVERS: 'null', SDL_AUDIODRIVER: 'dummy' };

// The run's JSON lines, each with the time it was printed (ms).
const parseLines = timed => timed.map(([t, l]) => { try { return [t, JSON.parse(l)]; } catch { return null; } })
  .filter(x => x && x[1] && typeof x[1] === 'object');

// The desktop program in an offscreen window, its lines stamped as they come.
function desktopWindowed(args) {
  return new Promise(resolve => {
    const child = spawn(desktop, args, { env: { ...desktopEnv, SDL_VIDEODRIVER: 'offscreen' } });
    const lines = [];
    let rest = '';
    child.stdout.on('data', chunk => {
      const t = performance.now();
      const parts = (rest + chunk.toString()).split('\n');
      rest = parts.pop();
      for (const l of parts) if (l) lines.push([t, l]);
    });
    let errors = '';
    child.stderr.on('data', chunk => { errors += chunk.toString(); });
    child.on('close', status => resolve({ status, lines: parseLines(lines), gl: glOf(errors) }));
  });
}

// What the window draws with, from the game's log line "window WxH: ...".
const glOf = text => ((text.match(/window \d+x\d+: ([^\n]*)/) || [])[1] || '?').trim();

// The leaves of two dumps that differ, as dotted paths (the first few).
function differingPaths(a, b, at = '', out = []) {
  if (out.length >= 8) return out;
  if (a && b && typeof a === 'object' && typeof b === 'object') {
    for (const k of new Set([...Object.keys(a), ...Object.keys(b)])) differingPaths(a[k], b[k], at ? `${at}.${k}` : k, out);
  } else if (JSON.stringify(a) !== JSON.stringify(b)) {
    out.push(`${at}: desktop ${JSON.stringify(b)}, page ${JSON.stringify(a)}`);
  }
  return out;
}

// Milliseconds a frame between two dumps of a run.
function frameMs(dumps, from, to) {
  const a = dumps.find(([, d]) => d.dump === from), b = dumps.find(([, d]) => d.dump === to);
  return a && b ? (b[0] - a[0]) / (b[1].state.time.frameCount - a[1].state.time.frameCount) : NaN;
}

// A page that stops answering fails the check rather than hanging it.
setTimeout(() => { console.log('FAIL the check did not finish within 15 minutes'); process.exit(1); }, 900000).unref();

function showPage() {
  delete document.hidden;
  delete document.visibilityState;
  document.dispatchEvent(new Event('visibilitychange'));
}

(async () => {
  let failed = false;
  const check = (ok, what) => { console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`); if (!ok) failed = true; return ok; };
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
  // No simulated adverts: the play below goes from screen to screen without them.
  const url = `http://127.0.0.1:${server.address().port}/woodshop.html?arg=--ads&arg=none`;
  // No sandbox, as a test runner under root or in a container needs (Playwright's default too).
  const args = ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
                '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'];
  let browser;
  try {
    browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args,
                                      protocolTimeout: 120000 });
  } catch (e) {
    console.log(`skip: Chromium does not start here (${e.message.split('\n')[0]})`);
    server.close();
    process.exit(2);
  }
  const phone = { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
  const newPage = async () => {
    const context = await browser.createBrowserContext();
    const p = await context.newPage();
    await p.setViewport(phone);
    return [context, p];
  };
  const firstFrameOf = async page => {
    await page.waitForFunction(() => performance.getEntriesByName('woodshop-first-frame').length > 0, { timeout: 60000 });
    return page.evaluate(() => performance.getEntriesByName('woodshop-first-frame')[0].startTime);
  };
  // The first frame of a fresh page, three times (a shared machine's load comes
  // and goes): the middle one is the figure.
  const starts = [];
  for (let i = 0; i < 3; ++i) {
    const [fresh, p] = await newPage();
    await p.goto(url);
    starts.push(await firstFrameOf(p));
    await fresh.close();
  }
  const ms = [...starts].sort((a, b) => a - b)[1];
  timed(ms < kFirstFrameMs, `first frame ${ms.toFixed(0)} ms after the page's start, the middle of ${starts.map(t => t.toFixed(0)).join(', ')} (within ${kFirstFrameMs} ms)`);

  // The same state: the desktop's recordings, run and replayed in the page.
  const sameState = async () => {
    if (!fs.existsSync(desktop)) {
      check(false, `the desktop program ${desktop} records the runs the page plays (not built)`);
      return;
    }
    const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'woodshop-web-replay-'));
    // The desktop's headless run of a script, recorded: its frame lines, dumps and end hashes.
    const record = (name, script, options) => {
      const scriptFile = path.join(tmp, `${name}.json`), recording = path.join(tmp, `${name}.wsrec`);
      fs.writeFileSync(scriptFile, JSON.stringify(script));
      const run = spawnSync(desktop, ['--headless', ...options, '--data-dir', path.join(tmp, name), '--script', scriptFile,
                                      '--record', recording], { env: desktopEnv, encoding: 'utf8' });
      const lines = parseLines(run.stdout.split('\n').filter(Boolean).map(l => [0, l])).map(([, j]) => j);
      const text = fs.existsSync(recording) ? fs.readFileSync(recording, 'utf8') : '';
      const frames = text.split('\n').filter(l => l.startsWith('{"frame"')).map(l => JSON.parse(l));
      const hashes = (lines.find(j => j.hashes) || {}).hashes;
      const ok = check(run.status === 0 && frames.length > 0 && hashes,
                       `the desktop recorded the ${name} script headless (${frames.length} frames)`);
      if (!ok) console.log(`     desktop: status ${run.status}; ${(run.stderr || '').split('\n').slice(-3).join(' | ')}`);
      packed[`${name}.json`] = zlib.gzipSync(JSON.stringify(script));
      packed[`${name}.wsrec`] = zlib.gzipSync(text);
      return ok && { scriptFile, frames, dumps: lines.filter(j => j.dump), hashes };
    };
    const launch = record('launch', launchScript, runOptions);
    const cut = record('cut', cutScript, ['--play', 'turning', ...runOptions]);
    if (!launch || !cut) return;
    const windowed = await desktopWindowed([...runOptions, '--data-dir', path.join(tmp, 'windowed'), '--script', launch.scriptFile]);

    // A page's printed lines, each with the page's time.
    const stampLines = () => {
      window.woodshopLines = [];
      const log = console.log;
      console.log = function (text) {
        if (typeof text === 'string' && text.startsWith('{"')) window.woodshopLines.push([performance.now(), text]);
        return log.apply(console, arguments);
      };
    };
    const runPage = async query => {
      const [context, p] = await newPage();
      await p.evaluateOnNewDocument(stampLines);
      p.on('pageerror', e => log.push('page error: ' + e.message));
      let said = '';
      p.on('console', m => { if (m.type() !== 'log') said += m.text() + '\n'; });
      await p.goto(`http://127.0.0.1:${server.address().port}/woodshop.html?${query}`);
      const ended = () => p.evaluate(() => window.woodshopLines.filter(([, l]) => /^\{"(hashes|failed)"/.test(l)).length);
      for (const end = Date.now() + 400000; !(await ended()) && Date.now() < end;) await sleep(500);
      const all = parseLines(await p.evaluate(() => window.woodshopLines));
      await p.screenshot({ path: path.join(dir, 'web-replay.png') });
      await context.close();
      const failedLine = all.find(([, j]) => 'failed' in j);
      if (failedLine) console.log(`     the page's run failed: ${JSON.stringify(failedLine[1])}`);
      return { frames: all.filter(([, j]) => 'frame' in j).map(([, j]) => j), dumps: all.filter(([, j]) => j.dump),
               hashes: ((all.find(([, j]) => j.hashes) || [])[1] || {}).hashes, lines: all, gl: glOf(said) };
    };
    const args = runOptions.map(a => `arg=${encodeURIComponent(a)}`).join('&');
    const parts = ['record', 'level', 'scene', 'paint'];
    // The first frame at which each part of the state differs (-1: none).
    const firstDifferences = (want, got) => parts.map((_, k) => {
      const i = want.findIndex((w, n) => !got[n] || w.state.split(':')[k] !== got[n].state.split(':')[k]);
      return i;
    });

    const page = await runPage(`script=launch.json&${args}&arg=--record&arg=%2Ftmp%2Fpage.wsrec`);
    const pageMs = frameMs(page.dumps, 'cut-start', 'cut-end');
    const deskMs = frameMs(windowed.lines.filter(([, j]) => j.dump), 'cut-start', 'cut-end');
    console.log(`     the lathe while cutting, the same script at ${launchScript.screen.join('x')} pixels: ` +
                `page ${pageMs.toFixed(1)} ms a frame (headless Chromium: ${page.gl}), ` +
                `desktop ${deskMs.toFixed(1)} ms a frame (offscreen window: ${windowed.gl})`);
    const firsts = firstDifferences(launch.frames, page.frames);
    console.log('     from launch, the first frame that differs: ' +
                parts.map((p, k) => `${p} ${firsts[k] < 0 ? 'none' : firsts[k]}`).join(', ') + ` (of ${launch.frames.length})`);
    for (const [, d] of page.dumps) {
      const other = launch.dumps.find(x => x.dump === d.dump);
      const paths = other ? differingPaths(d.state, other.state).filter(p => !p.startsWith('time.realtime')) : [];
      if (paths.length) {
        console.log(`     the dump "${d.dump}" differs: ${paths.join('; ')}`);
        break;
      }
    }
    const same = key => page.hashes && JSON.stringify(page.hashes[key]) === JSON.stringify(launch.hashes[key]);
    check(page.frames.length === launch.frames.length && firsts[0] < 0 && firsts[1] < 0 && same('record') && same('level'),
          `the page ran the desktop's script from launch with the same player record and level, frame for frame ` +
          `(${page.frames.length} of ${launch.frames.length} frames)`);

    const replay = await runPage('replay=cut.wsrec');
    const differs = replay.lines.find(([, j]) => j.replayDiffers);
    if (differs) console.log(`     the replay differs: ${JSON.stringify(differs[1].replayDiffers)}`);
    check(!differs && JSON.stringify(replay.hashes) === JSON.stringify(cut.hashes) &&
          firstDifferences(cut.frames, replay.frames).every(i => i < 0) && replay.frames.length === cut.frames.length,
          `the page replayed the desktop's recording of a cut to the same hashes, frame for frame (${replay.frames.length} frames)`);
    fs.rmSync(tmp, { recursive: true, force: true });
  };
  await sameState();
  // WEB_CHECK_REPLAY_ONLY=1 stops here (to work on the replay alone).
  if (process.env.WEB_CHECK_REPLAY_ONLY === '1') {
    await browser.close();
    server.close();
    process.exit(failed ? 1 : 0);
  }

  const [, page] = await newPage();
  await page.evaluateOnNewDocument(watchFrames);
  page.on('console', m => log.push(m.text()));
  page.on('pageerror', e => log.push('page error: ' + e.message));
  page.on('error', () => { console.log('FAIL the page crashed'); process.exit(1); });

  const firstFrame = () => firstFrameOf(page);
  // The game's state dump, as a script's "dump" prints it (null before the game starts).
  const state = () => page.evaluate(() =>
    typeof Module !== 'undefined' && Module.calledRun ? JSON.parse(Module.ccall('woodshop_state', 'string', [], [])) : null);
  // Waits for the state to satisfy what; a machine under load gets time, a stuck page fails with its step named.
  const waitState = async (what, step, seconds = 60) => {
    let s = null;
    for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(100)) {
      s = await state();
      if (s && what(s)) return s;
    }
    await page.screenshot({ path: path.join(dir, 'web-failed.png') });
    throw new Error(`${step}: not reached within ${seconds} s (screens ${JSON.stringify(s && s.screens)}, ` +
                    `step ${JSON.stringify(s && s.level && s.level.step)}; screenshot web-failed.png)`);
  };
  const showing = name => s => s.screens.includes(name);
  // The menu is up once the loading screen has closed.
  const menu = async () => !!(await waitState(showing('MainMenuView'), 'the menu'));
  const folderFiles = () => page.evaluate(readFolder, folder);
  const userIds = files => {
    const analytics = files.find(([k]) => k.endsWith('/analytics.jsonl'));
    return analytics && analytics[1] ? [...analytics[1].matchAll(/"userId":"([0-9a-f]+)"/g)].map(m => m[1]) : [];
  };
  const until = async (what, seconds) => {
    for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(200)) {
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
  await sleep(1000);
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
  for (const end = Date.now() + 30000; banners() === shown && Date.now() < end;) await sleep(100);
  await sleep(500);

  // A tap on the vibration switch (top right) reaches the game, which saves the switch at once.
  const record = files => (files.find(([k]) => k.endsWith('/settings.db')) || [])[1];
  const was = record(hidden);
  const v = page.viewport();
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

  // A played level by touch: PLAY, an offer, a cut, DONE through the steps to the level's end.
  await page.evaluate(showPage);
  await waitState(showing('MainMenuView'), 'the menu after the reload');
  // Where a named element is, in CSS pixels (the game's points have y from the bottom).
  const where = async name => {
    const at = await page.evaluate(n => {
      const f = JSON.parse(Module.ccall('woodshop_locate', 'string', ['string'], [n]));
      const r = document.getElementById('canvas').getBoundingClientRect();
      return f && [r.left + f[0] * r.width, r.top + (1 - f[1]) * r.height];
    }, name);
    return at;
  };
  const point = async f => page.evaluate(p => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return [r.left + p[0] * r.width, r.top + (1 - p[1]) * r.height];
  }, f);
  const nextFrame = () => page.evaluate(() => new Promise(r => requestAnimationFrame(() => r())));
  const press = async (name, step) => {
    let at = null;
    for (const end = Date.now() + 30000; !at && Date.now() < end;) if (!(at = await where(name))) await sleep(100);
    if (!at) await waitState(() => false, `${step} (no '${name}' on screen)`, 0);
    await page.touchscreen.tap(at[0], at[1]);
  };
  // The menu's play button goes by its text, wherever the menu puts it.
  const playName = s => {
    for (const texts of Object.values(s.texts || {}))
      for (const [name, list] of Object.entries(texts)) if (list.includes('PLAY')) return name;
    return 'buttonWoodturning';
  };
  const atMenu = await state();
  const coinsBefore = atMenu.userData.money;
  const recordBefore = record(await folderFiles());
  await press(playName(atMenu), 'PLAY');
  await waitState(s => s.screens.some(n => /Offer/.test(n)), 'the offers after PLAY', 30).catch(() => null);
  await press('offer0', 'an offer');
  const cut = await waitState(s => s.level && s.level.step === 'WoodturningCutStep', 'the lathe');
  const edgeBefore = JSON.stringify(cut.level.edge);
  // A stroke over the log, one finger position a frame, as a finger moves. The
  // browser may drop touch moves under load, so a stroke that left the log whole goes again.
  const stroke = [[0.15, 0.25], [0.3, 0.56], [0.7, 0.56], [0.7, 0.25]];
  const counts = [20, 60, 10];
  let carved = null;
  for (let attempt = 1; attempt <= 3 && !carved; ++attempt) {
    let at = await point(stroke[0]);
    const touch = await page.touchscreen.touchStart(at[0], at[1]);
    const strokeStart = await page.evaluate(() => window.woodshopFrames.length);
    for (let leg = 0; leg < counts.length; ++leg) {
      for (let i = 1; i <= counts[leg]; ++i) {
        const a = stroke[leg], b = stroke[leg + 1], t = i / counts[leg];
        at = await point([a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t]);
        await touch.move(at[0], at[1]);
        await nextFrame();
        if (leg === 1 && i === counts[leg] / 2) await page.screenshot({ path: path.join(dir, 'web-lathe.png') });
      }
    }
    await touch.end();
    const strokeFrames = await page.evaluate(n => window.woodshopFrames.slice(n), strokeStart);
    const strokeGaps = strokeFrames.slice(1).map((t, i) => t - strokeFrames[i]).sort((x, y) => x - y);
    if (strokeGaps.length)
      console.log(`     the lathe while cutting: ${strokeGaps.length} frames, middle ${strokeGaps[strokeGaps.length >> 1].toFixed(1)} ms, ` +
                  `longest ${strokeGaps[strokeGaps.length - 1].toFixed(0)} ms`);
    carved = await waitState(s => s.level && JSON.stringify(s.level.edge) !== edgeBefore, 'the cut changing the profile', 10)
      .catch(e => { if (attempt === 3) { console.log(`FAIL ${e.message}`); failed = true; } return null; });
    if (!carved) console.log(`     stroke ${attempt} left the log whole`);
  }
  if (carved) check(true, 'a touch stroke cut the log (the profile changed)');
  // DONE on every step until the level is complete.
  const playStart = Date.now();
  for (const end = Date.now() + 180000; ;) {
    const s = await state();
    if (s.screens.includes('LevelCompletedUI')) break;
    if (Date.now() > end) await waitState(() => false, 'DONE through the steps to the level-complete screen', 0);
    const done = await where('buttonDone');
    if (!done) { await sleep(100); continue; }
    console.log(`     DONE on ${s.level && s.level.step} at ${((Date.now() - playStart) / 1000).toFixed(1)} s`);
    await page.touchscreen.tap(done[0], done[1]);
    const was = s.level && s.level.stepIndex;
    await waitState(n => !n.level || n.level.stepIndex !== was || n.screens.includes('LevelCompletedUI'),
                    `DONE on ${s.level && s.level.step}`, 30);
  }
  check(true, 'DONE through the steps reached the level-complete screen');
  // The screen is whole once its continue button can be pressed.
  for (const end = Date.now() + 30000; !(await where('buttonContinue')) && Date.now() < end;) await sleep(100);
  await page.screenshot({ path: path.join(dir, 'web-complete.png') });
  // The piece is kept (its price from the coins the player starts with), then the level pays.
  const complete = await state();
  const keptBefore = complete.userData.woodturingProductDatas.length;
  await press('buttonKeep', 'KEEP IT on the level-complete screen');
  const kept = await waitState(s => s.screenState.LevelCompletedUI && s.screenState.LevelCompletedUI.productKept &&
                                    s.userData.woodturingProductDatas.length > keptBefore, 'the piece kept', 30);
  const piece = kept.userData.woodturingProductDatas[kept.userData.woodturingProductDatas.length - 1].id;
  const paid = coinsBefore - kept.userData.money;
  check(paid > 0, `KEEP IT kept the piece ${piece} for ${paid} coins`);
  for (const end = Date.now() + 30000; !(await where('buttonContinue')) && Date.now() < end;) await sleep(100);
  const reward = (await state()).screenState.LevelCompletedUI.reward;
  await press('buttonContinue', 'the level-complete screen');
  const back = await waitState(s => s.level === null && s.screens.includes('MainMenuView'), 'the menu after the level', 60);
  check(reward > 0 && back.userData.money === coinsBefore - paid + reward && back.userData.passCount >= 1,
        `the level paid ${reward} coins (${coinsBefore} - ${paid} + ${reward} -> ${back.userData.money})`);
  // The coins are in the browser's storage: a reload finds them.
  await page.evaluate(hidePage);
  await until(f => record(f) !== recordBefore, 10);
  await page.reload();
  await firstFrame();
  const reloaded = await waitState(showing('MainMenuView'), 'the menu after the level and a reload');
  check(reloaded.userData.money === back.userData.money, `the reload kept the coins (${reloaded.userData.money})`);

  // The kept piece is in the gallery with its picture, read back from the browser's storage.
  const logged = log.length;
  // A played level brings the daily bonus at the next start: claimed and closed
  // as a player would (another popup goes with the back key).
  for (const end = Date.now() + 30000; Date.now() < end && !(await where('buttonCollection')); await sleep(500)) {
    const s = await state();
    if (!s) continue;
    const at = s.screens.includes('DailyBonusView') && ((await where('buttonClaim')) || (await where('buttonNothanks')));
    if (at) await page.touchscreen.tap(at[0], at[1]);
    else if (!s.screens.includes('DailyBonusView')) await page.keyboard.press('Escape');
  }
  await press('buttonCollection', 'GALLERY');
  const gallery = await waitState(s => s.screenState.WoodturningCollection && s.screenState.WoodturningCollection.count > 0,
                                  'the gallery with a kept piece', 30);
  await sleep(1500);
  await page.screenshot({ path: path.join(dir, 'web-gallery.png') });
  const stand = gallery.screenState.WoodturningCollection;
  const picture = `woodturning_${piece}.png`;
  check(stand.design === piece && stand.edgePoints > 0,
        `the gallery shows the kept piece ${stand.design} (${stand.count} kept, ${stand.edgePoints} profile points)`);
  check(log.slice(logged).some(l => l.includes('reload ') && l.includes(picture)),
        `the gallery read the piece's picture ${picture} back from the browser's storage (screenshot web-gallery.png)`);

  check(!log.some(l => l.startsWith('page error')), 'no page error');
  // WEB_CHECK_LOG=1 prints all the page said.
  for (const l of log.filter(l => process.env.WEB_CHECK_LOG || /error|warn/i.test(l))) console.log('     log: ' + l);
  await browser.close();
  server.close();
  process.exit(failed ? 1 : 0);
})().catch(e => {
  console.log(`FAIL ${e.message.split('\n')[0]}`);
  for (const l of log.slice(-15)) console.log('     log: ' + l);
  process.exit(1);
});
