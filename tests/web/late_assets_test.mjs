// The web build's second package (the textures the first scene does not show) arriving late, in
// headless Chromium as a touch phone: the splash is drawn without it, the game's clock then waits
// for it (no later scene finds its textures missing), a failed fetch is tried again; a run that
// starts in another scene waits for it before its first frame.
//   node tests/web/late_assets_test.mjs [--build build/web]
import { startServer } from '../../tools/web_serve/serve.mjs';
import { launchBrowser, newPhoneContext, sleep, until } from './phone.mjs';

const args = process.argv.slice(2);
const buildIndex = args.indexOf('--build');
const buildDir = buildIndex >= 0 ? args[buildIndex + 1] : 'build/web';

let failures = 0;
function check(ok, what) {
  if (!ok) failures++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
}
// The console's errors and the game's own error lines (its stderr arrives as warnings).
// The browser's own line for the request this test makes fail is not one of them.
const errorsIn = (lines) => lines.filter((l) => /^(error|pageerror)|^\w+: error: /.test(l) && !/ERR_CONNECTION_RESET/.test(l));

const { server, url } = await startServer({ root: buildDir, port: 0 });
const browser = await launchBrowser();

// Opens the page with the second package held back: the first request fails, the next waits
// until release() is called. Returns what the run needs to look at the page.
async function openWithLateAssets(query) {
  const context = await newPhoneContext(browser);
  const page = await context.newPage();
  const consoleLines = [];
  page.on('console', (m) => consoleLines.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => consoleLines.push(`pageerror: ${e.message}`));
  let requests = 0;
  let release;
  const released = new Promise((r) => { release = r; });
  await page.route('**/velmora-rest.data', async (route) => {
    if (++requests === 1) return route.abort('connectionreset');
    await released;
    return route.continue();
  });
  await page.goto(`${url}?${query}`);
  const state = () => page.evaluate(() => Module.velmoraQuery('state'));
  const firstFrame = () => page.evaluate(() => (typeof Module !== 'undefined' && Module.velmoraFirstFrameAt) || 0);
  return { context, page, consoleLines, state, firstFrame, release, requests: () => requests };
}

try {
  // The default start: the splash's first frame needs nothing from the second package.
  {
    const run = await openWithLateAssets('ads=fill=0');
    await until('the splash drawn', run.firstFrame, (t) => t > 0, 120000);
    const held = await run.state();
    await until('the fetch tried again', async () => run.requests(), (n) => n >= 2, 10000);
    await sleep(1500);
    const stillHeld = await run.state();
    check(held.scene === 'Splash' && stillHeld.scene === 'Splash' && stillHeld.time === held.time,
      `the game's clock waits for the rest of the assets (game time ${held.time} then ${stillHeld.time})`);
    check(run.consoleLines.some((l) => /^warning: velmora: the rest of the assets did not load/.test(l)),
      'the failed fetch is reported on the console and tried again');
    run.release();
    await until('the main menu', run.state, (s) => s.scene === 'MainMenu', 60000);
    const shown = await run.page.evaluate(() => Module.velmoraAssetsReady());
    const errors = errorsIn(run.consoleLines);
    check(shown && errors.length === 0, `then the game goes on to the main menu, with no errors${errors.length ? `: ${errors.join(' | ')}` : ''}`);
    await run.context.close();
  }
  // Started in another scene: its textures may be in the second package, so main waits for it.
  {
    const run = await openWithLateAssets('scene=GamePlay&ads=fill=0');
    await until('the fetch tried again', async () => run.requests(), (n) => n >= 2, 20000);
    await sleep(1500);
    check((await run.firstFrame()) === 0, 'a run started in GamePlay draws nothing before the rest of the assets');
    run.release();
    await until('the first frame', run.firstFrame, (t) => t > 0, 120000);
    const s = await run.state();
    const errors = errorsIn(run.consoleLines);
    check(s.scene === 'GamePlay' && errors.length === 0,
      `then it starts in GamePlay with its textures (${s.scene}${errors.length ? `; ${errors.join(' | ')}` : ''})`);
    await run.context.close();
  }
} catch (e) {
  failures++;
  console.log(`FAIL ${e.message}`);
} finally {
  await browser.close();
  server.close();
}
console.log(failures ? `${failures} failed` : 'all passed');
process.exit(failures ? 1 : 0);
