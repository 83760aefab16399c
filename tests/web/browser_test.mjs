// The web build in headless Chromium as a 720x1280 touch phone (360x640 CSS pixels at a device
// pixel ratio of 2, software GL): a first start on empty storage, the policy and consent panels
// answered, the tutorial and level 1 played to the completion panel with touches sent over CDP,
// then a reload that keeps the progress. Screenshots of each stage go to the output folder.
//   node tests/web/browser_test.mjs [--build build/web] [--out DIR]
// The page's selectors (Module.velmoraQuery) only say where to put the finger and what the game
// shows; every input is a touch the browser delivers to the canvas.
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startServer } from '../../tools/web_serve/serve.mjs';
import { launchBrowser, newPhoneContext, sleep, until } from './phone.mjs';

const args = process.argv.slice(2);
const opt = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const buildDir = opt('--build', 'build/web');
const outDir = opt('--out', mkdtempSync(join(tmpdir(), 'velmora-browser-')));
mkdirSync(outDir, { recursive: true });

let failures = 0;
let passes = 0;
function check(ok, what) {
  if (ok) passes++;
  else failures++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
}

const { server, url } = await startServer({ root: buildDir, port: 0 });
const browser = await launchBrowser();
const context = await newPhoneContext(browser);
const page = await context.newPage();
const consoleLines = [];
page.on('console', (m) => consoleLines.push(`${m.type()}: ${m.text()}`));
page.on('pageerror', (e) => consoleLines.push(`pageerror: ${e.message}`));
const cdp = await context.newCDPSession(page);

const query = (what, arg) => page.evaluate(([w, a]) => Module.velmoraQuery(w, a), [what, arg]);
const state = () => query('state');

const activeOf = async (sel) => (await query('value', sel)).active;
const valueOf = async (sel) => (await query('value', sel)).value;
const untilActive = (sel, timeoutMs) => until(`${sel} active`, () => activeOf(sel), (a) => a === true, timeoutMs);

// Game seconds: waits until the game's unscaled clock has advanced by `seconds`.
async function waitGame(seconds) {
  const t0 = (await state()).time;
  await until(`${seconds} s of game time`, state, (s) => s.time >= t0 + seconds);
}

// A selector's point in CSS pixels of the page.
async function pointOf(sel) {
  const p = await query('point', sel);
  if (p.error) throw new Error(`${sel}: ${p.error}`);
  const rect = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return { x: rect.left + (p.x / p.width) * rect.width, y: rect.top + (1 - p.y / p.height) * rect.height };
}

const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
async function tap(sel) {
  const p = await pointOf(sel);
  await touch('touchStart', [p]);
  await waitGame(0.05);
  await touch('touchEnd', []);
  await waitGame(0.05);
}
// Holds the tape button as a player does, watching the roll: let go once the tape has run past
// the seam's end (progress 105 of the 90 to 155 that pass; the release lands a frame or two later), whatever the frame rate.
async function tape(sel) {
  const p = await pointOf(sel);
  await touch('touchStart', [p]);
  await until('the tape along the seam', () => valueOf('TapeController.Progress'), (v) => v >= 105, 20000);
  await touch('touchEnd', []);
  console.log(`tape released at progress ${Number(await valueOf('TapeController.Progress')).toFixed(1)}`);
}
async function drag(fromSel, toSel, seconds) {
  const from = await pointOf(fromSel);
  const to = await pointOf(toSel);
  await touch('touchStart', [from]);
  const t0 = (await state()).time;
  for (;;) {
    const t = (await state()).time - t0;
    const k = Math.min(1, t / seconds);
    await touch('touchMove', [{ x: from.x + (to.x - from.x) * k, y: from.y + (to.y - from.y) * k }]);
    if (k >= 1) break;
    await sleep(30);
  }
  await touch('touchEnd', []);
}
async function shot(name) {
  await page.screenshot({ path: join(outDir, `${name}.png`) });
}

// Four flaps, one touch each once the last one has settled.
async function closeFlaps(button) {
  for (let i = 0; i < 4; i++) {
    await tap(button);
    await waitGame(1.6);
  }
  console.log(`flaps closed: ${JSON.stringify(await valueOf('FlapController.count'))}`);
}

