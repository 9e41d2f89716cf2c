/*
 * Turns generated files back into data and paints that data into a pixel buffer that tests can
 * probe. The sprite reader fills the tables and the PNG reader gives the sheets; the painter keeps
 * references to both and looks a sheet up by its module's image number, so sheets must be in the
 * order of the sprite's images. Painting a frame walks its items, calls itself for child frames
 * with the flags combined so far, and ends in sampling a module's sheet and blending it onto the
 * canvas. A canvas keeps what was painted before, so later calls cover earlier ones.
 */
#pragma once

// Shared by the sprite tests: a .bsprite file read back into a SpriteData, a
// PNG decoded by the engine's own loader, and a software painter that places
// modules, child frames and their flags as the game's sprite painter does,
// so a test sees a frame as the game will show it. Written from the formats,
// not from the generator's code.

#include "contentgen/NativeTexture.h"
#include "contentgen/SpriteData.h"

#include "io/IReadFile.h"
#include "io/LittleEndian.h"
#include "video/CImageLoaderPng.h"
#include "video/IImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace test {

// Every table read where the header says; false when one lies outside the file.
inline bool readSpriteFile(const std::vector<std::uint8_t>& file, contentgen::SpriteData& sprite)
{
    using vuz::io::readLE16;
    using vuz::io::readLE32;
    // The header is sixteen 32-bit words, 64 bytes.
    if (file.size() < 64)
        return false;
    std::uint32_t h[16];
    for (int i = 0; i < 16; ++i)
        h[i] = readLE32(file.data() + 4 * i);
    // Record sizes in bytes for images, modules, rectangles, frames, frame items, animations and
    // steps. Their counts are h[1] to h[7] and their offsets h[8] to h[14], in the same order.
    const std::uint32_t sizes[7] = {8, 32, 16, 28, 8, 12, 12};
    // The sums are done in 64 bits because a large count would wrap in 32: 0x20000000 records of 8
    // bytes would come out as 0 and pass.
    for (int t = 0; t < 7; ++t)
        if (std::uint64_t(h[8 + t]) + std::uint64_t(h[1 + t]) * sizes[t] > file.size())
            return false;
    // The text area starts at h[15], is h[0] bytes long and must end exactly where the file does.
    if (std::uint64_t(h[15]) + h[0] != file.size())
        return false;
    auto at32 = [&](std::size_t offset) { return static_cast<std::int32_t>(readLE32(file.data() + offset)); };
    auto at16 = [&](std::size_t offset) { return static_cast<std::int16_t>(readLE16(file.data() + offset)); };
    // Reads 16-bit units up to a zero unit or the last whole pair of bytes in the file.
    auto text = [&](std::size_t offset) {
        std::u16string out;
        for (; offset + 1 < file.size() && readLE16(file.data() + offset) != 0; offset += 2)
            out += static_cast<char16_t>(readLE16(file.data() + offset));
        return out;
    };

    // Cleared after the header checks, so a bad header leaves the caller's sprite as it was, while
    // a bad range found further down leaves it partly filled.
    sprite = contentgen::SpriteData();
    // The text area opens with the image names in one string, each ended by a semicolon, such as
    // "a.png;b.png;". An image with no semicolon left for it gets an empty name.
    const std::u16string names = text(h[15]);
    std::size_t start = 0;
    for (std::uint32_t i = 0; i < h[1]; ++i) {
        const std::size_t end = names.find(u';', start);
        contentgen::SpriteImage image;
        if (end != std::u16string::npos) {
            image.Name.assign(names.begin() + start, names.begin() + end);
            start = end + 1;
        }
        image.Width = at32(h[8] + 8 * i);
        image.Height = at32(h[8] + 8 * i + 4);
        sprite.Images.push_back(image);
    }
    for (std::uint32_t i = 0; i < h[2]; ++i) {
        const std::size_t r = h[9] + 32 * i;
        contentgen::SpriteModule m;
        m.Image = at32(r + 4);
        float uv[4];
        for (int k = 0; k < 4; ++k) {
            // The file stores the bits of a float, so they are copied unchanged; a cast would
            // convert the integer's value instead.
            const std::uint32_t bits = readLE32(file.data() + r + 8 + 4 * k);
            std::memcpy(&uv[k], &bits, 4);
        }
        m.UMin = uv[0], m.VMin = uv[1], m.UMax = uv[2], m.VMax = uv[3];
        m.SizeX = at16(r + 24);
        m.SizeY = at16(r + 26);
        m.Desc = text(at32(r + 28));
        sprite.Modules.push_back(m);
    }
    for (std::uint32_t i = 0; i < h[4]; ++i) {
        const std::size_t r = h[11] + 28 * i;
        contentgen::SpriteFrame f;
        // Items and rectangles of all frames lie in two shared tables; a frame holds a count and a
        // first index into each.
        const int items = at16(r), rects = at16(r + 2), firstItem = at16(r + 20), firstRect = at16(r + 22);
        f.MinX = at32(r + 4), f.MaxX = at32(r + 8), f.MinY = at32(r + 12), f.MaxY = at32(r + 16);
        f.Desc = text(at32(r + 24));
        // A frame with 2 items starting at item 3 needs a table of at least 5.
        if (std::uint32_t(firstItem + items) > h[5] || std::uint32_t(firstRect + rects) > h[3])
            return false;
        for (int k = 0; k < items; ++k) {
            const std::size_t q = h[12] + 8 * (firstItem + k);
            // An item is 8 bytes: index, x, y, a byte that is skipped, and the flags in the last
            // byte.
            f.FModules.push_back({readLE16(file.data() + q), at16(q + 2), at16(q + 4), file[q + 7]});
        }
        for (int k = 0; k < rects; ++k) {
            const std::size_t q = h[10] + 16 * (firstRect + k);
            f.Rects.push_back({at32(q), at32(q + 4), at32(q + 8), at32(q + 12)});
        }
        sprite.Frames.push_back(f);
    }
    for (std::uint32_t i = 0; i < h[6]; ++i) {
        const std::size_t r = h[13] + 12 * i;
        contentgen::SpriteAnim a;
        const int steps = at16(r), first = at16(r + 2);
        a.Desc = text(at32(r + 8));
        if (std::uint32_t(first + steps) > h[7])
            return false;
        for (int k = 0; k < steps; ++k) {
            const std::size_t q = h[14] + 12 * (first + k);
            // Frame and time are read unsigned, so a time of 65535 does not turn into -1; the
            // offsets are signed.
            a.AFrames.push_back({readLE16(file.data() + q), readLE16(file.data() + q + 2), at16(q + 4), at16(q + 6),
                                 at32(q + 8)});
        }
        sprite.Anims.push_back(a);
    }
    return true;
}

