// Where the page's program spends its time: Chromium's sampling profiler on the program's
// thread (a worker) over one fixed run, each function's own share of the samples, the most
// first. The program's functions have names only in a build linked with --profiling-funcs
// (docs/speed.md says how to make one):
//   node page_profile.mjs --page build-web-profile/page [--passes N] [--top N] [--js-flags F]
// --js-flags passes flags to the browser's JavaScript engine: --no-wasm-inlining keeps each
// function's time its own instead of its caller's where the engine inlines it.
import { parseArguments, startBrowser, startServer, waitForEnd } from "./harness.mjs";

const options = parseArguments(process.argv.slice(2), ["page"]);
const passes = Number(options.passes || 100000);
const top = Number(options.top || 25);
const clock = "12:00:00.00";

const server = await startServer(options.page);
const { browser, stop } = await startBrowser(
  options["js-flags"] ? [`--js-flags=${options["js-flags"]}`] : [],
);

// Starts the profiler in every worker of `page` as it starts: the program's thread is one.
function profileWorkers(page) {
  const started = [];
  page.on("workercreated", (worker) => {
    started.push((async () => {
      await worker.client.send("Profiler.enable");
      await worker.client.send("Profiler.setSamplingInterval", { interval: 50 });
      await worker.client.send("Profiler.start");
      return worker;
    })());
  });
  return started;
}

try {
  // A first short run compiles the program, as web_bench.mjs does.
  const warm = await browser.newPage();
  await warm.goto(`${server.url}?clock=${clock}&passes=1000`);
  await waitForEnd(warm, 600000);
  await warm.close();

  const page = await browser.newPage();
  const started = profileWorkers(page);
  await page.goto(`${server.url}?clock=${clock}&passes=${passes}`);
  const result = await waitForEnd(page, 600000);
  const own = new Map();
  let samples = 0;
  for (const worker of await Promise.all(started)) {
    const { profile } = await worker.client.send("Profiler.stop");
    const nodes = new Map(profile.nodes.map((node) => [node.id, node]));
    for (const id of profile.samples) {
      const frame = nodes.get(id).callFrame;
      const name = frame.functionName || `(${frame.url.split("/").pop() || "native"})`;
      own.set(name, (own.get(name) || 0) + 1);
      ++samples;
    }
  }
  console.log(`${passes} passes from ${clock}: ${(passes / result.seconds).toFixed(0)} generations ` +
    `per second while profiled; each function's own share of ${samples} samples:`);
  for (const [name, count] of [...own].sort((a, b) => b[1] - a[1]).slice(0, top)) {
    console.log(`${((100 * count) / samples).toFixed(1).padStart(6)} %  ${name}`);
  }
} finally {
  await stop();
  server.stop();
}
