#!/usr/bin/env python3
"""A small HTTPS file server for the update tests, bound to 127.0.0.1 only.

usage: https_server.py CERT KEY FOLDER
Serves FOLDER's files; prints its port on the first line, then "got PATH" when a request
arrives and "served PATH" after its reply. While a file named "hold" exists in FOLDER,
replies wait for it to go away.
"""
import http.server
import os
import ssl
import sys
import time

cert, key, folder = sys.argv[1:4]


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=folder, **kwargs)

    def do_GET(self):
        print("got", self.path, flush=True)
        deadline = time.monotonic() + 20
        while os.path.exists(os.path.join(folder, "hold")) and time.monotonic() < deadline:
            time.sleep(0.02)
        try:
            super().do_GET()
        finally:
            print("served", self.path, flush=True)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