// The picture as the game's texture loader reads it, from the bytes it hands
// to GL (red first); an empty image when it cannot.
inline contentgen::RgbaImage decodePng(const std::vector<std::uint8_t>& bytes)
{
    contentgen::RgbaImage out;
    // The input is const, so the memory file gets a copy, which must live until the file is
    // dropped below.
    std::vector<std::uint8_t> copy(bytes);
    vuz::io::IReadFile* file =
        vuz::io::createMemoryReadFile(copy.data(), static_cast<vuz::s32>(copy.size()), "sheet.png", false);
    vuz::video::IImageLoader* loader = vuz::video::createImageLoaderPNG();
    vuz::video::IImage* image = loader->loadImage(file);
    if (image) {
        out.Width = static_cast<std::uint32_t>(image->getDimension().Width);
        out.Height = static_cast<std::uint32_t>(image->getDimension().Height);
        const std::uint32_t bytesPerPixel = image->getBytesPerPixel();
        // The row length comes from the whole data size, so rows with padding at their ends are
        // still read correctly.
        const std::uint32_t pitch = image->getImageDataSizeInBytes() / out.Height;
        const std::uint8_t* data = static_cast<const std::uint8_t*>(image->lock());
        for (std::uint32_t y = 0; y < out.Height; ++y)
            for (std::uint32_t x = 0; x < out.Width; ++x) {
                const std::uint8_t* p = data + std::size_t(y) * pitch + std::size_t(x) * bytesPerPixel;
                // A picture without an alpha channel counts as opaque.
                out.Pixels.insert(out.Pixels.end(), {p[0], p[1], p[2], bytesPerPixel == 4 ? p[3] : std::uint8_t(255)});
            }
        image->unlock();
        image->drop();
    }
    loader->drop();
    file->drop();
    return out;
}

