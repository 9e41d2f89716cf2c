#!/usr/bin/env python3
"""Writes the small seed inputs of native_texture_fuzzer into seeds/."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

ALPHA = 0x8000


def native(width, height, pixel_type, bit_count, levels, flags=0):
    """levels: the bytes of every level, level 0 first."""
    data = b"".join(levels)
    header = struct.pack("<IIIIIIIIIII", 52, height, width, len(levels) - 1, pixel_type | flags, len(data),
                         bit_count, 0, 0, 0, 0)
    return b"BTEX" + b"pvr\0" + header + b"PVR!" + struct.pack("<I", 1) + data


def blocks(*pairs):
    """pairs: (modulation word, colour word) a block, in stored order."""
    return b"".join(struct.pack("<II", m, c) for m, c in pairs)


def opaque(r, g, b):
    return 0x8000 | r << 10 | g << 5 | b


def translucent(a, r, g, b):
    return a << 12 | r << 8 | g << 4 | b


def colours(a, b, mode=0):
    """a and b as 16-bit halves; colour A's lowest bit is the mode bit."""
    return (b << 16) | (a & ~1) | mode


def seeds():
    rgba = bytes(range(16))
    yield "rgba8888_2x2", native(2, 2, 0x12, 32, [rgba])
    # 4 x 2, 2 x 1 and 1 x 1 luminance levels.
    yield "l8_mipmaps", native(4, 2, 0x16, 8, [bytes(range(8)), b"\x10\x20", b"\x30"])
    yield "rgb565_3x2", native(3, 2, 0x13, 16, [bytes(range(12))])
    # Standard, punch-through and translucent 4 bpp blocks, two levels.
    pvrtc4 = blocks((0x1B1B1B1B, colours(opaque(31, 0, 0), opaque(0, 0, 31))),
                    (0xAAAAAAAA, colours(opaque(31, 31, 30), opaque(0, 31, 0), mode=1)),
                    (0xE4E4E4E4, colours(translucent(7, 15, 8, 6), translucent(2, 1, 14, 9))),
                    (0xFFFFFFFF, colours(translucent(0, 0, 0, 0), opaque(31, 31, 31))))
    yield "pvrtc4_alpha_mipmaps", native(8, 8, 0x19, 4, [pvrtc4, pvrtc4], ALPHA)
    # 2 bpp: direct, and interpolated in both, horizontal and vertical fill.
    pvrtc2 = blocks((0x55AA55AA, colours(opaque(0, 0, 0), opaque(31, 31, 31))),
                    (0x00000002, colours(opaque(0, 0, 0), opaque(31, 31, 31), mode=1)),
                    (0x00200001, colours(translucent(3, 4, 5, 6), opaque(9, 9, 9), mode=1)),
                    (0x00100003, colours(opaque(31, 0, 0), translucent(6, 1, 2, 3), mode=1)))
    yield "pvrtc2_interpolated", native(16, 8, 0x18, 2, [pvrtc2])


def main():
    out = os.path.join(HERE, "seeds", "native_texture_fuzzer")
    os.makedirs(out, exist_ok=True)
    for name, data in seeds():
        with open(os.path.join(out, name + ".btex"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
