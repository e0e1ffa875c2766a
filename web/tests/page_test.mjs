// The page as its users meet it, in headless Chromium, one group of cases per run:
//   node page_test.mjs --group GROUP --page build-web/page --replay build/ruitvlk-replay
// hosts: a plain static server without the isolation headers runs it exactly, isolated by
//   its service worker; a file:// page and a page without any way to isolate itself say why;
//   serve.py sends it compressed.
// touch: phones and a tablet steer a run through the key strip as the keys would.
// keep: sessions downloaded from the page replay natively, a session recorded by the window
//   plays in the page, a copied link reproduces the screen, a hidden page holds the run.
// access: axe-core finds no serious fault, Tab leaves the canvas, focus comes back to it after
//   a button, the panel's text is mirrored for screen readers.
// layout: the canvas's size, the digest line, screenshot names, the program choice.
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { gunzipSync } from "node:zlib";
import {
  allowDownloads, animationFrames, answerPrompt, canvasColours, check, downloaded, kDeadline,
  nativeRun, nativeSessionRun, openPage, parseArguments, pressPause, pressTaken, processTree, runGroup,
  sameBytes, sha256, sleep, startServer, waitForCanvas, waitForEnd, waitForNewRun,
} from "./harness.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const options = parseArguments(process.argv.slice(2));
const kFixed = { clock: "12:00:00.00", keys: "1:2 3:e 5:+", passes: "300" };
const kFixedQuery = "?" + Object.entries(kFixed).map(([n, v]) => `${n}=${encodeURIComponent(v)}`).join("&");
const kFixedArgs = Object.entries(kFixed).flatMap(([n, v]) => [`--${n}`, v]);

