// The game's five fonts as the generator writes them from the project's
// content: the files the font manager loads by name, each holding a glyph
// for every character its texts use, the fallback '?', 'H' and the space,
// the frames the game takes by number, rows the game's layouts fit, and
// glyph pixels in the sheet where the modules say.

#include "contentgen/StringTable.h"
#include "contentgen/SpriteWriter.h"
#include "contentgen/Utf8.h"

#include "ContentTestSupport.h"
#include "ProjectSprites.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace contentgen;

namespace {

struct FontFile
{
    const char* path;
    // Whose menu strings it draws: all six languages, or none (the HUD digits).
    bool allLanguages;
    int designHeight;
    // Frames the game draws by number, with the character each stands for.
    std::vector<std::pair<int, char16_t>> fixed;
    // Callers tint it, so its letters must be white or grey.
    bool tinted;
};

const FontFile kFonts[] = {
    {"2d/font_m.bsprite", true, 360, {}, true},
    {"2d/font_t.bsprite", true, 360, {{178, u'"'}}, true},
    {"2d/space_numbers.bsprite", false, 720, {}, false},
    {"2d/jpfont.bsprite", true, 360, {{488, u'"'}, {489, u'\''}}, true},
    {"2d/font_free.bsprite", true, 360, {}, true},
};

// The rows the game lays text in: never below the 40 design pixels it takes
// as the least row, and within the 70 a dialog button holds under its label.
const int kLeastRow = 40, kMostRow = 70;

const test::LoadedSprite& font(const FontFile& f)
{
    static std::map<std::string, test::LoadedSprite> loaded;
    auto found = loaded.find(f.path);
    if (found == loaded.end())
        found = loaded.emplace(f.path, test::loadProjectSprite(f.path)).first;
    return found->second;
}

// The frame the game draws for c: the last frame whose description's first
// unit is c, as the font's table is built; -1 when none.
int frameOf(const SpriteData& sprite, char16_t c)
{
    int found = -1;
    for (std::size_t f = 0; f < sprite.Frames.size(); ++f)
        if (!sprite.Frames[f].Desc.empty() && sprite.Frames[f].Desc[0] == c)
            found = static_cast<int>(f);
    return found;
}

// Every character of the generated menu strings of all six languages.
std::set<char32_t> stringCharacters()
{
    std::set<char32_t> found;
    for (int language = 0; language < kLanguageCount; ++language) {
        std::vector<std::string> strings;
        const auto file = test::projectData().find(stringFileName(language));
        EXPECT_TRUE(file != test::projectData().end() && test::readMenuStrings(file->second, strings));
        for (const std::string& text : strings) {
            std::u32string decoded;
            std::string error;
            EXPECT_TRUE(decodeUtf8(text, decoded, error)) << error;
            found.insert(decoded.begin(), decoded.end());
        }
    }
    return found;
}

// The frame painted with its origin at the pen on the row's top, as the font
// paints it; the canvas starts `margin` units up and left of the origin.
test::Canvas paintGlyph(const test::LoadedSprite& s, int frame, int margin = 8)
{
    const SpriteRect& box = s.Sprite.Frames[frame].Rects.at(0);
    test::Canvas canvas(-margin, -margin, box.Right + 2 * margin, box.Bottom + 2 * margin, 1);
    test::SoftwarePainter(s.Sprite, s.Sheets).paintFrame(canvas, frame, 0, 0, 0);
    return canvas;
}

// The lowest and highest rows (units below the row's top) holding opaque ink.
std::pair<int, int> inkRows(const test::Canvas& canvas)
{
    int top = canvas.Height, bottom = -1;
    for (int y = 0; y < canvas.Height; ++y)
        for (int x = 0; x < canvas.Width; ++x)
            if (canvas.at(x, y)[3] > 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return {top + canvas.Top, bottom + canvas.Top};
}

TEST(FontFiles, EachFontIsASpriteTheGameLoadsWithOneSheet)
{
    for (const FontFile& f : kFonts) {
        SCOPED_TRACE(f.path);
        const test::LoadedSprite& s = font(f);
        ASSERT_FALSE(s.File.empty());
        EXPECT_EQ(checkSprite(s.Sprite), "");
        EXPECT_EQ(writeSprite(s.Sprite), s.File) << "the file reads back into the same sprite";
        const std::string stem = std::string(f.path).substr(3, std::string(f.path).size() - 3 - 8);
        ASSERT_EQ(s.Sprite.Images.size(), 1u);
        EXPECT_EQ(s.Sprite.Images[0].Name, stem + ".png");
        ASSERT_EQ(s.Sheets.size(), 1u);
        EXPECT_EQ(int(s.Sheets[0].Width), s.Sprite.Images[0].Width);
        EXPECT_EQ(int(s.Sheets[0].Height), s.Sprite.Images[0].Height);
        EXPECT_EQ(s.Sprite.Modules[0].Desc,
                  u"DIM_" + std::u16string(f.designHeight == 360 ? u"640_360" : u"1280_720"));
    }
}

TEST(FontFiles, EveryCharacterOfTheFontsTextsHasAFrameOfItsOwn)
{
    const std::set<char32_t> strings = stringCharacters();
    ASSERT_GT(strings.size(), 300u) << "the six languages, Japanese included";
    // What the HUDs write with the digits font: numbers with the languages'
    // thousands separators, "x12", "75%".
    const std::u32string hud = U"0123456789x%,. -+:/";
    for (const FontFile& f : kFonts) {
        SCOPED_TRACE(f.path);
        const SpriteData& sprite = font(f).Sprite;
        std::set<char16_t> seen;
        for (const SpriteFrame& frame : sprite.Frames) {
            ASSERT_EQ(frame.Desc.size(), 1u) << "a glyph's description is its one character";
            EXPECT_TRUE(seen.insert(frame.Desc[0]).second) << "two frames stand for U+" << std::hex << frame.Desc[0];
        }
        EXPECT_EQ(sprite.Frames[0].Desc, u"?") << "frame 0, the last fallback, is the fallback itself";
        std::u32string needed = U"?H ";
        for (char32_t c = 0x20; c < 0x7F; ++c)
            needed += c;
        if (f.allLanguages)
            needed.append(strings.begin(), strings.end());
        else
            needed += hud;
        for (char32_t c : needed) {
            ASSERT_LE(c, 0xFFFFu);
            EXPECT_GE(frameOf(sprite, static_cast<char16_t>(c)), 0) << "no glyph for U+" << std::hex << unsigned(c);
        }
    }
}

TEST(FontFiles, TheFramesTheGameTakesByNumberHoldTheirCharacters)
{
    for (const FontFile& f : kFonts) {
        SCOPED_TRACE(f.path);
        const test::LoadedSprite& s = font(f);
        for (const auto& [frame, c] : f.fixed) {
            ASSERT_LT(static_cast<std::size_t>(frame), s.Sprite.Frames.size());
            EXPECT_EQ(s.Sprite.Frames[frame].Desc, std::u16string(1, c));
            EXPECT_EQ(frameOf(s.Sprite, c), frame) << "no other frame stands for it";
            EXPECT_EQ(s.Sprite.Frames[frame].FModules.size(), 1u) << "and it draws the quote";
        }
    }
}

TEST(FontFiles, RowsFitTheGamesLayoutsAndEveryLetterStaysInItsRow)
{
    std::map<std::string, int> rows;
    for (const FontFile& f : kFonts) {
        SCOPED_TRACE(f.path);
        const test::LoadedSprite& s = font(f);
        const int row = s.Sprite.Frames[0].Rects.at(0).Bottom;
        const float scale = 720.0f / f.designHeight;
        rows[f.path] = static_cast<int>(row * scale);
        EXPECT_GE(row * scale, kLeastRow);
        EXPECT_LE(row * scale, kMostRow);
        for (std::size_t i = 0; i < s.Sprite.Frames.size(); ++i) {
            const SpriteFrame& frame = s.Sprite.Frames[i];
            ASSERT_EQ(frame.Rects.size(), 1u) << i;
            const SpriteRect& box = frame.Rects[0];
            EXPECT_EQ(box.Left, 0) << i;
            EXPECT_EQ(box.Top, 0) << i;
            EXPECT_GT(box.Right, 0) << "frame " << i << " moves the pen on";
            EXPECT_EQ(box.Bottom, row) << "frame " << i << " is one row tall";
            EXPECT_GE(frame.MinY, 0) << i;
            EXPECT_LE(frame.MaxY, row) << i;
        }
    }
    EXPECT_GT(rows["2d/font_t.bsprite"], rows["2d/font_m.bsprite"]) << "titles stand out";
    // Counting numbers do not shift: the digits font's digits are one width.
    const SpriteData& digits = font(kFonts[2]).Sprite;
    const int zero = digits.Frames[frameOf(digits, u'0')].Rects[0].Right;
    for (char16_t c = u'1'; c <= u'9'; ++c)
        EXPECT_EQ(digits.Frames[frameOf(digits, c)].Rects[0].Right, zero) << char(c);
}

TEST(FontFiles, EachModuleCutsItsWholeLetterFromTheSheetAndNothingElse)
{
    for (const FontFile& f : kFonts) {
        SCOPED_TRACE(f.path);
        const test::LoadedSprite& s = font(f);
        const RgbaImage& sheet = s.Sheets.at(0);
        std::vector<bool> inModule(std::size_t(sheet.Width) * sheet.Height, false);
        for (std::size_t m = 0; m < s.Sprite.Modules.size(); ++m) {
            const SpriteModule& module = s.Sprite.Modules[m];
            const float x = module.UMin * sheet.Width, y = module.VMin * sheet.Height;
            ASSERT_EQ(x, std::floor(x)) << "module " << m << " starts on a whole pixel";
            ASSERT_EQ(y, std::floor(y)) << m;
            EXPECT_FLOAT_EQ(module.UMax * sheet.Width, x + module.SizeX) << "one pixel per unit";
            EXPECT_FLOAT_EQ(module.VMax * sheet.Height, y + module.SizeY) << m;
            int ink = 0;
            for (int row = 0; row < module.SizeY; ++row)
                for (int column = 0; column < module.SizeX; ++column) {
                    const std::size_t at = std::size_t(y + row) * sheet.Width + std::size_t(x + column);
                    ink += sheet.Pixels[at * 4 + 3] > 0;
                    inModule[at] = true;
                }
            EXPECT_GT(ink, 0) << "module " << m << " holds its letter";
        }
        // Outside every module the sheet is clear: no letter is cut short,
        // and filtering at a module's edge pulls in nothing of a neighbour.
        int stray = 0;
        for (std::size_t at = 0; at < inModule.size(); ++at)
            stray += !inModule[at] && sheet.Pixels[at * 4 + 3] != 0;
        EXPECT_EQ(stray, 0);
    }
}

TEST(FontFiles, LettersStandOnOneBaselineInTheirFontsLook)
{
    for (const FontFile& f : kFonts) {
        SCOPED_TRACE(f.path);
        const test::LoadedSprite& s = font(f);
        const auto rowsOf = [&](char16_t c) { return inkRows(paintGlyph(s, frameOf(s.Sprite, c))); };
        const auto h = rowsOf(u'H'), e = rowsOf(u'E'), x = rowsOf(u'x'), g = rowsOf(u'g');
        EXPECT_EQ(e, h) << "capitals share their top and foot";
        EXPECT_EQ(x.second, h.second) << "x stands on the same baseline";
        EXPECT_GT(x.first, h.first) << "and is lower than a capital";
        EXPECT_GT(g.second, h.second + 2) << "g hangs below the baseline";

        // What callers tint must be grey, or the tint would not show true.
        const test::Canvas letter = paintGlyph(s, frameOf(s.Sprite, u'H'));
        int white = 0, coloured = 0;
        for (int py = 0; py < letter.Height; ++py)
            for (int px = 0; px < letter.Width; ++px) {
                const std::uint8_t* p = letter.at(px, py);
                white += p[3] > 250 && std::min({p[0], p[1], p[2]}) > 190;
                coloured += p[3] > 0 && std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 16;
            }
        if (f.tinted) {
            EXPECT_GT(white, 5) << "the letter's body is white";
            EXPECT_EQ(coloured, 0);
        } else {
            EXPECT_GT(coloured, 20) << "an untinted font shows its own colour";
        }
    }
}

} // namespace
