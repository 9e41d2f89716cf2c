/*
 * Shows a line of text as camera-facing quads, one for each glyph the font can supply. The mesh
 * has one buffer for each texture of the font's sprite bank, and Symbols records which buffer and
 * vertices belong to each glyph. setFont builds the empty buffers, setText fills them with quads
 * that have colours and texture coordinates but no positions yet, and registration places the
 * quads in world space for the active camera. Each buffer is then registered on its own, and
 * render draws the one named by the user data. A font must therefore be set before the text, and
 * setting another one discards the glyphs until setText runs again.
 */
#include "scene/nodes/CBillboardTextSceneNode.h"

#include "core/os.h"
#include "gui/IGUIFontBitmap.h"
#include "gui/IGUISpriteBank.h"
#include "io/IAttributes.h"
#include "scene/ExpectedAttributeReader.h"
#include "scene/ISceneManager.h"
#include "scene/cameras/ICameraSceneNode.h"
#include "scene/meshes/CMeshBuffer.h"
#include "scene/meshes/SMesh.h"
#include "scene/nodes/TextNodeFont.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

#include <cstdint>

namespace vuz {
namespace scene {

namespace {
// Every buffer in Mesh is created as this type by setFont, which is what the static casts in
// setText, addGlyph and quadOf rely on.
typedef CMeshBuffer<video::S3DVertex> GlyphBuffer;

const c8* const UNSUPPORTED_FONT = "Sorry, CBillboardTextSceneNode does not support this font type";

// A texel edge as a texture coordinate; 0 on a texture without size.
f32 texelEdge(f32 edge, s32 size)
{
    return size > 0 ? edge / static_cast<f32>(size) : 0.0f;
}
} // namespace

CBillboardTextSceneNode::CBillboardTextSceneNode(s32 id, gui::IGUIFont* font, const wchar_t* text,
                                                 const core::vector3df& position, const core::dimension2d<f32>& size,
                                                 video::SColor colorTop, video::SColor colorBottom)
    : ITextSceneNode(id, position), Font(nullptr), Size(0.0f, 0.0f), Box(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f),
      ColorTop(colorTop), ColorBottom(colorBottom), Mesh(nullptr)
{
    // The material must be complete before setFont runs, because each glyph buffer takes a copy of
    // it there.
    Material.setMaterialType(video::EMT_TRANS_ALPHACH);
    Material.setParam1(1.0f / 255.0f);
    Material.setFlag(video::EMF_BACK_FACE_CULLING, false);
    Material.setFlag(video::EMF_LIGHTING, false);
    Material.setFlag(video::EMF_ZBUFFER, true);
    // Quads are tested against the depth buffer but do not write to it, so the clear parts of one
    // glyph cannot hide what is drawn behind it later.
    Material.setFlag(video::EMF_ZWRITE_ENABLE, false);

    // The order matters: setText adds glyphs only once setFont has made a mesh. The size may come
    // last because it is not read until the glyphs are placed.
    setFont(font);
    setText(text);
    setSize(size);
    setAutomaticCulling(EAC_BOX);
}

void CBillboardTextSceneNode::setFont(gui::IGUIFont* font)
{
    gui::IGUIFontBitmap* bitmap = nullptr;
    if (font) {
        // A font of another kind is logged and then handled like null, so the previous font is
        // released and the node shows nothing.
        bitmap = font->getType() == gui::EGFT_BITMAP ? dynamic_cast<gui::IGUIFontBitmap*>(font) : nullptr;
        if (!bitmap)
            os::Printer::log(UNSUPPORTED_FONT, ELL_INFORMATION);
    }
    // Setting the current font again keeps the mesh, its materials and the glyphs.
    if (bitmap == Font)
        return;
    if (bitmap)
        bitmap->grab();
    if (Font)
        Font->drop();
    Font = bitmap;
    if (Mesh)
        Mesh->drop();
    Mesh = nullptr;
    // The entries point into the buffers of the mesh just dropped. Symbols must be empty whenever
    // Mesh is null, because quadOf uses Mesh without a check.
    Symbols.clear();
    if (!Font)
        return;

    Mesh = new SMesh();
    const gui::IGUISpriteBank* bank = Font->getSpriteBank();
    // A font without a sprite bank still gets a mesh, one with no buffers, so the material count
    // is 0.
    const u32 textures = bank ? bank->getTextureCount() : 0;
    for (u32 i = 0; i < textures; ++i) {
        GlyphBuffer* buffer = new GlyphBuffer();
        buffer->Material = Material;
        buffer->Material.setTexture(0, bank->getTexture(i));
        Mesh->addMeshBuffer(buffer);
        // The mesh holds its own reference from here on, so the one from creation is given up.
        buffer->drop();
    }
}

gui::IGUIFont* CBillboardTextSceneNode::getFont() const
{
    return Font;
}

ISceneNode* CBillboardTextSceneNode::clone()
{
    CBillboardTextSceneNode* copy = new CBillboardTextSceneNode(ID, Font, Text.c_str(), RelativeTranslation, Size,
                                                                ColorTop, ColorBottom);
    copy->cloneMembers(this);
    copy->TextColor = TextColor;
    copy->Material = Material;
    // The constructor made fresh buffers from the default material, so changes made to single
    // buffers are carried over here. Without a font the count is 0 and Mesh is not touched.
    for (u32 i = 0; i < getMaterialCount() && i < copy->getMaterialCount(); ++i)
        copy->getMaterial(i) = Mesh->getMeshBuffer(i)->getMaterial();
    return copy;
}

void CBillboardTextSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    ITextSceneNode::serializeAttributes(out, options);
    if (!out)
        return;
    out->addString("Text", Text.c_str(), false);
    out->addColor("TextColor", TextColor, false);
    out->addString("Font", textNodeFontName(SceneManager, Font, Kept).c_str(), false);
    out->addFloat("Width", Size.Width, false);
    out->addFloat("Height", Size.Height, false);
    out->addColor("Shade_Top", ColorTop, false);
    out->addColor("Shade_Down", ColorBottom, false);
}

void CBillboardTextSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    ITextSceneNode::deserializeAttributes(in, options);
    if (!in)
        return;
    const ExpectedAttributeReader read(in);
    // Starts as the present text, so that the glyphs are rebuilt even when only the font or the
    // shades are in the attributes.
    core::stringw text = Text;
    if (read.exists("Text"))
        text = in->getAttributeAsStringW("Text");
    if (read.exists("TextColor"))
        read.expectColor("TextColor", TextColor);
    if (read.exists("Font") || !Font)
        setFont(textNodeFont(SceneManager, in->getAttributeAsString("Font"), Kept));
    // Read into a copy and passed through setSize, which turns a zero into 1.
    core::dimension2d<f32> size = Size;
    read.readFloat("Width", size.Width);
    read.readFloat("Height", size.Height);
    setSize(size);
    if (read.exists("Shade_Top"))
        read.expectColor("Shade_Top", ColorTop);
    if (read.exists("Shade_Down"))
        read.expectColor("Shade_Down", ColorBottom);
    // The glyphs of the text read, in the shades read.
    setText(text.c_str());
}

