#pragma once

#include "core/vuzString.h"
#include "gui/IGUISkin.h"

namespace vuz {

namespace video {
class IVideoDriver;
} // namespace video

namespace gui {

// Classic and metallic share one table of colours and sizes, every other type
// the second; metallic and soft paint with gradients, soft has panes of its own.
class CGUISkin : public IGUISkin
{
public:
    // The driver is borrowed.
    CGUISkin(EGUI_SKIN_TYPE type, video::IVideoDriver* driver);
    ~CGUISkin() override;

    // The colours, sizes, texts and icons by their names; not the type, fonts or bank.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    video::SColor getColor(EGUI_DEFAULT_COLOR which) const override;
    void setColor(EGUI_DEFAULT_COLOR which, video::SColor color) override;
    s32 getSize(EGUI_DEFAULT_SIZE which) const override;
    void setSize(EGUI_DEFAULT_SIZE which, s32 size) override;
    const wchar_t* getDefaultText(EGUI_DEFAULT_TEXT which) const override;
    void setDefaultText(EGUI_DEFAULT_TEXT which, const wchar_t* text) override;
    IGUIFont* getFont(EGUI_DEFAULT_FONT which) const override;
    void setFont(IGUIFont* font, EGUI_DEFAULT_FONT which) override;
    IGUISpriteBank* getSpriteBank() const override { return SpriteBank; }
    void setSpriteBank(IGUISpriteBank* bank) override;
    u32 getIcon(EGUI_DEFAULT_ICON which) const override;
    void setIcon(EGUI_DEFAULT_ICON which, u32 sprite) override;

    void draw3DButtonPaneStandard(IGUIElement* element, const core::rect<s32>& r,
                                  const core::rect<s32>* clip) override;
    void draw3DButtonPanePressed(IGUIElement* element, const core::rect<s32>& r,
                                 const core::rect<s32>* clip) override;
    void draw3DSunkenPane(IGUIElement* element, video::SColor paneColor, bool flat, bool fillPane,
                          const core::rect<s32>& r, const core::rect<s32>* clip) override;
    core::rect<s32> draw3DWindowBackground(IGUIElement* element, bool drawTitleBar, video::SColor titleBarColor,
                                           const core::rect<s32>& r, const core::rect<s32>* clip) override;
    void draw3DMenuPane(IGUIElement* element, const core::rect<s32>& r, const core::rect<s32>* clip) override;
    void draw3DToolBar(IGUIElement* element, const core::rect<s32>& r, const core::rect<s32>* clip) override;
    void draw3DTabButton(IGUIElement* element, bool active, const core::rect<s32>& r, const core::rect<s32>* clip,
                         EGUI_ALIGNMENT alignment) override;
    void draw3DTabBody(IGUIElement* element, bool border, bool background, const core::rect<s32>& r,
                       const core::rect<s32>* clip, s32 tabHeight, EGUI_ALIGNMENT alignment) override;
    void drawIcon(IGUIElement* element, EGUI_DEFAULT_ICON icon, const core::position2d<s32> position, u32 startTime,
                  u32 currentTime, bool loop, const core::rect<s32>* clip) override;
    void draw2DRectangle(IGUIElement* element, const video::SColor& color, const core::rect<s32>& r,
                         const core::rect<s32>* clip) override;

    EGUI_SKIN_TYPE getType() const override { return Type; }

private:
    CGUISkin(const CGUISkin&) = delete;
    CGUISkin& operator=(const CGUISkin&) = delete;

    // One flat driver fill of (x1, y1, x2, y2).
    void fill(s32 x1, s32 y1, s32 x2, s32 y2, EGUI_DEFAULT_COLOR color, const core::rect<s32>* clip);
    void fill(s32 x1, s32 y1, s32 x2, s32 y2, video::SColor color, const core::rect<s32>* clip);
    // One driver gradient, its colours named by corner.
    void gradient(const core::rect<s32>& r, video::SColor upperLeft, video::SColor upperRight,
                  video::SColor lowerLeft, video::SColor lowerRight, const core::rect<s32>* clip);
    // Flat in the upper colour, or top to bottom with gradients on.
    void fillVertical(const core::rect<s32>& r, video::SColor upper, video::SColor lower,
                      const core::rect<s32>* clip);
    // The face of both button panes.
    void drawButtonFace(const core::rect<s32>& r, const core::rect<s32>* clip);
    // The raised frame of windows and menus.
    void drawWindowFrame(const core::rect<s32>& r, const core::rect<s32>* clip);

    video::SColor Colors[EGDC_COUNT];
    s32 Sizes[EGDS_COUNT];
    u32 Icons[EGDI_COUNT];
    // Each set slot holds a reference.
    IGUIFont* Fonts[EGDF_COUNT];
    // A reference when set.
    IGUISpriteBank* SpriteBank;
    core::stringw Texts[EGDT_COUNT];
    video::IVideoDriver* Driver;
    bool UseGradient;
    EGUI_SKIN_TYPE Type;
};

} // namespace gui
} // namespace vuz
