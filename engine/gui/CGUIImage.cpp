/*
 * Shows one texture in a GUI rectangle, at its own size from the top left corner or stretched to
 * fill, and paints a skin colour when there is none. The element holds a reference to its texture,
 * and setImage is where that changes, loading from attributes included. Kept carries the name of a
 * texture that could not be loaded from reading to writing.
 */
#include "gui/CGUIImage.h"

#include "gui/IGUIEnvironment.h"
#include "gui/IGUISkin.h"
#include "io/IAttributes.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

namespace vuz {
namespace gui {

CGUIImage::CGUIImage(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
    : IGUIImage(environment, parent, id, rectangle), Color(255, 255, 255, 255), Texture(nullptr),
      UseAlphaChannel(false), ScaleImage(false)
{
}

CGUIImage::~CGUIImage()
{
    if (Texture)
        Texture->drop();
}

void CGUIImage::setImage(video::ITexture* image)
{
    // Whatever is set now replaces a texture a file named and could not give.
    Kept.forget("Texture");
    // Without this exit, the drop below could free the very texture that is about to be grabbed
    // again.
    if (image == Texture)
        return;
    if (Texture)
        Texture->drop();
    Texture = image;
    if (Texture)
        Texture->grab();
}

void CGUIImage::draw()
{
    if (!IsVisible)
        return;
    if (Texture) {
        drawTexture();
    } else if (IGUISkin* skin = Environment->getSkin()) {
        skin->draw2DRectangle(this, skin->getColor(EGDC_3D_DARK_SHADOW), AbsoluteRect, &AbsoluteClippingRect);
    }
    // Children come last, so they lie over the image.
    IGUIElement::draw();
}

void CGUIImage::drawTexture()
{
    video::IVideoDriver* driver = Environment->getVideoDriver();
    if (!driver)
        return;
    const core::rect<s32> source(core::position2d<s32>(0, 0), Texture->getOriginalSize());
    if (ScaleImage) {
        // The stretched draw takes a colour for each corner; four equal ones tint the image
        // evenly.
        const video::SColor corners[] = {Color, Color, Color, Color};
        driver->draw2DImage(Texture, AbsoluteRect, source, &AbsoluteClippingRect, corners, UseAlphaChannel);
    } else {
        driver->draw2DImage(Texture, AbsoluteRect.UpperLeftCorner, source, &AbsoluteClippingRect, Color,
                            UseAlphaChannel);
    }
}

void CGUIImage::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    IGUIElement::serializeAttributes(out, options);
    Kept.writeTexture(out, "Texture", Texture);
    out->addBool("UseAlphaChannel", UseAlphaChannel, false);
    out->addColor("Color", Color, false);
    out->addBool("ScaleImage", ScaleImage, false);
}

void CGUIImage::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    IGUIElement::deserializeAttributes(in, options);
    setImage(in->getAttributeAsTexture("Texture"));
    // Has to follow setImage, which forgets the kept name; in the other order the name just kept
    // would be lost.
    Kept.keepMissingTexture(in, "Texture");
    setUseAlphaChannel(in->getAttributeAsBool("UseAlphaChannel"));
    setColor(in->getAttributeAsColor("Color"));
    setScaleImage(in->getAttributeAsBool("ScaleImage"));
}

} // namespace gui
} // namespace vuz