function withFolder(body) {
  return async () => {
    const folder = mkdtempSync(join(tmpdir(), "ruitvlk-page-test-"));
    try {
      await body(folder);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  };
}

function checkDigests(result, native, what) {
  check(result.digests.state === sha256(native.state), `${what}: state differs: ${result.state}`);
  check(result.digests.grid === sha256(native.grid), `${what}: grid differs`);
  check(result.digests.screen === sha256(native.screen), `${what}: screen differs`);
}

const text = (page, selector) => page.$eval(selector, (element) => element.textContent);
const state = (page) => page.evaluate(() => document.body.dataset.state);
const running = (page) => waitForCanvas(page, (c) => c.some((v) => v !== 0), "a first pass");

// The live run's session so far, as the page would download it.
const pageSession = (page) => page.evaluate(() => window.ruitvlakker.sessionText());

async function hostCases(browser) {
  const plain = await startServer(options.page, { plain: true });
  return [
    ["a plain static server: isolated by the service worker, exact, no failed request", async () => {
      const failures = [];
      const page = await openPage(browser, plain.url, kFixedQuery, ["ended"], async (p) => {
        p.on("response", (r) => r.status() >= 400 && failures.push(`${r.status()} ${r.url()}`));
        p.on("requestfailed", (r) => failures.push(`failed ${r.method()} ${r.url()}: ${r.failure()?.errorText}`));
      });
      checkDigests(await waitForEnd(page), nativeRun(options.replay, kFixedArgs), "plain server");
      const how = await text(page, "#how-it-runs");
      check(how.includes("service worker"), `the page says '${how}'`);
      // A server that sends the headers itself, with the worker in place (from a visit when it
      // sent none): the worker adds nothing, and the page says that the server isolates it.
      const withHeaders = await startServer(options.page);
      try {
        const again = await openPage(browser, withHeaders.url, "", ["running"]);
        await again.evaluate(async () => {
          await navigator.serviceWorker.register("isolation-worker.js");
          await navigator.serviceWorker.ready;
        });
        await again.reload();
        await again.waitForFunction(() => navigator.serviceWorker.controller !== null &&
          document.getElementById("how-it-runs").textContent !== "");
        const said = await text(again, "#how-it-runs");
        check(said === "Runs isolated by the server's headers.", `with the headers the page says '${said}'`);
        await again.close();
      } finally {
        withHeaders.stop();
      }
      check(failures.length === 0, `failed requests: ${failures}`);
      await page.close();
    }],
    ["opened as a file, it says how to serve it", async () => {
      const page = await openPage(browser, `file://${resolve(options.page)}/index.html`, "", ["refused"]);
      const said = await text(page, "#status");
      check(said.includes("python3 -m http.server") && said.includes("web server"), `the page says '${said}'`);
      await page.close();
    }],
    ["no headers and no service worker: a message, not a blank page", async () => {
      const page = await openPage(browser, plain.url, "", ["refused"], (p) => p.setBypassServiceWorker(true));
      const said = await text(page, "#status");
      check(said.includes("service worker") && said.includes("make web-serve"), `the page says '${said}'`);
      await page.close();
    }],
    ["serve.py sends the program gzip-compressed to a browser that takes it", async () => {
      const server = await startServer(options.page);
      try {
        const wasm = readFileSync(join(options.page, "ruitvlk-web.wasm"));
        const response = await new Promise((done, failed) => {
          request(`${server.url}ruitvlk-web.wasm`, { headers: { "Accept-Encoding": "gzip, br" } }, (r) => {
            const chunks = [];
            r.on("data", (chunk) => chunks.push(chunk));
            r.on("end", () => done({ headers: r.headers, body: Buffer.concat(chunks) }));
          }).on("error", failed).end();
        });
        check(response.headers["content-encoding"] === "gzip", `encoding ${response.headers["content-encoding"]}`);
        check(response.headers["content-type"] === "application/wasm", `type ${response.headers["content-type"]}`);
        check(gunzipSync(response.body).equals(wasm), "the compressed program is another");
        console.log(`  ruitvlk-web.wasm: ${wasm.length} bytes, ${response.body.length} sent compressed`);
      } finally {
        server.stop();
      }
    }],
  ];
}

// Taps the strip's button whose name begins with `label`'s key.
async function tapKey(page, label) {
  const buttons = await page.$$("#key-strip button");
  for (const button of buttons) {
    const name = await button.evaluate((b) => b.getAttribute("aria-label") || b.textContent);
    if (name === label || name.startsWith(`${label}:`)) {
      await button.tap();
      return;
    }
  }
  throw new Error(`no key '${label}' on the strip`);
}

async function touchCases(browser, url) {
  const devices = [
    ["a phone upright", 390, 844],
    ["a phone on its side", 844, 390],
    ["a tablet", 820, 1180],
  ];
  return devices.map(([name, width, height]) => [`${name} (${width} x ${height}) steers by the key strip`, async () => {
    const page = await openPage(browser, url, "?build=2", ["running"], (p) =>
      p.setViewport({ width, height, deviceScaleFactor: 2, isMobile: true, hasTouch: true }));
    check(await page.$eval("#key-strip", (strip) => !strip.hidden), "no key strip on a touch screen");
    const box = await page.$eval("#screen", (c) => c.getBoundingClientRect().toJSON());
    check(box.left >= 0 && box.top >= 0 && box.right <= width + 0.5 && box.bottom <= height + 0.5,
      `the canvas ${JSON.stringify(box)} leaves the screen`);
    check(box.width >= Math.min(width, 640) * 0.45, `the canvas is only ${box.width} wide`);
    const strip = await page.$eval("#key-strip", (s) => s.getBoundingClientRect().toJSON());
    check(strip.bottom <= height + 0.5 && strip.right <= width + 0.5, `the strip ${JSON.stringify(strip)} leaves the screen`);
    await running(page);
    for (const key of ["2", "e", "7", "p", "z", "space"]) {
      const tap = () => tapKey(page, key);
      if (key === "p") await pressPause(page, tap);
      else await pressTaken(page, tap, { nextPass: key !== "space" });
    }
    const result = await waitForEnd(page);
    const end = JSON.parse(result.state);
    check(end.end === "space" && end.geval === "e", `ended as ${result.state}`);
    // The same session, replayed natively with keys, ends in the same state.
    checkDigests(result, nativeSessionRun(options.replay, await pageSession(page)), "the strip's session");
    if (name === "a phone upright") {
      await page.click("#start-again");
      await page.waitForFunction(() => document.body.dataset.state === "running");
      await waitForNewRun(page);
      await tapKey(page, "Ctrl+Break");
      const broken = await waitForEnd(page);
      check(JSON.parse(broken.state).end === "break", `Ctrl+Break ended as ${broken.state}`);
    }
    await page.close();
  }]);
}

// The processor time of the browser and all its processes, in seconds.
function browserSeconds(rootId) {
  let total = 0;
  for (const id of processTree(rootId)) {
    try {
      const fields = readFileSync(`/proc/${id}/stat`, "latin1").replace(/^.*\) /, "").split(" ");
      total += (Number(fields[11]) + Number(fields[12])) / 100;
    } catch {
      // The process has gone.
    }
  }
  return total;
}

