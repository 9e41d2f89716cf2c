#pragma once

#include "gui/IGUISkin.h"

namespace vuz {

namespace video {
class IVideoDriver;
} // namespace video

namespace gui {

class CGUISkin : public IGUISkin
{
public:
    // The driver is borrowed; the type chooses the sizes.
    CGUISkin(EGUI_SKIN_TYPE type, video::IVideoDriver* driver);
    ~CGUISkin() override;

    s32 getSize(EGUI_DEFAULT_SIZE which) const override;
    void setSize(EGUI_DEFAULT_SIZE which, s32 size) override;
    IGUIFont* getFont(EGUI_DEFAULT_FONT which) const override;
    void setFont(IGUIFont* font, EGUI_DEFAULT_FONT which) override;
    IGUISpriteBank* getSpriteBank() const override { return SpriteBank; }
    void setSpriteBank(IGUISpriteBank* bank) override;

private:
    s32 Sizes[EGDS_COUNT];
    // Each set slot holds a reference.
    IGUIFont* Fonts[EGDF_COUNT];
    // A reference when set.
    IGUISpriteBank* SpriteBank;
};

} // namespace gui
} // namespace vuz
