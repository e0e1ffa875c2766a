// The browser build in headless Chromium, one group of cases per run:
//   node browser_test.mjs --group fixed|live|refusal --page build-web/page --replay build/ruitvlk-replay
// fixed: fixed runs from URL parameters end with the very screen, grid and state that
//   ruitvlk-replay writes for the same options, and the canvas keeps that screen.
// live: keys typed on the page act as in the window, checked on the canvas by colour number.
// refusal: the page's one-line messages for a bad or unknown parameter.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import {
  animationFrames, answerPrompt, canvasColours, check, downloaded, holdsOnCanvas, kDeadline,
  nativeRun, openPage, parseArguments, pressPause, pressTaken, runGroup, sameBytes, sha256,
  shownPass, textCells, waitForCanvas, waitForEnd, waitForNewRun,
} from "./harness.mjs";

const options = parseArguments(process.argv.slice(2));

// Each case: the URL's parameters and the same options for the replay tool.
const kFixedRuns = [
  ["first build, a digit and a geval letter", { clock: "12:00:00.00", keys: "1:2 3:e", passes: "200" }],
  ["second build from a tick count", { build: "2", ticks: "654321", keys: "2:z 4:5", passes: "150" }],
  ["restarts by + . and -", { clock: "07:30:15.25", keys: "2:+ 4:. 6:- 9:8", passes: "40" }],
  ["second build, a pause and what ends it", { build: "2", clock: "23:59:59.99", keys: "3:p 3:q 5:r", passes: "30" }],
  ["first build, a break", { clock: "00:00:00.00", keys: "7:break", passes: "20" }],
  ["second build, a break and a key", { build: "2", clock: "18:00:00.00", keys: "6:break 6:3", passes: "20" }],
];

function query(parameters) {
  return "?" + Object.entries(parameters)
    .map(([name, value]) => `${name}=${encodeURIComponent(value)}`).join("&");
}

function replayArguments(parameters) {
  return Object.entries(parameters).flatMap(([name, value]) => [`--${name}`, value]);
}

async function fixedCases(browser, url) {
  return kFixedRuns.map(([name, parameters]) => [name, async () => {
    const native = nativeRun(options.replay, replayArguments(parameters));
    const page = await openPage(browser, url, query(parameters));
    const result = await waitForEnd(page);
    check(result.digests.state === sha256(native.state),
      `state differs: page ${result.state}, replay ${native.state}`);
    check(result.digests.grid === sha256(native.grid), "grid differs");
    check(result.digests.screen === sha256(native.screen), "screen differs");
    // The canvas shows that screen and stays on it.
    const endScreen = (c) => sameBytes(c, native.screen);
    await waitForCanvas(page, endScreen, "the end screen");
    await holdsOnCanvas(page, endScreen, "the canvas left the end screen", { milliseconds: 200, frames: 10 });
    await page.close();
  }]);
}

// Text rows of the panel: the case line, and the state line of entry 2.
const kGevalRow = 6;
const kEntryTwoRow = 16;
// Where the replay's first-build break writes "*Break*": the line after the panel.
const kBreakRow = 28;
const kPrompt = "Hit any key to return to system";
// Display passes in which a moving grid surely changes: about 1.5 s of this machine's passes
// when idle. A grid that shows no change in as many stands still.
const kStillPasses = 30000;

function sameCells(colours, reference, row, column, count) {
  const shown = textCells(colours, row, column, count);
  const expected = textCells(reference, row, column, count);
  return shown.every((cell, i) => sameBytes(cell, expected[i]));
}

// Which pixels of a cell are ink: the text's shape, whatever its colour.
function ink(cell) {
  return cell.map((colour) => (colour !== 0 ? 1 : 0));
}

// The text rows, from the first column, whose cells have the ink of "*Break*" and then, on
// the next row, ink exactly where the prompt has a character: the cursor can be anywhere.
function showsBreakPrompt(colours, breakCells) {
  for (let row = 1; row < 30; ++row) {
    for (let column = 1; column + 6 <= 80; ++column) {
      const cells = textCells(colours, row, column, 7).map(ink);
      if (!cells.every((cell, i) => sameBytes(cell, breakCells[i]))) continue;
      const prompt = textCells(colours, row + 1, 1, kPrompt.length);
      return prompt.every((cell, i) => cell.some((c) => c !== 0) === (kPrompt[i] !== " "));
    }
  }
  return false;
}

async function typeOnCanvas(page, ...keys) {
  await page.focus("#screen");
  for (const key of keys) await page.keyboard.press(key);
}

async function pressBreak(page) {
  await page.focus("#screen");
  await page.keyboard.down("Control");
  await page.keyboard.press("Pause");
  await page.keyboard.up("Control");
}

