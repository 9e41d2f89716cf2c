/*
 * Builds a font sprite from a recipe: the characters are collected, put in frame order, drawn,
 * packed into one sheet and described as frames and modules. buildFontSprite drives the second
 * half: it orders the characters, draws them all, settles the baseline and row height from the
 * results and then hands over to assemble. One frame index runs through the order, the pictures
 * and the sprite's frames, while module numbers skip letters without ink. A failure is a false
 * return with the reason in error.
 */
#include "FontSprite.h"

#include "SheetPacker.h"
#include "SpriteWriter.h"
#include "Utf8.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace contentgen {

namespace {

const char32_t kFallback = U'?';

// The characters in frame order.
bool frameOrder(const FontRecipe& recipe, const std::u32string& characters, std::u32string& order, std::string& error)
{
    // Zero marks a frame that is still free until the last loop fills it. With the characters ' ',
    // '?', 'A' and 'H', and 'H' fixed to frame 2, the order starts as 0 0 H 0 and ends as '?', '
    // ', 'H', 'A'.
    order.assign(characters.size(), 0);
    for (const auto& [frame, c] : recipe.Fixed) {
        // A negative frame becomes a huge unsigned number in the cast, so this one test refuses it
        // as well.
        if (static_cast<std::size_t>(frame) >= characters.size()) {
            error = "frame " + std::to_string(frame) + " is fixed, but the font holds only "
                + std::to_string(characters.size()) + " characters";
            return false;
        }
        if (characters.find(c) == std::u32string::npos) {
            error = "the character fixed to frame " + std::to_string(frame) + " is not among the font's characters";
            return false;
        }
        order[frame] = c;
    }
    std::u32string rest;
    for (char32_t c : characters) {
        const bool fixed = std::any_of(recipe.Fixed.begin(), recipe.Fixed.end(),
                                       [c](const std::pair<int, char32_t>& f) { return f.second == c; });
        if (!fixed)
            rest += c;
    }
    // Only '?' moves; the others keep their order. It then takes the lowest free frame, which is
    // frame 0 unless the recipe fixes that frame or '?' itself.
    std::stable_partition(rest.begin(), rest.end(), [](char32_t c) { return c == kFallback; });
    std::size_t next = 0;
    for (char32_t& slot : order)
        if (slot == 0)
            slot = rest[next++];
    return true;
}

// Gives the design size as text, such as DIM_12_16 for 12 by 16. It is all ASCII, so widening it
// char by char yields proper UTF-16.
std::u16string designName(const FontRecipe& recipe)
{
    const std::string text = "DIM_" + std::to_string(recipe.DesignWidth) + "_" + std::to_string(recipe.DesignHeight);
    return std::u16string(text.begin(), text.end());
}

// Copies row by row, four bytes a pixel. The picture must be exactly as wide as its place, since
// place.Width is also the step between picture rows. At X 3, Y 2 in a sheet 64 wide, the first row
// goes to pixel 2 * 64 + 3 = 131, byte 524.
void copyPicture(RgbaImage& sheet, const PixelRect& place, const RgbaImage& picture)
{
    for (int row = 0; row < place.Height; ++row) {
        const auto from = picture.Pixels.begin() + std::ptrdiff_t(row) * place.Width * 4;
        std::copy(from, from + place.Width * 4,
                  sheet.Pixels.begin() + (std::ptrdiff_t(place.Y + row) * sheet.Width + place.X) * 4);
    }
}

// Frames, modules and the sheet from the drawn letters.
bool assemble(const FontRecipe& recipe, const std::u32string& order, const std::vector<GlyphPicture>& pictures,
              const std::string& imageName, FontSprite& out, std::string& error)
{
    // Letters without ink are left out, so a letter's position in this list is also its module
    // number below.
    std::vector<std::pair<int, int>> sizes;
    for (const GlyphPicture& picture : pictures)
        if (picture.Image.Width > 0)
            sizes.emplace_back(picture.Image.Width, picture.Image.Height);
    if (sizes.empty()) {
        error = "a font needs a letter with ink: module 0 carries its design size";
        return false;
    }
    SheetLayout layout;
    if (!packSheet(sizes, kGutter, kMaxSheetSide, layout)) {
        error = "the letters do not fit a 2048 x 2048 sheet";
        return false;
    }
    out.Sheet.Width = static_cast<std::uint32_t>(layout.Width);
    out.Sheet.Height = static_cast<std::uint32_t>(layout.Height);
    out.Sheet.Pixels.assign(std::size_t(layout.Width) * layout.Height * 4, 0);
    out.Data.Images.push_back({imageName, layout.Width, layout.Height});

    for (std::size_t f = 0; f < order.size(); ++f) {
        const GlyphPicture& picture = pictures[f];
        SpriteFrame frame;
        frame.Desc = std::u16string(1, static_cast<char16_t>(order[f]));
        frame.Rects.push_back({0, 0, picture.Advance, out.RowHeight});
        if (picture.Image.Width > 0) {
            // The modules made so far count the inked letters before this one, which makes m the
            // index of its place too.
            const std::size_t m = out.Data.Modules.size();
            const PixelRect& place = layout.Places[m];
            copyPicture(out.Sheet, place, picture.Image);
            SpriteModule module;
            // Without the casts this would be integer division. A place at X 32, 16 wide, in a
            // sheet 128 wide runs from 0.25 to 0.375.
            module.UMin = float(place.X) / layout.Width;
            module.VMin = float(place.Y) / layout.Height;
            module.UMax = float(place.X + place.Width) / layout.Width;
            module.VMax = float(place.Y + place.Height) / layout.Height;
            module.SizeX = static_cast<std::int16_t>(place.Width);
            module.SizeY = static_cast<std::int16_t>(place.Height);
            out.Data.Modules.push_back(module);
            // Top counts upwards from the baseline: with the baseline at 20, a letter with Top 14
            // starts 6 below the row's top.
            frame.FModules.push_back({static_cast<std::uint16_t>(m), static_cast<std::int16_t>(picture.Left),
                                      static_cast<std::int16_t>(out.Baseline - picture.Top), 0});
        }
        out.Data.Frames.push_back(frame);
        fitFrameBox(out.Data, f);
    }
    // Module 0 exists here because a font without ink was refused above.
    out.Data.Modules[0].Desc = designName(recipe);
    error = checkSprite(out.Data);
    return error.empty();
}

} // namespace

