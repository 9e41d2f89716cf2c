// Files whose headers lie: every one gives null, without stopping the
// program on a huge allocation and without reading or writing out of bounds
// (the sanitizer build checks the latter).

#include "ImageFileFixtures.h"
#include "RecordingLogger.h"

#include "core/os.h"
#include "fuzz/FuzzReadFile.h"
#include "video/CImageLoaderBMP.h"
#include "video/CImageLoaderPng.h"
#include "video/CImageLoaderTGA.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

using namespace vuz;
using namespace imagefile;

// Loads through a memory file and through one that seeks past its end like
// a disk file; both must refuse.
void expectRefused(const video::IImageLoader& loader, const Bytes& bytes, const std::string& what)
{
    // Held takes the reference loadImage returns, so an image handed back by mistake is dropped as
    // the expectation fails instead of leaking into the later cases.
    Held<io::IReadFile> memory(openBytes(bytes));
    EXPECT_FALSE(Held<video::IImage>(loader.loadImage(memory.get()))) << what << " (memory file)";
    // A seek past the end works here, so a loader that takes a successful seek as proof that the
    // data exists is caught by this file and not by the memory one.
    fuzz::FuzzReadFile disk(bytes.data(), bytes.size(), true);
    EXPECT_FALSE(Held<video::IImage>(loader.loadImage(&disk))) << what << " (disk-like file)";
}

// The two palette entries are written whatever the bit depth, so with the default header the pixel
// data starts at 14 + 40 + 8 = 62, for 24-bit pictures too.
BmpFile bmp(s32 w, s32 h, u16 bpp, Bytes data, u32 compression = 0)
{
    BmpFile s;
    s.width = w;
    s.height = h;
    s.bpp = bpp;
    s.data = data;
    s.compression = compression;
    s.palette = {0xFF0000, 0x00FF00};
    return s;
}

// The count must not exceed the size of the bytes, as the end iterator is formed from it
// unchecked.
Bytes firstBytes(const Bytes& bytes, size_t count) { return Bytes(bytes.begin(), bytes.begin() + count); }

// Works on its own copy of the description and returns it, so a case can alter one or two fields
// inside a single expression of a table.
template <class F>
BmpFile changed(BmpFile s, F change)
{
    change(s);
    return s;
}

struct Case
{
    // Names the case in failure messages; the pointer is kept as given, so it has to be a string
    // literal or outlive the case.
    const char* what;
    Bytes file;
};

std::vector<Case> badBmpFiles()
{
    // Two rows of two 24-bit pixels: 6 bytes of colour and 2 of padding make 8 a row, 16 in all,
    // exactly what a 2x2 picture needs.
    const Bytes rows2x2 = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    // The numbers sit just past an edge. One-bit rows 64 wide take 8 bytes, so 64 rows need 512
    // and get 504. The offset 5000 is left unpadded, or zeros would make it valid. With a 108-byte
    // info header the headers end at 122, so offset 60 falls inside. The huge header size needs an
    // explicit offset because 14 + 0xFFFFFFF0 + 8 wraps to 6 in 32 bits; makeBmp stops its filler
    // at 4096 for the same case.
    return {
        {"huge width and height", makeBmp(bmp(0x7FFFFFFF, 0x7FFFFFFF, 24, rows2x2))},
        {"huge negative height", makeBmp(bmp(2, -0x7FFFFFFF, 24, rows2x2))},
        {"most negative height", makeBmp(bmp(2, -0x7FFFFFFF - 1, 24, rows2x2))},
        {"negative width", makeBmp(bmp(-2, 2, 24, rows2x2))},
        {"zero width", makeBmp(bmp(0, 2, 24, rows2x2))},
        {"zero height", makeBmp(bmp(2, 0, 24, rows2x2))},
        {"more pixels than any image may have", makeBmp(bmp(4097, 4096, 8, {0, 1}, 1))},
        {"run-length rows top-down", makeBmp(bmp(2, -2, 8, {2, 1, 0, 1}, 1))},
        {"truncated pixel data", makeBmp(bmp(2, 2, 24, Bytes(rows2x2.begin(), rows2x2.end() - 1)))},
        {"one-bit rows missing", makeBmp(bmp(64, 64, 1, Bytes(8 * 63)))},
        {"data offset past the end", makeBmp(changed(bmp(2, 2, 24, rows2x2), [](BmpFile& s) { s.dataOffset = 5000; s.padToOffset = false; }))},
        {"data offset inside the header", makeBmp(changed(bmp(2, 2, 24, rows2x2), [](BmpFile& s) { s.dataOffset = 10; }))},
        {"data offset inside the info header",
         makeBmp(changed(bmp(1, 1, 24, {1, 2, 3, 0}), [](BmpFile& s) { s.headerSize = 108; s.dataOffset = 60; }))},
        {"short info header", makeBmp(changed(bmp(2, 2, 24, rows2x2), [](BmpFile& s) { s.headerSize = 12; }))},
        {"huge info header", makeBmp(changed(bmp(2, 2, 24, rows2x2), [](BmpFile& s) { s.headerSize = 0xFFFFFFF0u; s.dataOffset = 54; }))},
        {"run-length size past the end", makeBmp(changed(bmp(4, 4, 8, {4, 1, 0, 1}, 1), [](BmpFile& s) { s.dataSize = 0x7FFFFFF0; }))},
        {"run-length without data", makeBmp(bmp(4, 4, 8, {}, 1))},
        {"RLE8 on 24 bits", makeBmp(bmp(2, 2, 24, rows2x2, 1))},
        {"RLE4 on 8 bits", makeBmp(bmp(2, 2, 8, {2, 1, 0, 1}, 2))},
        {"bit fields", makeBmp(bmp(2, 2, 32, Bytes(16), 3))},
        {"two bits", makeBmp(bmp(2, 2, 2, Bytes(8)))},
        {"zero bits", makeBmp(bmp(2, 2, 0, Bytes(8)))},
        {"sixty-four bits", makeBmp(bmp(1, 1, 64, Bytes(8)))},
        {"header cut short", firstBytes(makeBmp(bmp(1, 1, 24, {1, 2, 3, 0})), 40)},
        {"not a bitmap", {'B', 'X', 0, 0}},
        {"empty", {}},
    };
}

