/*
 * Turns text into sprites drawn from a bank, and measures text with the same glyph spacing. Both
 * ways of loading, the marker image and the XML description, fill linked tables: rectangles and
 * sprites in the bank, and Areas, which CharacterMap indexes by character. Drawing, measuring and
 * hit testing go from a character through areaOf to its spacing, so an unmapped character takes
 * the fallback glyph in each of them. A completed load therefore sets WrongCharacter and the line
 * height after the glyphs are in place. Pen positions are summed in 64 bits and narrowed when they
 * are handed out.
 */
#include "gui/CGUIFont.h"

#include "core/os.h"
#include "core/vuzMath.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUISpriteBank.h"
#include "gui/MarkerGlyphs.h"
#include "io/IReadFile.h"
#include "video/CColorConverter.h"
#include "video/CImage.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

#include <cstring>
#include <cwchar>
#include <limits>

namespace vuz {
namespace gui {

namespace {

// Glyph n of a marker image stands for this character plus n.
const wchar_t FIRST_MARKED_CHARACTER = 32;
// Texture numbers an XML description may use.
const s32 MAX_TEXTURE_INDEX = 255;

// Narrows a sum to the nearest s32, so an overlong line ends at the limit instead of wrapping to
// the other sign.
s32 clampToS32(s64 value)
{
    return static_cast<s32>(core::clamp<s64>(value, std::numeric_limits<s32>::min(), std::numeric_limits<s32>::max()));
}

// Glyphs are sampled texel for texel.
void useNearestFilters(video::ITexture* texture)
{
    texture->MinFilter = video::ETFILTER_NEAREST;
    texture->MagFilter = video::ETFILTER_NEAREST;
    // The filter fields are written directly, so their changed bits are raised by hand alongside
    // them.
    texture->Flags |= video::ETF_MIN_FILTER_CHANGED | video::ETF_MAG_FILTER_CHANGED;
}

// One number of a rectangle text: a run of digits (none gives 0), saturating,
// then the run of commas and spaces after it.
s32 readRectNumber(const wchar_t*& text)
{
    s32 value = 0;
    for (; *text >= L'0' && *text <= L'9'; ++text) {
        const s32 digit = *text - L'0';
        // The test comes before the multiplication, so that cannot overflow. At 214748364 a digit
        // 7 gives exactly 2147483647, while a digit 8 lowers the bound to 214748363 and the value
        // saturates, where further digits leave it.
        value = value > (std::numeric_limits<s32>::max() - digit) / 10 ? std::numeric_limits<s32>::max()
                                                                         : value * 10 + digit;
    }
    // Another character stops the reading for good: in "3,-4,5,6" the text stays at the minus sign
    // and the last three numbers come out as 0.
    while (*text == L',' || *text == L' ')
        ++text;
    return value;
}

// Left, top, right, bottom; a missing text reads as all zero.
core::rect<s32> readRect(const wchar_t* text)
{
    if (!text)
        text = L"";
    core::rect<s32> r;
    // The four calls share one advancing pointer, so their order is the order in the text:
    // "0,2,8,14" gives the corners (0, 2) and (8, 14).
    r.UpperLeftCorner.X = readRectNumber(text);
    r.UpperLeftCorner.Y = readRectNumber(text);
    r.LowerRightCorner.X = readRectNumber(text);
    r.LowerRightCorner.Y = readRectNumber(text);
    return r;
}

// The blitter has no 5-6-5 to 1-5-5-5 copy and would leave the copy blank.
video::IImage* copyAs1555(video::IImage* image)
{
    // The copy is a separate object for the caller to drop; the source's reference is left alone.
    video::CImage* copy = new video::CImage(video::ECF_A1R5G5B5, image->getDimension());
    const u8* source = static_cast<const u8*>(image->lock());
    u8* target = static_cast<u8*>(copy->lock());
    const s32 width = image->getDimension().Width;
    // Rows are copied one by one because the two images may differ in pitch. If either lock fails,
    // the loop is skipped.
    for (s32 y = 0; source && target && y < image->getDimension().Height; ++y)
        video::CColorConverter::convert_R5G6B5toA1R5G5B5(source + static_cast<size_t>(y) * image->getPitch(), width,
                                                         target + static_cast<size_t>(y) * copy->getPitch());
    copy->unlock();
    image->unlock();
    return copy;
}

// A glyph is a still sprite: a single frame that names a texture and a rectangle of the bank by
// index.
SGUISprite singleFrameSprite(u32 textureIndex, u32 rectIndex)
{
    SGUISprite sprite;
    SGUIFrameRef frame;
    frame.TextureIndex = textureIndex;
    frame.RectIndex = rectIndex;
    sprite.Frames.push_back(frame);
    sprite.FrameTime = 0;
    return sprite;
}

} // namespace

CGUIFont::CGUIFont(IGUIEnvironment* environment, const c8* filename)
    : Driver(nullptr), SpriteBank(nullptr), Environment(environment), WrongCharacter(0), MaxHeight(0),
      GlobalKerningWidth(0), GlobalKerningHeight(0)
{
    // Without an environment the driver and bank stay null, and the load methods then return
    // false.
    if (!Environment)
        return;
    Driver = Environment->getVideoDriver();
    SpriteBank = Environment->addEmptySpriteBank(filename);
    // The font holds its own references to the driver and the bank, given back in the destructor.
    if (Driver)
        Driver->grab();
    if (SpriteBank)
        SpriteBank->grab();
}

CGUIFont::~CGUIFont()
{
    if (Driver)
        Driver->drop();
    if (SpriteBank)
        SpriteBank->drop();
}

bool CGUIFont::load(const c8* filename)
{
    if (!Driver)
        return false;
    // A null image becomes a failed load in loadTexture; otherwise the new image's reference
    // passes to it.
    return loadTexture(Driver->createImageFromFile(filename), filename);
}

bool CGUIFont::load(io::IReadFile* file)
{
    if (!Driver || !file)
        return false;
    return loadTexture(Driver->createImageFromFile(file), file->getFileName());
}

bool CGUIFont::load(io::IXMLReader* xml)
{
    if (!SpriteBank || !xml)
        return false;
    // Elements are taken in file order, and names other than Texture and c are passed over. A
    // texture that fails ends the load at once, with the glyphs read before it still in the
    // tables.
    while (xml->read()) {
        if (xml->getNodeType() != io::XN_ELEMENT || !xml->getNodeName())
            continue;
        if (std::wcscmp(L"Texture", xml->getNodeName()) == 0) {
            if (!loadXMLTexture(xml))
                return false;
        } else if (std::wcscmp(L"c", xml->getNodeName()) == 0) {
            loadXMLGlyph(xml);
        }
    }
    // Looked up after the loop, since the space may stand anywhere in the file. If it is not
    // mapped, the lookup returns the previous value, which on a new font is 0, the first glyph
    // read.
    WrongCharacter = getAreaFromCharacter(L' ');
    setMaxHeight();
    return true;
}

bool CGUIFont::loadXMLTexture(io::IXMLReader* xml)
{
    const core::stringc filename(xml->getAttributeValue(L"filename"));
    const s32 index = xml->getAttributeValueAsInt(L"index");
    const wchar_t* hasAlpha = xml->getAttributeValue(L"hasAlpha");

    // A number outside the bank's reach is as good as a texture that is not there.
    video::ITexture* texture = nullptr;
    if (index >= 0 && index <= MAX_TEXTURE_INDEX) {
        const u32 slot = static_cast<u32>(index);
        // Empty slots are added up to the wanted one, so textures may be listed in any order:
        // index 2 in an empty bank makes slots 0, 1 and 2 before slot 2 is filled.
        while (SpriteBank->getTextureCount() <= slot)
            SpriteBank->addTexture(nullptr);
        if (Driver) {
            // The option belongs to the driver, not to this texture, so its earlier value is put
            // back once the texture is loaded.
            const bool mipmaps = Driver->getOption(video::OPTION_TEXTURE_MIPMAPS);
            Driver->setOption(video::OPTION_TEXTURE_MIPMAPS, false);
            video::ITexture* loaded = Driver->getTexture(filename.c_str());
            if (loaded)
                useNearestFilters(loaded);
            SpriteBank->setTexture(slot, loaded);
            Driver->setOption(video::OPTION_TEXTURE_MIPMAPS, mipmaps);
        }
        texture = SpriteBank->getTexture(slot);
    }
    if (!texture) {
        os::Printer::log("Unable to load all textures in the font, aborting", ELL_ERROR);
        return false;
    }
    // Only the exact word: "False" leaves the texture as loaded.
    if (hasAlpha && std::wcscmp(hasAlpha, L"false") == 0)
        Driver->makeColorKeyTexture(texture, core::position2d<s32>(0, 0));
    return true;
}

void CGUIFont::loadXMLGlyph(io::IXMLReader* xml)
{
    const wchar_t* character = xml->getAttributeValue(L"c");
    // A glyph that names no character has nothing to stand for.
    if (!character)
        return;
    const core::rect<s32> rectangle = readRect(xml->getAttributeValue(L"r"));

    // Kept: a second glyph for a character is stored but never reached.
    CharacterMap.insert(character[0], static_cast<s32>(Areas.size()));

    core::array<core::rect<s32>>& positions = SpriteBank->getPositions();
    core::array<SGUISprite>& sprites = SpriteBank->getSprites();
    positions.push_back(rectangle);
    // The bank may already hold entries, so the area refers to the index the sprite gets here, not
    // to the glyph's place in the file.
    const u32 spriteNo = sprites.size();
    sprites.push_back(singleFrameSprite(static_cast<u32>(xml->getAttributeValueAsInt(L"i")), positions.size() - 1));

    SFontArea area;
    area.Underhang = xml->getAttributeValueAsInt(L"u");
    area.Overhang = xml->getAttributeValueAsInt(L"o");
    // The width comes from the rectangle alone. A rectangle from x 10 to 18 with u = 1 and o = 2
    // moves the pen by 1 + 8 + 2 = 11.
    area.Width = rectangle.LowerRightCorner.X - rectangle.UpperLeftCorner.X;
    area.SpriteNo = spriteNo;
    Areas.push_back(area);
}

bool CGUIFont::loadTexture(video::IImage* image, const c8* name)
{
    if (!image)
        return false;
    // The image is owned from here on, so leaving early has to drop it too.
    if (!SpriteBank) {
        image->drop();
        return false;
    }

    // The scan compares whole pixels of a format with an alpha channel.
    video::IImage* scanned = image;
    if (image->getColorFormat() == video::ECF_R5G6B5)
        scanned = copyAs1555(image);
    else if (image->getColorFormat() == video::ECF_R8G8B8)
        scanned = new video::CImage(video::ECF_A8R8G8B8, image);
    SMarkerGlyphs glyphs;
    scanMarkerGlyphs(scanned, glyphs);
    core::array<core::rect<s32>>& positions = SpriteBank->getPositions();
    // The boxes go into the bank first because addMarkedGlyph reads box n back from there.
    for (u32 i = 0; i < glyphs.Boxes.size(); ++i)
        positions.push_back(glyphs.Boxes[i]);
    for (s32 n = 0; n < glyphs.Closed; ++n)
        addMarkedGlyph(n);
    // A broken scan counts as having no closed box, so the load fails below although its glyphs
    // were added.
    const s32 lowerRightPositions = glyphs.Broken ? 0 : glyphs.Closed;

    // The space is glyph 0 of a marker image, so with at least one closed box this gives 0.
    WrongCharacter = getAreaFromCharacter(L' ');

    // The first message goes with a failed load. The second is a warning: with unequal counts the
    // closed glyphs still load.
    if (lowerRightPositions == 0 || SpriteBank->getSprites().empty())
        os::Printer::log("Either no upper or lower corner pixels in the font file. If this font was made using the "
                         "new font tool, please load the XML file instead. If not, the font may be corrupted.",
                         ELL_ERROR);
    else if (lowerRightPositions != static_cast<s32>(SpriteBank->getPositions().size()))
        os::Printer::log("The amount of upper corner pixels and the lower corner pixels is not equal, font file may "
                         "be corrupted.",
                         ELL_ERROR);

    const bool loaded = !SpriteBank->getSprites().empty() && lowerRightPositions != 0;
    if (loaded) {
        // Made last, so that a failed scan registers no texture. Marked glyphs name texture 0, the
        // slot this one takes when the bank has no texture yet.
        video::ITexture* texture = Driver ? Driver->addTexture(name, scanned) : nullptr;
        if (texture)
            useNearestFilters(texture);
        SpriteBank->addTexture(texture);
    }

    // A converted copy has a reference of its own; without one, both names mean the same image,
    // which is dropped once.
    if (scanned != image)
        scanned->drop();
    image->drop();
    setMaxHeight();
    return loaded;
}

void CGUIFont::addMarkedGlyph(s32 n)
{
    // Box, sprite, area and map value share the number n, which relies on a bank that was empty
    // before the load. Box 33 becomes character 32 + 33 = 65, L'A'.
    const u32 index = static_cast<u32>(n);
    const core::rect<s32>& box = SpriteBank->getPositions()[index];
    SpriteBank->getSprites().push_back(singleFrameSprite(0, index));

    // A marker image carries no spacing, so underhang and overhang stay 0.
    SFontArea area;
    area.Width = box.LowerRightCorner.X - box.UpperLeftCorner.X;
    area.SpriteNo = index;
    Areas.push_back(area);
    CharacterMap.set(static_cast<wchar_t>(FIRST_MARKED_CHARACTER + n), n);
}

s32 CGUIFont::getAreaFromCharacter(wchar_t c) const
{
    const core::map<wchar_t, s32>::Node* node = CharacterMap.find(c);
    return node ? node->getValue() : WrongCharacter;
}

const CGUIFont::SFontArea* CGUIFont::areaOf(wchar_t c) const
{
    const s32 index = getAreaFromCharacter(c);
    // Even the fallback index may point at nothing, as in a font without glyphs. The returned
    // pointer holds only until Areas grows.
    if (index < 0 || static_cast<u32>(index) >= Areas.size())
        return nullptr;
    return &Areas[static_cast<u32>(index)];
}

s64 CGUIFont::advanceOf(wchar_t c) const
{
    const SFontArea* area = areaOf(c);
    if (!area)
        return 0;
    // Widened before adding, so extreme values from an XML file cannot overflow. Global kerning is
    // not part of the result.
    return static_cast<s64>(area->Underhang) + area->Width + area->Overhang;
}

void CGUIFont::setMaxHeight()
{
    // Starts again from 0 over the bank's rectangles, including those no character uses: y from 0
    // to 14 and from 2 to 18 give 14 and 16, so 16.
    MaxHeight = 0;
    if (!SpriteBank)
        return;
    const core::array<core::rect<s32>>& positions = SpriteBank->getPositions();
    for (u32 i = 0; i < positions.size(); ++i)
        MaxHeight = core::max_(MaxHeight, clampToS32(static_cast<s64>(positions[i].LowerRightCorner.Y) -
                                                     positions[i].UpperLeftCorner.Y));
}

core::dimension2d<s32> CGUIFont::getDimension(const wchar_t* text) const
{
    // The result is the widest line by the sum of the line heights: lines of 30 and 45 at a height
    // of 12 measure 45 x 24. An empty or null text still measures one line high.
    s64 width = 0;
    s64 height = 0;
    s64 lineWidth = 0;
    for (; text && *text; ++text) {
        bool lineBreak = false;
        if (*text == L'\r') {
            lineBreak = true;
            // A carriage return followed by a line feed is one break, so the second character is
            // skipped here; either one alone breaks the line too.
            if (text[1] == L'\n')
                ++text;
        } else if (*text == L'\n') {
            lineBreak = true;
        }
        if (lineBreak) {
            height += MaxHeight;
            width = core::max_(width, lineWidth);
            lineWidth = 0;
            continue;
        }
        // Kerning follows the last character of a line as well: two glyphs of 8 with kerning 1
        // give 18.
        lineWidth += advanceOf(*text) + GlobalKerningWidth;
    }
    // The last line has no break after it, so it is counted here.
    height += MaxHeight;
    width = core::max_(width, lineWidth);
    return core::dimension2d<s32>(clampToS32(width), clampToS32(height));
}

void CGUIFont::draw(const wchar_t* text, const core::rect<s32>& position, video::SColor color, bool hcenter,
                    bool vcenter, const core::rect<s32>* clip)
{
    if (!Driver || !SpriteBank || !text)
        return;
    s64 x = position.UpperLeftCorner.X;
    s64 y = position.UpperLeftCorner.Y;
    if (hcenter || vcenter || clip) {
        const core::dimension2d<s32> size = getDimension(text);
        // Arithmetic shifts: a text wider than the box starts left of it, rounded down.
        if (hcenter)
            x += (static_cast<s64>(position.LowerRightCorner.X) - position.UpperLeftCorner.X - size.Width) >> 1;
        // A text 15 high in a box of 20 starts 5 >> 1 = 2 below the top; in a box of 12 it starts
        // at -3 >> 1 = -2.
        if (vcenter)
            y += (static_cast<s64>(position.LowerRightCorner.Y) - position.UpperLeftCorner.Y - size.Height) >> 1;
    }
    for (; *text; ++text) {
        const SFontArea* area = areaOf(*text);
        if (!area)
            continue;
        // The underhang shifts the glyph itself, while width and overhang move the pen after it is
        // drawn.
        x += area->Underhang;
        SpriteBank->draw2DSprite(area->SpriteNo, core::position2d<s32>(clampToS32(x), clampToS32(y)), clip, color, 0,
                                 0, true, false);
        x += static_cast<s64>(area->Width) + area->Overhang + GlobalKerningWidth;
    }
}

s32 CGUIFont::getCharacterFromPos(const wchar_t* text, s32 pixelX) const
{
    // Finds the first character whose right edge reaches pixelX. With advances of 8 and 6, pixel 8
    // gives 0, pixel 9 gives 1 and pixel 15 gives -1.
    s64 x = 0;
    for (s32 index = 0; text && text[index]; ++index) {
        x += advanceOf(text[index]);
        if (x >= pixelX)
            return index;
    }
    return -1;
}

s32 CGUIFont::getKerningWidth(const wchar_t* thisLetter, const wchar_t* previousLetter) const
{
    // Adds this letter's overhang and the previous letter's underhang to the global value: 1 + 2 -
    // 1 = 2. Without thisLetter the previous one is ignored.
    s64 kerning = GlobalKerningWidth;
    if (thisLetter) {
        if (const SFontArea* area = areaOf(*thisLetter))
            kerning += area->Overhang;
        if (previousLetter)
            if (const SFontArea* area = areaOf(*previousLetter))
                kerning += area->Underhang;
    }
    return clampToS32(kerning);
}

u32 CGUIFont::getSpriteNoFromChar(const wchar_t* c) const
{
    const SFontArea* area = c ? areaOf(*c) : nullptr;
    // 0 is also the number of the first sprite, so the result does not tell a missing glyph from
    // that one.
    return area ? area->SpriteNo : 0;
}

} // namespace gui
} // namespace vuz
