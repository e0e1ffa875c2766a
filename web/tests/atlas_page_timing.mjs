// Times the atlas page in headless Chromium: the first paint after opening it from the file
// system, and a change of filter until the next frame is painted. Prints the median of five
// loads; a figure, never a pass or fail.
// Usage: node web/tests/atlas_page_timing.mjs ATLAS_DIR (after web/tests/install-node-modules.sh).
import { resolve } from "node:path";
import { pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

const atlas = process.argv[2];
if (!atlas) {
  console.error("usage: node atlas_page_timing.mjs ATLAS_DIR");
  process.exit(2);
}
const page = pathToFileURL(resolve(atlas, "index.html")).href;
const args = process.getuid() === 0 ? ["--no-sandbox"] : [];
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  headless: true,
  args,
});
const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
const paints = [];
const filters = [];
const sorts = [];
try {
  for (let run = 0; run < 5; ++run) {
    const tab = await browser.newPage();
    await tab.setViewport({ width: 1280, height: 900 });
    await tab.goto(page, { waitUntil: "load" });
    paints.push(await tab.evaluate(() =>
      performance.getEntriesByName("first-contentful-paint")[0]?.startTime ?? NaN));
    // A select changed as a user does, then the time until the frame after it is painted.
    const timeChange = (id, value) => tab.evaluate((id, value) => new Promise((done) => {
      const start = performance.now();
      const select = document.getElementById(id);
      if (!select) { done(NaN); return; }
      select.value = value;
      select.dispatchEvent(new Event("change"));
      requestAnimationFrame(() => setTimeout(() => done(performance.now() - start), 0));
    }), id, value);
    filters.push(await timeChange("transient", "10-99"));
    sorts.push(await timeChange("sort", "transient"));
    await tab.close();
  }
} finally {
  await browser.close();
}
console.log(`atlas page, median of 5: first paint ${median(paints).toFixed(0)} ms, ` +
            `filter by transient ${median(filters).toFixed(0)} ms, ` +
            `sort by transient ${median(sorts).toFixed(0)} ms`);
