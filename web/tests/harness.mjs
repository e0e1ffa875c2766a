// What every browser test needs: the page's server and a headless Chromium, each a process
// of its own that the test stops by its id; the native replay tool's outputs; the canvas read
// back as colour numbers; and a plain tally of cases.
import { spawn, execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { inflateSync } from "node:zlib";
import puppeteer from "puppeteer-core";

const here = dirname(fileURLToPath(import.meta.url));
// The process `root` and every process under it, by their ids as /proc names them; a process
// that ends while /proc is read is left out.
export function processTree(root) {
  const children = new Map();
  for (const entry of readdirSync("/proc").filter((entry) => /^\d+$/.test(entry))) {
    try {
      const parent = readFileSync(`/proc/${entry}/stat`, "latin1").replace(/^.*\) /, "").split(" ")[1];
      children.set(parent, [...(children.get(parent) || []), entry]);
    } catch {
      // The process has gone.
    }
  }
  const tree = [];
  const visit = (id) => {
    tree.push(id);
    (children.get(id) || []).forEach(visit);
  };
  visit(String(root));
  return tree;
}

// The middle value; of an even count, the mean of the middle two.
export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 === 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

export const kWidth = 640;
export const kHeight = 480;
// The 16 colours, as the page shows colour numbers.
const kPalette = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];

// How long any one wait may take before it fails. Every wait in these tests is for an event or
// a state of the page, never for a time: a loaded machine only makes them slower, so this is
// generous, and only a fault reaches it.
export const kDeadline = 90000;

export function parseArguments(argv, needed = ["page", "replay"]) {
  const options = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith("--") || i + 1 >= argv.length) {
      throw new Error(`unexpected argument '${argv[i]}'`);
    }
    options[argv[i].slice(2)] = argv[i + 1];
  }
  for (const name of needed) {
    if (!options[name]) throw new Error(`--${name} is needed`);
  }
  return options;
}

export function sha256(bytes) {
  return createHash("sha256").update(bytes).digest("hex");
}

// The servers still running: stopped however this process ends, also on a signal (ctest's
// timeout). Puppeteer does the same for the browser.
const servers = new Set();
process.on("exit", () => servers.forEach((server) => server.kill("SIGTERM")));
for (const signal of ["SIGINT", "SIGTERM", "SIGHUP"]) {
  process.on(signal, () => process.exit(1));
}

// Serves `directory` on a free port of 127.0.0.1, with or without the isolation headers; or,
// `plain`, by Python's own static server, as any plain host would serve it.
export async function startServer(directory, { isolation = true, plain = false } = {}) {
  const args = plain
    ? ["-u", "-m", "http.server", "--bind", "127.0.0.1", "--directory", directory, "0"]
    : [join(here, "..", "serve.py"), "--directory", directory, "--port", "0"];
  if (!isolation) args.push("--no-isolation");
  const server = spawn("python3", args, { stdio: ["ignore", "pipe", "ignore"] });
  servers.add(server);
  server.on("exit", () => servers.delete(server));
  const url = await new Promise((resolve, reject) => {
    let text = "";
    const timer = setTimeout(() => reject(new Error("the server did not start")), kDeadline);
    server.stdout.on("data", (chunk) => {
      text += chunk;
      const found = text.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (found) {
        clearTimeout(timer);
        resolve(found[0]);
      }
    });
    server.on("exit", (code) => reject(new Error(`the server exited with ${code}`)));
  });
  return { url, stop: () => server.kill("SIGTERM") };
}

// `extraArgs` go on Chromium's command line as they are (such as --js-flags=...).
export async function startBrowser(extraArgs = []) {
  const args = [...extraArgs];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args,
  });
  const processId = browser.process().pid;
  return {
    browser,
    async stop() {
      try {
        await browser.close();
      } catch {
        process.kill(processId, "SIGKILL");
      }
    },
  };
}

// Opens the page with the given query and waits until it is running, has ended or refused.
// `prepare(page)` may set the page up (a device, downloads) before it loads.
export async function openPage(browser, url, query, expectedStates = ["running", "ended"],
  prepare = async () => {}) {
  const page = await browser.newPage();
  // Puppeteer's own waits (navigations, waitForFunction without a timeout) get the same deadline.
  page.setDefaultTimeout(kDeadline);
  page.on("pageerror", (error) => console.log(`  page error: ${error.message}`));
  await prepare(page);
  await page.goto(url + query);
  // The page may reload itself once, to be isolated by its service worker.
  const until = Date.now() + kDeadline;
  for (;;) {
    try {
      await page.waitForFunction(
        (states) => states.includes(document.body.dataset.state),
        { timeout: Math.max(until - Date.now(), 1) },
        expectedStates,
      );
      return page;
    } catch (error) {
      if (Date.now() >= until || !/context was destroyed|navigat/i.test(error.message)) throw error;
    }
  }
}

export async function waitForEnd(page, timeout = kDeadline) {
  await page.waitForFunction(
    () => document.body.dataset.state === "ended" && window.ruitvlakker.digests !== null,
    { timeout },
  );
  return page.evaluate(() => window.ruitvlakker);
}

