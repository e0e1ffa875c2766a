// The page around the program: checks that the browser can run it, starts it with the URL's
// parameters, shows its newest pass on the canvas once per animation frame, sends it the keys
// typed on the canvas, and says when it has ended.
"use strict";

(() => {
  const kWidth = 640;
  const kHeight = 480;
  // The URL parameters that the program takes, as the replay tool's options of the same name.
  const kParameters = ["build", "clock", "ticks", "keys", "passes"];
  // pagePressKey's answer.
  const kKeepFromBrowser = 1;
  const kScreenshot = 2;

  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d", { alpha: false });
  const image = context.createImageData(kWidth, kHeight);
  const screenBox = document.getElementById("screen-box");
  const statusLine = document.getElementById("status");
  const digestLine = document.getElementById("digests");
  const buildChoice = document.getElementById("build");
  const startAgainButton = document.getElementById("start-again");

  // Parameters as written: a "+" stays a plus (it is a key of the program), spaces are %20.
  function urlParameters() {
    const found = new Map();
    for (const pair of location.search.replace(/^\?/, "").split("&")) {
      if (pair === "") continue;
      const equals = pair.indexOf("=");
      const name = equals < 0 ? pair : pair.slice(0, equals);
      const value = equals < 0 ? "" : pair.slice(equals + 1);
      try {
        found.set(decodeURIComponent(name), decodeURIComponent(value));
      } catch {
        found.set(name, value);
      }
    }
    return found;
  }

  const parameters = urlParameters();

  function setState(state) {
    document.body.dataset.state = state;
  }

  function say(text, problem = false) {
    statusLine.textContent = text;
    statusLine.classList.toggle("problem", problem);
  }

  function threadsAvailable() {
    if (typeof SharedArrayBuffer === "undefined" || !self.crossOriginIsolated) return false;
    try {
      const memory = new WebAssembly.Memory({ initial: 1, maximum: 1, shared: true });
      return memory.buffer instanceof SharedArrayBuffer;
    } catch {
      return false;
    }
  }

  // Whole device pixels per screen pixel, as many as fit; in a box too small for even one,
  // as much as fits, so that nothing of the screen is cut off.
  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const fits = Math.min(
      (screenBox.clientWidth * ratio) / kWidth,
      (screenBox.clientHeight * ratio) / kHeight,
    );
    const factor = fits >= 1 ? Math.floor(fits) : fits;
    canvas.style.width = `${(kWidth * factor) / ratio}px`;
    canvas.style.height = `${(kHeight * factor) / ratio}px`;
  }

  function timestamp() {
    const now = new Date();
    const two = (n) => String(n).padStart(2, "0");
    return (
      `${now.getFullYear()}${two(now.getMonth() + 1)}${two(now.getDate())}-` +
      `${two(now.getHours())}${two(now.getMinutes())}${two(now.getSeconds())}`
    );
  }

  // The canvas as the browser encodes it: 640 x 480, whatever the scale on the page.
  function saveScreenshot() {
    canvas.toBlob((blob) => {
      if (!blob) return;
      const link = document.createElement("a");
      link.href = URL.createObjectURL(blob);
      link.download = `ruitvlk-${timestamp()}.png`;
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    }, "image/png");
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
    const digests = {
      state: await sha256(text.encode(stateText)),
      grid: await sha256(text.encode(program.UTF8ToString(program._pageEndGrid(session)))),
      screen: await sha256(program.HEAPU8.subarray(screen, screen + kWidth * kHeight)),
    };
    digestLine.textContent =
      `state sha256 ${digests.state}; grid sha256 ${digests.grid}; ` +
      `screen sha256 ${digests.screen}`;
    digestLine.hidden = false;
    return digests;
  }

  // The page's side of a started program: `fixed` when the URL describes one fixed run.
  function run(program, session, build, fixed) {
    let runsSeen = 0;
    // What the tests and the benchmark read.
    const result = { state: null, seconds: null, digests: null, framesShown: 0 };
    window.ruitvlakker = result;

    function showFrames() {
      const pixels = program._pageTakeFrame(session);
      if (pixels) {
        image.data.set(program.HEAPU8.subarray(pixels, pixels + kWidth * kHeight * 4));
        context.putImageData(image, 0, 0);
        ++result.framesShown;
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
      result.digests = await endDigests(program, session, result.state);
      setState("ended");
    }

    startAgainButton.addEventListener("click", () => {
      if (fixed) {
        // A live run of the same build, at a URL that says so.
        location.search = parameters.has("build") ? `?build=${parameters.get("build")}` : "";
        return;
      }
      startAgainButton.hidden = true;
      digestLine.hidden = true;
      result.state = null;
      result.seconds = null;
      result.digests = null;
      program._pageStartAgain(session);
      say("Running: click the screen, then type.");
      setState("running");
      canvas.focus();
    });

    let printScreenDown = false;
    canvas.addEventListener("keydown", (event) => {
      const flags =
        (event.ctrlKey ? 1 : 0) |
        (event.altKey ? 2 : 0) |
        (event.metaKey ? 4 : 0) |
        (event.getModifierState("AltGraph") ? 8 : 0) |
        (event.repeat ? 16 : 0);
      const answer = program.ccall(
        "pagePressKey",
        "number",
        ["number", "string", "string", "number"],
        [session, event.key, event.code, flags],
      );
      if (answer & kKeepFromBrowser) event.preventDefault();
      if (answer & kScreenshot) saveScreenshot();
      printScreenDown = event.key === "PrintScreen";
    });
    // Some systems report PrintScreen only as it comes up.
    canvas.addEventListener("keyup", (event) => {
      if (event.key === "PrintScreen" && !printScreenDown) saveScreenshot();
      printScreenDown = false;
    });

    say(fixed ? "Running the fixed run of the URL…" : "Running: click the screen, then type.");
    setState("running");
    canvas.focus();
    requestAnimationFrame(showFrames);
  }

  function start() {
    // The box changes with the window, full screen and the lines above it.
    new ResizeObserver(fitCanvas).observe(screenBox);
    document.addEventListener("fullscreenchange", () => canvas.focus());
    canvas.addEventListener("click", () => canvas.focus());
    document.getElementById("fullscreen").addEventListener("click", () => {
      screenBox.requestFullscreen().catch(() => say("The browser refused full screen.", true));
    });
    document.getElementById("screenshot").addEventListener("click", saveScreenshot);

    if (parameters.get("build") === "2") buildChoice.value = "2";
    buildChoice.addEventListener("change", () => {
      parameters.set("build", buildChoice.value);
      location.search = Array.from(parameters, ([name, value]) =>
        `${encodeURIComponent(name)}=${encodeURIComponent(value)}`).join("&");
    });

    if (typeof WebAssembly !== "object") {
      say("This browser has no WebAssembly, which the program needs.", true);
      setState("refused");
      return;
    }
    if (!threadsAvailable()) {
      say(
        "The program runs on a thread of its own, which needs SharedArrayBuffer and " +
          "WebAssembly threads. The browser offers them only to a page served with the headers " +
          "Cross-Origin-Opener-Policy: same-origin and Cross-Origin-Embedder-Policy: " +
          "require-corp, and this page came without them (or the browser lacks them), so the " +
          "program cannot run here. Serve it with make web-serve, or see the README.",
        true,
      );
      setState("refused");
      return;
    }

    const args = [];
    for (const name of kParameters) {
      if (parameters.has(name)) args.push(`--${name}`, parameters.get(name));
    }
    window.Module = {
      arguments: args,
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
      ruitvlakkerRefused(message) {
        say(message, true);
        setState("refused");
      },
    };
    const script = document.createElement("script");
    script.src = "ruitvlk-web.js";
    script.onerror = () => {
      say("ruitvlk-web.js could not be loaded: is the page served from build-web/?", true);
      setState("failed");
    };
    document.body.append(script);
  }

  setState("loading");
  start();
})();
