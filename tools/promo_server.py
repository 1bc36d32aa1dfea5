#!/usr/bin/env python3
"""A local stand-in for the publisher's account website, for tests and tools: it serves the
site layout written by make_promo_content.py (<app id>/compaign.html, <app id>/ads.jpg,
inst/<n>.jpg, config.json) and takes analytics batches on POST /collect. One flag chooses a
way a real server misbehaves, so the game's handling of each can be tested:

  oversize-length   every reply is --oversize-bytes long, with a Content-Length header
  oversize-chunked  the same, chunked, with no length given up front
  truncated         the header promises the whole file, half is sent, the line is closed
  slow-drip         one byte every half second, for ever
  stall             the headers, then nothing, for ever
  redirect-loop     every path redirects to another that redirects back
  redirect-file     every path redirects to file:///etc/passwd
  status-404        404 for everything
  status-500        500 for everything
  malformed-catalogue  the catalogue is a short run of garbage
  html-as-jpeg      pictures are an HTML page sent as image/jpeg
  wrong-size-sheet  the icon sheet is 256 x 256
  collector-fail    POST /collect answers 500

--holiday makes the remote-configuration document say "IsHoliday": true.

It prints "port <N>" on its first line once it listens (--port 0 picks a free one) and runs
until it is stopped. Only the standard library is used.
"""
import argparse
import http.server
import json
import pathlib
import sys
import threading
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
FLAGS = ["oversize-length", "oversize-chunked", "truncated", "slow-drip", "stall", "redirect-loop", "redirect-file",
         "status-404", "status-500", "malformed-catalogue", "html-as-jpeg", "wrong-size-sheet", "collector-fail",
         "no-cors"]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "promo/1"

    def log_message(self, fmt, *args):
        if self.server.verbose:
            sys.stderr.write("promo_server: " + fmt % args + "\n")

    def end_headers(self):
        # The web build's page comes from another origin: without this the browser hides every
        # reply from it. "no-cors" is the server that forgot.
        if self.server.flag != "no-cors":
            self.send_header("Access-Control-Allow-Origin", "*")
        super().end_headers()

    def do_OPTIONS(self):
        # The preflight a page sends before it posts JSON.
        self.send_response(204)
        self.send_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS")
        self.send_header("Access-Control-Allow-Headers", "Content-Type")
        self.send_header("Access-Control-Max-Age", "600")
        self.send_header("Content-Length", "0")
        self.end_headers()

    def send_body(self, body, kind, status=200):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def file_for(self, path):
        site = self.server.site
        target = (site / path.lstrip("/")).resolve()
        if site.resolve() not in target.parents or not target.is_file():
            return None
        if self.server.flag == "wrong-size-sheet" and target.name == "ads.jpg":
            return site / "wrong_size_ads.jpg"
        return target

    def misbehave_before(self):
        """Handles the flags that do not depend on the path; True when the reply is sent."""
        flag, path = self.server.flag, self.path.split("?")[0]
        if flag in ("status-404", "status-500"):
            code = int(flag[-3:])
            self.send_body(b"<html><body>error</body></html>", "text/html", code)
        elif flag == "redirect-loop":
            self.send_response(302)
            self.send_header("Location", path[:-5] if path.endswith(".loop") else path + ".loop")
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif flag == "redirect-file":
            self.send_response(302)
            self.send_header("Location", "file:///etc/passwd")
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif flag == "stall":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.flush()
            self.server.stopped.wait()
        elif flag == "slow-drip":
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            while not self.server.stopped.wait(0.5):
                self.wfile.write(b"x")
                self.wfile.flush()
        elif flag == "oversize-length":
            self.send_response(200)
            self.send_header("Content-Length", str(self.server.oversize))
            self.end_headers()
            self.stream(self.server.oversize)
        elif flag == "oversize-chunked":
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            self.stream(self.server.oversize, chunked=True)
        else:
            return False
        return True

    def stream(self, total, chunked=False):
        block = b"y" * 65536
        sent = 0
        try:
            while sent < total:
                part = block[:min(len(block), total - sent)]
                self.wfile.write(b"%x\r\n%s\r\n" % (len(part), part) if chunked else part)
                sent += len(part)
            if chunked:
                self.wfile.write(b"0\r\n\r\n")
        except (BrokenPipeError, ConnectionResetError):
            pass

    def do_GET(self):
        try:
            if self.misbehave_before():
                return
            self.serve_file()
        except (BrokenPipeError, ConnectionResetError):
            pass

    def serve_file(self):
        flag, path = self.server.flag, self.path.split("?")[0]
        target = self.file_for(path)
        if target is None:
            self.send_body(b"<html><body>not found</body></html>", "text/html", 404)
            return
        body = target.read_bytes()
        kind = {".jpg": "image/jpeg", ".json": "application/json"}.get(target.suffix, "text/html")
        if self.server.holiday and target.name == "config.json":
            body = json.dumps({"IsHoliday": True}).encode()
        if flag == "malformed-catalogue" and target.name == "compaign.html":
            body = b"\x00\xff,,not,a catalogue,\x7f"
        if flag == "html-as-jpeg" and target.suffix == ".jpg":
            body = b"<!doctype html><html><body><h1>Welcome</h1></body></html>"
        if flag == "truncated":
            self.send_response(200)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body[:len(body) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        self.send_body(body, kind)

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0") or 0)
        data = self.rfile.read(min(length, 1 << 20))
        if self.path.split("?")[0] != "/collect":
            self.send_body(b"not found", "text/plain", 404)
            return
        if self.server.flag == "collector-fail":
            self.send_body(b"failing", "text/plain", 500)
            return
        try:
            batch = json.loads(data)
        except ValueError:
            self.send_body(b"bad batch", "text/plain", 400)
            return
        with self.server.lock:
            for event in batch if isinstance(batch, list) else []:
                if event.get("id") not in self.server.seen:
                    self.server.seen.add(event.get("id"))
                    self.server.events.append(event)
            if self.server.collect_file:
                self.server.collect_file.write_text("".join(json.dumps(e) + "\n" for e in self.server.events))
        self.send_body(b'{"ok":true}', "application/json")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A client that hangs up on an oversized or slow reply is the point of the flag.
        if self.verbose:
            super().handle_error(request, client_address)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--site", default=str(ROOT / "data" / "promo" / "site"))
    ap.add_argument("--misbehave", choices=FLAGS, default=None)
    ap.add_argument("--oversize-bytes", type=int, default=8 << 20)
    ap.add_argument("--collect-file", default=None, help="write the analytics events received here")
    ap.add_argument("--holiday", action="store_true", help="the remote setting IsHoliday reads true")
    ap.add_argument("--verbose", action="store_true")
    args = ap.parse_args()
    server = Server(("127.0.0.1", args.port), Handler)
    server.site = pathlib.Path(args.site)
    server.flag = args.misbehave
    server.oversize = args.oversize_bytes
    server.verbose = args.verbose
    server.holiday = args.holiday
    server.stopped = threading.Event()
    server.lock = threading.Lock()
    server.seen, server.events = set(), []
    server.collect_file = pathlib.Path(args.collect_file) if args.collect_file else None
    print("port %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.stopped.set()


if __name__ == "__main__":
    main()
