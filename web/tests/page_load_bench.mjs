// How soon the page shows its first pass, and what it fetches for it, in headless Chromium:
//   node page_load_bench.mjs --page build-web/page [--rounds R]
// cold: a fresh browser profile; warm: the same page loaded again; slow link: cold over a link
// that Chrome's DevTools throttle to its "Fast 3G" figures. Each from serve.py (isolation
// headers, gzip) and from a plain static server (no headers: the service worker isolates the
// page, which costs one reload the first time).
import { PredefinedNetworkConditions } from "puppeteer-core";
import { median, startBrowser, startServer } from "./harness.mjs";

const options = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) options[process.argv[i].slice(2)] = process.argv[i + 1];
if (!options.page) throw new Error("--page is needed");
const rounds = Number(options.rounds || 5);

// Follows the network of a page, and of the service worker that fetches for it: the bytes
// that came, and the same throttle on both.
async function watchNetwork(client, tally, throttled) {
  await client.send("Network.enable");
  if (throttled) {
    const { download, upload, latency } = PredefinedNetworkConditions["Fast 3G"];
    await client.send("Network.emulateNetworkConditions", {
      offline: false, downloadThroughput: download, uploadThroughput: upload, latency,
    });
  }
  client.on("Network.loadingFinished", (event) => (tally.bytes += event.encodedDataLength));
}

// Milliseconds from the start of the navigation to the first pass on the canvas, and the bytes
// that came over the network for the page.
async function firstFrame(context, page, url, throttled) {
  const tally = { bytes: 0 };
  await watchNetwork(await page.createCDPSession(), tally, throttled);
  const onWorker = async (target) => {
    if (target.type() === "service_worker") await watchNetwork(await target.createCDPSession(), tally, throttled);
  };
  context.on("targetcreated", onWorker);
  for (const target of context.targets()) await onWorker(target);
  const started = Date.now();
  await page.goto(url);
  const until = Date.now() + 60000;
  for (;;) {
    try {
      await page.waitForFunction(() => window.ruitvlakker && window.ruitvlakker.firstFrameAt !== null,
        { timeout: Math.max(until - Date.now(), 1), polling: 20 });
      break;
    } catch (error) {
      if (Date.now() >= until || !/context was destroyed|navigat/i.test(error.message)) throw error;
    }
  }
  const at = await page.evaluate(() => window.ruitvlakker.firstFrameAt);
  context.off("targetcreated", onWorker);
  return { milliseconds: at - started, bytes: tally.bytes };
}

async function measure(browser, url, what) {
  const cold = [];
  const warm = [];
  const slow = [];
  let coldBytes = 0;
  let warmBytes = 0;
  for (let round = 0; round < rounds; ++round) {
    for (const [list, throttled] of [[cold, false], [slow, true]]) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      const first = await firstFrame(context, page, url, throttled);
      list.push(first.milliseconds);
      if (!throttled) {
        coldBytes = first.bytes;
        const again = await firstFrame(context, page, url, false);
        warm.push(again.milliseconds);
        warmBytes = again.bytes;
      }
      await context.close();
    }
  }
  console.log(`${what}, median of ${rounds}:`);
  console.log(`  cold ${median(cold).toFixed(0)} ms (${(coldBytes / 1024).toFixed(0)} KB fetched), ` +
    `warm ${median(warm).toFixed(0)} ms (${(warmBytes / 1024).toFixed(0)} KB), ` +
    `over "Fast 3G" ${median(slow).toFixed(0)} ms`);
}

const headers = await startServer(options.page);
const plain = await startServer(options.page, { plain: true });
const { browser, stop } = await startBrowser();
try {
  await measure(browser, `${headers.url}?build=1`, "serve.py (isolation headers, gzip)");
  await measure(browser, `${plain.url}?build=1`, "a plain static server (service worker, no compression)");
} finally {
  await stop();
  headers.stop();
  plain.stop();
}