CBillboardTextSceneNode::~CBillboardTextSceneNode()
{
    if (Font)
        Font->drop();
    if (Mesh)
        Mesh->drop();
}

void CBillboardTextSceneNode::setText(const wchar_t* text)
{
    // Stored even without a font, so the text can still be read back and serialized; null counts
    // as empty text.
    Text = text ? text : L"";
    Symbols.clear();
    if (!Font || !Mesh)
        return;
    // The buffers are emptied but kept, so materials changed through getMaterial survive a change
    // of text.
    for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i) {
        GlyphBuffer* buffer = static_cast<GlyphBuffer*>(Mesh->getMeshBuffer(i));
        buffer->Vertices.clear();
        buffer->Indices.clear();
    }
    // The first character has no predecessor, so its kerning is asked for with null.
    for (u32 i = 0; i < Text.size(); ++i)
        addGlyph(&Text[i], i > 0 ? &Text[i - 1] : nullptr);
}

// Font files are not trusted: every number taken from the bank is checked.
void CBillboardTextSceneNode::addGlyph(const wchar_t* character, const wchar_t* previous)
{
    gui::IGUISpriteBank* bank = Font->getSpriteBank();
    if (!bank)
        return;
    const u32 spriteNo = Font->getSpriteNoFromChar(character);
    const core::array<gui::SGUISprite>& sprites = bank->getSprites();
    // A character that fails a check here or below adds neither a quad nor a symbol, and so takes
    // up no width in the line.
    if (spriteNo >= sprites.size() || sprites[spriteNo].Frames.empty())
        return;
    const gui::SGUIFrameRef& frame = sprites[spriteNo].Frames[0];
    const core::array<core::rect<s32>>& rects = bank->getPositions();
    if (frame.RectIndex >= rects.size() || frame.TextureIndex >= bank->getTextureCount() ||
        frame.TextureIndex >= Mesh->getMeshBufferCount())
        return;
    GlyphBuffer* buffer = static_cast<GlyphBuffer*>(Mesh->getMeshBuffer(frame.TextureIndex));
    // The indices are stored in 16 bits, so a buffer takes no more glyphs once four further
    // vertices would pass its limit. Glyphs on other textures are still added.
    if (buffer->Vertices.size() + 4 > GlyphBuffer::MAX_VERTICES)
        return;

    const core::rect<s32>& r = rects[frame.RectIndex];
    const video::ITexture* texture = bank->getTexture(frame.TextureIndex);
    const core::dimension2d<s32> size = texture ? texture->getSize() : core::dimension2d<s32>(0, 0);
    // The edges reach half a texel outside the rectangle. On a texture 64 texels wide, a rectangle
    // from 10 to 20 runs from 9.5/64 = 0.148 to 20.5/64 = 0.320.
    const f32 left = texelEdge(static_cast<f32>(r.UpperLeftCorner.X) - 0.5f, size.Width);
    const f32 right = texelEdge(static_cast<f32>(r.LowerRightCorner.X) + 0.5f, size.Width);
    const f32 top = texelEdge(static_cast<f32>(r.UpperLeftCorner.Y) - 0.5f, size.Height);
    const f32 bottom = texelEdge(static_cast<f32>(r.LowerRightCorner.Y) + 0.5f, size.Height);

    const u32 first = buffer->Vertices.size();
    const core::vector3df zero(0.0f, 0.0f, 0.0f);
    // The positions are placeholders until placeGlyphs runs. The corners go lower right, upper
    // right, upper left, lower left, the order setColor and placeGlyphs also use.
    buffer->Vertices.push_back(video::S3DVertex(zero, zero, ColorBottom, core::vector2df(right, bottom)));
    buffer->Vertices.push_back(video::S3DVertex(zero, zero, ColorTop, core::vector2df(right, top)));
    buffer->Vertices.push_back(video::S3DVertex(zero, zero, ColorTop, core::vector2df(left, top)));
    buffer->Vertices.push_back(video::S3DVertex(zero, zero, ColorBottom, core::vector2df(left, bottom)));

    SSymbolInfo symbol;
    symbol.BufferNumber = static_cast<s32>(frame.TextureIndex);
    // Each edge is converted before the subtraction, so extreme values from a font file cannot
    // overflow the integer type.
    symbol.Width = static_cast<f32>(r.LowerRightCorner.X) - static_cast<f32>(r.UpperLeftCorner.X);
    symbol.Kerning = static_cast<f32>(Font->getKerningWidth(character, previous));
    symbol.FirstIndex = buffer->Indices.size();
    // An index rather than a pointer, because the vertex array may move as more glyphs are added.
    symbol.FirstVertex = first;
    // Two triangles for each quad: the second glyph in a buffer starts at vertex 4 and gets the
    // indices 4, 6, 5 and 4, 7, 6.
    const u32 corners[6] = {0, 2, 1, 0, 3, 2};
    for (u32 corner : corners)
        buffer->Indices.push_back(static_cast<u16>(first + corner));
    Symbols.push_back(symbol);
}

