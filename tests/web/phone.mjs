// What the web build's browser tests share: headless Chromium with software WebGL 2, a page as a
// 720x1280 touch phone (360x640 CSS pixels at a pixel ratio of 2), and waiting on the page.
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (set CHROMIUM to its path)');
}

export function launchBrowser() {
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: [
      // Software WebGL 2, and none of the background connections a closed network refuses.
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--disable-quic',
    ],
  });
}

export function newPhoneContext(browser) {
  return browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Waits until `test` holds on what `read` returns (game time runs as fast as the frames allow).
export async function until(what, read, test, timeoutMs = 60000) {
  const start = Date.now();
  let last;
  for (;;) {
    try {
      last = await read();
      if (test(last)) return last;
    } catch (e) {
      last = e.message;
    }
    if (Date.now() - start > timeoutMs) throw new Error(`timed out waiting for ${what} (last: ${JSON.stringify(last)})`);
    await sleep(50);
  }
}
