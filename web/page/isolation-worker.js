// The page's service worker, for servers that cannot send the isolation headers (most static
// hosts): it fetches every request of the page as the browser would and adds the headers to
// the response, so that the page and its program's threads are cross-origin isolated and may
// share memory. Everything the page loads is its own, which the embedder policy allows.
"use strict";

const kIsolationHeaders = {
  "Cross-Origin-Opener-Policy": "same-origin",
  "Cross-Origin-Embedder-Policy": "require-corp",
  "Cross-Origin-Resource-Policy": "same-origin",
};

const kMark = "isolated-by-service-worker";

self.addEventListener("install", () => self.skipWaiting());
self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));

self.addEventListener("fetch", (event) => {
  const request = event.request;
  // A request the browser may only answer from its cache, across origins, cannot be made here.
  if (request.cache === "only-if-cached" && request.mode !== "same-origin") return;
  event.respondWith(
    fetch(request).then((response) => {
      // An opaque response has no headers to add to.
      if (response.status === 0) return response;
      const headers = new Headers(response.headers);
      // Where the server isolates the page itself, the worker adds nothing; the page reads
      // the mark (a Server-Timing entry, which pages may read) to say which of the two does.
      if (headers.has("Cross-Origin-Embedder-Policy")) return response;
      for (const [name, value] of Object.entries(kIsolationHeaders)) headers.set(name, value);
      headers.append("Server-Timing", kMark);
      return new Response(response.body, {
        status: response.status,
        statusText: response.statusText,
        headers,
      });
    }),
  );
});
