// Generations per second of one fixed run, natively (ruitvlk-replay --timing) and in headless
// Chromium (the page's own timing of the same run, while its canvas follows the display
// rate), taken in turns so that both see the same machine; the medians, each browser run
// against the native runs on either side of it, and the quickest run of each side:
//   node web_bench.mjs --page build-web/page --replay build/ruitvlk-replay [--passes N] [--rounds R]
//     [--cores FIRST[,OTHER...]]
// --cores puts the native runs and the page's program thread (the browser's busy worker) on the
// core FIRST, and the rest of the browser (the page's own thread, the compositor) on the OTHER
// cores, or on FIRST too when none is given: on a host whose cores differ in speed from minute
// to minute, the two sides compare only on the same core, and the page's other threads would
// take the program's core if they had no other. A core's speed also moves between levels for
// seconds at a time, so a browser run counts against the native runs just before and after it
// only where those two agree (within kSteady): the core then held one speed through all three.
import { spawnSync } from "node:child_process";
import { readdirSync, readFileSync } from "node:fs";
import {
  median, openPage, parseArguments, processTree, startBrowser, startServer, waitForEnd,
} from "./harness.mjs";

const options = parseArguments(process.argv.slice(2));
const passes = Number(options.passes || 30000);
const rounds = Number(options.rounds || 9);
for (const [name, value] of [["passes", passes], ["rounds", rounds]]) {
  if (!Number.isInteger(value) || value < 1) {
    throw new Error(`--${name} ${options[name]}: a whole number from 1 on is needed`);
  }
}
const clock = "12:00:00.00";
const kSteady = 0.1;

const cores = options.cores ? options.cores.split(",") : [];
if (cores.some((core) => !/^\d+$/.test(core))) {
  throw new Error(`--cores ${options.cores}: a comma-separated list of core numbers is needed`);
}
const [programCore, ...otherCores] = cores;

function pin(list, id, everyThread = false) {
  const run = spawnSync("taskset", [...(everyThread ? ["-a"] : []), "-c", "-p", list, String(id)]);
  if (run.status !== 0) throw new Error(`taskset ${list} ${id}: ${run.stderr}`);
}

// The threads named `name` of process `root` and of every process under it.
function threadsNamed(root, name) {
  return processTree(root).flatMap((process) => {
    try {
      return readdirSync(`/proc/${process}/task`).filter(
        (thread) => readFileSync(`/proc/${process}/task/${thread}/comm`, "utf8").trim() === name,
      );
    } catch {
      return []; // The process ended while it was looked at.
    }
  });
}

if (programCore) {
  // The browser and its processes, started from here, inherit this affinity.
  pin(otherCores.length ? otherCores.join(",") : programCore, process.pid, true);
}

function nativeRate() {
  const command = [options.replay, "--clock", clock, "--passes", String(passes), "--timing"];
  const run = programCore
    ? spawnSync("taskset", ["-c", programCore, ...command])
    : spawnSync(command[0], command.slice(1));
  const found = run.stderr.toString().match(/([\d.]+) generations per second/);
  if (run.status !== 0 || !found) throw new Error(`${options.replay}: ${run.stderr}`);
  return Number(found[1]);
}

// The page's program thread is pinned as soon as it exists (looked for every 20 ms: a look
// reads all of /proc, which takes a few milliseconds), and any started later as well
// until the page runs: the run starts before the page says so.
async function browserRun(browser, url) {
  const pinned = new Set();
  let failure = "";
  const pinWorkers = () => {
    for (const thread of threadsNamed(browser.process().pid, "DedicatedWorker")) {
      if (!pinned.has(thread)) {
        // A worker of the page before may end while it is pinned.
        try {
          pin(programCore, thread);
          pinned.add(thread);
        } catch (error) {
          failure = ` (${error.message})`;
        }
      }
    }
  };
  let opening = Boolean(programCore);
  const pinning = (async () => {
    while (opening) {
      pinWorkers();
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  })();
  const page = await openPage(browser, url, `?clock=${clock}&passes=${passes}`).finally(() => {
    opening = false;
  });
  await pinning;
  if (programCore) {
    pinWorkers();
    if (pinned.size === 0) {
      throw new Error(`--cores: the page's program thread was not found${failure}`);
    }
  }
  const result = await waitForEnd(page, 600000);
  await page.close();
  return { rate: passes / result.seconds, frames: result.framesShown / result.seconds };
}

const server = await startServer(options.page);
const { browser, stop } = await startBrowser();
try {
  // The first run in a fresh browser also compiles the program.
  await browserRun(browser, server.url);
  const native = [nativeRate()];
  const web = [];
  for (let round = 0; round < rounds; ++round) {
    web.push(await browserRun(browser, server.url));
    native.push(nativeRate());
  }
  const nativeMedian = median(native);
  const webMedian = median(web.map((run) => run.rate));
  // Each browser run against the native runs just before and after it, where the core kept
  // its speed through the three.
  const shares = web.flatMap((run, round) => {
    const [before, after] = [native[round], native[round + 1]];
    const steady = Math.abs(before - after) <= kSteady * Math.max(before, after);
    return steady ? [(200 * run.rate) / (before + after)] : [];
  });
  const range = (values) => `${Math.min(...values).toFixed(0)} to ${Math.max(...values).toFixed(0)}`;
  const where = programCore
    ? `, both on core ${programCore}${otherCores.length ? ` (the rest of the browser on ${otherCores})` : ""}`
    : "";
  console.log(`${passes} passes from ${clock}, medians of ${rounds} browser runs and ` +
    `${rounds + 1} native ones${where}:`);
  console.log(`  native (ruitvlk-replay):  ${nativeMedian.toFixed(0)} generations per second ` +
    `(${range(native)})`);
  console.log(`  browser (headless Chromium): ${webMedian.toFixed(0)} generations per second ` +
    `(${range(web.map((run) => run.rate))}), ` +
    `${((100 * webMedian) / nativeMedian).toFixed(1)} % of native, canvas at ` +
    `${median(web.map((run) => run.frames)).toFixed(0)} frames per second`);
  const steadyText = `the native runs on either side agreed within ${100 * kSteady} %`;
  console.log(shares.length === 0
    ? `  each browser run against the native runs around it: in no round had ${steadyText}`
    : `  each browser run against the native runs around it, in the ${shares.length} of ` +
      `${rounds} rounds where ${steadyText}: median ${median(shares).toFixed(1)} %, ` +
      `${range(shares)} %`);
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