// The canvas as colour numbers, one byte per pixel (a colour outside the palette is 255), and
// the display pass it shows, read together in one task of the page. Mapped in the page, which
// sends one character per pixel.
export async function shownPass(page) {
  const { text, pass } = await page.evaluate((palette) => {
    const canvas = document.getElementById("screen");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    const byColour = new Map(palette.map((rgb, number) => [rgb, number]));
    const numbers = new Uint8Array(data.length / 4);
    for (let i = 0; i < numbers.length; ++i) {
      const rgb = (data[i * 4] << 16) | (data[i * 4 + 1] << 8) | data[i * 4 + 2];
      numbers[i] = byColour.has(rgb) ? byColour.get(rgb) : 255;
    }
    let out = "";
    for (let i = 0; i < numbers.length; i += 8192) {
      out += String.fromCharCode(...numbers.subarray(i, i + 8192));
    }
    return { text: out, pass: window.ruitvlakker ? window.ruitvlakker.pass : 0 };
  }, kPalette);
  return { colours: new Uint8Array(Buffer.from(text, "latin1")), pass };
}

export async function canvasColours(page) {
  return (await shownPass(page)).colours;
}

// Polls `condition` on the canvas's colour numbers until it holds; fails after `timeout` ms.
export async function waitForCanvas(page, condition, what, timeout = kDeadline) {
  const until = Date.now() + timeout;
  for (;;) {
    const colours = await canvasColours(page);
    if (condition(colours)) return colours;
    if (Date.now() > until) throw new Error(`the canvas never showed ${what}`);
    await sleep(50);
  }
}

// Lets the page download into `folder`.
export async function allowDownloads(page, folder) {
  const client = await page.createCDPSession();
  await client.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder });
}

// The names in `folder` that match `pattern`, once there are `count` of them.
export async function downloaded(folder, pattern, count = 1, timeout = kDeadline) {
  const until = Date.now() + timeout;
  for (;;) {
    const files = readdirSync(folder).filter((name) => pattern.test(name)).sort();
    if (files.length >= count) return files;
    if (Date.now() > until) throw new Error(`no download matching ${pattern} in ${readdirSync(folder)}`);
    await sleep(100);
  }
}

// Resolves after `count` more animation frames of the page: frames that it has drawn, however
// slowly the machine draws them.
export async function animationFrames(page, count) {
  await page.evaluate((frames) => new Promise((resolve) => {
    const next = () => (--frames <= 0 ? resolve() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }), count);
}

// Checks that `condition` holds of the canvas for at least `milliseconds` and at least
// `frames` animation frames of the page, whichever comes later: on a loaded machine the
// frames come slowly, and a canvas that is to stand still must be seen over frames drawn.
export async function holdsOnCanvas(page, condition, what, { milliseconds = 700, frames = 20 } = {}) {
  const until = Date.now() + milliseconds;
  let framesLeft = frames;
  do {
    check(condition(await canvasColours(page)), what);
    await animationFrames(page, 2);
    framesLeft -= 2;
  } while (framesLeft > 0 || Date.now() < until);
  check(condition(await canvasColours(page)), what);
}

// The key events of the live run's session so far: what the program took, at which pass.
async function sessionKeys(page) {
  const text = await page.evaluate(() => window.ruitvlakker.sessionText());
  return [...text.matchAll(/^(key|paused|wait|resumed) (\d+):(\S+)$/gm)]
    .map(([, moment, pass, key]) => ({ moment, pass: Number(pass), key }));
}

// Does `press()` (a key typed, a button tapped) and waits until the program has taken the key
// and then shown a later pass (or ended), so that the next key meets the program where a
// person's next key would, however slowly the machine runs: a key typed while a pause ends,
// for one, would be the key the pause throws away. Without `nextPass` (a key that pauses or
// ends the run) it waits only for the key to be taken. Returns the session's entry for it.
export async function pressTaken(page, press, { nextPass = true } = {}) {
  const before = (await sessionKeys(page)).length;
  await press();
  await page.waitForFunction(
    (count) => [...window.ruitvlakker.sessionText().matchAll(/^(key|paused|wait|resumed) /gm)].length > count,
    {}, before);
  const taken = (await sessionKeys(page))[before];
  if (nextPass) {
    await page.waitForFunction((pass) => window.ruitvlakker.pass > pass || window.ruitvlakker.state !== null,
      {}, taken.pass);
  }
  return taken;
}

// Types the key that pauses (by `press()`) and waits until the canvas shows the paused pass.
// A key typed before the pause begins to wait only queues, so the next key waits for this.
export async function pressPause(page, press) {
  const pause = await pressTaken(page, press, { nextPass: false });
  check(pause.moment === "key" && pause.key === "p", `the pause came as ${pause.moment} ${pause.pass}:${pause.key}`);
  await page.waitForFunction((pass) => window.ruitvlakker.pass === pass, {}, pause.pass);
  return pause;
}

// After "Start again": waits until the program has begun the new run and takes keys, which is
// when its session begins anew. The page says "running" at once, and the canvas still shows
// the last run's end, but a key typed before the new run opens the keyboard is lost.
export async function waitForNewRun(page) {
  await page.waitForFunction(() => {
    const text = window.ruitvlakker.sessionText();
    return text.startsWith("ruitvlk-session 1\n") && !/^end \d+ (space|break)$/m.test(text);
  });
}

// Answers the first build's break prompt by `press()`. The prompt drops the keys typed during
// its short pause before it waits (the session has them as "paused"), so a key that came too
// soon is typed again, as a person would; the one that answers is taken by the wait.
export async function answerPrompt(page, press) {
  let taken = await pressTaken(page, press, { nextPass: false });
  for (let again = 0; taken.moment === "paused" && again < 5; ++again) {
    taken = await pressTaken(page, press, { nextPass: false });
  }
  check(taken.moment === "wait", `the prompt's key came as ${taken.moment} ${taken.pass}:${taken.key}`);
  return taken;
}

export function sleep(milliseconds) {
  return new Promise((resolve) => setTimeout(resolve, milliseconds));
}

// The colour numbers of a palette PNG as ruitvlk-replay --screen writes it (8 bits a pixel,
// any of the five row filters).
export function pngColours(file) {
  const png = readFileSync(file);
  const chunks = [];
  let width = 0;
  for (let at = 8; at < png.length; ) {
    const length = png.readUInt32BE(at);
    const type = png.toString("latin1", at + 4, at + 8);
    const data = png.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      if (data[8] !== 8 || data[9] !== 3) throw new Error(`${file}: not an 8-bit palette PNG`);
    }
    if (type === "IDAT") chunks.push(data);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(chunks));
  const rows = raw.length / (width + 1);
  const out = new Uint8Array(width * rows);
  for (let y = 0; y < rows; ++y) {
    const filter = raw[y * (width + 1)];
    for (let x = 0; x < width; ++x) {
      const value = raw[y * (width + 1) + 1 + x];
      const left = x > 0 ? out[y * width + x - 1] : 0;
      const up = y > 0 ? out[(y - 1) * width + x] : 0;
      const upLeft = x > 0 && y > 0 ? out[(y - 1) * width + x - 1] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      out[y * width + x] = (value + predicted) & 0xff;
    }
  }
  return out;
}

