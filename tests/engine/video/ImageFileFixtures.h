#pragma once

// Fixtures of the image loader and writer tests: picture files are built
// byte by byte here (PNGs through libpng's writer), never read from elsewhere.

#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "video/CImage.h"
#include "video/IImage.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

namespace imagefile {

using namespace vuz;
typedef std::vector<u8> Bytes;

// Little-endian appender for hand-made headers.
class ByteWriter
{
public:
    ByteWriter& u8v(unsigned v)
    {
        Data.push_back(static_cast<u8>(v));
        return *this;
    }
    ByteWriter& u16v(unsigned v) { return u8v(v & 0xFF).u8v((v >> 8) & 0xFF); }
    ByteWriter& u32v(u32 v) { return u16v(v & 0xFFFF).u16v(v >> 16); }
    ByteWriter& bytes(const Bytes& b)
    {
        Data.insert(Data.end(), b.begin(), b.end());
        return *this;
    }
    ByteWriter& text(const char* s)
    {
        Data.insert(Data.end(), s, s + std::strlen(s));
        return *this;
    }
    const Bytes& get() const { return Data; }
    size_t size() const { return Data.size(); }

private:
    Bytes Data;
};

// The bytes as text, for writing them to a file.
inline std::string asString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A BMP as its header describes it; the defaults make a consistent file.
struct BmpFile
{
    s32 width = 1;
    s32 height = 1;
    u16 bpp = 24;
    u32 compression = 0;
    std::vector<u32> palette;
    Bytes data;          // the rows exactly as in the file, pads included
    u32 headerSize = 40;
    s64 dataOffset = -1; // -1: right after header and palette
    s64 dataSize = -1;   // -1: the real size
    bool padToOffset = true; // zeros up to a given data offset
};

inline Bytes makeBmp(const BmpFile& s)
{
    const u32 offset = s.dataOffset >= 0 ? static_cast<u32>(s.dataOffset)
                                         : 14 + s.headerSize + static_cast<u32>(s.palette.size()) * 4;
    ByteWriter w;
    w.text("BM").u32v(offset + static_cast<u32>(s.data.size())).u32v(0).u32v(offset);
    w.u32v(s.headerSize).u32v(static_cast<u32>(s.width)).u32v(static_cast<u32>(s.height)).u16v(1).u16v(s.bpp);
    w.u32v(s.compression).u32v(s.dataSize >= 0 ? static_cast<u32>(s.dataSize) : static_cast<u32>(s.data.size()));
    w.u32v(2835).u32v(2835).u32v(static_cast<u32>(s.palette.size())).u32v(0);
    // The further fields of longer (V4, V5) info headers.
    for (u32 i = 40; i < s.headerSize && i < 4096; ++i)
        w.u8v(0xEE);
    for (u32 entry : s.palette)
        w.u32v(entry);
    while (s.dataOffset >= 0 && s.padToOffset && w.size() < offset)
        w.u8v(0);
    return w.bytes(s.data).get();
}

struct TgaFile
{
    u8 type = 2;
    u16 width = 1;
    u16 height = 1;
    u8 depth = 24;
    u8 descriptor = 0;
    Bytes id;
    u8 colorMapType = 0;
    u16 colorMapLength = 0;
    u8 colorMapEntrySize = 0;
    Bytes data; // pixel data or packets, as in the file
    bool footer = false;
};

inline TgaFile tga(u8 type, u16 w, u16 h, u8 depth, Bytes data, u8 descriptor = 0, bool footer = false)
{
    TgaFile s;
    s.type = type;
    s.width = w;
    s.height = h;
    s.depth = depth;
    s.data = data;
    s.descriptor = descriptor;
    s.footer = footer;
    return s;
}

inline Bytes makeTga(const TgaFile& s)
{
    ByteWriter w;
    w.u8v(static_cast<u8>(s.id.size())).u8v(s.colorMapType).u8v(s.type);
    w.u16v(0).u16v(s.colorMapLength).u8v(s.colorMapEntrySize);
    w.u16v(0).u16v(0).u16v(s.width).u16v(s.height).u8v(s.depth).u8v(s.descriptor);
    w.bytes(s.id);
    for (u32 i = 0; i < static_cast<u32>(s.colorMapEntrySize / 8) * s.colorMapLength; ++i)
        w.u8v(0x5A);
    w.bytes(s.data);
    if (s.footer)
        w.u32v(0).u32v(0).text("TRUEVISION-XFILE.").u8v(0);
    return w.get();
}

struct PngFile
{
    u32 width = 1;
    u32 height = 1;
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<Bytes> rows; // packed as in the file (16-bit samples big-endian)
    std::vector<png_color> palette;
    Bytes trnsAlpha;           // palette transparency
    bool hasTrnsColor = false; // grey or RGB transparency
    png_color_16 trnsColor = {};
};

namespace detail {
inline void appendToVector(png_structp png, png_bytep data, png_size_t length)
{
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
inline void flushNothing(png_structp) {}

// No objects with destructors are made between setjmp and a jump.
inline bool writePng(const PngFile& s, png_bytep* rowTable, Bytes* out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, appendToVector, flushNothing);
    png_set_IHDR(png, info, s.width, s.height, s.bitDepth, s.colorType,
                 s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!s.palette.empty())
        png_set_PLTE(png, info, const_cast<png_colorp>(s.palette.data()), static_cast<int>(s.palette.size()));
    if (!s.trnsAlpha.empty() || s.hasTrnsColor)
        png_set_tRNS(png, info, s.trnsAlpha.empty() ? nullptr : const_cast<png_bytep>(s.trnsAlpha.data()),
                     static_cast<int>(s.trnsAlpha.size()),
                     s.hasTrnsColor ? const_cast<png_color_16p>(&s.trnsColor) : nullptr);
    png_write_info(png, info);
    if (s.interlaced)
        png_set_interlace_handling(png);
    png_write_image(png, rowTable);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
} // namespace detail

inline Bytes makePng(const PngFile& s)
{
    std::vector<png_bytep> rowTable;
    for (const Bytes& row : s.rows)
        rowTable.push_back(const_cast<png_bytep>(row.data()));
    Bytes out;
    if (!detail::writePng(s, rowTable.data(), &out))
        out.clear();
    return out;
}

// Owns one reference of an engine object.
template <class T>
class Held
{
public:
    explicit Held(T* object = nullptr) : Object(object) {}
    ~Held()
    {
        if (Object)
            Object->drop();
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    T* get() const { return Object; }
    T* operator->() const { return Object; }
    explicit operator bool() const { return Object != nullptr; }

private:
    T* Object;
};

// A read file over the bytes, which must outlive it.
inline io::IReadFile* openBytes(const Bytes& bytes, const char* name = "picture")
{
    return io::createMemoryReadFile(const_cast<u8*>(bytes.data()), static_cast<s32>(bytes.size()), name, false);
}

inline Bytes imageBytes(video::IImage* image)
{
    const u8* data = static_cast<const u8*>(image->lock());
    Bytes out(data, data + image->getImageDataSizeInBytes());
    image->unlock();
    return out;
}

// A software image of the format holding the bytes, rows top first.
inline video::CImage* imageWith(video::ECOLOR_FORMAT format, s32 w, s32 h, const Bytes& pixels)
{
    video::CImage* image = new video::CImage(format, core::dimension2d<s32>(w, h));
    u8* data = static_cast<u8*>(image->lock());
    std::copy(pixels.begin(), pixels.end(), data);
    image->unlock();
    return image;
}

inline std::vector<u16> imageWords(video::IImage* image)
{
    const Bytes b = imageBytes(image);
    std::vector<u16> out;
    for (size_t i = 0; i + 1 < b.size(); i += 2)
        out.push_back(static_cast<u16>(b[i] | (b[i + 1] << 8)));
    return out;
}

// Little-endian bytes of 16-bit words, as an image of format 0 or 1 holds them.
inline Bytes wordBytes(const std::vector<u16>& words)
{
    Bytes out;
    for (u16 w : words) {
        out.push_back(static_cast<u8>(w));
        out.push_back(static_cast<u8>(w >> 8));
    }
    return out;
}

// A write file collecting bytes in memory; with a limit it takes no more
// than that many bytes in all, like a full disk.
class MemoryWriteFile : public io::IWriteFile
{
public:
    explicit MemoryWriteFile(size_t limit = static_cast<size_t>(-1)) : Limit(limit) {}
    s32 write(const void* buffer, u32 sizeToWrite) override
    {
        size_t amount = sizeToWrite;
        if (Written.size() + amount > Limit)
            amount = Limit - Written.size();
        const u8* b = static_cast<const u8*>(buffer);
        Written.insert(Written.end(), b, b + amount);
        return static_cast<s32>(amount);
    }
    bool seek(s32, bool) override { return false; }
    s32 getPos() const override { return static_cast<s32>(Written.size()); }
    const c8* getFileName() const override { return "memory.bmp"; }

    Bytes Written;

private:
    size_t Limit;
};

} // namespace imagefile
