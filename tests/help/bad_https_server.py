#!/usr/bin/env python3
"""An HTTPS server for the update check's failures, bound to 127.0.0.1 only.

usage: bad_https_server.py CERT KEY MODE [FILE]
Prints its port on the first line, then "request PATH" for every request it reads. MODE:
  serve     FILE's content with status 200
  huge      a body of 1 GB, made as it is sent (never held), without a length
  headers   header lines without end
  silent    takes the connection and never answers
  drip      a reply whose body comes one byte a second
  redirect  every request redirected to another address of its own
"""
import socket
import ssl
import sys
import threading
import time

cert, key, mode = sys.argv[1:4]
page = open(sys.argv[4], "rb").read() if len(sys.argv) > 4 else b""


def read_request(conn):
    data = b""
    while b"\r\n\r\n" not in data and len(data) < 65536:
        chunk = conn.recv(4096)
        if not chunk:
            return None
        data += chunk
    path = data.split(b" ")[1].decode("latin-1") if data.count(b" ") >= 2 else "?"
    print("request", path, flush=True)
    return path


def handle(conn):
    try:
        while True:
            path = read_request(conn)
            if path is None:
                return
            if mode == "serve":
                conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: %d\r\n\r\n" % len(page) + page)
            elif mode == "huge":
                conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n\r\n")
                block = b"<CurrentVersion>9.0</CurrentVersion>".ljust(65536, b" ")
                for _ in range(1024 * 1024 * 1024 // len(block)):
                    conn.sendall(block)
                return
            elif mode == "headers":
                conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n")
                line = b"X-Filler: " + b"f" * 100 + b"\r\n"
                deadline = time.monotonic() + 60
                while time.monotonic() < deadline:
                    conn.sendall(line * 64)
                return
            elif mode == "silent":
                time.sleep(60)
                return
            elif mode == "drip":
                conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 60\r\n\r\n")
                for _ in range(60):
                    conn.sendall(b"x")
                    time.sleep(1)
                return
            elif mode == "redirect":
                n = int(path.rsplit("=", 1)[1]) + 1 if "=" in path else 1
                conn.sendall(b"HTTP/1.1 302 Found\r\nLocation: /za2update.xml?n=%d\r\nContent-Length: 0\r\n\r\n" % n)
    except (OSError, ssl.SSLError):
        pass
    finally:
        try:
            conn.close()
        except OSError:
            pass


context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", 0))
listener.listen(8)
print(listener.getsockname()[1], flush=True)
while True:
    raw, _ = listener.accept()
    raw.settimeout(90)

    def serve(raw=raw):
        try:
            conn = context.wrap_socket(raw, server_side=True)
        except (OSError, ssl.SSLError):
            raw.close()
            return
        handle(conn)

    threading.Thread(target=serve, daemon=True).start()