// A painted area in sprite units, `Density` pixels per unit, its pixel (0, 0)
// at unit (Left, Top).
struct Canvas
{
    int Left = 0, Top = 0, Density = 1;
    int Width = 0, Height = 0;
    std::vector<std::uint8_t> Pixels; // RGBA

    // Takes the size in units and stores it in pixels: 20 x 10 at density 2 gives 40 x 20. Members
    // are set up in the order they are declared, so Pixels must stay after Width and Height.
    Canvas(int left, int top, int width, int height, int density)
        : Left(left), Top(top), Density(density), Width(width * density), Height(height * density),
          Pixels(std::size_t(Width) * Height * 4, 0)
    {
    }

    const std::uint8_t* at(int x, int y) const { return &Pixels[(std::size_t(y) * Width + x) * 4]; }
    // The unit position of a pixel's centre.
    float unitX(int x) const { return Left + (x + 0.5f) / Density; }
    float unitY(int y) const { return Top + (y + 0.5f) / Density; }
    // The pixel holding a unit position.
    const std::uint8_t* atUnit(float x, float y) const
    {
        // Undoes unitX and unitY: with Left 0 and density 2, pixel 0 has its centre at 0.25, which
        // leads back to pixel 0. The position must lie on the canvas.
        return at(static_cast<int>(std::floor((x - Left) * Density)),
                  static_cast<int>(std::floor((y - Top) * Density)));
    }
    // Compares the painted bytes alone; place, shape and density do not count.
    bool operator==(const Canvas& other) const { return Pixels == other.Pixels; }
};

// Paints frames with the game's rules: an item's offset follows the caller's
// flags, its own flags compose with them, and a mirrored or turned module is
// moved by its size so it stays on its side of the origin.
class SoftwarePainter
{
public:
    SoftwarePainter(const contentgen::SpriteData& sprite, const std::vector<contentgen::RgbaImage>& sheets)
        : Sprite(sprite), Sheets(sheets)
    {
    }

    // Paints the items in their stored order, later ones on top. The point x, y is where the
    // frame's origin goes, and the flags mirror or turn the whole frame around it. A frame that
    // contained itself would never finish.
    void paintFrame(Canvas& canvas, int frame, int x, int y, int flags) const
    {
        for (const contentgen::SpriteFModule& item : Sprite.Frames[frame].FModules)
            paintItem(canvas, item, x, y, flags);
    }

private:
    // Combines an item's flags with its caller's, dropping the child mark 0x10. Mirrors and turns
    // do not commute, so behind an own turn each caller bit also swaps both mirrors: own 0x04
    // under caller 0x01 gives 0x05 ^ 0x03 = 0x06, and two turns give 0x03, a half turn.
    static int compose(int own, int caller)
    {
        int out = (own & 0x0F) ^ caller;
        if (own & 0x04)
            for (int bit : {0x01, 0x02, 0x04})
                if (caller & bit)
                    out ^= 0x03;
        return out;
    }

    void paintItem(Canvas& canvas, const contentgen::SpriteFModule& item, int x, int y, int flags) const
    {
        int ox = item.X, oy = item.Y;
        if (flags & 0x01)
            ox = -ox;
        if (flags & 0x02)
            oy = -oy;
        // The quarter turn is clockwise and comes after the mirrors: offset 3, 5 under flags 0x05
        // becomes -3, 5 and then -5, -3.
        if (flags & 0x04) {
            const int turned = -oy;
            oy = ox;
            ox = turned;
        }
        const int composed = compose(item.Flags, flags);
        // A child frame needs no shift by its size, because its items are mirrored and turned
        // around its origin one by one.
        if (item.Flags & 0x10) {
            paintFrame(canvas, item.Index, x + ox, y + oy, composed);
            return;
        }
        const contentgen::SpriteModule& m = Sprite.Modules[item.Index];
        const bool ownTurn = item.Flags & 0x04;
        const int w = ownTurn ? m.SizeY : m.SizeX, h = ownTurn ? m.SizeX : m.SizeY;
        int ax, ay;
        // Finds the top-left corner of the box after the caller's flags. An 8 x 6 module under a
        // plain turn covers -6 to 0 across and 0 to 8 down, so it moves by -6, 0. The item's own
        // flags change the picture within its box and not its corner.
        if (flags & 0x04) {
            ax = (flags & 0x02) ? 0 : -h;
            ay = (flags & 0x01) ? -w : 0;
        } else {
            ax = (flags & 0x01) ? -w : 0;
            ay = (flags & 0x02) ? -h : 0;
        }
        // The mask keeps the value within the eight rows of kCorners.
        paintModule(canvas, item.Index, x + ox + ax, y + oy + ay, composed & 0x07);
    }