void CBillboardTextSceneNode::OnRegisterSceneNode()
{
    ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : nullptr;
    if (!isVisible() || !Font || !Mesh || !camera)
        return;

    // The positions depend on the camera and the node's place, so they are renewed at each
    // registration; the box is computed from them and has to follow.
    placeGlyphs(*camera);
    updateBox();
    // The user data is the buffer's number plus one, since render takes zero as no buffer: buffer
    // 0 is sent as 1.
    for (u32 k = 0; k < Mesh->getMeshBufferCount(); ++k)
        SceneManager->registerNodeForRendering(this, &Mesh->getMeshBuffer(k)->getMaterial(),
                                               reinterpret_cast<void*>(static_cast<std::uintptr_t>(k) + 1),
                                               RENDER_PASS_TRANSPARENT, nullptr, SCENE_NODE_OWN_LAYER);
    ISceneNode::OnRegisterSceneNode();
}

// Lays the glyphs along the camera's horizontal through the node, each as
// wide as its share of the text's pixels.
void CBillboardTextSceneNode::placeGlyphs(const ICameraSceneNode& camera)
{
    // Kerning counts towards the length, so glyphs and gaps together fill exactly Size.Width,
    // whatever the font's pixel size.
    f32 length = 0.0f;
    for (u32 i = 0; i < Symbols.size(); ++i)
        length += Symbols[i].Width + Symbols[i].Kerning;
    // Glyphs without width would divide by zero.
    if (length <= 0.0f)
        length = 1.0f;

    const core::vector3df place = getAbsolutePosition();
    const core::vector3df& up = camera.getUpVector();
    core::vector3df view = camera.getTarget() - camera.getAbsolutePosition();
    view.normalize();

    core::vector3df horizontal = up.crossProduct(view);
    // Looking along the up vector: a sideways axis from the swapped one.
    if (horizontal.getLength() == 0.0f)
        horizontal.set(up.Y, up.X, up.Z);
    horizontal.normalize();
    // Towards the text's lower edge when the up vector is square to the view.
    core::vector3df vertical = (horizontal * (Size.Width * 0.5f)).crossProduct(view);
    vertical.normalize();
    vertical *= Size.Height * 0.5f;

    // The pen starts at the left end and stops at each glyph's centre. For widths 10 and 30, no
    // kerning and a Size.Width of 8, the length is 40 and the halves are 1 and 3: the pen starts
    // at -4, the centres fall at -3 and +1, and it ends at +4.
    core::vector3df pen = place - horizontal * (Size.Width * 0.5f);
    for (u32 i = 0; i < Symbols.size(); ++i) {
        const SSymbolInfo& symbol = Symbols[i];
        const f32 half = symbol.Width / length * Size.Width * 0.5f;
        pen += horizontal * half;
        const core::vector3df side = horizontal * half;
        video::S3DVertex* quad = quadOf(symbol);
        quad[0].Pos = pen + side + vertical;
        quad[1].Pos = pen + side - vertical;
        quad[2].Pos = pen - side - vertical;
        quad[3].Pos = pen - side + vertical;
        for (u32 c = 0; c < 4; ++c)
            quad[c].Normal = -view;
        pen += horizontal * (half + symbol.Kerning / length * Size.Width);
    }
}

