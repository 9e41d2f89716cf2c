#pragma once

#include "scene/nodes/IBillboard.h"
#include "scene/nodes/ITextSceneNode.h"
#include "core/vuzArray.h"
#include "core/vuzString.h"
#include "video/S3DVertex.h"
#include "video/SMaterial.h"

namespace vuz {

namespace gui {
class IGUIFont;
class IGUIFontBitmap;
} // namespace gui

namespace scene {

class ICameraSceneNode;
class SMesh;

// A text of camera-facing glyph quads cut from the textures of a bitmap
// font, shaded from a top to a bottom colour. The text spans the node's size
// along the line facing the camera, centred on the node; every glyph is as
// high as the size. Each texture of the font's sprite bank has one mesh
// buffer, holding the glyphs drawn from it.
class CBillboardTextSceneNode : public ITextSceneNode, public IBillboard
{
public:
    // Only a bitmap font makes glyphs: another font is logged and not kept.
    CBillboardTextSceneNode(s32 id, gui::IGUIFont* font, const wchar_t* text, const core::vector3df& position,
                            const core::dimension2d<f32>& size, video::SColor colorTop, video::SColor colorBottom);
    ~CBillboardTextSceneNode() override;

    void setText(const wchar_t* text) override;
    // Stored only: the glyphs keep their shades.
    void setTextColor(video::SColor color) override { TextColor = color; }

    // Turns the glyphs to the active camera and registers every buffer.
    void OnRegisterSceneNode() override;
    // userData is the buffer's number plus one.
    void render(void* userData) override;
    // In node space, as of the last registration.
    const core::aabbox3df& getBoundingBox() const override { return Box; }

    void setSize(const core::dimension2d<f32>& size) override;
    const core::dimension2d<f32>& getSize() const override { return Size; }

    // The material of a buffer; past the buffers, the template they copied.
    video::SMaterial& getMaterial(u32 i) override;
    u32 getMaterialCount() const override;

    // Its own type: a scene file must tell it from the flat text node.
    ESCENE_NODE_TYPE getType() const override { return ESNT_BILLBOARD_TEXT; }
    // The same text, font, size, shades and buffer materials; without a parent.
    ISceneNode* clone() override;

    // "Text", "TextColor", "Font" (the name the GUI keeps the font under),
    // "Width", "Height", "Shade_Top" and "Shade_Down" after the node's keys.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    // Another font builds the glyph buffers anew; a font the list names that
    // cannot be had gives the GUI's built-in font.
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    // Colours the glyphs without changing the stored shades, which the next
    // text takes again.
    void setColor(const video::SColor& overallColor) override;
    void setColor(const video::SColor& topColor, const video::SColor& bottomColor) override;
    void getColor(video::SColor& topColor, video::SColor& bottomColor) const override;

    const core::stringw& getText() const { return Text; }
    video::SColor getTextColor() const { return TextColor; }
    // Null without a bitmap font.
    const SMesh* getMesh() const { return Mesh; }
    gui::IGUIFont* getFont() const;

private:
    // One glyph of the text.
    struct SSymbolInfo
    {
        // The bank's texture, and so the mesh buffer, the glyph is drawn from.
        s32 BufferNumber;
        // Pixels of the glyph's rectangle, and the font's kerning after the
        // previous character.
        f32 Width;
        f32 Kerning;
        u32 FirstIndex;
        u32 FirstVertex;
    };

    CBillboardTextSceneNode(const CBillboardTextSceneNode&) = delete;
    CBillboardTextSceneNode& operator=(const CBillboardTextSceneNode&) = delete;

    // Keeps a bitmap font and one empty glyph buffer per texture of its bank;
    // the same font keeps the buffers it has.
    void setFont(gui::IGUIFont* font);
    // Nothing for a glyph whose sprite, frame, texture or rectangle the bank
    // lacks, or that its buffer could no longer index.
    void addGlyph(const wchar_t* character, const wchar_t* previous);
    void placeGlyphs(const ICameraSceneNode& camera);
    void updateBox();
    // The four vertices of a glyph's quad.
    video::S3DVertex* quadOf(const SSymbolInfo& symbol) const;

    core::stringw Text;
    video::SColor TextColor;
    gui::IGUIFontBitmap* Font;
    core::dimension2d<f32> Size;
    core::aabbox3df Box;
    video::SMaterial Material;
    video::SColor ColorTop;
    video::SColor ColorBottom;
    core::array<SSymbolInfo> Symbols;
    SMesh* Mesh;
};

} // namespace scene
} // namespace vuz
