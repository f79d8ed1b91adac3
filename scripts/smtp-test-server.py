#!/usr/bin/env python3
"""A mail server for tests, on 127.0.0.1 only, built on aiosmtpd.

    smtp-test-server.py --dir DIR [--tls none|starttls|implicit] [--cert C --key K]
                        [--auth both|plain|login|none] [--auth-without-tls]
                        [--refuse rcpt|rcpt-long|data|auth|mail|mail-close|ehlo|starttls]
                        [--smtputf8]
                        [--behaviour normal|close|silent|slow-data|drop-data|
                                     garbage|nul|mixed-codes|flood-lines|flood-endless-line|
                                     drip-lines|stall-data|early-reply|stall-tls]

--refuse rcpt-long refuses each recipient with 200 lines of 4 KB; mail-close answers MAIL FROM with 421 and closes the connection, as a busy server
does; --behaviour drop-data stops reading after 20 KB of DATA and closes the connection
once the system takes no more; --smtputf8 offers SMTPUTF8.
garbage and nul greet with a line that is no SMTP reply (text, NUL bytes), mixed-codes with
a reply whose lines carry different codes; flood-lines greets with 220- continuation lines
of 1,000 bytes without end, flood-endless-line with bytes that never end their line;
drip-lines with one short 220- line every 100 ms; a flood stops when the client goes, or
after a minute, and logs its times ("t", seconds) at CONNECT and GONE. stall-data answers
every command up to DATA's 354 and then reads nothing more; early-reply answers "250"
after the first bytes of the message and then reads nothing more. Both log, as HAS, the
message's bytes the server's side holds (read, and waiting in the system) whenever that
grows; drop-data logs them as "has" in its DROP line. stall-tls offers STARTTLS, answers it
with 220 and then takes no part in the handshake.

It binds port 0 and prints the port on its first output line. DIR/dialogue.jsonl gets one
JSON object per command seen ({"cmd": "EHLO", "tls": false, ...}); AUTH lines carry the
mechanism, login and password. Each accepted message N is written as DIR/msg-N.eml (the
bytes as received), DIR/msg-N.json (the envelope and what Python's email package reads in
it) and DIR/msg-N-att-K.bin (each attachment's decoded bytes).
"""
import os
import sys

try:
    import aiosmtpd  # noqa: F401
except ImportError:
    # Debian's python3-aiosmtpd lives with the system interpreter; another python3 may
    # come first on PATH.
    if os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3") and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

import argparse
import asyncio
import email
import email.policy
import fcntl
import json
import ssl
import struct
import termios
import time
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

warnings.simplefilter("ignore")


def parse_args():
    p = argparse.ArgumentParser()
    p.add_argument("--dir", required=True)
    p.add_argument("--tls", default="none", choices=["none", "starttls", "implicit"])
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--auth", default="none", choices=["both", "plain", "login", "none"])
    p.add_argument("--auth-without-tls", action="store_true")
    p.add_argument("--refuse", choices=["rcpt", "rcpt-long", "data", "auth", "mail", "mail-close", "ehlo", "starttls"])
    p.add_argument("--smtputf8", action="store_true")
    # Sends a forged reply in the same write as STARTTLS's 220, before the handshake.
    p.add_argument("--inject-after-starttls", action="store_true")
    p.add_argument("--behaviour", default="normal",
                   choices=["normal", "close", "silent", "slow-data", "drop-data",
                            "garbage", "nul", "mixed-codes", "flood-lines", "flood-endless-line",
                            "drip-lines", "stall-data", "early-reply", "stall-tls"])
    return p.parse_args()


ARGS = parse_args()
COUNT = [0]


def unread(transport):
    """Bytes the system holds for the socket, not yet read."""
    try:
        sock = transport.get_extra_info("socket")
        got = fcntl.ioctl(sock.fileno(), termios.FIONREAD, struct.pack("i", 0))
        return struct.unpack("i", got)[0]
    except (OSError, AttributeError, ValueError):
        return 0