async function processorShare(browser, milliseconds) {
  const id = browser.process().pid;
  const before = browserSeconds(id);
  await sleep(milliseconds);
  return (browserSeconds(id) - before) / (milliseconds / 1000);
}

async function keepCases(browser, url) {
  return [
    ...[
      ["keys, a pause and what ends it, then space", "1", async (page) => {
        for (const key of ["1", "e", "3", "p", "Shift", "Space"]) {
          const type = () => page.keyboard.press(key);
          if (key === "p") await pressPause(page, type);
          else await pressTaken(page, type, { nextPass: key !== "Space" });
        }
      }, "space"],
      ["the first build's break and its prompt's key", "1", async (page) => {
        await pressTaken(page, () => page.keyboard.press("4"));
        await page.keyboard.down("Control");
        await page.keyboard.press("Pause");
        await page.keyboard.up("Control");
        await page.waitForFunction(() => [...document.querySelectorAll("#screen-text > div")]
          .some((d) => d.textContent.startsWith("Hit any key")));
        await answerPrompt(page, () => page.keyboard.press("x"));
      }, "break"],
    ].map(([name, build, steer, end]) => [`a downloaded session replays natively: ${name}`,
      withFolder(async (folder) => {
        const page = await openPage(browser, url, `?build=${build}`, ["running"], (p) => allowDownloads(p, folder));
        await running(page);
        await page.focus("#screen");
        await steer(page);
        const result = await waitForEnd(page);
        await page.click("#download-session");
        const [file] = await downloaded(folder, /^ruitvlk-\d{8}-\d{6}\.session$/);
        const session = readFileSync(join(folder, file), "latin1");
        check(/^ruitvlk-session 1\nbuild 1\nclock /.test(session) && session.endsWith(` ${end}\n`),
          `the session:\n${session}`);
        checkDigests(result, nativeRun(options.replay, ["--session", join(folder, file)]), "the downloaded session");
        await page.close();
      })]),
    ["a copied link and a session downloaded mid-run give the screen on the canvas", withFolder(async (folder) => {
      const page = await openPage(browser, url, "?build=2&rate=1", ["running"]);
      await running(page);
      await page.focus("#screen");
      for (const key of ["4", "u"]) await pressTaken(page, () => page.keyboard.press(key));
      // One pass a second: the screen, link and session of one pass, tried again should a pass
      // come to the canvas in between (the page counts the passes it has drawn).
      let shown;
      let link;
      let tryFolder;
      for (const until = Date.now() + kDeadline; ;) {
        tryFolder = mkdtempSync(join(folder, "try-"));
        await allowDownloads(page, tryFolder);
        const frames = await page.evaluate(() => window.ruitvlakker.framesShown);
        shown = await canvasColours(page);
        await page.click("#copy-link");
        await page.click("#download-session");
        link = await page.evaluate(() => window.ruitvlakker.link);
        if (frames === await page.evaluate(() => window.ruitvlakker.framesShown)) break;
        check(Date.now() < until, "a pass came to the canvas under every try");
      }
      check(await page.evaluate(() => document.activeElement.id) === "screen", "focus stayed on a button");
      check(link === (await page.$eval("#link", (field) => field.value)), "the link field shows another link");
      const copied = await openPage(browser, link, "", ["ended"]);
      await waitForEnd(copied);
      // The end's screen comes to the canvas with the page's next frame.
      await waitForCanvas(copied, (c) => sameBytes(c, shown), "the screen of the link");
      await copied.close();
      const [file] = await downloaded(tryFolder, /\.session$/);
      check(sameBytes(nativeRun(options.replay, ["--session", join(tryFolder, file)]).screen, shown),
        "the session replays to another screen");
      await page.close();
    })],
    ["a session recorded by the window plays in the page", async () => {
      const fixture = join(here, "..", "..", "tests", "web", "fixtures", "window-recorded.session");
      const page = await openPage(browser, url, "", ["running"]);
      const input = await page.$("#session-file");
      await Promise.all([page.waitForNavigation(), input.uploadFile(fixture)]);
      await page.waitForFunction(() => ["running", "ended"].includes(document.body.dataset.state));
      const result = await waitForEnd(page, 120000);
      checkDigests(result, nativeRun(options.replay, ["--session", fixture]), "the window's session");
      await page.close();
    }],
    ["a hidden page holds the run and goes on as if never hidden", async () => {
      const page = await openPage(browser, url, "?build=1", ["running"]);
      await running(page);
      await page.focus("#screen");
      await page.keyboard.press("3");
      const shown = await processorShare(browser, 1500);
      const other = await browser.newPage();
      await other.bringToFront();
      // Measured once the page knows it is hidden and the new one has drawn.
      await page.waitForFunction(() => document.hidden, { polling: 50 });
      await animationFrames(other, 2);
      const hidden = await processorShare(browser, 2000);
      console.log(`  processor use: ${(100 * shown).toFixed(0)} % of a core shown, ` +
        `${(100 * hidden).toFixed(1)} % hidden`);
      check(hidden < 0.1, `a hidden page used ${(100 * hidden).toFixed(0)} % of a core`);
      await page.bringToFront();
      await other.close();
      const before = await page.evaluate(() => window.ruitvlakker.pass);
      await page.waitForFunction((pass) => window.ruitvlakker.pass > pass + 10, {}, before);
      await page.focus("#screen");
      await pressTaken(page, () => page.keyboard.press("e"));
      await page.keyboard.press("Space");
      const result = await waitForEnd(page);
      checkDigests(result, nativeSessionRun(options.replay, await pageSession(page)), "the held run's session");
      await page.close();
    }],
  ];
}

