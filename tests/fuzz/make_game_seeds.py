#!/usr/bin/env python3
"""Writes the small seed inputs of the game's reader fuzzers into seeds/."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def write(fuzzer, name, data):
    folder = os.path.join(HERE, "seeds", fuzzer)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def language_table(strings, count=None):
    """A u32 count, then per string an s16 byte length and its UTF-8 bytes."""
    out = struct.pack("<I", len(strings) if count is None else count)
    for s in strings:
        out += struct.pack("<h", len(s)) + s
    return out


def wav(data, tag=1, channels=1, rate=16000, bits=16, before_fmt=b"", before_data=b""):
    align = channels * bits // 8
    fmt = b"fmt " + struct.pack("<IHHIIHH", 16, tag, channels, rate, rate * align, align, bits)
    body = b"WAVE" + before_fmt + fmt + before_data + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def chunk(tag, data):
    return tag + struct.pack("<I", len(data)) + data


def options(version, values):
    """The version byte and the seven s16 values."""
    return bytes([version]) + struct.pack("<7h", *values)


write("langtable_fuzzer", "three", language_table([b"caf\xc3\xa9", b"", b"\xe6\x97\xa5\xe6\x9c\xac"]))
write("langtable_fuzzer", "odd_utf8", language_table([b"ok\x80go", b"\xf0\x9f\x98\x80!", b"end\xe3\x81"]))
write("langtable_fuzzer", "long", language_table([b"x" * 40, b"ab\0cd"]))
write("langtable_fuzzer", "short", language_table([b"one", b"two"], count=3))

samples = struct.pack("<16h", *[(i * 2000) - 16000 for i in range(16)])
write("wav_fuzzer", "pcm16", wav(samples))
write("wav_fuzzer", "chunks", wav(samples, before_fmt=chunk(b"LIST", b"INFO"),
                                  before_data=chunk(b"fact", b"\x10\0\0\0")))
write("wav_fuzzer", "odd_length", wav(samples[:7]))
write("wav_fuzzer", "stereo", wav(samples, channels=2))
write("wav_fuzzer", "eight_bit", wav(bytes(range(0, 256, 16)), bits=8))
write("wav_fuzzer", "adpcm", wav(samples, tag=2))

# Steps: read u8, s8, u16, s16, u32, s32, f32; seek from the start, from here
# and from the end; let the cache go; read on.
write("package_fuzzer", "steps", bytes([0, 1, 2, 3, 4, 5, 6]) + bytes([7]) + struct.pack("<i", 3)
      + bytes([17]) + struct.pack("<i", -2) + bytes([27]) + struct.pack("<i", -1) + bytes([9, 4, 0]))
write("package_fuzzer", "seek_out", bytes([7]) + struct.pack("<i", 1000) + bytes([37]) + struct.pack("<i", 0x7FFFFFFF)
      + bytes([28]) + struct.pack("<i", 0x7FFFFFFF) + bytes([4]))

write("option_fuzzer", "english", options(1, [1000, 800, 0, 0, 500, 1, 1]))
write("option_fuzzer", "japanese", options(1, [0, 1000, 1, 5, 0, 0, 0]))
write("option_fuzzer", "out_of_range", options(1, [-1, 32767, 9, 6, -32768, 2, -1]))
write("option_fuzzer", "old_version", options(0, [1000, 1000, 0, 2, 500, 1, 1]))
write("option_fuzzer", "cut", options(1, [1000, 1000, 0, 3, 500, 1, 1])[:9])
