#!/usr/bin/env python3
"""Writes a device backup folder as iTunes does, from a JSON description on stdin.

{
  "folder": "/path/to/backup",
  "status": "binary" | "xml" | {"text": "..."} | null,
  "newer": [{"domain": "...", "path": "...", "key": "40 hex digits", "content": "latin-1 text" | null}],
  "older": {"apps": {"bundle id": ["file name", ...]},
            "files": {"file name": {"kind": "mdbackup" | "pair", "path": "...", "content": "..."}}}
}
Contents are Latin-1 texts, so any byte can be written; "size" instead of "content" writes
that many bytes of a fixed pattern.
"""
import base64
import json
import os
import plistlib
import struct
import sys


def content_of(spec):
    if "size" in spec:
        return bytes((i * 7 + 3) % 251 for i in range(spec["size"]))
    return spec.get("content", "").encode("latin-1")


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def field(text):
    raw = text.encode("utf-8", "surrogateescape") if isinstance(text, str) else text
    return struct.pack(">H", len(raw)) + raw


def newer(folder, records):
    index = b"mbdx\x02\x00" + struct.pack(">I", len(records))
    details = b"mbdb\x05\x00"
    for r in records:
        offset = len(details) - 6
        # domain, path, link target, digest, encryption key, then the fixed fields
        details += field(r["domain"]) + field(r["path"]) + b"\xff\xff" + b"\xff\xff" + b"\xff\xff"
        details += b"\x81\xa4" + b"\x00" * 32 + b"\x00" * 8 + b"\x04\x00"
        key = bytes.fromhex(r["key"])
        index += key + struct.pack(">I", offset) + b"\x81\xa4"
        if r.get("content") is not None or "size" in r:
            write(os.path.join(folder, r["key"].lower()), content_of(r))
    write(os.path.join(folder, "Manifest.mbdx"), index)
    write(os.path.join(folder, "Manifest.mbdb"), details)


def older(folder, spec):
    apps = {}
    for bundle, names in spec.get("apps", {}).items():
        apps[bundle] = {"AppInfo": {"CFBundleIdentifier": bundle, "ApplicationType": "User",
                                    "Path": "/var/mobile/Applications/" + bundle + ".app"},
                        "Files": names}
    inner = plistlib.dumps({"Applications": apps, "Version": "6.2"}, fmt=plistlib.FMT_BINARY)
    manifest = plistlib.dumps({"AuthVersion": "2.0", "Data": inner, "IsEncrypted": False})
    write(os.path.join(folder, "Manifest.plist"), manifest)
    for name, f in spec.get("files", {}).items():
        data = content_of(f)
        # The path comes first, so that it lies within the first bytes of the file.
        if f["kind"] == "mdbackup":
            plist = {"Path": f["path"], "Domain": "AppDomain", "Data": data, "Version": "3.0"}
            write(os.path.join(folder, name + ".mdbackup"),
                  plistlib.dumps(plist, fmt=plistlib.FMT_BINARY, sort_keys=False))
        else:
            info = {"Path": f["path"], "Domain": "AppDomain", "Version": "4.0"}
            write(os.path.join(folder, name + ".mdinfo"),
                  plistlib.dumps(info, fmt=plistlib.FMT_BINARY, sort_keys=False))
            write(os.path.join(folder, name + ".mddata"), data)


def main():
    spec = json.load(sys.stdin)
    folder = spec["folder"]
    os.makedirs(folder, exist_ok=True)
    status = spec.get("status", "xml")
    if status == "binary":
        write(os.path.join(folder, "Status.plist"),
              plistlib.dumps({"BackupState": "new", "IsFullBackup": False, "SnapshotState": "finished"},
                             fmt=plistlib.FMT_BINARY))
    elif status == "xml":
        write(os.path.join(folder, "Status.plist"), plistlib.dumps({"Backup Success": True}))
    elif isinstance(status, dict):
        write(os.path.join(folder, "Status.plist"), status["text"].encode("latin-1"))
    if "newer" in spec:
        newer(folder, spec["newer"])
    if "older" in spec:
        older(folder, spec["older"])


if __name__ == "__main__":
    main()
