// The page's control over time in headless Chromium, against the native replay tool:
//   node time_test.mjs --group time --page build-web/page --replay build/ruitvlk-replay
// A live run from a fixed clock (live=1) is the replay tool's run of the same clock, so the
// held screen at any pass must be the one `ruitvlk-replay --passes N --screen` writes: held by
// F5, stepped by the arrow keys, PageUp and the key strip, moved by the time line and the pass field,
// branched by Insert, and resumed from a session whose download replays to the page's end.
// The group atlas (with --atlas DIR) follows an atlas's live link to the page served beside it.
import { mkdtempSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import {
  check, kDeadline, nativeRun, nativeSessionRun, openPage, parseArguments, pressTaken, runGroup,
  sameBytes, sha256, startServer, waitForCanvas, waitForEnd,
} from "./harness.mjs";

const options = parseArguments(process.argv.slice(2));
const kClock = "12:00:00.00";

// The replay tool's screen of the session `text` (or of `args`) up to display pass `passes`.
function replayScreen(args, passes) {
  return nativeRun(options.replay, [...args, "--passes", String(passes)]).screen;
}

// The sessions handed to the replay tool, removed as the test ends.
const folder = mkdtempSync(join(tmpdir(), "ruitvlk-web-time-"));
process.on("exit", () => rmSync(folder, { recursive: true, force: true }));
let sessionsWritten = 0;
function sessionArgs(text) {
  const file = join(folder, `${++sessionsWritten}.session`);
  writeFileSync(file, text, "latin1");
  return ["--session", file];
}
const pageSessionArgs = async (page) =>
  sessionArgs(await page.evaluate(() => window.ruitvlakker.sessionText()));

const heldPass = (page) => page.evaluate(() => window.ruitvlakker.held);

async function press(page, key) {
  await page.focus("#screen");
  await page.keyboard.press(key);
}

// Holds the live run by F5 and waits until the page says where.
async function hold(page) {
  await page.waitForFunction(() => window.ruitvlakker.pass > 0);
  await press(page, "F5");
  await page.waitForFunction(() => window.ruitvlakker.held > 0);
  return heldPass(page);
}

// Waits until the run is held at `pass` with the replay's screen of that pass on the canvas.
async function heldAt(page, pass, args) {
  await page.waitForFunction((p) => window.ruitvlakker.held === p, {}, pass);
  const expected = replayScreen(args, pass);
  await waitForCanvas(page, (c) => sameBytes(c, expected), `the replay's screen of pass ${pass}`);
}

// Goes to `pass` by the "Go to pass" field, as a person does for a pass far away.
async function goToPass(page, pass) {
  await page.click("#pass-field", { clickCount: 3 });
  await page.type("#pass-field", String(pass));
  await page.keyboard.press("Enter");
}

// Ends the live run by the space bar and checks that its session, as the page downloads it,
// replays natively to the very end the page reports.
async function endReplays(page) {
  await pressTaken(page, () => press(page, " "), { nextPass: false });
  const result = await waitForEnd(page);
  const native = nativeSessionRun(options.replay, await page.evaluate(() => window.ruitvlakker.sessionText()));
  check(result.digests.state === sha256(native.state), `state differs: page ${result.state}, replay ${native.state}`);
  check(result.digests.grid === sha256(native.grid), "grid differs");
  check(result.digests.screen === sha256(native.screen), "screen differs");
}

async function timeCases(browser, url) {
  const clock = ["--clock", kClock];
  return [
    ["hold, steps, the time line and the pass field show the replay's screen", async () => {
      const page = await openPage(browser, url, `?clock=${kClock}&live=1`);
      const held = await hold(page);
      // Held, the canvas stands on the held pass of the replay.
      await heldAt(page, held, clock);
      await page.waitForFunction(() => /^held at pass \d+ of \d+$/.test(document.getElementById("pass-counter").textContent));
      let at = held;
      for (const [key, step] of [["ArrowLeft", -1], ["ArrowLeft", -1], ["PageUp", -100], ["ArrowRight", 1]]) {
        await press(page, key);
        at = Math.min(Math.max(at + step, 1), held);
        await heldAt(page, at, clock);
      }
      await press(page, "Home");
      await heldAt(page, 1, clock);
      // The slider, by Tab and the keyboard as a person reaches it, then by a value set.
      const target = Math.max(1, Math.floor(held / 2));
      await page.$eval("#time-slider", (slider, value) => {
        slider.value = String(value);
        slider.dispatchEvent(new Event("input", { bubbles: true }));
      }, target);
      await heldAt(page, target, clock);
      const field = Math.max(1, held - 7);
      await goToPass(page, field);
      await heldAt(page, field, clock);
      // The live end, then one pass past it: the program runs one more.
      await press(page, "End");
      await heldAt(page, held, clock);
      await press(page, "ArrowRight");
      await heldAt(page, held + 1, clock);
      // Resumed, it runs on, and its session still replays to its end.
      await press(page, "F5");
      await page.waitForFunction((p) => window.ruitvlakker.held === 0 && window.ruitvlakker.pass > p, {}, held + 1);
      await endReplays(page);
      await page.close();
    }],
    ["a branch goes on from the held pass, and its session replays", async () => {
      const page = await openPage(browser, url, `?clock=${kClock}&live=1`);
      await pressTaken(page, () => press(page, "2"));
      const held = await hold(page);
      const back = Math.max(1, held - 3);
      for (let i = held; i > back; --i) await press(page, "ArrowLeft");
      await heldAt(page, back, await pageSessionArgs(page));
      await press(page, "Insert");
      await page.waitForFunction(() => window.ruitvlakker.held === 0);
      // What came after the held pass is gone: the session ends its keys by then.
      await pressTaken(page, () => press(page, "e"));
      const text = await page.evaluate(() => window.ruitvlakker.sessionText());
      const passes = [...text.matchAll(/^key (\d+):/gm)].map((m) => Number(m[1]));
      check(passes.length === 2 && passes[1] >= back, `the branched session:\n${text}`);
      await endReplays(page);
      await page.close();
    }],
    ["live=1 from keys goes on from where they lead; the key strip steps and resumes", async () => {
      const keys = "1:2 3:e";
      const page = await openPage(browser, url, `?clock=${kClock}&keys=${encodeURIComponent(keys)}&live=1`);
      const held = await hold(page);
      check(held >= 4, `held at ${held}, before the caught-up pass 4`);
      await heldAt(page, held, [...clock, "--keys", keys]);
      // The key strip's time group: a step back, and the hold's button resumes.
      await page.click("#show-keys");
      await page.click('button[aria-label^="−1:"]');
      await heldAt(page, held - 1, [...clock, "--keys", keys]);
      await page.click('button[aria-label^="Hold:"]');
      await page.waitForFunction(() => window.ruitvlakker.held === 0);
      await endReplays(page);
      await page.close();
    }],
    ["live=1 with a session resumes it, and its download replays the whole run", async () => {
      // At a pace, so that the recorded run stays short and quick to catch up with.
      const first = await openPage(browser, url, `?clock=${kClock}&live=1&rate=1000`);
      await pressTaken(first, () => press(first, "3"));
      await pressTaken(first, () => press(first, "z"));
      await pressTaken(first, () => press(first, " "), { nextPass: false });
      const ended = await waitForEnd(first);
      const recorded = await first.evaluate(() => window.ruitvlakker.sessionText());
      await first.close();
      check(/ space\n$/.test(recorded), `the first session:\n${recorded}`);
      const page = await openPage(browser, url, `?session=${encodeURIComponent(recorded)}&live=1`);
      // It goes on from just before the space bar ended it, as the recorded run stood there.
      const last = JSON.parse(ended.state).passes;
      const held = await hold(page);
      check(held >= last, `held at ${held}, before the recorded run's last pass ${last}`);
      // Back there by the pass field: the run went on at full speed until the hold took, so it
      // may be thousands of passes on, one key press each.
      await goToPass(page, last);
      // The recorded run without what ended it.
      await heldAt(page, last, sessionArgs(recorded.split("\n").filter((line) => !/^(end |key \d+:space$)/.test(line)).join("\n")));
      await press(page, "F5");
      await page.waitForFunction(() => window.ruitvlakker.held === 0);
      await endReplays(page);
      const text = await page.evaluate(() => window.ruitvlakker.sessionText());
      const keysBefore = recorded.split("\n").filter((line) => /^key /.test(line) && !/:space$/.test(line));
      check(keysBefore.every((line) => text.includes(`${line}\n`)), `the resumed session:\n${text}`);
      await page.close();
    }],
    ["a bad live parameter gets one line", async () => {
      const page = await openPage(browser, url, `?clock=${kClock}&live=2`, ["refused"]);
      const text = await page.$eval("#status", (element) => element.textContent);
      await page.close();
      check(text.startsWith("live takes 1"), `the page says '${text}'`);
    }],
  ];
}

// The URL parameters of a link, as the page reads them: a "+" stays a plus.
function linkParameters(link) {
  const fields = new Map();
  for (const pair of new URL(link).search.slice(1).split("&")) {
    const [name, value] = pair.split("=");
    fields.set(decodeURIComponent(name), decodeURIComponent(value ?? ""));
  }
  return fields;
}

// The atlas and the page in one site, laid out as the atlas's documentation says (atlas/ and
// web/), served by a plain static server: a rule's full view opens the rule live in the page,
// from the atlas's start with the rule's keys typed, and from then on the user steers it.
async function atlasCases(browser) {
  check(options.atlas, "the group atlas needs --atlas DIR");
  const site = mkdtempSync(join(tmpdir(), "ruitvlk-web-site-"));
  process.on("exit", () => rmSync(site, { recursive: true, force: true }));
  symlinkSync(resolve(options.atlas), join(site, "atlas"));
  symlinkSync(resolve(options.page), join(site, "web"));
  const server = await startServer(site, { plain: true });
  return [
    ["the atlas's full view opens its rule live in the page", async () => {
      const atlas = await browser.newPage();
      atlas.setDefaultTimeout(kDeadline);
      await atlas.goto(`${server.url}atlas/index.html#rule=e-100100100`);
      await atlas.waitForFunction(() => {
        const link = document.getElementById("detail-live-link");
        return link !== null && !link.hidden && link.href.includes("live=1");
      });
      const link = await atlas.$eval("#detail-live-link", (element) => element.href);
      await atlas.close();
      const fields = linkParameters(link);
      check(!fields.has("passes"), `the link stops at a pass: ${link}`);
      const args = ["build", "clock", "keys"].flatMap((name) => [`--${name}`, fields.get(name)]);
      const lastKeyPass = Math.max(...fields.get("keys").split(" ").map((token) => Number(token.split(":")[0])));
      const page = await openPage(browser, link, "", ["running"]);
      // Past the rule's last key the held screen is the replay's of the atlas's own run.
      const held = await hold(page);
      check(held > lastKeyPass, `held at ${held}, before the rule's last key at ${lastKeyPass}`);
      await heldAt(page, held, args);
      // Live from there: a key typed now is the program's, and the session replays to the end.
      await press(page, "F5");
      await page.waitForFunction(() => window.ruitvlakker.held === 0);
      const typed = await pressTaken(page, () => press(page, "t"));
      check(typed.key === "t" && typed.pass > held, `the key came as ${typed.pass}:${typed.key}`);
      await endReplays(page);
      await page.close();
    }],
  ];
}

await runGroup(options.page, options.group, { time: timeCases, atlas: atlasCases });
