#pragma once

#include "gui/IGUIImage.h"
#include "io/CKeptNames.h"

namespace vuz {
namespace gui {

class CGUIImage : public IGUIImage
{
public:
    CGUIImage(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);
    ~CGUIImage() override;

    void setImage(video::ITexture* image) override;
    void setColor(video::SColor color) override { Color = color; }
    void setScaleImage(bool scale) override { ScaleImage = scale; }
    void setUseAlphaChannel(bool use) override { UseAlphaChannel = use; }
    bool isImageScaled() const override { return ScaleImage; }
    bool isAlphaChannelUsed() const override { return UseAlphaChannel; }

    video::ITexture* getImage() const { return Texture; }
    video::SColor getColor() const { return Color; }

    // Without a texture the rectangle shows the skin's darkest shadow.
    void draw() override;

    // A texture the GUI file named that could not be had is written back by name.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

private:
    void drawTexture();

    video::SColor Color;
    video::ITexture* Texture;
    io::CKeptNames Kept;
    bool UseAlphaChannel;
    bool ScaleImage;
};

} // namespace gui
} // namespace vuz