try {
  const t0 = Date.now();
  // The ad network fills nothing, as in the level scripts: no full-screen ad covers the panels.
  await page.goto(`${url}?ads=fill=0`);
  await until('the first frame', () => page.evaluate(() => Module.velmoraFirstFrameAt || 0), (t) => t > 0, 120000);
  console.log(`first frame ${Date.now() - t0} ms after navigation`);
  await shot('web_splash');
  const size = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { width: c.width, height: c.height };
  });
  check(size.width === 720 && size.height === 1280, `the drawing buffer is the phone's 720x1280 pixels (${size.width}x${size.height})`);

  // First start: the menu raises the policy and consent panels.
  await until('the main menu', state, (s) => s.scene === 'MainMenu', 60000);
  await untilActive('/Canvas/Privacy');
  await waitGame(0.5);
  await shot('web_menu_policy');
  await tap('on:Experience.I_Agree');
  await tap('on:MainMenuController.PolicyAccept');
  await until('the privacy answer', () => query('pref', 'Privacy'), (v) => v.value === 1);
  check((await activeOf('/Canvas/Privacy')) === false, 'the policy panel closes when answered');

  // The tutorial, from the level selection.
  await tap('/Canvas/Home/Play');
  await waitGame(0.3);
  await shot('web_level_selection');
  await tap('on:levelManager1.levelSetting(1)');
  await until('the tutorial', state, (s) => s.scene === 'Tutorial', 60000);
  await waitGame(0.5);
  await closeFlaps('on:TutorialManager.OnBoxLid');
  await tape('on:TutorialManager.OnTap(true)');
  await waitGame(1.5);
  await tap('on:TutorialManager.OnBoxLid');
  await waitGame(2.5);
  await drag('/Level/GiftSet/Drags/Gift1', '/Level/GiftSet/Drops/Spot1', 0.6);
  await waitGame(1.2);
  await drag('/Level/GiftSet/Drags/Gift2', '/Level/GiftSet/Drops/Spot2', 0.6);
  await waitGame(3.2);
  await closeFlaps('on:TutorialManager.OnBoxLid');
  await tape('on:TutorialManager.OnTap(true)');
  await untilActive('/Canvas/TutorialCompleted', 20000);
  check(true, 'the tutorial is completed by touches');
  await shot('web_tutorial_done');
  await tap('on:TutorialManager.Proceed');

  // Level 1 to its completion panel.
  await until('the gameplay scene', state, (s) => s.scene === 'GamePlay', 60000);
  await untilActive('/Canvas/Objective');
  await tap('on:gameManager.OK_Objective');
  await waitGame(0.2);
  await closeFlaps('on:gameManager.OnBoxLid');
  await shot('web_level_tape');
  await tape('on:gameManager.OnTap(true)');
  await waitGame(1.5);
  check((await valueOf('SequenceHandler.TapingCount')) === 1, 'the first seam is taped by a held touch');
  await tap('on:gameManager.OnBoxLid');
  await waitGame(2.5);
  await drag('/LevelParent/Level1/GiftSet/Drags/Gift1', '/LevelParent/Level1/GiftSet/Drops/Spot1', 0.6);
  await waitGame(1.2);
  check((await valueOf('DragAbles.ObjectCount')) === 1, 'the gift is dragged into the box by a touch');
  await waitGame(2);
  await closeFlaps('on:gameManager.OnBoxLid');
  await tape('on:gameManager.OnTap(true)');
  await untilActive('/Canvas/CompletePanel', 20000);
  await waitGame(0.5);
  await shot('web_level_complete');
  check((await query('pref', 'Level_Number')).value === 2, 'level 1 completed: the next level is stored');

  // Nothing acknowledged is lost on a reload: wait for the store's copy, then reload.
  await until('the preferences saved', () => page.evaluate(() => Module.velmoraPrefsPending()), (p) => p === false);
  await page.reload();
  await until('the first frame after the reload', () => page.evaluate(() => Module.velmoraFirstFrameAt || 0), (t) => t > 0, 120000);
  await until('the main menu after the reload', state, (s) => s.scene === 'MainMenu', 60000);
  await waitGame(0.5);
  const kept = {};
  for (const key of ['Level_Number', 'Tutorial', 'Privacy', 'levels_0_1']) kept[key] = (await query('pref', key)).value;
  check(kept.Level_Number === 2 && kept.Tutorial === 1 && kept.Privacy === 1 && kept.levels_0_1 === 1,
    `the reload keeps the progress (${JSON.stringify(kept)})`);
  check((await activeOf('/Canvas/Privacy')) === false, 'the policy panel stays answered after the reload');
  await shot('web_menu_after_reload');

  // The page hidden is the application in the background: the game pauses at once.
  await cdp.send('Emulation.setFocusEmulationEnabled', { enabled: false });
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  check((await state()).paused === true, 'the page hidden pauses the game');
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  check((await state()).paused === false, 'the page shown again resumes it');

  const errors = consoleLines.filter((l) => /^(error|pageerror)/.test(l));
  check(errors.length === 0, `no errors on the console${errors.length ? `: ${errors.join(' | ')}` : ''}`);
} catch (e) {
  failures++;
  console.log(`FAIL ${e.message}`);
  await shot('web_failure').catch(() => {});
  console.log(consoleLines.slice(-20).join('\n'));
} finally {
  await browser.close();
  server.close();
}
console.log(`screenshots in ${outDir}`);
console.log(`${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
