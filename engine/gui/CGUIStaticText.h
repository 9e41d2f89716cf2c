#pragma once

#include "core/vuzArray.h"
#include "gui/IGUIStaticText.h"

namespace vuz {
namespace gui {

class IGUISkin;

class CGUIStaticText : public IGUIStaticText
{
public:
    // Taken off the element's width before the text is broken, whatever the border.
    static constexpr s32 WRAP_MARGIN = 6;

    // The background colour is the skin's face colour when there is a skin.
    // The text is not broken yet.
    CGUIStaticText(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                   const core::rect<s32>& rectangle, bool background = false);
    ~CGUIStaticText() override;

    void updateAbsolutePosition() override;
    void draw() override;
    void setText(const wchar_t* text) override;
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    void setOverrideFont(IGUIFont* font) override;
    IGUIFont* getOverrideFont() const override { return OverrideFont; }
    void setOverrideColor(video::SColor color) override;
    video::SColor getOverrideColor() const override { return OverrideColor; }
    void enableOverrideColor(bool enable) override { OverrideColorEnabled = enable; }
    bool isOverrideColorEnabled() const override { return OverrideColorEnabled; }
    void setBackgroundColor(video::SColor color) override;
    void setDrawBackground(bool draw) override { Background = draw; }
    void setDrawBorder(bool draw) override { Border = draw; }
    void setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) override;
    void setWordWrap(bool enable) override;
    bool isWordWrapEnabled() const override { return WordWrap; }
    s32 getTextHeight() const override;
    s32 getTextWidth() const override;

    // Splits the text into lines of the width less 6 pixels; a CR LF pair
    // loses its LF for good. Only while wrapping, with a skin and a font.
    void breakText();
    // Lines from the character position end on are left out of the next
    // drawing only; the pair is kept only when end is after start.
    void setTrimmingPositions(s32 start, s32 end);

private:
    IGUISkin* skin() const;
    // The override font, else the skin's default font; may be null.
    IGUIFont* activeFont() const;
    // The height of "A" and the line gap.
    static s32 lineHeight(const IGUIFont* font);
    void drawBrokenLines(IGUIFont* font, video::SColor color, const core::rect<s32>& frame);
    void drawWholeText(IGUIFont* font, video::SColor color, core::rect<s32> frame);

    core::array<core::stringw> BrokenText;
    // A reference when set.
    IGUIFont* OverrideFont;
    bool Border;
    EGUI_ALIGNMENT HAlign;
    EGUI_ALIGNMENT VAlign;
    bool OverrideColorEnabled;
    bool WordWrap;
    bool Background;
    s32 TrimStart;
    s32 TrimEnd;
    video::SColor OverrideColor;
    video::SColor BackgroundColor;
    // Compared only, never dereferenced: no reference is held.
    const IGUIFont* LastBreakFont;
};

} // namespace gui
} // namespace vuz