    // The texture corner shown at the quad's top-left, top-right,
    // bottom-right and bottom-left for each flag value (0 = uMin/vMin,
    // 1 = uMax/vMin, 2 = uMax/vMax, 3 = uMin/vMax).
    void paintModule(Canvas& canvas, int module, int x, int y, int flags) const
    {
        // Row 4, the plain turn, starts with 3 because a clockwise turn brings the texture's
        // bottom-left to the top-left. Rows 5 to 7 mirror first and then turn, the same order as
        // for the offsets.
        static const int kCorners[8][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}, {3, 2, 1, 0}, {2, 3, 0, 1},
                                           {3, 0, 1, 2}, {2, 1, 0, 3}, {0, 3, 2, 1}, {1, 2, 3, 0}};
        const contentgen::SpriteModule& m = Sprite.Modules[module];
        const contentgen::RgbaImage& sheet = Sheets[m.Image];
        const float cu[4] = {m.UMin, m.UMax, m.UMax, m.UMin}, cv[4] = {m.VMin, m.VMin, m.VMax, m.VMax};
        const int w = (flags & 0x04) ? m.SizeY : m.SizeX, h = (flags & 0x04) ? m.SizeX : m.SizeY;
        const int* corner = kCorners[flags];
        // The quad is cut to the canvas, so parts outside it are skipped.
        const int top = std::max(0, (y - canvas.Top) * canvas.Density);
        const int bottom = std::min(canvas.Height, (y + h - canvas.Top) * canvas.Density);
        const int left = std::max(0, (x - canvas.Left) * canvas.Density);
        const int right = std::min(canvas.Width, (x + w - canvas.Left) * canvas.Density);
        for (int py = top; py < bottom; ++py) {
            const float t = (canvas.unitY(py) - y) / h;
            for (int px = left; px < right; ++px) {
                const float s = (canvas.unitX(px) - x) / w;
                // Blends the four texture corners by the position in the quad, which handles
                // mirrors and turns without separate cases.
                const float weights[4] = {(1 - s) * (1 - t), s * (1 - t), s * t, (1 - s) * t};
                float u = 0, v = 0;
                for (int k = 0; k < 4; ++k) {
                    u += weights[k] * cu[corner[k]];
                    v += weights[k] * cv[corner[k]];
                }
                // Takes the nearest texel without smoothing; the limit catches a coordinate that
                // reaches the sheet's far edge.
                const int sx = std::min<int>(sheet.Width - 1, static_cast<int>(u * sheet.Width));
                const int sy = std::min<int>(sheet.Height - 1, static_cast<int>(v * sheet.Height));
                over(&canvas.Pixels[(std::size_t(py) * canvas.Width + px) * 4],
                     &sheet.Pixels[(std::size_t(sy) * sheet.Width + sx) * 4]);
            }
        }
    }

    // Puts src over dst with colours not multiplied by alpha, hence the division by the resulting
    // alpha. White with alpha 128 over opaque black gives grey 128 and stays opaque.
    static void over(std::uint8_t* dst, const std::uint8_t* src)
    {
        const float sa = src[3] / 255.0f, da = dst[3] / 255.0f;
        const float outA = sa + da * (1 - sa);
        // Two clear pixels leave nothing to draw, and the division below would be by zero.
        if (outA <= 0)
            return;
        for (int c = 0; c < 3; ++c)
            dst[c] = static_cast<std::uint8_t>(std::lround((src[c] * sa + dst[c] * da * (1 - sa)) / outA));
        dst[3] = static_cast<std::uint8_t>(std::lround(outA * 255));
    }

    // References and not copies: the sprite and the sheets must outlive the painter.
    const contentgen::SpriteData& Sprite;
    const std::vector<contentgen::RgbaImage>& Sheets;
};

} // namespace test
