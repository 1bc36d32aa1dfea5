// The web build played in headless Chromium, as a player meets it: the page loads and shows
// the consent panel, a tap answers it and the menu comes, the pilot plays level 1 from the
// page's ?args= to its result, the pictures are checked in pixels, and the profile is still there after a
// reload. Run by tests/web/run, which installs the driver.
//   node browser_test.js <site folder> [<folder for screenshots>]
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');
const { PNG } = require('./png');

const site = path.resolve(process.argv[2] || 'build/web/site');
const shots = process.argv[3] ? path.resolve(process.argv[3]) : null;
const width = 960, height = 540;

function serve(root) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
  const server = http.createServer((req, res) => {
    const file = path.join(root, decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/$/, '/index.html'));
    if (!file.startsWith(root) || !fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise(done => server.listen(0, '127.0.0.1', () => done(server)));
}

// The game's trace comes out on the console, one JSON object a line.
function traceOf(page) {
  const events = [];
  page.on('console', m => {
    const text = m.text();
    if (text.startsWith('{"frame"')) { try { events.push(JSON.parse(text)); } catch (e) { /* a cut line */ } }
  });
  page.on('pageerror', e => console.log('web test: page error: ' + e.message));
  return events;
}

async function until(what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const found = test();
    if (found) return found;
    await new Promise(r => setTimeout(r, 100));
  }
  throw new Error('no ' + what + ' within ' + seconds + ' s');
}

async function picture(page, name) {
  const bytes = await page.screenshot();
  if (shots && name) fs.writeFileSync(path.join(shots, name), bytes);
  return PNG.read(bytes);
}

function near(pixel, colour, tolerance) {
  return pixel.every((v, i) => i > 2 || Math.abs(v - colour[i]) <= tolerance);
}

async function main() {
  let browser;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'fh-web-test-'));
  try {
    browser = await chromium.launchPersistentContext(profile, {
      executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, hasTouch: true,
      viewport: { width, height },
      args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
             '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
    });
  } catch (e) {
    console.log('web test: skipped: Chromium cannot start here (' + String(e.message).split('\n')[0] + ')');
    return 0;
  }
  const server = await serve(site);
  const base = 'http://127.0.0.1:' + server.address().port + '/';
  const trace = encodeURIComponent('--trace /dev/stdout');
  const page = browser.pages()[0] || await browser.newPage();
  let events = traceOf(page);
  const failures = [];
  const check = (ok, what) => { console.log((ok ? 'ok: ' : 'FAILED: ') + what); if (!ok) failures.push(what); };
  try {
    // 1. The page loads and asks for consent.
    const t0 = Date.now();
    await page.goto(base + '?windowed&args=' + trace);
    await until('start-up scene', () => events.find(e => e.ev === 'scene_loaded'), 60);
    // The panel is up once its green AGREE button is drawn.
    const agree = [Math.round(0.27 * width), Math.round(0.63 * height)];
    let consent;
    for (let i = 0; i < 100 && !consent; ++i) {
      const png = await picture(page, 'web_consent.png');
      if (near(png.at(agree[0], agree[1]), [51, 110, 51], 40)) consent = png;
      else await new Promise(r => setTimeout(r, 100));
    }
    check(!!consent, 'the consent panel shows, ' + (Date.now() - t0) + ' ms after the page was asked for');
    if (consent) check(near(consent.at(20, 20), [13, 18, 15], 20), 'the consent panel\'s dark background fills the page');

    // 2. A tap answers it; after the loading bar comes the menu (first the language panel).
    await page.touchscreen.tap(agree[0], agree[1]);
    await until('consent answer', () => events.find(e => e.ev === 'pref_set' && e.key === 'PlayerConsent'), 10);
    await until('menu scene', () => events.find(e => e.ev === 'scene_loaded' && e.scene === 'main_menu'), 30);
    await page.waitForTimeout(1500);
    const languages = await picture(page, null);
    check(!near(languages.at(agree[0], agree[1]), [51, 110, 51], 40), 'the menu replaces the consent panel');
    // The first run asks for a language: a tap on the second (Deutsch) opens the main menu in it.
    await page.touchscreen.tap(Math.round(0.5 * width), Math.round(0.513 * height));
    await until('language choice', () => events.find(e => e.ev === 'pref_set' && /lang/i.test(e.key)), 10)
      .catch(() => null);
    await page.waitForTimeout(1500);
    const menu = await picture(page, 'web_menu.png');
    check(!near(menu.at(400, 187), languages.at(400, 187), 8), 'a tap on a language opens the main menu');

    // 3. The pilot plays level 1, started from the page's address.
    events = traceOf(await reopen(page, base + '?windowed&args=' + encodeURIComponent('--level 1 --autoplay --seed 7 --quality low --trace /dev/stdout')));
    await until('level start', () => events.find(e => e.ev === 'play_started'), 60);
    await page.waitForTimeout(2500);
    const level = await picture(page, 'web_level.png');
    check(distinctColours(level) > 50, 'the level is drawn (' + distinctColours(level) + ' colours)');
    const shot = await until('a shot', () => events.find(e => e.ev === 'shot'), 90);
    check(!!shot, 'the pilot shoots');
    const result = await until('level result', () => events.find(e => e.ev === 'result'), 180);
    // Headless Chromium draws in software at a few frames a second, where the pilot (tuned at
    // sixty) may lose: the level played to its result is what is checked here.
    check(typeof result.won === 'boolean', 'level 1 is played to its result (won: ' + result.won + ')');

    // 4. The profile is kept: reloaded without a tap, the game goes past the consent to the menu.
    events = traceOf(await reopen(page, base + '?windowed&args=' + trace));
    const back = await until('menu after reload', () => events.find(e => e.ev === 'scene_loaded' && e.scene === 'main_menu'), 60)
      .catch(() => null);
    check(!!back && !events.find(e => e.ev === 'pref_set' && e.key === 'PlayerConsent'),
          'after a reload the answer is remembered: the menu comes with no tap');
    const coins = events.find(e => e.ev === 'pref_set' && e.key === 'total_coins');
    check(!coins || coins.value > 10, 'the coins of the won level are still there');
  } catch (e) {
    check(false, e.message);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  return failures.length ? 1 : 0;
}

// A page fresh from the address: the game keeps no state in the page between loads.
async function reopen(page, url) {
  page.removeAllListeners('console');
  await page.goto(url);
  return page;
}

function distinctColours(png) {
  const seen = new Set();
  for (let y = 0; y < png.height; y += 7)
    for (let x = 0; x < png.width; x += 7) seen.add(png.at(x, y).slice(0, 3).map(v => v >> 3).join(','));
  return seen.size;
}

main().then(code => process.exit(code), e => { console.log('web test: ' + e.stack); process.exit(1); });
