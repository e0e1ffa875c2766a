// Generations per second of one fixed run, natively (ruitvlk-replay --timing) and in headless
// Chromium (the page's own timing of the same run, while its canvas follows the display
// rate), taken in turns so that both see the same machine:
//   node web_bench.mjs --page build-web/page --replay build/ruitvlk-replay [--passes N] [--rounds R]
import { spawnSync } from "node:child_process";
import { openPage, parseArguments, startBrowser, startServer, waitForEnd } from "./harness.mjs";

const options = parseArguments(process.argv.slice(2));
const passes = Number(options.passes || 30000);
const rounds = Number(options.rounds || 5);
const clock = "12:00:00.00";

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
  console.log(`${passes} passes from ${clock}, median of ${rounds} runs each:`);
  console.log(`  native (ruitvlk-replay):  ${nativeMedian.toFixed(0)} generations per second`);
  console.log(`  browser (headless Chromium): ${webMedian.toFixed(0)} generations per second, ` +
    `${((100 * webMedian) / nativeMedian).toFixed(1)} % of native, canvas at ` +
    `${median(web.map((run) => run.frames)).toFixed(0)} frames per second`);
} finally {
  await stop();
  server.stop();
}