async function accessCases(browser, url) {
  const axeSource = readFileSync(join(here, "node_modules", "axe-core", "axe.min.js"), "utf8");
  const axe = async (page, what) => {
    await page.evaluate(axeSource);
    const found = await page.evaluate(async () => {
      const results = await window.axe.run(document, { resultTypes: ["violations"] });
      return results.violations.map((v) => ({ id: v.id, impact: v.impact, nodes: v.nodes.map((n) => n.target.join(" ")) }));
    });
    const serious = found.filter((v) => v.impact === "serious" || v.impact === "critical");
    if (found.length > serious.length) {
      console.log(`  ${what}: axe-core's lesser findings: ${found.map((v) => `${v.id} (${v.impact})`).join(", ")}`);
    }
    check(serious.length === 0, `${what}: ${JSON.stringify(serious)}`);
  };
  return [
    ["axe-core finds nothing serious: running, with the key strip, ended, refused", async () => {
      const page = await openPage(browser, url, "?build=1", ["running"]);
      await running(page);
      await axe(page, "running");
      await page.click("#show-keys");
      await axe(page, "with the key strip");
      await page.focus("#screen");
      await page.keyboard.press("Space");
      await waitForEnd(page);
      await axe(page, "ended");
      await page.close();
      const refused = await openPage(browser, url, "?foo=1", ["refused"]);
      await axe(refused, "refused");
      await refused.close();
    }],
    ["Tab leaves the canvas both ways; every control has a name", async () => {
      const page = await openPage(browser, url, "?build=1", ["running"]);
      await page.focus("#screen");
      await page.keyboard.press("Tab");
      const after = await page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
      check(after !== "screen", "Tab stayed on the canvas");
      await page.focus("#screen");
      await page.keyboard.down("Shift");
      await page.keyboard.press("Tab");
      await page.keyboard.up("Shift");
      const before = await page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
      check(before !== "screen", "Shift+Tab stayed on the canvas");
      const unnamed = await page.$$eval("button, select, input, canvas", (elements) => elements
        .filter((e) => !(e.getAttribute("aria-label") || e.labels?.length || e.textContent.trim()))
        .map((e) => e.outerHTML));
      check(unnamed.length === 0, `controls without a name: ${unnamed}`);
      await page.close();
    }],
    ["after a button the keys go to the program; the panel's text follows them", async () => {
      const page = await openPage(browser, url, "?build=1", ["running"]);
      const lines = () => page.$$eval("#screen-text > div", (divs) => divs.map((d) => d.textContent));
      await page.waitForFunction(() => [...document.querySelectorAll("#screen-text > div")]
        .some((d) => d.textContent === "2 On"));
      check((await page.$eval("#screen-text", (e) => e.getAttribute("aria-live"))) === "polite", "not a live region");
      for (const button of ["#screenshot", "#show-keys", "#pace"]) {
        if (button === "#pace") await page.select("#pace", "100");
        else await page.click(button);
        check(await page.evaluate(() => document.activeElement.id) === "screen", `focus stayed on ${button}`);
      }
      await page.keyboard.press("2");
      await page.waitForFunction(() => [...document.querySelectorAll("#screen-text > div")]
        .some((d) => d.textContent === "2 Off"));
      check((await lines()).includes("* geval :"), `the text: ${await lines()}`);
      await page.close();
    }],
  ];
}

