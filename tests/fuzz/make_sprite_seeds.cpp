// Writes the small seed inputs of sprite_fuzzer with the content generator's
// sprite writer, so that they are sprites as the game's files are:
//   make_sprite_seeds tests/fuzz/seeds/sprite_fuzzer

#include "contentgen/SpriteWriter.h"

#include <cstdio>
#include <fstream>
#include <string>

using namespace contentgen;

namespace {

// Builds four sprites in memory and stores each as a seed file. The builders fill a SpriteData
// whose parts refer to one another by position in its lists, so the order of those lists matters.
// writeSeed then encodes the sprite and writes the bytes to the folder named on the command line.
// The first failure ends the run, and seeds already written stay.
SpriteModule module(std::int32_t image, std::int16_t sizeX, std::int16_t sizeY, const std::u16string& desc = u"")
{
    SpriteModule m;
    m.Image = image;
    m.SizeX = sizeX;
    m.SizeY = sizeY;
    m.Desc = desc;
    return m;
}

SpriteAnim anim(const std::u16string& name, std::vector<SpriteAFrame> steps)
{
    SpriteAnim a;
    a.AFrames = std::move(steps);
    a.Desc = name;
    return a;
}

// Two images, a rectangle, a child frame and two animations.
SpriteData actor()
{
    SpriteData s;
    s.Images = {{"a.png", 8, 8}, {"b.png", 4, 4}};
    s.Modules = {module(0, 4, 4, u"DIM_960_540"), module(1, 2, 3)};
    SpriteFrame stand;
    stand.FModules = {{0, 0, 0, 0}};
    stand.Rects = {{-1, -2, 3, 4}};
    stand.Desc = u"stand";
    SpriteFrame jump;
    // With 0x10 in the last number the first one picks a frame instead of a module, so {0, 7, -8,
    // 0x10} nests frame 0, stand.
    jump.FModules = {{1, -5, 6, 0x03}, {0, 7, -8, 0x10}};
    jump.Desc = u"jump";
    s.Frames = {stand, jump};
    // Works on the copies in s.Frames, so it must follow the assignment above.
    fitFrameBox(s, 0);
    fitFrameBox(s, 1);
    s.Anims = {anim(u"walk", {{0, 2, 0, 0, 0}, {1, 3, -4, 5, 0x05}}), anim(u"run", {{1, 1, 0, 0, 0}})};
    return s;
}

// One frame per character, each with its advance box, as fonts are.
SpriteData font()
{
    SpriteData s;
    s.Images = {{"font.png", 32, 8}};
    s.Modules = {module(0, 4, 8)};
    // Four UTF-16 units give four frames; all use module 0, and only Desc tells them apart.
    for (char16_t c : std::u16string(u"?H \x5927")) {
        SpriteFrame glyph;
        glyph.FModules = {{0, 0, 0, 0}};
        glyph.Rects = {{0, 0, 5, 8}};
        glyph.Desc = std::u16string(1, c);
        s.Frames.push_back(glyph);
    }
    return s;
}

// Frames three deep, turned and mirrored on the way; no images.
SpriteData nested()
{
    SpriteData s;
    s.Modules = {module(0, 2, 2, u"DIM_1280_720")};
    SpriteFrame leaf, middle, top;
    leaf.FModules = {{0, 1, 1, 0x04}};
    middle.FModules = {{0, 0, 0, 0x10}, {0, 3, 0, 0x11}};
    // Indexes follow the order of s.Frames: top holds frame 1, middle, which holds frame 0, leaf,
    // twice. Reordering the list changes the nesting and could make a frame contain itself.
    top.FModules = {{1, 0, 0, 0x12}};
    s.Frames = {leaf, middle, top};
    s.Anims = {anim(u"spin", {{2, 0, 0, 0, 0}, {1, 4, 1, 1, 0x07}})};
    return s;
}

// Descriptions with wide and negative characters.
SpriteData wideText()
{
    SpriteData s;
    s.Images = {{"x.png", 2, 2}};
    // The length 5 counts UTF-16 units: four for DIM_ and one for 0xFFFF, which is -1 as a signed
    // 16-bit value.
    s.Modules = {module(0, 1, 1, std::u16string(u"DIM_\xFFFF", 5))};
    SpriteFrame frame;
    frame.FModules = {{0, 0, 0, 0}};
    frame.Desc = u"\x8000\x7FFF";
    s.Frames = {frame};
    s.Anims = {anim(u"", {{0, 1, 0, 0, 0}}), anim(u"", {{0, 1, 0, 0, 0}})};
    return s;
}

bool writeSeed(const std::string& folder, const char* name, const SpriteData& sprite)
{
    std::string error;
    const std::vector<std::uint8_t> bytes = writeSprite(sprite, &error);
    // Creates or empties the file but not its folder, which must exist.
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Empty bytes count as a refused sprite; the file is already truncated by then.
    if (bytes.empty() || !out) {
        std::fprintf(stderr, "make_sprite_seeds: %s: %s\n", name, error.empty() ? "cannot write" : error.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sprite_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const bool written = writeSeed(folder, "actor.bsprite", actor()) && writeSeed(folder, "font.bsprite", font())
        && writeSeed(folder, "nested.bsprite", nested()) && writeSeed(folder, "wide_text.bsprite", wideText());
    return written ? 0 : 1;
}
