#!/usr/bin/env python3
"""Shows an exported site in headless Chromium with three.js's glTF loader.

Usage: show.py [--at SECONDS] [--size WIDTHxHEIGHT] FILE REPORT PICTURE

Serves this folder (the page, show.html, and the npm packages beside it in
node_modules) and FILE from the loopback address on a free port, since a
browser loads no module from file://, opens the page in Chromium and waits for
the page to post what it loaded. Writes that as JSON to REPORT and the picture
it drew to PICTURE (PNG). Exits 0 when the page loaded the file, 1 when it
reported an error or said nothing within a minute, 2 when Chromium is missing
(CHROMIUM names another browser than the chromium on PATH).
"""
import argparse
import base64
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--at", type=float, help="the second of the animation to pose it at")
    parser.add_argument("--size", default="1024x768", help="the picture's size, WIDTHxHEIGHT")
    parser.add_argument("file")
    parser.add_argument("report")
    parser.add_argument("picture")
    args = parser.parse_args()
    width, height = (int(v) for v in args.size.split("x"))

    browser = os.environ.get("CHROMIUM") or shutil.which("chromium")
    if not browser:
        print("show.py: chromium is not installed (or set CHROMIUM)", file=sys.stderr)
        return 2

    served = os.path.abspath(args.file)
    reported = {}
    done = threading.Event()

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *a, **k):
            super().__init__(*a, directory=HERE, **k)

        def log_message(self, *a):
            pass

        def translate_path(self, path):
            name = urllib.parse.urlparse(path).path
            if name == "/site/" + os.path.basename(served):
                return served
            return super().translate_path(path)

        def guess_type(self, path):
            if path.endswith(".mjs"):
                return "text/javascript"
            return super().guess_type(path)

        def do_POST(self):
            length = int(self.headers.get("Content-Length", 0))
            reported.update(json.loads(self.rfile.read(length)))
            self.send_response(204)
            self.end_headers()
            done.set()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    page = "http://127.0.0.1:%d/show.html?file=%s&width=%d&height=%d" % (
        server.server_address[1], urllib.parse.quote("/site/" + os.path.basename(served)), width,
        height)
    if args.at is not None:
        page += "&at=%g" % args.at

    with tempfile.TemporaryDirectory(prefix="moundry-show-") as profile:
        command = [browser, "--headless", "--no-first-run", "--disable-background-networking",
                   "--disable-component-update", "--disable-sync", "--disable-quic",
                   "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                   "--user-data-dir=" + profile,
                   # The window's own bars take some of its height.
                   "--window-size=%d,%d" % (width, height + 200)]
        # Chromium will not start as root with its sandbox; a user's keeps it.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            command.append("--no-sandbox")
        shown = subprocess.Popen(command + [page], stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        try:
            answered = done.wait(60)
        finally:
            shown.terminate()
            try:
                shown.wait(10)
            except subprocess.TimeoutExpired:
                shown.kill()
                shown.wait()
            server.shutdown()

    if not answered:
        print("show.py: the page said nothing within a minute", file=sys.stderr)
        return 1
    picture = reported.pop("picture", None)
    if picture:
        with open(args.picture, "wb") as out:
            out.write(base64.b64decode(picture.split(",", 1)[1]))
    with open(args.report, "w") as out:
        json.dump(reported, out, indent=1)
    if not reported.get("loaded"):
        print("show.py: the page could not show %s: %s" % (args.file, reported.get("error")),
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