async function layoutCases(browser, url) {
  const canvasSize = (page) => page.$eval("#screen", (c) => [c.clientWidth, c.clientHeight, c.className]);
  return [
    ["whole CSS-pixel factors where they fit, the same size at the end; digests for fixed runs only", async () => {
      const page = await openPage(browser, url, kFixedQuery, ["running", "ended"], (p) =>
        p.setViewport({ width: 1600, height: 1200 }));
      const during = await canvasSize(page);
      await waitForEnd(page);
      const after = await canvasSize(page);
      check(during[0] === 1280 && during[1] === 960 && during[2] === "", `running: ${during}`);
      check(sameBytes(during, after), `ended: ${after}, running: ${during}`);
      check(await page.$eval("#digests", (d) => !d.hidden && getComputedStyle(d).position === "fixed"),
        "no floating digest line for a fixed run");
      await page.close();
      const live = await openPage(browser, url, "?build=1", ["running"], (p) => p.setViewport({ width: 800, height: 600 }));
      const small = await canvasSize(live);
      check(small[0] < 640 && small[0] > 400 && small[2] === "smooth", `at 800 x 600: ${small}`);
      const scaled = await openPage(browser, url, "?build=1", ["running"], (p) =>
        p.setViewport({ width: 1000, height: 800, deviceScaleFactor: 1.25 }));
      const atScale = await canvasSize(scaled);
      check(atScale[0] === 640 && atScale[1] === 480, `at 125 % scaling: ${atScale}`);
      await scaled.close();
      await running(live);
      await live.focus("#screen");
      await live.keyboard.press("Space");
      await waitForEnd(live);
      check(await live.$eval("#digests", (d) => d.hidden), "digests for a live run");
      await live.close();
    }],
    ["two screenshots in one second get two names", withFolder(async (folder) => {
      const page = await openPage(browser, url, "?build=1", ["running"], (p) => allowDownloads(p, folder));
      await running(page);
      await page.click("#screenshot");
      await page.click("#screenshot");
      await page.click("#screenshot");
      const files = await downloaded(folder, /^ruitvlk-.*\.png$/, 3);
      check(new Set(files).size === 3, `names ${files}`);
      await page.close();
    })],
    ["choosing the other program drops what does not fit it", async () => {
      const page = await openPage(browser, url, "?build=2&ticks=5&passes=20", ["ended"]);
      await Promise.all([page.waitForNavigation(), page.select("#build", "1")]);
      await page.waitForFunction(() => ["running", "ended"].includes(document.body.dataset.state));
      const search = await page.evaluate(() => location.search);
      check(search === "?build=1&passes=20", `now at ${search}`);
      await page.close();
    }],
  ];
}

await runGroup(options.page, options.group, {
  hosts: hostCases,
  touch: touchCases,
  keep: keepCases,
  access: accessCases,
  layout: layoutCases,
});