// One run of the native replay tool: its screen (colour numbers), grid and state texts.
export function nativeRun(replay, args) {
  const folder = mkdtempSync(join(tmpdir(), "ruitvlk-web-test-"));
  try {
    const files = { screen: join(folder, "s.png"), grid: join(folder, "g.txt"), state: join(folder, "s.json") };
    execFileSync(replay, [...args, "--screen", files.screen, "--grid", files.grid, "--state", files.state]);
    return {
      screen: pngColours(files.screen),
      grid: readFileSync(files.grid),
      state: readFileSync(files.state),
    };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The native replay tool's outputs for a session's text (as the page gives it), handed over as
// a file.
export function nativeSessionRun(replay, text) {
  const folder = mkdtempSync(join(tmpdir(), "ruitvlk-web-session-"));
  try {
    const file = join(folder, "page.session");
    writeFileSync(file, text, "latin1");
    return nativeRun(replay, ["--session", file]);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The colour numbers of text cell (row, column), counted from 1, as 128 bytes.
export function textCell(colours, row, column) {
  const cell = new Uint8Array(16 * 8);
  for (let y = 0; y < 16; ++y) {
    for (let x = 0; x < 8; ++x) {
      cell[y * 8 + x] = colours[((row - 1) * 16 + y) * kWidth + (column - 1) * 8 + x];
    }
  }
  return cell;
}

export function textCells(colours, row, column, count) {
  return Array.from({ length: count }, (_, i) => textCell(colours, row, column + i));
}

export function sameBytes(a, b) {
  return a.length === b.length && a.every((value, i) => value === b[i]);
}

// Runs the named cases in order, printing one line each and the tally that ctest reads.
export async function runCases(cases) {
  let passed = 0;
  let failed = 0;
  for (const [name, body] of cases) {
    const started = Date.now();
    try {
      await body();
      ++passed;
      console.log(`ok   ${name} (${Date.now() - started} ms)`);
    } catch (error) {
      ++failed;
      console.log(`FAIL ${name}: ${error.stack || error}`);
    }
  }
  console.log(`${passed} passed, ${failed} failed`);
  return failed === 0;
}

export function check(condition, message) {
  if (!condition) throw new Error(message);
}

// Runs the cases of the group that `--group` names, each made by `groups[name](browser, url)`,
// against the page in `directory` served as the tests serve it; exits with their outcome.
export async function runGroup(directory, name, groups) {
  const server = await startServer(directory);
  const { browser, stop } = await startBrowser();
  let ok = false;
  try {
    const group = groups[name];
    if (!group) throw new Error(`unknown group '${name}'`);
    ok = await runCases(await group(browser, server.url));
  } finally {
    await stop();
    server.stop();
  }
  process.exit(ok ? 0 : 1);
}
