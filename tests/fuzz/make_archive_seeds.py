#!/usr/bin/env python3
"""Writes the small seed inputs of zip_fuzzer and pak_fuzzer into seeds/."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def zip_archive(entries, central=True):
    """entries: (name, data, method, flags); flag 8 writes a data descriptor."""
    out, offsets = b"", []
    for name, data, method, flags in entries:
        offsets.append(len(out))
        crc, size = zlib.crc32(data), len(data)
        described = flags & 8
        out += struct.pack("<IHHHHHIIIHH", 0x04034B50, 10, flags, method, 0, 0x21,
                           0 if described else crc, 0 if described else size,
                           0 if described else size, len(name), 0)
        out += name + data
        if described:
            out += struct.pack("<IIII", 0x08074B50, crc, size, size)
    if not central:
        return out
    start = len(out)
    for (name, data, method, flags), offset in zip(entries, offsets):
        out += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 10, flags, method, 0, 0x21,
                           zlib.crc32(data), len(data), len(data), len(name), 0, 0, 0, 0, 0, offset)
        out += name
    out += struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries),
                       len(out) - start, start, 0)
    return out


def pak_archive(entries, tag=b"PACK"):
    body, directory = b"", b""
    for name, data in entries:
        directory += name.ljust(56, b"\0")[:56] + struct.pack("<ii", 12 + len(body), len(data))
        body += data
    return tag + struct.pack("<ii", 12 + len(body), len(directory)) + body + directory


def write(fuzzer, name, data):
    folder = os.path.join(HERE, "seeds", fuzzer)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


write("zip_fuzzer", "stored", zip_archive([(b"Data/Level.xml", b"<level/>", 0, 0),
                                          (b"readme", b"hello", 0, 0)]))
write("zip_fuzzer", "methods", zip_archive([(b"packed.bin", b"\x78\x9c\x03\x00", 8, 0),
                                           (b"odd", b"??", 12, 0),
                                           (b"x\\back/slash", b"s", 0, 0)]))
write("zip_fuzzer", "descriptor", zip_archive([(b"a.txt", b"first", 0, 0),
                                              (b"b/streamed.txt", b"streamed", 0, 8),
                                              (b"/c", b"", 0, 8)]))
write("zip_fuzzer", "no_central", zip_archive([(b"A", b"1", 0, 0), (b"B", b"22", 0, 8)], central=False))
write("pak_fuzzer", "two", pak_archive([(b"Maps/Level1.BIN", b"level"), (b"sound/hit.wav", b"hit!")]))
write("pak_fuzzer", "names", pak_archive([(b"q" * 56, b"full"), (b"\xe9t\xe9", b"e"),
                                          (b"/top\\x", b""), (b"", b"z")], tag=b"PAXX"))