async function liveCases(browser, url) {
  const start = ["--clock", "12:00:00.00", "--passes", "2"];
  const before = nativeRun(options.replay, start).screen;
  // A pass takes one key, and a key shows in the next pass: "2" in pass 1, "e" in pass 2.
  const afterTwo = nativeRun(options.replay, [...start, "--keys", "1:2"]).screen;
  const afterE = nativeRun(options.replay,
    ["--clock", "12:00:00.00", "--passes", "3", "--keys", "1:2 2:e"]).screen;
  check(!sameCells(afterE, before, kGevalRow, 1, 13), "the replay's case line did not change");
  const withBreak = nativeRun(options.replay, [...start, "--keys", "1:break"]).screen;
  const breakCells = textCells(withBreak, kBreakRow, 1, 7).map(ink);
  check(breakCells.every((cell) => cell.some((c) => c !== 0)), "no *Break* in the replay's screen");

  // The program has shown a pass.
  const running = (page) => waitForCanvas(page, (c) => c.some((v) => v !== 0), "a first pass");
  // Whether the canvas changes within `passes` display passes of the program, however long
  // the machine takes to run them.
  const changesWithin = async (page, passes) => {
    const first = await shownPass(page);
    const until = Date.now() + kDeadline;
    for (;;) {
      await animationFrames(page, 1);
      const now = await shownPass(page);
      if (!sameBytes(now.colours, first.colours)) return true;
      if (now.pass > first.pass + passes) return false;
      check(Date.now() < until, `the page showed no pass after ${first.pass}`);
    }
  };
  // The grid keeps changing: twice, some passes apart. A live run's fill fraction comes from
  // the clock and may leave a grid that soon stands still: "." draws another and starts again.
  const lively = async (page) => {
    await running(page);
    for (let tries = 0; tries < 10; ++tries) {
      if (await changesWithin(page, kStillPasses) && await changesWithin(page, kStillPasses)) return;
      await pressTaken(page, () => typeOnCanvas(page, "."));
    }
    throw new Error("the grid stood still after ten new fill fractions");
  };

  return [
    ['"2" turns entry 2 Off, "e" changes the case line', async () => {
      const page = await openPage(browser, url, "?build=1");
      await waitForCanvas(page, (c) => sameCells(c, before, kEntryTwoRow, 1, 8) &&
        sameCells(c, before, kGevalRow, 1, 13), "the start-up panel");
      await pressTaken(page, () => typeOnCanvas(page, "2"));
      await waitForCanvas(page, (c) => sameCells(c, afterTwo, kEntryTwoRow, 1, 8), "entry 2 Off");
      check(sameCells(await canvasColours(page), before, kGevalRow, 1, 13), "the case changed early");
      await pressTaken(page, () => typeOnCanvas(page, "e"));
      await waitForCanvas(page, (c) => sameCells(c, afterE, kGevalRow, 1, 13) &&
        sameCells(c, afterE, kEntryTwoRow, 1, 8), "case e");
      await page.close();
    }],
    ['"p" freezes the canvas until a key, Shift alone too', async () => {
      const page = await openPage(browser, url, "?build=2");
      await lively(page);
      for (const key of ["x", "Shift"]) {
        // The pause shows the screen of the pass whose key poll took "p", and holds it.
        const pause = await pressPause(page, () => typeOnCanvas(page, "p"));
        const paused = await canvasColours(page);
        await holdsOnCanvas(page, (c) => sameBytes(c, paused), "the canvas moved during the pause");
        const resumed = await pressTaken(page, () => typeOnCanvas(page, key));
        check(resumed.moment === "wait" && resumed.pass === pause.pass,
          `${key} met the program as ${resumed.moment} ${resumed.pass}:${resumed.key}`);
        await waitForCanvas(page, (c) => !sameBytes(c, paused), `the grid moving after ${key}`);
      }
      await page.close();
    }],
    ["F12 on the canvas saves it as a 640 x 480 PNG", async () => {
      const folder = mkdtempSync(join(tmpdir(), "ruitvlk-web-shot-"));
      try {
        const page = await openPage(browser, url, "?build=1");
        const client = await page.createCDPSession();
        await client.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder });
        await running(page);
        await typeOnCanvas(page, "F12");
        const files = await downloaded(folder, /^ruitvlk-\d{8}-\d{6}\.png$/);
        const png = readFileSync(join(folder, files[0]));
        check(png.toString("latin1", 1, 4) === "PNG", "not a PNG");
        check(png.readUInt32BE(16) === 640 && png.readUInt32BE(20) === 480,
          `${png.readUInt32BE(16)} x ${png.readUInt32BE(20)}`);
        check(await page.evaluate(() => document.body.dataset.state) === "running",
          "F12 reached the program");
        await page.close();
      } finally {
        rmSync(folder, { recursive: true, force: true });
      }
    }],
    ["the space bar ends, the page says so and starts again", async () => {
      const page = await openPage(browser, url, "?build=1");
      await running(page);
      await typeOnCanvas(page, "Space");
      const result = await waitForEnd(page);
      check(JSON.parse(result.state).end === "space", `ended as ${result.state}`);
      const said = await page.$eval("#status", (element) => element.textContent);
      check(said.includes("ended by the space bar"), `the page says '${said}'`);
      await page.click("#start-again");
      await page.waitForFunction(() => document.body.dataset.state === "running");
      await waitForNewRun(page);
      await typeOnCanvas(page, "Space");
      await waitForEnd(page);
      await page.close();
    }],
    ["Ctrl+Pause: the first build's prompt waits for a key", async () => {
      const page = await openPage(browser, url, "?build=1");
      await running(page);
      await pressBreak(page);
      const prompt = (c) => showsBreakPrompt(c, breakCells);
      await waitForCanvas(page, prompt, "the break prompt");
      await holdsOnCanvas(page, prompt, "the prompt went away without a key");
      check(await page.evaluate(() => document.body.dataset.state) === "running",
        "ended without a key");
      await answerPrompt(page, () => typeOnCanvas(page, "x"));
      const result = await waitForEnd(page);
      check(JSON.parse(result.state).end === "break", `ended as ${result.state}`);
      await page.close();
    }],
    ["Ctrl+Pause ends the second build silently", async () => {
      const page = await openPage(browser, url, "?build=2");
      await running(page);
      await pressBreak(page);
      const result = await waitForEnd(page);
      check(JSON.parse(result.state).end === "break", `ended as ${result.state}`);
      check(!showsBreakPrompt(await canvasColours(page), breakCells), "the second build wrote a prompt");
      await page.close();
    }],
  ];
}

