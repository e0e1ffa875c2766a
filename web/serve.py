#!/usr/bin/env python3
"""Serves the browser build (build-web/) on this machine only, with the two headers that let
the page use SharedArrayBuffer and WebAssembly threads:

  Cross-Origin-Opener-Policy: same-origin
  Cross-Origin-Embedder-Policy: require-corp

Stops on Ctrl+C. --no-isolation leaves the headers out, to see the page's message for a server
without them. --port 0 takes any free port and prints it.
"""
import argparse
import functools
import http.server
import pathlib
import sys

ISOLATION_HEADERS = {
    "Cross-Origin-Opener-Policy": "same-origin",
    "Cross-Origin-Embedder-Policy": "require-corp",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
    }

    def __init__(self, *args, isolation, **kwargs):
        self.isolation = isolation
        super().__init__(*args, **kwargs)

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
    parser.add_argument("--directory", default="build-web", help="what to serve (build-web)")
    parser.add_argument("--port", type=int, default=8080, help="the port (8080)")
    parser.add_argument("--no-isolation", action="store_true", help="leave out the two headers")
    options = parser.parse_args()

    directory = pathlib.Path(options.directory)
    if not (directory / "index.html").is_file():
        print(f"serve.py: {directory}/index.html does not exist: run make web first",
              file=sys.stderr)
        return 1
    handler = functools.partial(Handler, directory=str(directory),
                                isolation=not options.no_isolation)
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