void CBillboardTextSceneNode::updateBox()
{
    // The buffers' boxes come first, because the mesh's box is put together from them.
    for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i)
        Mesh->getMeshBuffer(i)->recalculateBoundingBox();
    Mesh->recalculateBoundingBox();
    Box = Mesh->getBoundingBox();
    // A transformation without inverse leaves the zero matrix.
    const core::matrix4 toNode(AbsoluteTransformation, core::matrix4::EM4CONST_INVERSE);
    toNode.transformBox(Box);
}

void CBillboardTextSceneNode::render(void* userData)
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    const std::uintptr_t number = reinterpret_cast<std::uintptr_t>(userData);
    // Valid numbers run from 1 to the buffer count: with three buffers, 3 draws the last one and 4
    // is refused.
    if (!number || !driver || !Mesh || number > Mesh->getMeshBufferCount())
        return;
    IMeshBuffer* buffer = Mesh->getMeshBuffer(static_cast<u32>(number - 1));
    // The glyphs are placed in world space.
    driver->setTransform(video::ETS_WORLD, core::matrix4());
    driver->setMaterial(buffer->getMaterial());
    driver->drawMeshBuffer(buffer);
}

// Only stores the size; the quads and the box take it up when the node is next registered.
void CBillboardTextSceneNode::setSize(const core::dimension2d<f32>& size)
{
    Size = size;
    if (Size.Width == 0.0f)
        Size.Width = 1.0f;
    if (Size.Height == 0.0f)
        Size.Height = 1.0f;
}

video::SMaterial& CBillboardTextSceneNode::getMaterial(u32 i)
{
    // The reference is to the buffer's own material. Any other index gives the default one, and
    // changes to that reach only buffers that setFont makes later.
    if (Mesh && i < Mesh->getMeshBufferCount())
        return Mesh->getMeshBuffer(i)->getMaterial();
    return Material;
}

u32 CBillboardTextSceneNode::getMaterialCount() const
{
    return Mesh ? Mesh->getMeshBufferCount() : 0;
}

void CBillboardTextSceneNode::setColor(const video::SColor& overallColor)
{
    // Without a font or glyphs Symbols is empty, so Mesh is not touched even when it is null.
    for (u32 i = 0; i < Symbols.size(); ++i) {
        video::S3DVertex* quad = quadOf(Symbols[i]);
        for (u32 c = 0; c < 4; ++c)
            quad[c].Color = overallColor;
    }
}

void CBillboardTextSceneNode::setColor(const video::SColor& topColor, const video::SColor& bottomColor)
{
    // Kept for addGlyph, which shades the quads of later texts with them; the loop recolours the
    // present ones in place.
    ColorTop = topColor;
    ColorBottom = bottomColor;
    for (u32 i = 0; i < Symbols.size(); ++i) {
        video::S3DVertex* quad = quadOf(Symbols[i]);
        quad[0].Color = bottomColor;
        quad[1].Color = topColor;
        quad[2].Color = topColor;
        quad[3].Color = bottomColor;
    }
}

void CBillboardTextSceneNode::getColor(video::SColor& topColor, video::SColor& bottomColor) const
{
    topColor = ColorTop;
    bottomColor = ColorBottom;
}

// The symbol must come from the present text. The pointer holds only until the buffer's vertices
// are next changed, so callers use it at once.
video::S3DVertex* CBillboardTextSceneNode::quadOf(const SSymbolInfo& symbol) const
{
    GlyphBuffer* buffer = static_cast<GlyphBuffer*>(Mesh->getMeshBuffer(static_cast<u32>(symbol.BufferNumber)));
    return &buffer->Vertices[symbol.FirstVertex];
}

} // namespace scene
} // namespace vuz
