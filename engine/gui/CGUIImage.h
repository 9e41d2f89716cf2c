#pragma once

#include "gui/IGUIImage.h"

namespace vuz {
namespace gui {

class CGUIImage : public IGUIImage
{
public:
    CGUIImage(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);
    ~CGUIImage() override;

    void setImage(video::ITexture* image) override;
    void setUseAlphaChannel(bool use) override { UseAlphaChannel = use; }

    video::ITexture* getImage() const { return Texture; }
    bool isAlphaChannelUsed() const { return UseAlphaChannel; }

private:
    video::ITexture* Texture;
    bool UseAlphaChannel;
};

} // namespace gui
} // namespace vuz
