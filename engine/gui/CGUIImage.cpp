#include "gui/CGUIImage.h"

#include "video/ITexture.h"

namespace vuz {
namespace gui {

CGUIImage::CGUIImage(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
    : IGUIImage(environment, parent, id, rectangle), Texture(nullptr), UseAlphaChannel(false)
{
}

CGUIImage::~CGUIImage()
{
    if (Texture)
        Texture->drop();
}

void CGUIImage::setImage(video::ITexture* image)
{
    if (image)
        image->grab();
    if (Texture)
        Texture->drop();
    Texture = image;
}

} // namespace gui
} // namespace vuz
