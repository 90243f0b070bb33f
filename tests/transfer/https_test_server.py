#!/usr/bin/python3
"""A local HTTPS server for the update tests, or a CONNECT proxy for them.

Serves the files under --root over TLS with the given certificate and key. A rules file (JSON,
read at every request) makes a path misbehave:
  {"status": 404}          answer with that status
  {"redirect": "URL"}      302 to URL
  {"cut": N}               announce the whole length, send N bytes, close
  {"extra": N}             announce the whole length, send N bytes more than that
  {"endless": true}        chunked reply that never ends
  {"nolength": true}       no length, the file, then a bare TCP close (no TLS close_notify)
  {"nolength": true, "cut": N}   the same after N bytes
  {"nolength": true, "tlsclose": true}   no length, the file, close_notify, then close
  {"chunked": true}        the file in chunks, with the last chunk
  {"chunked": true, "cut": N}    chunks up to N bytes, then a bare TCP close
  {"drip": MS}             announce the whole length, send one byte every MS milliseconds
Every request's path goes, one a line, to --log. The chosen port is printed on standard output.
With --proxy it is a plain-HTTP CONNECT proxy instead, logging each CONNECT target.
"""
import argparse
import http.server
import json
import os
import select
import socket
import socketserver
import ssl
import sys
import threading
import time


def parse():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--root")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--rules")
    parser.add_argument("--log", required=True)
    parser.add_argument("--proxy", action="store_true")
    return parser.parse_args()


ARGS = parse()
LOG_LOCK = threading.Lock()


def log(line):
    with LOG_LOCK, open(ARGS.log, "a") as out:
        out.write(line + "\n")


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, address, handler):
        self.address_family = socket.AF_INET6 if ":" in address[0] else socket.AF_INET
        super().__init__(address, handler)


class FileHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def rule(self):
        try:
            with open(ARGS.rules) as rules:
                return json.load(rules).get(self.path, {})
        except (OSError, ValueError):
            return {}

    def do_GET(self):
        log(self.path)
        rule = self.rule()
        if "status" in rule:
            self.send_response(rule["status"])
            self.send_header("Content-Length", "9")
            self.end_headers()
            self.wfile.write(b"not here\n")
            return
        if "redirect" in rule:
            self.send_response(302)
            self.send_header("Location", rule["redirect"])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if rule.get("endless"):
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            piece = b"x" * 65536
            while True:
                self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
        path = os.path.join(ARGS.root, self.path.lstrip("/"))
        try:
            with open(path, "rb") as served:
                body = served.read()
        except OSError:
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if rule.get("nolength"):
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(body[: rule.get("cut", len(body))])
            self.close_connection = True
            if rule.get("tlsclose"):
                # unwrap() sends close_notify; closing the socket alone does not.
                try:
                    self.connection.unwrap()
                except (OSError, ValueError):
                    pass
            return
        if rule.get("chunked"):
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            sent = body[: rule.get("cut", len(body))]
            for at in range(0, len(sent), 65536):
                piece = sent[at : at + 65536]
                self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
            if "cut" in rule:
                self.close_connection = True
            else:
                self.wfile.write(b"0\r\n\r\n")
            return
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if "cut" in rule:
            self.wfile.write(body[: rule["cut"]])
            self.wfile.flush()
            self.close_connection = True
        elif "extra" in rule:
            self.wfile.write(body + b"e" * rule["extra"])
            self.close_connection = True
        elif "drip" in rule:
            for byte in body:
                self.wfile.write(bytes([byte]))
                self.wfile.flush()
                time.sleep(rule["drip"] / 1000)
        else:
            self.wfile.write(body)


class ProxyHandler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_CONNECT(self):
        log("CONNECT " + self.path)
        host, port = self.path.rsplit(":", 1)
        try:
            upstream = socket.create_connection((host.strip("[]"), int(port)), timeout=10)
        except OSError:
            self.send_error(502)
            return
        self.send_response(200, "Connection established")
        self.end_headers()
        sockets = [self.connection, upstream]
        try:
            while True:
                ready, _, _ = select.select(sockets, [], [], 30)
                if not ready:
                    break
                for source in ready:
                    data = source.recv(65536)
                    if not data:
                        return
                    (upstream if source is self.connection else self.connection).sendall(data)
        except OSError:
            pass
        finally:
            upstream.close()


def main():
    if ARGS.proxy:
        server = Server((ARGS.bind, 0), ProxyHandler)
    else:
        server = Server((ARGS.bind, 0), FileHandler)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.minimum_version = ssl.TLSVersion.TLSv1_2
        context.load_cert_chain(ARGS.cert, ARGS.key)
        server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
