#!/usr/bin/env python3
"""Prints what a Windows shortcut (.lnk) starts, one "key=value" a line:
target (the program's path), folder (the working folder it starts in) and
arguments, read from the file as the shell link format lays it out.

    shortcut.py FILE.lnk
"""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH = 0x1, 0x2, 0x4, 0x8
HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON, IS_UNICODE = 0x10, 0x20, 0x40, 0x80


def c_string(data, at, wide):
    if wide:
        end = at
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[at:end].decode("utf-16-le")
    return data[at:data.index(b"\0", at)].decode("cp1252")


def read(data):
    if struct.unpack_from("<I", data, 0)[0] != 0x4C:
        raise ValueError("not a shell link")
    flags = struct.unpack_from("<I", data, 0x14)[0]
    at = 0x4C
    if flags & HAS_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    fields = {"target": "", "folder": "", "arguments": ""}
    if flags & HAS_LINK_INFO:
        size, header, info_flags = struct.unpack_from("<III", data, at)
        base = struct.unpack_from("<I", data, at + 16)[0]
        if info_flags & 0x1:  # a local path
            if header >= 0x24:
                fields["target"] = c_string(data, at + struct.unpack_from("<I", data, at + 28)[0], True)
            else:
                fields["target"] = c_string(data, at + base, False)
        at += size
    wide = bool(flags & IS_UNICODE)
    for flag, key in ((HAS_NAME, None), (HAS_RELATIVE_PATH, None), (HAS_WORKING_DIR, "folder"),
                      (HAS_ARGUMENTS, "arguments"), (HAS_ICON, None)):
        if not flags & flag:
            continue
        count = struct.unpack_from("<H", data, at)[0]
        size = count * (2 if wide else 1)
        # Some writers count the string's terminating NUL too.
        text = data[at + 2:at + 2 + size].decode("utf-16-le" if wide else "cp1252").rstrip("\0")
        if key:
            fields[key] = text
        at += 2 + size
    return fields


def main():
    with open(sys.argv[1], "rb") as f:
        for key, value in read(f.read()).items():
            print(f"{key}={value}")


if __name__ == "__main__":
    main()
