#!/usr/bin/env python3
"""Serves the browser build's page (build-web/page/) on this machine only, with the two headers
that let the page use SharedArrayBuffer and WebAssembly threads:

  Cross-Origin-Opener-Policy: same-origin
  Cross-Origin-Embedder-Policy: require-corp

and gzip-compressed to a browser that takes it. Stops on Ctrl+C. --no-isolation leaves the
headers out, as a plain static host does (the page then isolates itself by its service
worker). --port 0 takes any free port and prints it.
"""
import argparse
import functools
import gzip
import http.server
import io
import os
import pathlib
import sys
import threading

ISOLATION_HEADERS = {
    "Cross-Origin-Opener-Policy": "same-origin",
    "Cross-Origin-Embedder-Policy": "require-corp",
}


# What is worth compressing; PNG is compressed already.
COMPRESSED_SUFFIXES = {".html", ".css", ".js", ".wasm", ".json", ".txt"}


class CompressedFiles:
    """The gzip form of each file served, made once per version of the file."""

    def __init__(self):
        self.lock = threading.Lock()
        self.made = {}

    def get(self, path):
        stat = os.stat(path)
        key = (path, stat.st_mtime_ns, stat.st_size)
        with self.lock:
            if key not in self.made:
                with open(path, "rb") as file:
                    self.made = {key: gzip.compress(file.read(), mtime=0),
                                 **{k: v for k, v in self.made.items() if k[0] != path}}
            return self.made[key]


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
    }

    def __init__(self, *args, isolation, compressed, **kwargs):
        self.isolation = isolation
        self.compressed = compressed
        super().__init__(*args, **kwargs)

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?")[0].endswith("/"):
                return super().send_head()  # the redirect to the folder's own URL
            path = os.path.join(path, "index.html")
        accepts_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        if (not accepts_gzip or pathlib.Path(path).suffix not in COMPRESSED_SUFFIXES
                or not os.path.isfile(path)):
            return super().send_head()
        # A browser that has this version already gets it from its cache.
        modified = self.date_time_string(int(os.stat(path).st_mtime))
        if self.headers.get("If-Modified-Since") == modified:
            self.send_response(304)
            self.send_header("Last-Modified", modified)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return None
        body = self.compressed.get(path)
        self.send_response(200)
        self.send_header("Last-Modified", modified)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return io.BytesIO(body)

    def end_headers(self):
        if self.isolation:
            for name, value in ISOLATION_HEADERS.items():
                self.send_header(name, value)
        # A rebuilt page is fetched anew.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--directory", default="build-web/page",
                        help="what to serve (build-web/page)")
    parser.add_argument("--port", type=int, default=8080, help="the port (8080)")
    parser.add_argument("--no-isolation", action="store_true", help="leave out the two headers")
    options = parser.parse_args()

    directory = pathlib.Path(options.directory)
    if not (directory / "index.html").is_file():
        print(f"serve.py: {directory}/index.html does not exist: run make web first",
              file=sys.stderr)
        return 1
    handler = functools.partial(Handler, directory=str(directory),
                                isolation=not options.no_isolation, compressed=CompressedFiles())
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", options.port), handler)
    except OSError as error:
        print(f"serve.py: cannot listen on 127.0.0.1:{options.port}: {error.strerror}",
              file=sys.stderr)
        return 1
    print(f"Serving {directory}/ on http://127.0.0.1:{server.server_port}/ "
          "(Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
