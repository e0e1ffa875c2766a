// Whether the page can run its program, which shares memory between threads: only a page that
// is cross-origin isolated may. A server that sends the two isolation headers makes it so;
// where it sends none (most static hosts), the page's service worker adds them, which takes
// one reload the first time. Opened as a file, neither can work.
"use strict";

self.pageIsolation = (() => {
  const kReloadedMark = "ruitvlakker-isolation-reload";

  function threadsAvailable() {
    if (typeof SharedArrayBuffer === "undefined" || !self.crossOriginIsolated) return false;
    try {
      const memory = new WebAssembly.Memory({ initial: 1, maximum: 1, shared: true });
      return memory.buffer instanceof SharedArrayBuffer;
    } catch {
      return false;
    }
  }

  // Whether the page's service worker, not the server, added the isolation headers: it marks
  // the page's response so.
  function isolatedByWorker() {
    const [navigation] = performance.getEntriesByType("navigation");
    return (navigation?.serverTiming || []).some((entry) => entry.name === "isolated-by-service-worker");
  }

  function folderCommand() {
    return "python3 -m http.server --directory FOLDER 8000";
  }

  // Resolves to { how } when the program can run, { refusal } when it cannot, and never when
  // the page reloads itself.
  async function check() {
    if (typeof WebAssembly !== "object") {
      return { refusal: "This browser has no WebAssembly, which the program needs." };
    }
    if (location.protocol === "file:") {
      return {
        refusal:
          "Opened as a file, the page cannot start its program: browsers give the threads it " +
          "needs only to pages from a web server. Serve this folder, for instance with " +
          `${folderCommand()} (FOLDER being the one that holds index.html), and open ` +
          "http://localhost:8000/.",
      };
    }
    if (threadsAvailable()) {
      sessionStorage.removeItem(kReloadedMark);
      return {
        how: isolatedByWorker()
          ? "Runs isolated by the page's service worker (the server sends no isolation headers)."
          : "Runs isolated by the server's headers.",
      };
    }
    const noWorker =
      "The program runs on a thread of its own, which needs SharedArrayBuffer. The browser " +
      "offers it only to a page served with the headers Cross-Origin-Opener-Policy: " +
      "same-origin and Cross-Origin-Embedder-Policy: require-corp, or isolated by its service " +
      "worker; ";
    if (!("serviceWorker" in navigator) || !self.isSecureContext) {
      return {
        refusal:
          noWorker +
          "this page came without the headers, and the browser allows it no service worker " +
          "here (that needs https or localhost, and a window that is not private). Serve it " +
          "over https, or with make web-serve.",
      };
    }
    if (sessionStorage.getItem(kReloadedMark)) {
      sessionStorage.removeItem(kReloadedMark);
      return {
        refusal:
          noWorker +
          "this page came without the headers, and its service worker could not isolate it " +
          "(the browser may bypass service workers here). Serve it with make web-serve.",
      };
    }
    try {
      await navigator.serviceWorker.register("isolation-worker.js");
      await navigator.serviceWorker.ready;
    } catch (error) {
      return { refusal: `${noWorker}the service worker could not start: ${error.message}` };
    }
    // Once only: a page that is still not isolated after the reload says so.
    sessionStorage.setItem(kReloadedMark, "1");
    location.reload();
    return new Promise(() => {});
  }

  return { check };
})();