TEST(BadImageInput, BmpHeadersThatDisagreeWithTheFile)
{
    // One loader serves the whole table, so a refused file must not affect how the next one is
    // treated.
    const video::CImageLoaderBMP loader;
    for (const Case& c : badBmpFiles())
        expectRefused(loader, c.file, c.what);
    EXPECT_FALSE(loader.loadImage(nullptr));
}

std::vector<Case> badTgaFiles()
{
    // The header bytes are patched after building, since makeTga would otherwise write the id or
    // colour map it announces and the file would be consistent. Byte 0 is the id length: 200 in a
    // file of 18 + 3 = 21 bytes.
    Bytes idPastEnd = makeTga(tga(2, 1, 1, 24, {1, 2, 3}));
    idPastEnd[0] = 200;
    Bytes mapPastEnd = makeTga(tga(2, 1, 1, 24, {1, 2, 3}));
    // Byte 1 says a colour map is present, bytes 5 and 6 give its length and byte 7 the bits per
    // entry: 65535 entries of 4 bytes claim 262140 bytes.
    mapPastEnd[1] = 1;
    mapPastEnd[5] = 0xFF;
    mapPastEnd[6] = 0xFF;
    mapPastEnd[7] = 32;
    // The largest pictures claim 65535 x 65535 x 4 = 17179344900 bytes, which does not fit in 32
    // bits. A packet holds at most 128 pixels, so the two packets of the 1000x1000 picture give
    // 256 of a million. In the packets that end early, 0x87 is a run of 8, 0x83 a run of 4 whose
    // colour lacks its third byte, and 0x03 announces 4 raw pixels, 12 bytes, of which 6 follow.
    return {
        {"largest uncompressed picture", makeTga(tga(2, 0xFFFF, 0xFFFF, 32, {1, 2, 3, 4}))},
        {"largest run-length picture", makeTga(tga(10, 0xFFFF, 0xFFFF, 32, {0xFF, 1, 2, 3, 4}))},
        {"more run-length pixels than packets can hold", makeTga(tga(10, 1000, 1000, 24, {0xFF, 1, 2, 3, 0xFF, 1, 2, 3}))},
        {"truncated pixel data", makeTga(tga(2, 2, 2, 24, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}))},
        {"run-length data ending early", makeTga(tga(10, 4, 4, 24, {0x87, 1, 2, 3, 0x83, 1, 2}))},
        {"raw packet ending early", makeTga(tga(10, 4, 1, 24, {0x03, 1, 2, 3, 4, 5, 6}))},
        {"zero width", makeTga(tga(2, 0, 2, 24, {1, 2, 3}))},
        {"zero height", makeTga(tga(10, 2, 0, 24, {0x81, 1, 2, 3}))},
        {"id field past the end", idPastEnd},
        {"colour map past the end", mapPastEnd},
        {"header cut short", Bytes(10, 0)},
        {"empty", {}},
    };
}