def log(entry):
    with open(os.path.join(ARGS.dir, "dialogue.jsonl"), "a", encoding="utf-8") as f:
        f.write(json.dumps(entry) + "\n")


def decode(raw):
    msg = email.message_from_bytes(raw, policy=email.policy.default)
    out = {"headers": {k: str(v) for k, v in msg.items()},
           "content_type": msg.get_content_type(), "text": None, "attachments": []}
    for part in msg.walk():
        if part.is_multipart():
            continue
        if part.get_content_disposition() == "attachment":
            out["attachments"].append({"filename": part.get_filename(),
                                       "content_type": part.get_content_type(),
                                       "encoding": part.get("Content-Transfer-Encoding"),
                                       "data": part.get_payload(decode=True)})
        elif part.get_content_type() == "text/plain" and out["text"] is None:
            out["text"] = part.get_content()
            out["text_charset"] = part.get_content_charset()
            out["text_encoding"] = part.get("Content-Transfer-Encoding")
    return out


class Handler:
    async def handle_MAIL(self, server, session, envelope, address, options):
        if ARGS.refuse == "mail":
            return "553 Sender refused"
        envelope.mail_from = address
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, options):
        if ARGS.refuse == "rcpt":
            return "550 No such user here"
        if ARGS.refuse == "rcpt-long":
            # 200 lines of 4 KB, within the limits a client may set.
            lines = ["550-line %03d " % i + "w" * 3980 for i in range(1, 200)]
            return "\r\n".join(lines + ["550 line 200 the end"])
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if ARGS.refuse == "data":
            return "552 Message too large"
        if ARGS.behaviour == "slow-data":
            await asyncio.sleep(60)
        COUNT[0] += 1
        n = COUNT[0]
        raw = envelope.original_content or envelope.content
        with open(os.path.join(ARGS.dir, "msg-%d.eml" % n), "wb") as f:
            f.write(raw)
        info = decode(raw)
        for k, att in enumerate(info["attachments"], 1):
            with open(os.path.join(ARGS.dir, "msg-%d-att-%d.bin" % (n, k)), "wb") as f:
                f.write(att.pop("data") or b"")
        info["mail_from"] = envelope.mail_from
        info["rcpt_tos"] = envelope.rcpt_tos
        info["smtputf8"] = bool(envelope.smtp_utf8)
        with open(os.path.join(ARGS.dir, "msg-%d.json.part" % n), "w", encoding="utf-8") as f:
            json.dump(info, f)
        os.rename(os.path.join(ARGS.dir, "msg-%d.json.part" % n), os.path.join(ARGS.dir, "msg-%d.json" % n))
        return "250 Message accepted"


def authenticator(server, session, envelope, mechanism, auth_data):
    entry = {"cmd": "AUTH", "mechanism": mechanism, "tls": bool(server._tls_protocol) or ARGS.tls == "implicit"}
    if isinstance(auth_data, LoginPassword):
        entry["login"] = auth_data.login.decode("utf-8", "replace")
        entry["password"] = auth_data.password.decode("utf-8", "replace")
    log(entry)
    if ARGS.refuse == "auth":
        return AuthResult(success=False, handled=False)
    return AuthResult(success=True)


