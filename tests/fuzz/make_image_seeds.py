#!/usr/bin/env python3
"""Writes the small seed inputs of bmp_fuzzer, tga_fuzzer, png_fuzzer and the online client's
texture and picture-size fuzzers into seeds/."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def bmp(width, height, bpp, rows, palette=(), compression=0, header_size=40):
    """rows: the pixel data exactly as in the file, pads included."""
    extra = b"\xEE" * (header_size - 40)
    pal = b"".join(struct.pack("<I", c) for c in palette)
    offset = 14 + header_size + len(pal)
    out = b"BM" + struct.pack("<IIII", offset + len(rows), 0, offset, header_size)
    out += struct.pack("<iiHHIIiiII", width, height, 1, bpp, compression, len(rows), 2835, 2835, len(palette), 0)
    return out + extra + pal + rows


def tga(image_type, width, height, depth, data, descriptor=0, footer=False, image_id=b"", color_map=None):
    cmap_type, cmap_len, cmap_size, cmap = 0, 0, 0, b""
    if color_map:
        cmap_len, cmap_size = color_map
        cmap_type, cmap = 1, b"\x5A" * (cmap_size // 8 * cmap_len)
    out = struct.pack("<BBBHHBHHHHBB", len(image_id), cmap_type, image_type, 0, cmap_len, cmap_size,
                      0, 0, width, height, depth, descriptor)
    out += image_id + cmap + data
    if footer:
        out += struct.pack("<II", 0, 0) + b"TRUEVISION-XFILE.\0"
    return out


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def png(width, height, color_type, depth, rows, palette=None, trns=None, interlaced=False):
    """rows: packed sample bytes per row, without filter bytes."""
    if interlaced:  # only whole-byte pixels
        channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[color_type]
        px = channels * depth // 8
        raw = b""
        for x0, y0, dx, dy in ADAM7:
            for y in range(y0, height, dy):
                line = b"".join(rows[y][x * px:(x + 1) * px] for x in range(x0, width, dx))
                if line:
                    raw += b"\0" + line
    else:
        raw = b"".join(b"\0" + r for r in rows)
    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, color_type, 0, 0, 1 if interlaced else 0))
    if palette:
        out += chunk(b"PLTE", bytes(palette))
    if trns is not None:
        out += chunk(b"tRNS", trns)
    out += chunk(b"IDAT", zlib.compress(raw))
    return out + chunk(b"IEND", b"")


PALETTE = [0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080]

SEEDS = {
    "bmp_fuzzer": {
        "1bit.bmp": bmp(10, 2, 1, bytes([0xA0, 0xC0, 0, 0, 0x7F, 0xC0, 0, 0]), [0, 0xFFFFFF]),
        "4bit.bmp": bmp(3, 2, 4, bytes([0x12, 0x30, 0, 0, 0x45, 0x10, 0, 0]), PALETTE),
        "8bit.bmp": bmp(3, 2, 8, bytes([2, 1, 0, 0, 3, 5, 4, 0]), PALETTE),
        "16bit.bmp": bmp(3, 1, 16, bytes([0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x80, 0, 0])),
        "24bit.bmp": bmp(1, 2, 24, bytes([1, 2, 3, 0, 4, 5, 6, 0])),
        "32bit.bmp": bmp(2, 1, 32, bytes(range(1, 9))),
        "topdown.bmp": bmp(2, -2, 24, bytes([1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0])),
        "v4header.bmp": bmp(2, 1, 8, bytes([4, 1, 0, 0]), PALETTE, header_size=108),
        "rle8.bmp": bmp(3, 3, 8, bytes([2, 1, 0, 2, 0, 1, 1, 2, 0, 0, 0, 3, 5, 4, 3, 0, 0, 1]), PALETTE, 1),
        "rle4.bmp": bmp(5, 2, 4, bytes([0, 5, 0x12, 0x34, 0x50, 0, 0, 0, 0, 2, 1, 0, 3, 0x45, 0, 1]), PALETTE, 2),
    },
    "tga_fuzzer": {
        "type2_24.tga": tga(2, 2, 2, 24, bytes(range(1, 13))),
        "type2_32_topdown_footer.tga": tga(2, 2, 1, 32, bytes(range(1, 9)), 0x20, True),
        "type2_16.tga": tga(2, 2, 1, 16, bytes([0x00, 0x7C, 0x1F, 0x80])),
        "type10_24_id_cmap.tga": tga(10, 3, 2, 24, bytes([0x81, 1, 2, 3, 0x00, 4, 5, 6, 0xFF, 7, 8, 9]),
                                     image_id=b"hi", color_map=(2, 24)),
        "type10_32_footer.tga": tga(10, 2, 2, 32, bytes([0x01, 1, 2, 3, 4, 5, 6, 7, 8, 0x81, 9, 10, 11, 12]),
                                    footer=True),
        "type10_16.tga": tga(10, 3, 1, 16, bytes([0x82, 0x00, 0x7C])),
    },
    "png_fuzzer": {
        "grey1.png": png(4, 1, 0, 1, [bytes([0xB0])]),
        "grey16.png": png(1, 2, 0, 16, [bytes([0x12, 0x34]), bytes([0xAB, 0xCD])]),
        "grey_trns.png": png(2, 1, 0, 8, [bytes([20, 30])], trns=struct.pack(">H", 20)),
        "grey_alpha.png": png(1, 1, 4, 8, [bytes([100, 50])]),
        "palette_trns.png": png(3, 1, 3, 8, [bytes([0, 1, 2])], palette=[255, 0, 0, 0, 255, 0, 0, 0, 255],
                                trns=bytes([0, 128])),
        "palette2.png": png(4, 1, 3, 2, [bytes([0x92])], palette=[255, 0, 0, 0, 255, 0, 0, 0, 255]),
        "rgb.png": png(2, 1, 2, 8, [bytes([1, 2, 3, 4, 5, 6])]),
        "rgba16.png": png(1, 1, 6, 16, [bytes([0x10, 1, 0x20, 2, 0x30, 3, 0x40, 4])]),
        "rgb_interlaced.png": png(5, 5, 2, 8, [bytes(range(y * 15, y * 15 + 15)) for y in range(5)],
                                  interlaced=True),
    },
}



def gtx(fmt, kind, width, height, data):
    """An online client texture: the 12-byte header, then the data."""
    return struct.pack("<HHHHHH", fmt, kind, width, height, 1, 0) + data


SEEDS["client_gtx_fuzzer"] = {
    "palette4.gtx": gtx(0x8B92, 0, 4, 2, bytes(range(32)) + bytes([0x01, 0x23, 0x45, 0x67])),
    "palette8.gtx": gtx(0x8B97, 0, 2, 2, struct.pack("<H", 0xF81F) * 256 + bytes([0, 1, 2, 3])),
    "rgba.gtx": gtx(0x1908, 0x1401, 2, 1, bytes(range(8))),
    "rgb.gtx": gtx(0x1907, 0x1400, 1, 2, bytes(range(8))),
    "rgba4444.gtx": gtx(0x1908, 0x8033, 2, 2, bytes(range(8))),
}
SEEDS["client_png_size_fuzzer"] = {
    "rgb.png": SEEDS["png_fuzzer"]["rgb.png"],
    "wide.png": png(1024, 1, 0, 1, [bytes(128)]),
    "too_tall.png": png(1, 1025, 0, 1, [bytes(1)] * 1025),
}

for fuzzer, files in SEEDS.items():
    folder = os.path.join(HERE, "seeds", fuzzer)
    os.makedirs(folder, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