TEST(BadImageInput, TgaHeadersThatDisagreeWithTheFile)
{
    const video::CImageLoaderTGA loader;
    for (const Case& c : badTgaFiles()) {
        expectRefused(loader, c.file, c.what);
        // loadImageOpt is a separate entry point that expectRefused does not call; it gets a fresh
        // file so that it starts at position 0.
        Held<io::IReadFile> memory(openBytes(c.file));
        EXPECT_FALSE(Held<video::IImage>(loader.loadImageOpt(memory.get()))) << c.what << " (opt)";
    }
    EXPECT_FALSE(loader.loadImage(nullptr));
    EXPECT_FALSE(loader.loadImageOpt(nullptr));
}

// PNG files as chunks, to break one and write the rest back.
struct Chunk
{
    std::string type;
    Bytes data;
    // When false, pngOf writes a checksum with one bit flipped, the only way to get a wrong one,
    // as it is otherwise computed from type and data.
    bool keepCrc = true;
};

// The checksum PNG stores after each chunk: it covers type and data but not the length. The
// register starts with all bits set and is inverted at the end; for the type IEND without data the
// result is 0xAE426082.
u32 crc32(const std::string& type, const Bytes& data)
{
    u32 crc = 0xFFFFFFFFu;
    auto feed = [&crc](u8 byte) {
        crc ^= byte;
        // The subtraction turns the low bit into a mask: 1 gives 0xFFFFFFFF and applies the
        // polynomial, 0 gives 0 and leaves just the shift.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    };
    for (char c : type)
        feed(static_cast<u8>(c));
    for (u8 b : data)
        feed(b);
    return crc ^ 0xFFFFFFFFu;
}

// The casts come before the shifts because a u8 promotes to signed int, where a top byte of 0x80
// or more would be shifted into the sign bit.
u32 be32(const u8* p) { return (u32(p[0]) << 24) | (u32(p[1]) << 16) | (u32(p[2]) << 8) | p[3]; }

void putBe32(Bytes& out, u32 v)
{
    // The counter has to be signed: the loop ends when it drops from 0 to -8.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<u8>(v >> shift));
}

// Splits an intact PNG after its 8-byte signature. Lengths are used as they stand, so the input
// must be well formed, as goodPng's output is. Stored checksums are skipped, because pngOf
// computes them anew.
std::vector<Chunk> chunksOf(const Bytes& png)
{
    std::vector<Chunk> chunks;
    // A chunk is 4 bytes of length, 4 of type, the data and 4 of checksum, so the smallest, an
    // empty IEND, has 12 and must still pass the test. IHDR at 8 with 13 data bytes puts the next
    // chunk at 33.
    for (size_t at = 8; at + 12 <= png.size();) {
        const u32 length = be32(&png[at]);
        Chunk c;
        c.type.assign(png.begin() + at + 4, png.begin() + at + 8);
        c.data.assign(png.begin() + at + 8, png.begin() + at + 8 + length);
        chunks.push_back(c);
        at += 12 + length;
    }
    return chunks;
}

// Length and checksum follow from the current data, so a changed chunk is still well formed and
// the loader meets the intended damage rather than a checksum error.
Bytes pngOf(const std::vector<Chunk>& chunks)
{
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Chunk& c : chunks) {
        putBe32(out, static_cast<u32>(c.data.size()));
        out.insert(out.end(), c.type.begin(), c.type.end());
        out.insert(out.end(), c.data.begin(), c.data.end());
        putBe32(out, crc32(c.type, c.data) ^ (c.keepCrc ? 0u : 1u));
    }
    return out;
}

// A 4x4 RGBA picture, 16 bytes a row, with rows filled with 0, 40, 80 and 120.
Bytes goodPng()
{
    PngFile s;
    s.width = 4;
    s.height = 4;
    s.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    for (int y = 0; y < 4; ++y)
        s.rows.push_back(Bytes(16, static_cast<u8>(y * 40)));
    return makePng(s);
}

