// Generations per second of one fixed run, natively (ruitvlk-replay --timing) and in headless
// Chromium (the page's own timing of the same run, while its canvas follows the display
// rate), taken in turns so that both see the same machine; the medians, each pair of turns and
// the quickest run of each side:
//   node web_bench.mjs --page build-web/page --replay build/ruitvlk-replay [--passes N] [--rounds R]
//     [--cores LIST]
// --cores (a taskset list such as 3 or 2,3) keeps this script and all it starts, the browser and
// the native runs, on those cores: on a host whose cores differ in speed from minute to minute,
// two runs compare only on the same cores.
import { spawnSync } from "node:child_process";
import { openPage, parseArguments, startBrowser, startServer, waitForEnd } from "./harness.mjs";

const options = parseArguments(process.argv.slice(2));
const passes = Number(options.passes || 30000);
const rounds = Number(options.rounds || 9);
const clock = "12:00:00.00";

if (options.cores) {
  // Threads and processes started from now on inherit the affinity.
  const pin = spawnSync("taskset", ["-a", "-c", "-p", options.cores, String(process.pid)]);
  if (pin.status !== 0) throw new Error(`taskset --cores ${options.cores}: ${pin.stderr}`);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function nativeRate() {
  const run = spawnSync(options.replay, ["--clock", clock, "--passes", String(passes), "--timing"]);
  const found = run.stderr.toString().match(/([\d.]+) generations per second/);
  if (run.status !== 0 || !found) throw new Error(`${options.replay}: ${run.stderr}`);
  return Number(found[1]);
}

async function browserRun(browser, url) {
  const page = await openPage(browser, url, `?clock=${clock}&passes=${passes}`);
  const result = await waitForEnd(page, 600000);
  await page.close();
  return { rate: passes / result.seconds, frames: result.framesShown / result.seconds };
}

const server = await startServer(options.page);
const { browser, stop } = await startBrowser();
try {
  // The first run in a fresh browser also compiles the program.
  await browserRun(browser, server.url);
  const native = [];
  const web = [];
  for (let round = 0; round < rounds; ++round) {
    native.push(nativeRate());
    web.push(await browserRun(browser, server.url));
  }
  const nativeMedian = median(native);
  const webMedian = median(web.map((run) => run.rate));
  // Each browser run against the native run just before it: the machine's speed moves from
  // minute to minute, and a pair taken seconds apart saw the same machine.
  const shares = web.map((run, round) => (100 * run.rate) / native[round]);
  const range = (values) => `${Math.min(...values).toFixed(0)} to ${Math.max(...values).toFixed(0)}`;
  const where = options.cores ? `, both on taskset -c ${options.cores}` : "";
  console.log(`${passes} passes from ${clock}, median of ${rounds} runs each${where}:`);
  console.log(`  native (ruitvlk-replay):  ${nativeMedian.toFixed(0)} generations per second ` +
    `(${range(native)})`);
  console.log(`  browser (headless Chromium): ${webMedian.toFixed(0)} generations per second ` +
    `(${range(web.map((run) => run.rate))}), ` +
    `${((100 * webMedian) / nativeMedian).toFixed(1)} % of native, canvas at ` +
    `${median(web.map((run) => run.frames)).toFixed(0)} frames per second`);
  console.log(`  each browser run against the native run before it: median ` +
    `${median(shares).toFixed(1)} %, ${range(shares)} %`);
  // On a shared machine one run can be a third slower than the next, by where it lands and
  // what runs beside it: the quickest run of each side is the nearest to a quiet machine.
  const quickestNative = Math.max(...native);
  const quickestWeb = Math.max(...web.map((run) => run.rate));
  console.log(`  quickest run of each: native ${quickestNative.toFixed(0)}, browser ` +
    `${quickestWeb.toFixed(0)}, ${((100 * quickestWeb) / quickestNative).toFixed(1)} % of native`);
} finally {
  await stop();
  server.stop();
}
