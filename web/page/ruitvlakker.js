// The page around the program: checks that the browser can run it, starts it with the URL's
// parameters, shows its newest pass on the canvas once per animation frame, sends it the keys
// typed on the canvas or tapped on the key strip, mirrors the screen's text for screen
// readers, keeps the live run's session to download or pass on as a link, holds the run while
// the page is hidden, hands the time controls (hold, steps, the time line) to the program's
// front end, and says when it has ended.
"use strict";

(() => {
  const kWidth = 640;
  const kHeight = 480;
  // pagePressKey's flags and answer.
  const kCtrl = 1;
  const kAlt = 2;
  const kMeta = 4;
  const kAltGraph = 8;
  const kRepeat = 16;
  const kShift = 32;
  const kKeepFromBrowser = 1;
  const kScreenshot = 2;
  // Where the page hands a session to play to the program.
  const kSessionFile = "session";
  // How often the screen's text is read for screen readers.
  const kTextEveryMs = 300;

  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d", { alpha: false });
  const image = context.createImageData(kWidth, kHeight);
  const stage = document.getElementById("stage");
  const screenBox = document.getElementById("screen-box");
  const statusLine = document.getElementById("status");
  const howLine = document.getElementById("how-it-runs");
  const digestLine = document.getElementById("digests");
  const buildChoice = document.getElementById("build");
  const paceChoice = document.getElementById("pace");
  const passCounter = document.getElementById("pass-counter");
  const startAgainButton = document.getElementById("start-again");
  const linkLine = document.getElementById("link-line");
  const linkField = document.getElementById("link");
  const keyStrip = document.getElementById("key-strip");
  const showKeysButton = document.getElementById("show-keys");
  const screenText = document.getElementById("screen-text");
  const timeLine = document.getElementById("time-line");
  const timeSlider = document.getElementById("time-slider");
  const passField = document.getElementById("pass-field");
  const buttons = {
    fullscreen: document.getElementById("fullscreen"),
    screenshot: document.getElementById("screenshot"),
    copyLink: document.getElementById("copy-link"),
    downloadSession: document.getElementById("download-session"),
  };

  const parameters = pageParameters.read(location.search);
  const touch = matchMedia("(any-pointer: coarse)").matches || navigator.maxTouchPoints > 0;
  const runningText = touch
    ? "Running: tap the key strip, or type on the screen."
    : "Running: click the screen, then type.";

  function setState(state) {
    document.body.dataset.state = state;
  }

  function say(text, problem = false) {
    statusLine.textContent = text;
    statusLine.classList.toggle("problem", problem);
  }

  function refuse(text) {
    say(text, true);
    setState("refused");
  }

  function backToScreen() {
    canvas.focus({ preventScroll: true });
  }

  // Whole CSS pixels per screen pixel, as many as fit, shown sharp; on a screen too small for
  // one, as much as fits, scaled smoothly so that the panel's text stays legible.
  function fitCanvas() {
    const fits = Math.min(screenBox.clientWidth / kWidth, screenBox.clientHeight / kHeight);
    const whole = fits >= 1;
    const factor = whole ? Math.floor(fits) : fits;
    canvas.style.width = `${kWidth * factor}px`;
    canvas.style.height = `${kHeight * factor}px`;
    canvas.classList.toggle("smooth", !whole);
  }

  function timestamp() {
    const now = new Date();
    const two = (n) => String(n).padStart(2, "0");
    return (
      `${now.getFullYear()}${two(now.getMonth() + 1)}${two(now.getDate())}-` +
      `${two(now.getHours())}${two(now.getMinutes())}${two(now.getSeconds())}`
    );
  }

  // File names of the page's downloads: a second one in the same second gets "-2", and so on.
  const lastNames = new Map();
  function downloadName(extension) {
    const stamp = timestamp();
    const last = lastNames.get(extension);
    const count = last && last.stamp === stamp ? last.count + 1 : 1;
    lastNames.set(extension, { stamp, count });
    return `ruitvlk-${stamp}${count > 1 ? `-${count}` : ""}.${extension}`;
  }

  function download(blob, extension) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = downloadName(extension);
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  // The canvas as the browser encodes it: 640 x 480, whatever the scale on the page.
  function saveScreenshot() {
    canvas.toBlob((blob) => blob && download(blob, "png"), "image/png");
  }

  async function sha256(bytes) {
    // The digest takes no view of shared memory: slice() copies.
    const digest = await crypto.subtle.digest("SHA-256", bytes.slice());
    return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, "0")).join("");
  }

  function endText(build, state) {
    const how = { space: "by the space bar", break: "by a break", script: "at the end of its run" };
    const name = build === 2 ? "ruitvlk2" : "ruitvlk";
    return `${name} ended ${how[state.end]} after ${state.passes} display passes.`;
  }

  // What the run ended with, as ruitvlk-replay writes it for the same options: the state
  // (--state), the grid (--grid) and the screen (--screen, as colour numbers), each by its
  // SHA-256, so that a run can be checked against the replay tool byte for byte.
  async function endDigests(program, session, stateText) {
    const screen = program._pageEndScreen(session);
    const text = new TextEncoder();
    return {
      state: await sha256(text.encode(stateText)),
      grid: await sha256(text.encode(program.UTF8ToString(program._pageEndGrid(session)))),
      screen: await sha256(program.HEAPU8.subarray(screen, screen + kWidth * kHeight)),
    };
  }

  // The screen's text, one element a line, so that a screen reader hears only the lines that
  // changed.
  function mirrorText(text) {
    const lines = text.split("\n").filter((line) => line !== "");
    while (screenText.children.length > lines.length) screenText.lastElementChild.remove();
    lines.forEach((line, i) => {
      let element = screenText.children[i];
      if (!element) {
        element = document.createElement("div");
        screenText.append(element);
      }
      if (element.textContent !== line) element.textContent = line;
    });
  }

  // The page's side of a started program: `fixed` when the URL describes one fixed run.
  function run(program, session, build, fixed) {
    let runsSeen = 0;
    let textReadAt = 0;
    let framesAtText = -1;
    // What the tests and the benchmark read.
    // firstFrameAt: when the first pass was on the canvas, in milliseconds since 1970.
    const result = {
      state: null, seconds: null, digests: null, framesShown: 0, pass: 0, held: 0, link: null, firstFrameAt: null,
    };
    window.ruitvlakker = result;

    // Where the live run stands in time: held at a pass of all it has reached, or running.
    let timeShown = "";
    function showTime() {
      const held = program._pageHeldPass(session);
      result.held = held;
      if (held > 0) result.pass = held;
      const last = held > 0 ? program._pageLastPass(session) : result.pass;
      const text = held > 0 ? `held at pass ${held} of ${last}` : `pass ${result.pass}`;
      if (text === timeShown) return;
      timeShown = text;
      passCounter.textContent = text;
      timeSlider.max = String(Math.max(last, 1));
      if (document.activeElement !== timeSlider || held === 0) timeSlider.value = String(result.pass);
      timeSlider.setAttribute("aria-valuetext", text);
    }

    function showFrames(now) {
      const pixels = program._pageTakeFrame(session);
      if (pixels) {
        image.data.set(program.HEAPU8.subarray(pixels, pixels + kWidth * kHeight * 4));
        context.putImageData(image, 0, 0);
        if (++result.framesShown === 1) result.firstFrameAt = performance.timeOrigin + performance.now();
        result.pass = program._pageShownPass(session);
        if (fixed) passCounter.textContent = `pass ${result.pass}`;
      }
      if (!fixed) showTime();
      if (now - textReadAt >= kTextEveryMs && framesAtText !== result.framesShown) {
        textReadAt = now;
        framesAtText = result.framesShown;
        mirrorText(program.UTF8ToString(program._pageShownText(session)));
      }
      program._pageRequestFrame(session);
      const runsEnded = program._pageRunsEnded(session);
      if (runsEnded !== runsSeen) {
        runsSeen = runsEnded;
        ended();
      }
      requestAnimationFrame(showFrames);
    }

    async function ended() {
      result.state = program.UTF8ToString(program._pageEndState(session));
      result.seconds = program._pageEndSeconds(session);
      say(`${endText(build, JSON.parse(result.state))} Start it again with the button.`);
      startAgainButton.hidden = false;
      startAgainButton.focus();
      const digests = await endDigests(program, session, result.state);
      // Only a fixed run can be checked against the replay tool; the line floats over the
      // page, so that the canvas keeps its size.
      if (fixed) {
        digestLine.textContent =
          `state sha256 ${digests.state}; grid sha256 ${digests.grid}; ` +
          `screen sha256 ${digests.screen}`;
        digestLine.hidden = false;
      }
      result.digests = digests;
      setState("ended");
    }

    // The live run's session, to the pass on the canvas: a run still going stops there when
    // played back.
    function sessionText() {
      const text = program.UTF8ToString(program._pageSessionText(session));
      return result.state !== null ? text : `${text}end ${result.pass} script\n`;
    }

    // A link to the screen on the canvas: a fixed run to the pass shown, or the live run's
    // session to it.
    function link() {
      const shown = new Map();
      if (fixed) {
        for (const [name, value] of parameters) if (name !== "rate") shown.set(name, value);
        if (result.state === null) shown.set("passes", String(result.pass));
      } else {
        shown.set("session", sessionText());
      }
      return `${location.origin}${location.pathname}${pageParameters.query(shown)}`;
    }

    result.sessionText = sessionText;

    buttons.copyLink.addEventListener("click", async () => {
      result.link = link();
      linkField.value = result.link;
      linkLine.hidden = false;
      try {
        await navigator.clipboard.writeText(result.link);
        say(`The link to pass ${result.pass} is copied.`);
      } catch {
        say(`The link to pass ${result.pass} is below: the browser let the page copy nothing.`);
      }
      backToScreen();
    });

    buttons.downloadSession.disabled = fixed;
    buttons.downloadSession.addEventListener("click", () => {
      download(new Blob([sessionText()], { type: "text/plain" }), "session");
      backToScreen();
    });

    startAgainButton.addEventListener("click", () => {
      if (fixed) {
        // A live run of the same build and pace, at a URL that says so.
        const live = new Map();
        for (const name of ["build", "rate"]) {
          if (parameters.has(name)) live.set(name, parameters.get(name));
        }
        location.search = pageParameters.query(live);
        return;
      }
      startAgainButton.hidden = true;
      result.state = null;
      result.seconds = null;
      result.digests = null;
      program._pageStartAgain(session);
      say(runningText);
      setState("running");
      backToScreen();
    });

    function press(key, code, flags) {
      return program.ccall(
        "pagePressKey",
        "number",
        ["number", "string", "string", "number"],
        [session, key, code, flags],
      );
    }

    let printScreenDown = false;
    canvas.addEventListener("keydown", (event) => {
      // Tab moves on to the next control, as everywhere on the page.
      if (event.key === "Tab" && !event.ctrlKey && !event.altKey && !event.metaKey) return;
      const flags =
        (event.ctrlKey ? kCtrl : 0) |
        (event.altKey ? kAlt : 0) |
        (event.metaKey ? kMeta : 0) |
        (event.getModifierState("AltGraph") ? kAltGraph : 0) |
        (event.repeat ? kRepeat : 0) |
        (event.shiftKey ? kShift : 0);
      const answer = press(event.key, event.code, flags);
      if (answer & kKeepFromBrowser) event.preventDefault();
      if (answer & kScreenshot) saveScreenshot();
      printScreenDown = event.key === "PrintScreen";
    });
    // Some systems report PrintScreen only as it comes up.
    canvas.addEventListener("keyup", (event) => {
      if (event.key === "PrintScreen" && !printScreenDown) saveScreenshot();
      printScreenDown = false;
    });

    // The time controls: `name` as the program's front end knows it, `pass` for "goto".
    function timeKey(name, pass = 0) {
      program.ccall("pagePressTimeKey", null, ["number", "string", "number"], [session, name, pass]);
    }
    const timeAction = (label, name, key, words) => ({
      label,
      name: `${label}: ${words} (${key})`,
      run: () => (timeKey(name), backToScreen()),
    });
    const timeGroup = {
      title: "Time",
      actions: [
        timeAction("Hold", "hold", "F5", "hold or resume the run"),
        timeAction("First", "first", "Home", "held, the first pass"),
        timeAction("−10000", "back10000", "Ctrl+PageUp", "held, 10,000 passes back"),
        timeAction("−100", "back100", "PageUp", "held, 100 passes back"),
        timeAction("−1", "back", "Left", "held, one pass back"),
        timeAction("+1", "forward", "Right", "held, one pass on; at the live end, one more pass"),
        timeAction("+100", "forward100", "PageDown", "held, 100 passes on"),
        timeAction("+10000", "forward10000", "Ctrl+PageDown", "held, 10,000 passes on"),
        timeAction("Live", "live", "End", "held, the live end"),
        timeAction("Branch", "branch", "Insert", "held, go on from this pass and drop what came after"),
      ],
    };
    if (!fixed) {
      timeLine.hidden = false;
      const goTo = (value) => {
        const pass = Math.trunc(Number(value));
        if (Number.isFinite(pass) && pass >= 1) timeKey("goto", pass);
      };
      timeSlider.addEventListener("input", () => goTo(timeSlider.value));
      // Enter or leaving the field.
      passField.addEventListener("change", () => goTo(passField.value));
    }

    self.keyStrip.build(
      keyStrip,
      (key) => {
        press(key.key, key.code, key.ctrl ? kCtrl : 0);
        backToScreen();
      },
      [
        ...(fixed ? [] : [timeGroup]),
        {
          title: "The page",
          actions: [
            { label: "Screenshot", name: "Screenshot", run: () => (saveScreenshot(), backToScreen()) },
            { label: "Full screen", name: "Full screen", run: () => buttons.fullscreen.click() },
          ],
        },
      ],
    );

    const pace = () => Number(paceChoice.value);
    program._pageSetRate(session, pace());
    paceChoice.addEventListener("change", () => {
      program._pageSetRate(session, pace());
      const kept = new Map(parameters);
      if (pace() === 0) kept.delete("rate");
      else kept.set("rate", paceChoice.value);
      history.replaceState(null, "", pageParameters.query(kept) || location.pathname);
      parameters.clear();
      for (const [name, value] of kept) parameters.set(name, value);
      backToScreen();
    });

    // A hidden page holds the run: the program waits before its next pass and takes no
    // processor time until the page is shown again.
    const hold = () => program._pageSetHeld(session, document.hidden ? 1 : 0);
    document.addEventListener("visibilitychange", hold);
    hold();

    for (const button of Object.values(buttons)) if (button !== buttons.downloadSession) button.disabled = false;
    say(fixed ? "Running the fixed run of the URL…" : runningText);
    setState("running");
    backToScreen();
    requestAnimationFrame(showFrames);
  }

  function startProgram() {
    const sessionText = parameters.get("session");
    window.Module = {
      arguments: pageParameters.programArguments(parameters, kSessionFile),
      preRun: [
        () => {
          if (sessionText !== undefined) window.Module.FS.writeFile(kSessionFile, sessionText);
        },
      ],
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onAbort: (what) => {
        say(`The program stopped: ${what}`, true);
        setState("failed");
      },
      // Called by the program once it has read its parameters.
      ruitvlakkerStarted(session, build, fixed) {
        run(window.Module, session, build, fixed !== 0);
      },
      ruitvlakkerRefused: refuse,
    };
    const script = document.createElement("script");
    script.src = "ruitvlk-web.js";
    script.onerror = () => {
      say("ruitvlk-web.js could not be loaded: is the whole folder served?", true);
      setState("failed");
    };
    document.body.append(script);
  }

  function wirePage() {
    // The box changes with the window, full screen and the lines above it.
    new ResizeObserver(fitCanvas).observe(screenBox);
    document.addEventListener("fullscreenchange", backToScreen);
    canvas.addEventListener("click", backToScreen);
    buttons.fullscreen.addEventListener("click", () => {
      stage.requestFullscreen().then(backToScreen, () => say("The browser refused full screen.", true));
    });
    buttons.screenshot.addEventListener("click", () => {
      saveScreenshot();
      backToScreen();
    });

    const showStrip = (shown) => {
      keyStrip.hidden = !shown;
      showKeysButton.setAttribute("aria-expanded", String(shown));
    };
    showStrip(touch);
    showKeysButton.addEventListener("click", () => {
      showStrip(keyStrip.hidden);
      backToScreen();
    });

    const sessionFile = document.getElementById("session-file");
    document.getElementById("load-session").addEventListener("click", () => sessionFile.click());
    sessionFile.addEventListener("change", async () => {
      const file = sessionFile.files[0];
      if (!file) return;
      if (file.size > pageParameters.kLongestSession) {
        say(`${file.name} is too long for a session the page plays (${file.size} bytes).`, true);
        return;
      }
      const loaded = new Map([["session", await file.text()]]);
      if (document.getElementById("resume-session").checked) loaded.set("live", "1");
      location.search = pageParameters.query(loaded);
    });

    if (parameters.get("build") === "2") buildChoice.value = "2";
    buildChoice.addEventListener("change", () => {
      location.search = pageParameters.query(pageParameters.forProgram(parameters, buildChoice.value));
    });
    const rate = parameters.get("rate");
    if (rate !== undefined && /^\d+$/.test(rate) && !paceChoice.querySelector(`option[value="${rate}"]`)) {
      paceChoice.add(new Option(`${rate} passes a second`, rate));
    }
    if (rate !== undefined) paceChoice.value = rate;
  }

  async function start() {
    setState("loading");
    wirePage();
    const refusal = pageParameters.refusal(parameters);
    if (refusal) {
      refuse(refusal);
      return;
    }
    const isolation = await pageIsolation.check();
    if (isolation.refusal) {
      refuse(isolation.refusal);
      return;
    }
    howLine.textContent = isolation.how;
    startProgram();
  }

  start();
})();
