#pragma once

#include "core/IReferenceCounted.h"
#include "core/SColor.h"
#include "core/dimension2d.h"
#include "core/rect.h"

namespace vuz {

namespace video {
class ITexture;
} // namespace video

namespace gui {

enum EGUI_FONT_TYPE : s32 {
    EGFT_BITMAP = 0,
    EGFT_VECTOR,
    EGFT_OS,
    EGFT_CUSTOM,
};

// A font of the engine GUI; the widgets draw and measure their texts with it
// and the text nodes of the scene hold one.
class IGUIFont : public virtual IReferenceCounted
{
public:
    ~IGUIFont() override {}

    // The text from the upper-left corner of position, or centred in it; line
    // breaks are not interpreted. The clip may be null.
    virtual void draw(const wchar_t* text, const core::rect<s32>& position, video::SColor color,
                      bool hcenter = false, bool vcenter = false, const core::rect<s32>* clip = nullptr) = 0;
    virtual void draw(const c8* text, const core::rect<s32>& position, video::SColor color, bool hcenter = false,
                      bool vcenter = false, const core::rect<s32>* clip = nullptr) = 0;
    virtual void drawInTexture(const wchar_t* text, video::ITexture* texture, core::rect<s32> position,
                               video::SColor color, bool hcenter = false, bool vcenter = false) = 0;
    virtual void drawInTexture(const c8* text, video::ITexture* texture, core::rect<s32> position,
                               video::SColor color, bool hcenter = false, bool vcenter = false) = 0;

    // Width and height the text needs; CR, LF and CR LF break lines.
    virtual core::dimension2d<s32> getDimension(const wchar_t* text) const = 0;
    virtual core::dimension2d<s32> getDimension(const c8* text) const = 0;
    // Index of the character under the pixel offset; -1 past the end.
    virtual s32 getCharacterFromPos(const wchar_t* text, s32 pixelX) const = 0;

    // A font that is not one of the engine's own kinds answers "custom".
    virtual EGUI_FONT_TYPE getType() const { return EGFT_CUSTOM; }

    virtual void setKerningWidth(s32 kerning) = 0;
    virtual void setKerningHeight(s32 kerning) = 0;
    virtual void setBorder(u32 size, video::SColor color) = 0;
    // The extra width after thisLetter (either letter may be null).
    virtual s32 getKerningWidth(const wchar_t* thisLetter = nullptr, const wchar_t* previousLetter = nullptr) const = 0;
    virtual s32 getKerningHeight() const = 0;
    virtual void setTracking(s32 tracking) = 0;
    virtual s32 getTracking() const = 0;
};

} // namespace gui
} // namespace vuz