template <class F>
Bytes brokenPng(F change)
{
    // Each call starts from a newly made good file, so the changes of one case cannot reach
    // another.
    std::vector<Chunk> chunks = chunksOf(goodPng());
    change(chunks);
    return pngOf(chunks);
}

// Returns the first chunk of the type, as a reference that is valid until the vector changes size.
// The list must not be empty, because the fallback is its first chunk.
Chunk& chunk(std::vector<Chunk>& chunks, const char* type)
{
    for (Chunk& c : chunks)
        if (c.type == type)
            return c;
    // This marks the test failed but does not leave the function, hence the chunk returned below.
    ADD_FAILURE() << "no " << type;
    return chunks.front();
}

std::vector<Case> badPngFiles()
{
    const Bytes good = goodPng();

    auto setSize = [](u32 w, u32 h) {
        // Width and height are captured by value, since this inner function runs after the outer
        // call has returned. It overwrites the first 8 bytes of IHDR; bit depth and colour type
        // follow at 8 and 9.
        return [w, h](std::vector<Chunk>& c) {
            Bytes& ihdr = chunk(c, "IHDR").data;
            Bytes size;
            putBe32(size, w);
            putBe32(size, h);
            std::copy(size.begin(), size.end(), ihdr.begin());
        };
    };
    // IHDR fills bytes 8 to 32, so a cut at 20 falls inside it. Dropping the last 20 bytes removes
    // the 12-byte IEND and 8 bytes of the chunk before it.
    return {
        {"signature only", Bytes(good.begin(), good.begin() + 8)},
        {"cut inside the header chunk", Bytes(good.begin(), good.begin() + 20)},
        {"cut inside the image data", Bytes(good.begin(), good.end() - 20)},
        {"header checksum wrong", brokenPng([](std::vector<Chunk>& c) { chunk(c, "IHDR").keepCrc = false; })},
        {"image data checksum wrong", brokenPng([](std::vector<Chunk>& c) { chunk(c, "IDAT").keepCrc = false; })},
        {"image data not deflate", brokenPng([](std::vector<Chunk>& c) { chunk(c, "IDAT").data.assign(20, 0x55); })},
        {"image data missing", brokenPng([](std::vector<Chunk>& c) { chunk(c, "IDAT").data.clear(); })},
        {"bit depth 3", brokenPng([](std::vector<Chunk>& c) { chunk(c, "IHDR").data[8] = 3; })},
        {"colour type 5", brokenPng([](std::vector<Chunk>& c) { chunk(c, "IHDR").data[9] = 5; })},
        {"palette picture without palette", brokenPng([](std::vector<Chunk>& c) { chunk(c, "IHDR").data[9] = 3; })},
        // Sizes far past what the data holds must not be allocated first.
        {"width and height of a million", brokenPng(setSize(1000000, 1000000))},
        {"more pixels than any image may have", brokenPng(setSize(8192, 8192))},
        {"zero width", brokenPng(setSize(0, 4))},
        {"huge chunk length", [&good] {
             // Signature and IHDR are kept (8 + 25 = 33 bytes), then a tEXt chunk claims
             // 0x7FFFFFF0 bytes and has two. That length is still within PNG's limit of 2^31 - 1,
             // so it is not refused for its value alone.
             Bytes b(good.begin(), good.begin() + 33);
             const Bytes tail = {0x7F, 0xFF, 0xFF, 0xF0, 't', 'E', 'X', 't', 'a', 'b'};
             b.insert(b.end(), tail.begin(), tail.end());
             return b;
         }()},
        {"not a png", Bytes(64, 0x89)},
        {"empty", {}},
    };
}

TEST(BadImageInput, BrokenPngChunks)
{
    // The chunk tools rebuild an intact file that loads.
    const Bytes good = goodPng();
    // Without this check a fault in the chunk tools would make the files below unreadable and the
    // refusals would prove nothing about the damage.
    ASSERT_EQ(pngOf(chunksOf(good)), good);
    Held<io::IReadFile> file(openBytes(good));
    ASSERT_TRUE(Held<video::IImage>(video::CImageLoaderPng().loadImage(file.get())));

    const video::CImageLoaderPng loader;
    for (const Case& c : badPngFiles())
        expectRefused(loader, c.file, c.what);
    EXPECT_FALSE(loader.loadImage(nullptr));
}