class LoggingSMTP(SMTP):
    def _tls(self):
        return bool(self._tls_protocol) or ARGS.tls == "implicit"

    async def smtp_EHLO(self, arg):
        log({"cmd": "EHLO", "arg": arg, "tls": self._tls()})
        if ARGS.refuse == "ehlo":
            return await self.push("502 5.5.1 EHLO not implemented")
        await super().smtp_EHLO(arg)

    async def smtp_HELO(self, arg):
        log({"cmd": "HELO", "arg": arg, "tls": self._tls()})
        await super().smtp_HELO(arg)

    async def smtp_STARTTLS(self, arg):
        log({"cmd": "STARTTLS"})
        if ARGS.refuse == "starttls":
            return await self.push("454 4.7.0 TLS not available now")
        if ARGS.inject_after_starttls:
            push = self.push

            async def forged(status):
                if status.startswith("220"):
                    status += "\r\n250-forged.example\r\n250 AUTH PLAIN"
                return await push(status)
            self.push = forged
        await super().smtp_STARTTLS(arg)
        self.push = SMTP.push.__get__(self)

    async def smtp_MAIL(self, arg):
        log({"cmd": "MAIL", "arg": arg, "tls": self._tls()})
        if ARGS.refuse == "mail-close":
            await self.push("421 4.7.0 Too many errors, closing")
            self.transport.close()
            return
        await super().smtp_MAIL(arg)

    async def smtp_RCPT(self, arg):
        log({"cmd": "RCPT", "arg": arg})
        await super().smtp_RCPT(arg)

    async def smtp_DATA(self, arg):
        log({"cmd": "DATA"})
        if ARGS.behaviour == "drop-data":
            await self.push("354 End data with <CR><LF>.<CR><LF>")
            got = 0
            while got < 20 * 1024:
                chunk = await self._reader.read(4096)
                if not chunk:
                    break
                got += len(chunk)
            # Read no more; once the buffers are full, what the server's side holds is known.
            has, same, end = -1, 0, time.monotonic() + 10
            while same < 3 and time.monotonic() < end:
                now = got + len(self._reader._buffer) + unread(self.transport)
                same = same + 1 if now == has else 0
                has = now
                await asyncio.sleep(0.1)
            log({"cmd": "DROP", "bytes": got, "has": has})
            self.transport.close()
            return
        await super().smtp_DATA(arg)

    async def smtp_RSET(self, arg):
        log({"cmd": "RSET"})
        await super().smtp_RSET(arg)

    async def smtp_QUIT(self, arg):
        log({"cmd": "QUIT"})
        await super().smtp_QUIT(arg)


class Closing(asyncio.Protocol):
    def connection_made(self, transport):
        log({"cmd": "CONNECT"})
        transport.close()


class Silent(asyncio.Protocol):
    def connection_made(self, transport):
        log({"cmd": "CONNECT"})
        self.transport = transport


class Greeting(asyncio.Protocol):
    """Greets with one line and then says nothing."""

    def __init__(self, line):
        self.line = line

    def connection_made(self, transport):
        log({"cmd": "CONNECT"})
        transport.write(self.line)


class Flood(asyncio.Protocol):
    """Writes its piece again and again, as fast as the client takes it."""

    def __init__(self, first, piece, pause=0):
        self.first, self.piece, self.pause = first, piece, pause
        self.transport = None
        self.writable = asyncio.Event()
        self.writable.set()
        self.sent = 0

    def connection_made(self, transport):
        log({"cmd": "CONNECT", "t": time.monotonic()})
        self.transport = transport
        transport.write(self.first)
        self.task = asyncio.get_running_loop().create_task(self.run())

    async def run(self):
        loop = asyncio.get_running_loop()
        end = loop.time() + 60
        while self.transport is not None and not self.transport.is_closing() and loop.time() < end:
            if not self.writable.is_set():
                try:
                    await asyncio.wait_for(self.writable.wait(), 1)
                except asyncio.TimeoutError:
                    pass
                continue
            for _ in range(1 if self.pause else 64):
                self.transport.write(self.piece)
                self.sent += len(self.piece)
            await asyncio.sleep(self.pause)
        if self.transport is not None:
            self.transport.close()

    def pause_writing(self):
        self.writable.clear()

    def resume_writing(self):
        self.writable.set()

    def connection_lost(self, exc):
        log({"cmd": "GONE", "bytes": self.sent, "t": time.monotonic()})
        self.transport = None
        self.writable.set()


