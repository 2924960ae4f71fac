#!/usr/bin/env python3
"""Serves the browser build of Quorvel on the loopback address.

    scripts/web-serve.py [SITE_DIR] [--port N]

SITE_DIR defaults to build/web/site. Port 0 takes a free port. The address is printed on one
line ("Quorvel: http://127.0.0.1:PORT/") as soon as the server listens, so a test that starts
it can read it. Responses are gzip-compressed when the browser accepts it (as any production
server would send them) and always revalidated, so a new build is seen at the next load and
the service worker decides what works offline.
"""

import argparse
import gzip
import http.server
import os
import pathlib
import sys
import threading
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".txt": "text/plain; charset=utf-8",
}

# Already compressed formats gain nothing from gzip.
UNCOMPRESSED = {".png"}


class CompressedFiles:
    """Compressed bodies, kept per file until the file changes."""

    def __init__(self):
        self._lock = threading.Lock()
        self._bodies = {}

    def body(self, path, stat):
        key = (path, stat.st_mtime_ns, stat.st_size)
        with self._lock:
            found = self._bodies.get(path)
            if found and found[0] == key:
                return found[1]
        body = gzip.compress(pathlib.Path(path).read_bytes(), compresslevel=6)
        with self._lock:
            self._bodies[path] = (key, body)
        return body


class SiteHandler(http.server.BaseHTTPRequestHandler):
    site = pathlib.Path(".")
    compressed = CompressedFiles()
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        if os.environ.get("QUORVEL_SERVE_LOG"):
            super().log_message(format, *args)

    def file_for(self):
        """The file the request names inside the site, or None (also for any path that leaves it)."""
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        relative = urllib.parse.unquote(path).lstrip("/")
        if relative == "" or relative.endswith("/"):
            relative += "index.html"
        root = self.site.resolve()
        candidate = (root / relative).resolve()
        if root not in candidate.parents or not candidate.is_file():
            return None
        return candidate

    def do_HEAD(self):
        self.answer(send_body=False)

    def do_GET(self):
        self.answer(send_body=True)

    def answer(self, send_body):
        found = self.file_for()
        if found is None:
            self.send_error(404, "Not found")
            return
        stat = found.stat()
        kind = TYPES.get(found.suffix, "application/octet-stream")
        accepts_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        compress = accepts_gzip and found.suffix not in UNCOMPRESSED
        body = self.compressed.body(str(found), stat) if compress else found.read_bytes()
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        if compress:
            self.send_header("Content-Encoding", "gzip")
        self.end_headers()
        if send_body:
            self.wfile.write(body)


def main():
    parser = argparse.ArgumentParser(description="Serve the Quorvel browser build on 127.0.0.1.")
    parser.add_argument("site", nargs="?", default="build/web/site")
    parser.add_argument("--port", type=int, default=8000)
    arguments = parser.parse_args()
    site = pathlib.Path(arguments.site)
    if not (site / "index.html").is_file():
        print(f"no site at {site} (build it with scripts/web.sh)", file=sys.stderr)
        return 2
    SiteHandler.site = site
    server = http.server.ThreadingHTTPServer(("127.0.0.1", arguments.port), SiteHandler)
    server.daemon_threads = True
    print(f"Quorvel: http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
