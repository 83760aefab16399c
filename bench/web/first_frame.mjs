// Benchmark: how long the web build takes to its first drawn frame in headless Chromium as a
// phone on a throttled link (9 Mbit/s down, 40 ms latency) with the CPU slowed 4x, each run on an
// empty cache; and the bytes sent over the wire per file. Prints min/median/max, and the median
// of each step on the way (where the time goes):
//   js, data, wasm   each file's last byte arrived
//   ready            the wasm compiled and instantiated, the start-up package in place: main starts
//   first frame      main's start-up done (engine, modules, the first scene) and one frame drawn
//   rest             the second package (the textures the first scene does not show) installed
//   node bench/web/first_frame.mjs [--build build/web] [--runs 5] [--mbit 9] [--cpu 4] [--plain]
// --plain serves the files uncompressed (no brotli or gzip copies).
import { cpus } from 'node:os';
import { startServer } from '../../tools/web_serve/serve.mjs';
import { launchBrowser, newPhoneContext } from '../../tests/web/phone.mjs';

const args = process.argv.slice(2);
const opt = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const runs = Number(opt('--runs', '5'));
const mbit = Number(opt('--mbit', '9'));
const cpuRate = Number(opt('--cpu', '4'));
const plain = args.includes('--plain');

const { server, url } = await startServer({ root: opt('--build', 'build/web'), port: 0 });
const browser = await launchBrowser();

const times = [];
const steps = ['js', 'data', 'wasm', 'ready', 'first frame', 'rest'];
const stepTimes = Object.fromEntries(steps.map((name) => [name, []]));
let bytes = {};
for (let run = 0; run < runs; run++) {
  const context = await newPhoneContext(browser);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  if (plain) await cdp.send('Network.setExtraHTTPHeaders', { headers: { 'Accept-Encoding': 'identity' } });
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 40, downloadThroughput: (mbit * 1e6) / 8, uploadThroughput: (mbit * 1e6) / 8,
  });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpuRate });
  const names = new Map();
  bytes = {};
  cdp.on('Network.responseReceived', (e) => names.set(e.requestId, new URL(e.response.url).pathname.slice(1)));
  cdp.on('Network.loadingFinished', (e) => {
    const name = names.get(e.requestId);
    if (name) bytes[name] = e.encodedDataLength;
  });
  await page.goto(`${url}?ads=fill=0`);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.velmoraFirstFrameAt > 0, null, { timeout: 120000, polling: 50 });
  const firstFrame = await page.evaluate(() => Module.velmoraFirstFrameAt);
  times.push(firstFrame);
  // A build without the second package has no such mark; give it a while otherwise.
  await page.waitForFunction(() => !Module.velmoraAssetsReady || Module.velmoraAssetsReady(), null, { timeout: 60000, polling: 50 });
  const at = await page.evaluate(() => {
    const arrived = (file) => performance.getEntriesByType('resource').find((r) => new URL(r.name).pathname === '/' + file);
    const mark = (name) => performance.getEntriesByName(name)[0];
    return {
      js: arrived('velmora.js')?.responseEnd, data: arrived('velmora.data')?.responseEnd, wasm: arrived('velmora.wasm')?.responseEnd,
      ready: mark('velmora-runtime-ready')?.startTime, 'first frame': Module.velmoraFirstFrameAt, rest: mark('velmora-rest-installed')?.startTime,
    };
  });
  for (const name of steps) if (at[name] !== undefined) stepTimes[name].push(at[name]);
  console.log(`run ${run + 1}: first frame at ${(firstFrame / 1000).toFixed(2)} s (` +
    steps.filter((name) => at[name] !== undefined).map((name) => `${name} ${(at[name] / 1000).toFixed(2)}`).join(', ') + ')');
  await context.close();
}
await browser.close();
server.close();

times.sort((a, b) => a - b);
const s = (ms) => (ms / 1000).toFixed(2);
console.log(`first frame, ${runs} runs, ${mbit} Mbit/s, CPU ${cpuRate}x slower${plain ? ', uncompressed' : ''}: ` +
  `min ${s(times[0])} s, median ${s(times[Math.floor(times.length / 2)])} s, max ${s(times[times.length - 1])} s`);
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
console.log('median time of each step: ' + steps.filter((name) => stepTimes[name].length)
  .map((name) => `${name} ${s(median(stepTimes[name]))} s`).join(', '));
console.log(`bytes over the wire: ${Object.entries(bytes).map(([k, v]) => `${k} ${(v / 1e6).toFixed(2)} MB`).join(', ')}; ` +
  `total ${(Object.values(bytes).reduce((a, b) => a + b, 0) / 1e6).toFixed(2)} MB`);
console.log(`machine: ${cpus()[0].model}, ${cpus().length} cores`);
