// Makes docs/web-page.png: the page after a fixed run of 300 passes from noon, in a window
// where the canvas is shown twice its size.
//   node page_picture.mjs --page build-web/page --out docs/web-page.png
import { openPage, startBrowser, startServer, waitForEnd } from "./harness.mjs";

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(`--${name}`);
  return at >= 0 && at + 1 < args.length ? args[at + 1] : fallback;
};
const server = await startServer(option("page", "build-web/page"));
const { browser, stop } = await startBrowser();
try {
  const page = await openPage(browser, server.url, "?clock=12:00:00.00&passes=300");
  await page.setViewport({ width: 1320, height: 1160 });
  await waitForEnd(page);
  // The canvas refits to the new size on the next frame.
  await new Promise((resolve) => setTimeout(resolve, 500));
  await page.screenshot({ path: option("out", "docs/web-page.png") });
} finally {
  await stop();
  server.stop();
}
