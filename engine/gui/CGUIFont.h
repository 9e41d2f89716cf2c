#pragma once

#include "core/vuzArray.h"
#include "core/vuzMap.h"
#include "gui/IGUIFontBitmap.h"
#include "io/IXMLReader.h"

namespace vuz {

namespace io {
class IReadFile;
} // namespace io

namespace video {
class IImage;
class IVideoDriver;
} // namespace video

namespace gui {

class IGUIEnvironment;

// A bitmap font: glyph rectangles on one or more textures, kept as
// single-frame sprites of a bank the environment registers under the font's
// name. Built from a marker image or from an XML description.
class CGUIFont : public IGUIFontBitmap
{
public:
    // The spacing of one glyph; it advances the pen by underhang + width + overhang.
    struct SFontArea
    {
        s32 Underhang = 0;
        s32 Overhang = 0;
        s32 Width = 0;
        u32 SpriteNo = 0;
    };

    // Takes the environment's driver and a new empty bank named after the file;
    // without a bank (the name is taken) the font cannot load.
    CGUIFont(IGUIEnvironment* environment, const c8* filename);
    ~CGUIFont() override;

    // A marker image by file name, or from an open file under the file's name.
    bool load(const c8* filename);
    bool load(io::IReadFile* file);
    // An XML description; texture file names are relative to the working folder.
    bool load(io::IXMLReader* xml);
    // Builds the glyphs from a marker image and makes the texture of it. The
    // image's reference is consumed.
    bool loadTexture(video::IImage* image, const c8* name);

    void draw(const wchar_t* text, const core::rect<s32>& position, video::SColor color, bool hcenter = false,
              bool vcenter = false, const core::rect<s32>* clip = nullptr) override;
    // Only wide text is drawn.
    void draw(const c8*, const core::rect<s32>&, video::SColor, bool = false, bool = false,
              const core::rect<s32>* = nullptr) override
    {
    }
    void drawInTexture(const wchar_t*, video::ITexture*, core::rect<s32>, video::SColor, bool = false,
                       bool = false) override
    {
    }
    void drawInTexture(const c8*, video::ITexture*, core::rect<s32>, video::SColor, bool = false,
                       bool = false) override
    {
    }

    core::dimension2d<s32> getDimension(const wchar_t* text) const override;
    core::dimension2d<s32> getDimension(const c8*) const override { return core::dimension2d<s32>(0, 0); }
    s32 getCharacterFromPos(const wchar_t* text, s32 pixelX) const override;

    void setKerningWidth(s32 kerning) override { GlobalKerningWidth = kerning; }
    void setKerningHeight(s32 kerning) override { GlobalKerningHeight = kerning; }
    void setBorder(u32, video::SColor) override {}
    s32 getKerningWidth(const wchar_t* thisLetter = nullptr,
                        const wchar_t* previousLetter = nullptr) const override;
    s32 getKerningHeight() const override { return GlobalKerningHeight; }
    void setTracking(s32) override {}
    s32 getTracking() const override { return 0; }

    IGUISpriteBank* getSpriteBank() const override { return SpriteBank; }
    u32 getSpriteNoFromChar(const wchar_t* c) const override;

    // The character's index into the areas; the wrong-character index when it is not mapped.
    s32 getAreaFromCharacter(wchar_t c) const;
    // The line height: the tallest rectangle in the bank.
    void setMaxHeight();

protected:
    CGUIFont(const CGUIFont&) = delete;
    CGUIFont& operator=(const CGUIFont&) = delete;

    // Makes the closed box n of the marker scan the glyph of character n + 32.
    void addMarkedGlyph(s32 n);

    bool loadXMLTexture(io::IXMLReader* xml);
    void loadXMLGlyph(io::IXMLReader* xml);

    // The area the character draws with; null when the font has none.
    const SFontArea* areaOf(wchar_t c) const;
    s64 advanceOf(wchar_t c) const;

    core::array<SFontArea> Areas;
    core::map<wchar_t, s32> CharacterMap;
    video::IVideoDriver* Driver;
    IGUISpriteBank* SpriteBank;
    // Borrowed.
    IGUIEnvironment* Environment;
    s32 WrongCharacter;
    s32 MaxHeight;
    s32 GlobalKerningWidth;
    // Kept for callers; the font itself never reads it.
    s32 GlobalKerningHeight;
};

} // namespace gui
} // namespace vuz
