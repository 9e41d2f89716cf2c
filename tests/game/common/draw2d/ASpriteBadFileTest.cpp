// Sprite files whose tables, ranges or references leave the file are refused
// when they load, with the resource error naming the file and the fault,
// instead of being read outside the loaded buffer later.

#include "SpriteFiles.h"

#include "common/draw2d/ASprite.h"

#include <functional>

using namespace test;

namespace {

// The tests here damage the bytes of a well-formed sprite, or build one with too many nested
// frames, write the result to a file and load it.
class ASpriteBadFile : public SpriteFileTest
{
};

// Byte position of a frame record, found through the table offset in the header, so a case that
// moves the table would also move this result. In the record, the cases below use the item count
// at 0, the rectangle count at 2, the first item at 20, the first rectangle at 22 and the
// description at 24.
std::size_t frameAt(const Bytes& b, int frame)
{
    return recordAt(b, FRAME_OFFSET, frame, ASprite::Frame::SIZE);
}

// Byte position of a frame-module record, counted over the whole table and not per frame: item 2
// is the second item of frame 1. The index it names is at 0, and bit 0x10 of the byte at 7 makes
// that index a frame instead of a module.
std::size_t itemAt(const Bytes& b, int item)
{
    return recordAt(b, FMODULE_OFFSET, item, ASprite::FModule::SIZE);
}

// A chain of frames, each holding the next as a child frame, the last a module.
contentgen::SpriteData frameChain(int length)
{
    // With length 3, frame 0 holds frame 1, frame 1 holds frame 2, and frame 2 holds module 0. The
    // length must be at least 1, since the last frame is always written to.
    contentgen::SpriteData data = basicSprite();
    data.Anims.clear();
    data.Frames.assign(length, contentgen::SpriteFrame());
    for (int f = 0; f + 1 < length; ++f)
        data.Frames[f].FModules = {{static_cast<std::uint16_t>(f + 1), 0, 0, 0x10}};
    data.Frames.back().FModules = {{0, 0, 0, 0}};
    return data;
}

struct BadFile
{
    // Names the case in the trace of a failing check.
    const char* what;
    // Changes the bytes in place, and may also shorten or lengthen them.
    std::function<void(Bytes&)> damage;
    // A regular expression, so brackets are escaped, and positions that depend on the sprite's
    // layout are matched as digits.
    const char* fault;
};

TEST_F(ASpriteBadFile, IsRefusedAtLoadWithItsFault)
{
    // Each case breaks one rule and leaves the rest of the file in order, so that the fault named
    // is its own. Ranges are printed half open, from first to first plus count: frame 1 starts at
    // item 1, so a count of 3 gives [1, 4) against a table of 3. Counts and starts are read as
    // signed 16-bit numbers, which turns 0xFFFF into -1 and 0x8000 into -32768.
    const BadFile cases[] = {
        {"shorter than the header", [](Bytes& b) { b.resize(40); }, "40 bytes hold no 64-byte header"},
        {"negative count", [](Bytes& b) { set32(b, RECT_COUNT, -1); }, "negative record count -1"},
        {"description area past the end",
         [](Bytes& b) { set32(b, DESC_LEN, get32(b, DESC_LEN) + 4); },
         "description area of [0-9]+ bytes at [0-9]+ is not inside the file"},
        {"description length beyond any file",
         [](Bytes& b) { set32(b, DESC_LEN, 0x7FFFFFFF); },
         "description area of 2147483647 bytes"},
        {"description area inside the header",
         [](Bytes& b) { set32(b, DESC_OFFSET, 0); },
         "description area of [0-9]+ bytes at 0 is not inside the file of [0-9]+ bytes after the header"},
        {"no description area", [](Bytes& b) { set32(b, DESC_LEN, 0); }, "description area of 0 bytes"},
        {"description area off alignment",
         [](Bytes& b) {
             // Moving the start up by 2 and cutting the length by 2 keeps the end where it was, so
             // only the alignment is wrong.
             set32(b, DESC_OFFSET, get32(b, DESC_OFFSET) + 2);
             set32(b, DESC_LEN, get32(b, DESC_LEN) - 2);
         },
         "description area at [0-9]+ is not 4-aligned"},
        {"last description unterminated",
         [](Bytes& b) { set16(b, b.size() - 2, 'x'); },
         "description area does not end with a terminated string"},
        {"module table past the file",
         [](Bytes& b) { set32(b, MODULE_OFFSET, static_cast<std::int32_t>(b.size())); },
         "module table of 2 records at [0-9]+ lies outside the record area"},
        {"frame count past the file",
         [](Bytes& b) { set32(b, FRAME_COUNT, 0x10000000); },
         "frame table of 268435456 records"},
        {"table in the header",
         [](Bytes& b) { set32(b, IMAGE_OFFSET, 16); },
         "image table of 2 records at 16 lies outside"},
        {"table in the descriptions",
         [](Bytes& b) { set32(b, AFRAME_OFFSET, get32(b, DESC_OFFSET) - 12); },
         "animation-frame table of 3 records at [0-9]+ lies outside"},
        {"tables overlapping",
         [](Bytes& b) { set32(b, FMODULE_OFFSET, get32(b, FRAME_OFFSET)); },
         "frame and frame-module tables overlap"},
        {"module description before the area",
         [](Bytes& b) { set32(b, recordAt(b, MODULE_OFFSET, 1, 32) + 28, get32(b, DESC_OFFSET) - 2); },
         "module 1: description at [0-9]+ is not a string of the description area"},
        {"frame description past the area",
         [](Bytes& b) { set32(b, frameAt(b, 1) + 24, static_cast<std::int32_t>(b.size())); },
         "frame 1: description at [0-9]+ is not a string"},
        {"animation description between characters",
         [](Bytes& b) { set32(b, recordAt(b, ANIM_OFFSET, 0, 12) + 8, get32(b, DESC_OFFSET) + 3); },
         "animation 0: description at [0-9]+ is not a string"},
        {"module image slot missing",
         [](Bytes& b) { set32(b, recordAt(b, MODULE_OFFSET, 1, 32) + 4, 2); },
         "module 1 cuts from image slot 2 of 2"},
        {"frame items past their table",
         [](Bytes& b) { set16(b, frameAt(b, 1), 3); },
         "frame 1: items \\[1, 4\\) lie outside the frame-module table of 3"},
        {"frame items before their table",
         [](Bytes& b) { set16(b, frameAt(b, 0) + 20, 0xFFFF); },
         "frame 0: items \\[-1, 0\\) lie outside the frame-module table"},
        {"frame item count negative",
         [](Bytes& b) { set16(b, frameAt(b, 0), 0x8000); },
         "frame 0: items \\[0, -32768\\) lie outside"},
        {"frame rectangles past their table",
         [](Bytes& b) { set16(b, frameAt(b, 0) + 2, 2); },
         "frame 0: rectangles \\[0, 2\\) lie outside the rectangle table of 1"},
        {"frame rectangle start negative",
         [](Bytes& b) { set16(b, frameAt(b, 0) + 22, 0xFFFE); },
         "frame 0: rectangles \\[-2, -1\\) lie outside"},
        {"item naming a missing module",
         [](Bytes& b) { set16(b, itemAt(b, 0), 2); },
         "frame 0 item 0: module 2 does not exist"},
        {"item naming a missing frame",
         [](Bytes& b) { set16(b, itemAt(b, 2), 2); },
         "frame 1 item 1: frame 2 does not exist"},
        {"animation steps past their table",
         [](Bytes& b) { set16(b, recordAt(b, ANIM_OFFSET, 1, 12), 2); },
         "animation 1: steps \\[2, 4\\) lie outside the animation-frame table of 3"},
        {"animation step start negative",
         [](Bytes& b) { set16(b, recordAt(b, ANIM_OFFSET, 0, 12) + 2, 0xFFFF); },
         "animation 0: steps \\[-1, 1\\) lie outside"},
        {"step naming a missing frame",
         [](Bytes& b) { set16(b, recordAt(b, AFRAME_OFFSET, 1, 12), 2); },
         "animation 0 step 1: frame 2 does not exist"},
        {"frame holding itself",
         [](Bytes& b) {
             // Item 0 names a module at first, so both the index and the child-frame bit have to
             // change before frame 0 holds itself.
             set16(b, itemAt(b, 0), 0);
             b[itemAt(b, 0) + 7] = 0x10;
         },
         "frame 0 contains itself through its child frames"},
        {"two frames holding each other",
         [](Bytes& b) {
             // Frame 1 already holds frame 0, so pointing item 0 at frame 1 closes the loop.
             set16(b, itemAt(b, 0), 1);
             b[itemAt(b, 0) + 7] = 0x10;
         },
         "frame 0 contains itself through its child frames"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        // Built afresh for each case, so no damage carries over to the next.
        Bytes bytes = spriteBytes(basicSprite());
        c.damage(bytes);
        refusedAs(write("bad.bsprite", bytes), std::string("bad\\.bsprite: malformed sprite: ") + c.fault);
    }
}

TEST_F(ASpriteBadFile, ChildFramesNestAsDeepAsThePainterCanRecurse)
{
    ASprite deepest;
    // The limit counts the frames of the chain: 256 of them load, and 257 are refused below.
    const std::string fits = write("deepest.bsprite", spriteBytes(frameChain(ASprite::MAX_FRAME_NESTING)));
    EXPECT_TRUE(deepest.Load(fits.c_str()));

    const std::string deeper = write("deeper.bsprite", spriteBytes(frameChain(ASprite::MAX_FRAME_NESTING + 1)));
    // Frame 0 is the one named because the whole chain hangs from it; the closing $ lets nothing
    // follow the message.
    refusedAs(deeper, "deeper\\.bsprite: malformed sprite: frame 0 nests child frames more than 256 deep$");
}

// Damage the checks let through: what no later access reads past.
TEST_F(ASpriteBadFile, HarmlessOddsStillLoad)
{
    const std::function<void(Bytes&)> odds[] = {
        // Empty tables may point anywhere.
        [](Bytes& b) {
            set32(b, RECT_COUNT, 0);
            set32(b, RECT_OFFSET, -100);
            // Frame 0 uses one rectangle, and its range [0, 1) would lie outside a table that is
            // now empty.
            set16(b, frameAt(b, 0) + 2, 0);
        },
        // Bytes may follow the description area.
        [](Bytes& b) { b.resize(b.size() + 6, 0xEE); },
        // A frame-module record no frame uses is never followed.
        [](Bytes& b) {
            // Frame 1 covers items 1 and 2; with a count of 1 it stops before item 2, whose
            // missing module 999 then belongs to no frame.
            set16(b, frameAt(b, 1), 1);
            set16(b, itemAt(b, 2), 999);
        },
    };
    for (const auto& damage : odds) {
        Bytes bytes = spriteBytes(basicSprite());
        damage(bytes);
        ASprite sprite;
        EXPECT_TRUE(sprite.Load(write("odd.bsprite", bytes).c_str()));
        // Reading a description back shows that the strings were still found, beyond Load merely
        // returning true.
        EXPECT_STREQ(sprite.GetAnimDesc(1), L"run");
    }
}

} // namespace