// libpng's messages reach a logger installed as the engine's global one and
// never stderr, and a file raising a warning a chunk logs one of them.
TEST(BadImageInput, PngMessagesGoToTheEngineLoggerOnceAFile)
{
    // tRNS is meaningless beside an alpha channel: three of them warn three times.
    const Bytes warns = brokenPng([](std::vector<Chunk>& c) {
        Chunk trns;
        trns.type = "tRNS";
        trns.data = {0, 1, 0, 2, 0, 3};
        // Placed right after IHDR, and so before the image data, where tRNS has to stand.
        c.insert(c.begin() + 1, 3, trns);
    });
    const Bytes fails = brokenPng([](std::vector<Chunk>& c) { chunk(c, "IDAT").keepCrc = false; });

    test::RecordingLogger logger;
    os::Printer::Logger = &logger;
    testing::internal::CaptureStderr();
    // Two loads of three warnings each must log two lines: not six, and not one, which would mean
    // the limit held for the whole run instead of for a file.
    for (int load = 0; load < 2; ++load) {
        Held<io::IReadFile> file(openBytes(warns));
        EXPECT_TRUE(Held<video::IImage>(video::CImageLoaderPng().loadImage(file.get())));
    }
    // Counted before the failing load, so that its error line is not taken for a warning.
    const size_t warnings = logger.lines.size();
    Held<io::IReadFile> file(openBytes(fails));
    EXPECT_FALSE(Held<video::IImage>(video::CImageLoaderPng().loadImage(file.get())));
    const std::string printed = testing::internal::GetCapturedStderr();
    // Uninstalled before the ASSERTs, which may return early: the logger lives on this stack frame
    // and the global pointer must not outlast it.
    os::Printer::Logger = nullptr;

    EXPECT_EQ(printed, "");
    ASSERT_EQ(warnings, 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(logger.lines[i].level, ELL_WARNING);
        EXPECT_EQ(logger.lines[i].text, "PNG WARNING");
        EXPECT_NE(logger.lines[i].hint.find("tRNS"), std::string::npos) << logger.lines[i].hint;
    }
    // The failing load adds exactly one line; the assertion also guards the index 2 used below.
    ASSERT_EQ(logger.lines.size(), 3u);
    EXPECT_EQ(logger.lines[2].level, ELL_ERROR);
    EXPECT_EQ(logger.lines[2].text, "PNG FATAL ERROR");
    EXPECT_NE(logger.lines[2].hint, "");
}

// A high-water mark that never falls, counted in kilobytes on Linux; only the difference of two
// readings tells what happened between them.
long peakResidentKilobytes()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Every allocation is zero-filled, so a block allocated for a size the file
// only claims would show in the peak resident size. Run apart, so the peak
// starts from this test alone.
TEST(BadImageInputDeathTest, NothingLargeIsAllocatedForWhatTheFileOnlyClaims)
{
    // The block runs in a child process, which must exit with 0 and print "loaded 0". The cases
    // are built before the first reading, so their own memory is not counted. Growth must stay
    // below 32 * 1024 KB, that is 32 MB; the printed figures show which condition failed.
    EXPECT_EXIT(
        {
            const std::vector<Case> bmp = badBmpFiles();
            const std::vector<Case> tga = badTgaFiles();
            const std::vector<Case> png = badPngFiles();
            const long before = peakResidentKilobytes();
            int loaded = 0;
            const video::CImageLoaderBMP bmpLoader;
            const video::CImageLoaderTGA tgaLoader;
            const video::CImageLoaderPng pngLoader;
            for (const auto& set : {std::make_pair(&bmp, static_cast<const video::IImageLoader*>(&bmpLoader)),
                                    std::make_pair(&tga, static_cast<const video::IImageLoader*>(&tgaLoader)),
                                    std::make_pair(&png, static_cast<const video::IImageLoader*>(&pngLoader))})
                for (const Case& c : *set.first) {
                    fuzz::FuzzReadFile file(c.file.data(), c.file.size(), true);
                    // The temporary Held drops an image at once, so one loaded by mistake is
                    // counted but not kept while the next file is tried.
                    loaded += Held<video::IImage>(set.second->loadImage(&file)) ? 1 : 0;
                }
            const long grownKilobytes = peakResidentKilobytes() - before;
            std::fprintf(stderr, "loaded %d, peak grew by %ld KB\n", loaded, grownKilobytes);
            std::exit(loaded == 0 && grownKilobytes < 32 * 1024 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "loaded 0");
}

} // namespace