std::vector<std::string> fontFolders()
{
    std::vector<std::string> folders;
    const std::string list = CONTENTGEN_FONT_DIRS;
    std::size_t start = 0;
    while (start <= list.size()) {
        // The last piece has no ':' after it, so the end is capped at the list's length. Empty
        // pieces are dropped: "/a::/b" gives "/a" and "/b".
        const std::size_t end = std::min(list.find(':', start), list.size());
        if (end > start)
            folders.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

std::string findFontFace(const std::string& fileName, const std::vector<std::string>& folders)
{
    for (const std::string& folder : folders) {
        const std::filesystem::path path = std::filesystem::path(folder) / fileName;
        // With an error code, a folder that is missing or cannot be looked into counts as not
        // holding the face instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec))
            return path.string();
    }
    return {};
}

std::u32string fontCharacters(const FontRecipe& recipe, const StringTable& strings)
{
    // The set removes duplicates and sorts by code, which the returned string inherits.
    std::set<char32_t> found = {kFallback, U'H', U' '};
    if (recipe.Ascii)
        for (char32_t c = 0x20; c < 0x7F; ++c)
            found.insert(c);
    for (int language : recipe.Languages) {
        for (const StringEntry& entry : strings.entries) {
            std::u32string text;
            std::string ignored;
            // A text that is not valid UTF-8 adds no characters and does not stop the build.
            if (decodeUtf8(entry.texts[language], text, ignored))
                found.insert(text.begin(), text.end());
        }
    }
    found.insert(recipe.Extra.begin(), recipe.Extra.end());
    // frameOrder refuses a fixed character that is not in the set, so they go in here.
    for (const auto& fixed : recipe.Fixed)
        found.insert(fixed.second);
    return std::u32string(found.begin(), found.end());
}

bool buildFontSprite(const FontRecipe& recipe, const std::vector<std::string>& facePaths,
                     const std::u32string& characters, const std::string& imageName, FontSprite& out,
                     std::string& error)
{
    out = FontSprite();
    std::u32string order;
    GlyphRasteriser rasteriser;
    if (!frameOrder(recipe, characters, order, error) || !rasteriser.open(facePaths, recipe.Size, error))
        return false;
    for (std::size_t face = 0; face < recipe.FaceBold.size(); ++face)
        rasteriser.setBold(face, recipe.FaceBold[face]);
    std::vector<GlyphPicture> pictures(order.size());
    int descent = rasteriser.descender();
    out.Baseline = rasteriser.ascender();
    // All letters are drawn before any is placed, because a single tall one can still move the
    // baseline for the whole font.
    for (std::size_t f = 0; f < order.size(); ++f) {
        if (!rasteriser.draw(order[f], recipe.Style, pictures[f], error))
            return false;
        // The row holds every letter whole, so rows of text never overlap.
        if (pictures[f].Image.Width > 0) {
            out.Baseline = std::max(out.Baseline, pictures[f].Top);
            descent = std::max(descent, static_cast<int>(pictures[f].Image.Height) - pictures[f].Top);
        }
    }
    // With an ascender of 19 and a descender of 5, a letter with Top 21 and height 22 lifts the
    // baseline to 21 and reaches 1 below it, so the row is 21 + 5 = 26 high.
    out.RowHeight = out.Baseline + descent;
    return assemble(recipe, order, pictures, imageName, out, error);
}

} // namespace contentgen