// What the window program says of a bad option: the page's rate is its --rate.
function windowRefusal(args) {
  const window = join(dirname(resolve(options.replay)), "ruitvlk");
  try {
    execFileSync(window, args, { stdio: ["ignore", "ignore", "pipe"] });
  } catch (error) {
    return error.stderr.toString().trim().replace(/^ruitvlk: /, "");
  }
  throw new Error(`${window} took ${args.join(" ")}`);
}

async function refusalCases(browser, url) {
  // The page's one-line refusals: a bad value as the replay tool words it, a name the page
  // does not take, and a pace as the window words a bad --rate.
  const refused = async (parameters) => {
    const page = await openPage(browser, url, `?${parameters}`, ["refused"]);
    const text = await page.$eval("#status", (element) => element.textContent);
    const controls = await page.$$eval("#screenshot, #fullscreen, #copy-link",
      (elements) => elements.every((element) => element.disabled));
    await page.close();
    check(controls, "Screenshot, Full screen or Copy link works on a refused page");
    return text;
  };
  return [
    ...[
      ["clock=25:00:00.00", ["--clock", "25:00:00.00"]],
      ["keys=3:nokey", ["--keys", "3:nokey"]],
      ["build=1&ticks=5", ["--build", "1", "--ticks", "5"]],
    ].map(([parameters, args]) => [`a bad parameter: ${parameters}`, async () => {
      let expected = "";
      try {
        execFileSync(options.replay, args, { stdio: ["ignore", "ignore", "pipe"] });
      } catch (error) {
        expected = error.stderr.toString().trim().replace(/^ruitvlk-replay: /, "");
      }
      check(expected !== "", "the replay tool took the options");
      const text = await refused(parameters);
      check(text === expected, `page says '${text}', the replay tool '${expected}'`);
    }]),
    ["a malformed session gets the replay tool's refusal with its line", async () => {
      const folder = mkdtempSync(join(tmpdir(), "ruitvlk-web-session-"));
      try {
        const text = "ruitvlk-session 1\nbuild 3\n";
        writeFileSync(join(folder, "session"), text);
        let expected = "";
        try {
          execFileSync(resolve(options.replay), ["--session", "session"], { cwd: folder, stdio: ["ignore", "ignore", "pipe"] });
        } catch (error) {
          expected = error.stderr.toString().trim().replace(/^ruitvlk-replay: /, "");
        }
        check(expected.startsWith("session: line 2"), `the replay tool says '${expected}'`);
        const said = await refused(`session=${encodeURIComponent(text)}`);
        check(said === expected, `page says '${said}', the replay tool '${expected}'`);
      } finally {
        rmSync(folder, { recursive: true, force: true });
      }
    }],
    ["unknown parameters and a bad pace", async () => {
      for (const [parameters, expected] of [
        ["Passes=10", "unknown URL parameter 'Passes' (did you mean 'passes'?)"],
        ["build=2&foo=1", "unknown URL parameter 'foo' (the page takes build, clock, ticks, keys, passes, session, rate, live)"],
        ["rate=0", windowRefusal(["--rate", "0"])],
        ["rate=fast", windowRefusal(["--rate", "fast"])],
      ]) {
        const text = await refused(parameters);
        check(text === expected, `${parameters}: the page says '${text}'`);
      }
    }],
  ];
}

await runGroup(options.page, options.group, {
  fixed: fixedCases,
  live: liveCases,
  refusal: refusalCases,
});