class Stalling(asyncio.Protocol):
    """Answers each command until DATA, then stops reading, at once or after answering the
    first bytes of the message with 250: what was sent stays in the kernel's buffers."""

    def __init__(self, early, tls=False):
        self.early = early
        self.tls = tls
        self.data = None   # bytes of the message read, once DATA was answered

    def connection_made(self, transport):
        log({"cmd": "CONNECT"})
        self.transport = transport
        self.buffer = b""
        transport.write(b"220 stall.test.example\r\n")

    def data_received(self, data):
        if self.data is not None:
            self.data += len(data)
            if self.early:
                self.transport.write(b"250 2.0.0 Early ok\r\n")
                log({"cmd": "EARLY", "bytes": self.data})
                self.stop()
            return
        self.buffer += data
        while b"\n" in self.buffer:
            line, self.buffer = self.buffer.split(b"\n", 1)
            cmd = line.strip().split(b" ")[0].upper().decode("ascii", "replace")
            log({"cmd": cmd})
            if cmd == "EHLO" and self.tls:
                self.transport.write(b"250-stall.test.example\r\n250 STARTTLS\r\n")
                continue
            if cmd == "STARTTLS" and self.tls:
                self.transport.write(b"220 go ahead\r\n")
                self.transport.pause_reading()
                return
            if cmd == "DATA":
                self.transport.write(b"354 go on\r\n")
                self.data = 0
                if not self.early:
                    self.stop()
                return
            self.transport.write(b"221 bye\r\n" if cmd == "QUIT" else b"250 OK\r\n")

    def stop(self):
        self.transport.pause_reading()
        asyncio.get_running_loop().create_task(self.watch())

    async def watch(self):
        # Until the server is stopped: the client may go, unseen while nothing is read.
        has = -1
        while True:
            now = self.data + unread(self.transport)
            if now != has:
                has = now
                log({"cmd": "HAS", "bytes": has})
            await asyncio.sleep(0.05)


def tls_context():
    ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    ctx.check_hostname = False
    ctx.verify_mode = ssl.CERT_NONE
    ctx.load_cert_chain(ARGS.cert, ARGS.key)
    return ctx


def factory():
    if ARGS.behaviour == "close":
        return Closing()
    if ARGS.behaviour == "silent":
        return Silent()
    if ARGS.behaviour == "garbage":
        return Greeting(b"Welcome to the chat server\r\n")
    if ARGS.behaviour == "nul":
        return Greeting(b"\0\0\0\0\0\0\r\n")
    if ARGS.behaviour == "flood-lines":
        return Flood(b"", b"220-" + b"x" * 994 + b"\r\n")
    if ARGS.behaviour == "flood-endless-line":
        return Flood(b"220 ", b"y" * 1000)
    if ARGS.behaviour == "mixed-codes":
        return Greeting(b"220-hello\r\n554-no\r\n250 ok\r\n")
    if ARGS.behaviour in ("stall-data", "early-reply", "stall-tls"):
        return Stalling(ARGS.behaviour == "early-reply", ARGS.behaviour == "stall-tls")
    if ARGS.behaviour == "drip-lines":
        return Flood(b"", b"220-drip\r\n", 0.1)
    exclude = {"both": [], "plain": ["LOGIN"], "login": ["PLAIN"], "none": ["LOGIN", "PLAIN"]}[ARGS.auth]
    return LoggingSMTP(Handler(), hostname="mail.test.example",
                       tls_context=tls_context() if ARGS.tls == "starttls" else None,
                       authenticator=authenticator,
                       auth_require_tls=not (ARGS.auth_without_tls or ARGS.tls == "implicit"),
                       auth_exclude_mechanism=exclude,
                       enable_SMTPUTF8=ARGS.smtputf8,
                       data_size_limit=None)


async def main():
    loop = asyncio.get_running_loop()
    server = await loop.create_server(factory, host="127.0.0.1", port=0,
                                      ssl=tls_context() if ARGS.tls == "implicit" else None)
    print(server.sockets[0].getsockname()[1], flush=True)
    async with server:
        await server.serve_forever()


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        pass
