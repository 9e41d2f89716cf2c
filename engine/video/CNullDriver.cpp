/*
 * Base video driver that draws nothing itself but carries the services drivers share: textures,
 * hardware buffer links, image loading and saving, material renderers, material attributes and
 * options. Texture calls go to the texture manager, and composite drawing is broken down into line
 * and rectangle calls. Shared objects are reference counted: the driver grabs what it is given and
 * drops it in the destructor. The index of a material renderer doubles as its material type, so
 * registration order matters. endScene ages the hardware buffer links and deletes those that have
 * gone unused too long.
 */
#include "video/CNullDriver.h"

#include "core/os.h"
#include "io/CAttributes.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "scene/meshes/CMeshManipulator.h"
#include "scene/meshes/IMeshBuffer.h"
#include "video/CImage.h"
#include "video/CImageLoaderBMP.h"
#include "video/CImageLoaderPng.h"
#include "video/CImageLoaderTGA.h"
#include "video/CImageWriterBMP.h"
#include "video/CNullMaterialRenderer.h"
#include "video/CTextureManager.h"
#include "video/IImage.h"
#include "video/IImageLoader.h"
#include "video/IImageWriter.h"
#include "video/IMaterialRenderer.h"
#include "video/ITexture.h"

#include <cmath>
#include <cstdio>

namespace vuz {
namespace video {

namespace {

TextureManagerCreator s_textureManagerCreator = nullptr;

// Frames a hardware buffer may stay undrawn before its link is deleted.
const u32 HW_BUFFER_UNUSED_FRAMES = 20000;

} // namespace

// The constructor reads the creator once, so it has to be set before a driver is made; a later
// change leaves that driver's manager as it is. Null brings back the plain CTextureManager.
void setTextureManagerCreator(TextureManagerCreator creator) { s_textureManagerCreator = creator; }

TextureManagerCreator getTextureManagerCreator() { return s_textureManagerCreator; }

// The link holds a reference to its mesh buffer, so the pointer that serves as its key in
// HWBufferLinks stays valid as long as the link exists.
CNullDriver::SHWBufferLink::SHWBufferLink(const scene::IMeshBuffer* meshBuffer)
    : MeshBuffer(meshBuffer), ChangedID_Vertex(0), ChangedID_Index(0), LastUsed(0),
      Mapped_Vertex(scene::EHM_NEVER), Mapped_Index(scene::EHM_NEVER)
{
    if (MeshBuffer)
        MeshBuffer->grab();
}

CNullDriver::SHWBufferLink::~SHWBufferLink()
{
    if (MeshBuffer)
        MeshBuffer->drop();
}

CNullDriver::CNullDriver(io::IFileSystem* io, const core::dimension2d<s32>& screenSize)
    : TextureManager(nullptr), FileSystem(io), MeshManipulator(nullptr), ScreenSize(screenSize),
      DriverOptions(DEFAULT_DRIVER_OPTIONS), FogStart(0.0f), FogEnd(0.0f), FogDensity(0.0f), LinearFog(false),
      PixelFog(false), RangeFog(false), MaxTextureSize(0, 0), AmbientLight(0.0f, 0.0f, 0.0f, 1.0f)
{
    // The manager receives a driver still under construction: virtual calls made on it now reach
    // this class, and the image loaders are not registered yet, so a creator should do no more
    // than keep the pointer.
    TextureManager = s_textureManagerCreator ? s_textureManagerCreator(this) : new CTextureManager(this);

    setFog(SColor(0x00FFFFFF), true, 50.0f, 100.0f, 0.01f, false, false);
    ViewPort = core::rect<s32>(0, 0, screenSize.Width, screenSize.Height);
    MeshManipulator = new scene::CMeshManipulator();

    if (FileSystem)
        FileSystem->grab();

    // The lists take over the reference each create function returns, hence no grab here, unlike
    // in addExternalImageLoader. The order is the order in which createImageFromFile tries the
    // loaders.
    SurfaceLoader.push_back(createImageLoaderBMP());
    SurfaceLoader.push_back(createImageLoaderTGA());
    SurfaceLoader.push_back(createImageLoaderPNG());
    SurfaceWriter.push_back(createImageWriterBMP());

    for (u32 i = 0; i < EVDF_COUNT; ++i)
        FeatureEnabled[i] = true;
}

CNullDriver::~CNullDriver()
{
    if (FileSystem)
        FileSystem->drop();
    if (MeshManipulator)
        MeshManipulator->drop();

    if (TextureManager) {
        // The textures go while the manager and the material renderers still exist; the manager is
        // deleted directly afterwards, not dropped.
        TextureManager->deleteAllTextures();
        delete TextureManager;
        TextureManager = nullptr;
    }

    for (u32 i = 0; i < SurfaceLoader.size(); ++i)
        SurfaceLoader[i]->drop();
    for (u32 i = 0; i < SurfaceWriter.size(); ++i)
        SurfaceWriter[i]->drop();

    deleteMaterialRenders();
    // During this destructor calls resolve to this class, so an override of deleteHardwareBuffer
    // in a derived driver is not reached from here. Such a driver has to clear its links in its
    // own destructor, while its override still applies.
    removeAllHardwareBuffers();
}

bool CNullDriver::endScene()
{
    // One pass per scene, which makes a link's LastUsed a count of frames.
    updateAllHardwareBuffers();
    return true;
}

// The flag means "disabled": true switches the feature off and false switches it on again. Values
// outside the enumeration are ignored, as they would index past FeatureEnabled.
void CNullDriver::disableFeature(E_VIDEO_DRIVER_FEATURE feature, bool flag)
{
    if (feature >= 0 && feature < EVDF_COUNT)
        FeatureEnabled[feature] = !flag;
}

// Textures.

ITexture* CNullDriver::getTexture(const c8* filename) { return TextureManager->getTexture(filename); }

ITexture* CNullDriver::getTexture(const core::stringc& filename) { return getTexture(filename.c_str()); }

ITexture* CNullDriver::getTexture(io::IReadFile* file, bool flag) { return TextureManager->getTexture(file, flag); }

ITexture* CNullDriver::getTextureByIndex(u32 index) { return TextureManager->getTextureByIndex(index); }

u32 CNullDriver::getTextureCount() const { return TextureManager->getTextureCount(); }

void CNullDriver::renameTexture(ITexture* texture, const c8* newName)
{
    TextureManager->renameTexture(texture, newName);
}

ITexture* CNullDriver::addTexture(const core::dimension2d<s32>& size, const c8* name, ECOLOR_FORMAT format)
{
    return TextureManager->addTexture(size, name, format);
}

ITexture* CNullDriver::addTexture(const c8* name, IImage* image) { return TextureManager->addTexture(name, image); }

void CNullDriver::addTexture(ITexture* texture) { TextureManager->addTexture(texture); }

ITexture* CNullDriver::createRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name)
{
    os::Printer::log("createRenderTargetTexture is deprecated, use addRenderTargetTexture istead",
                     ELL_INFORMATION);
    ITexture* texture = addRenderTargetTexture(size, name, ECF_A8R8G8B8);
    // The additional reference belongs to the caller, who has to drop it, as with other create
    // methods; a texture from addRenderTargetTexture comes without one.
    if (texture)
        texture->grab();
    return texture;
}

void CNullDriver::removeTexture(ITexture* texture) { TextureManager->removeTexture(texture); }

void CNullDriver::removeAllTextures() { TextureManager->removeAllTextures(); }

void CNullDriver::deleteAllTextures() { TextureManager->deleteAllTextures(); }

ITexture* CNullDriver::findTexture(const c8* filename) { return TextureManager->findTexture(filename); }

ITexture* CNullDriver::loadTextureFromFile(io::IReadFile* file, const c8* name, bool flag)
{
    return TextureManager->loadTextureFromFile(file, name, flag);
}

void CNullDriver::setTextureFullPathMode(bool mode)
{
    if (TextureManager)
        TextureManager->setFullPathMode(mode);
}

// Hardware buffers.

void CNullDriver::removeHardwareBuffer(const scene::IMeshBuffer* mb)
{
    if (!mb)
        return;
    HWBufferMap::Node* node = HWBufferLinks.find(mb);
    if (node)
        deleteHardwareBuffer(node->getValue());
}

void CNullDriver::removeAllHardwareBuffers()
{
    // Ends because deleteHardwareBuffer takes the link out of the map, so each round has a new
    // root. Taking the root also avoids walking a tree that changes.
    while (!HWBufferLinks.empty())
        deleteHardwareBuffer(HWBufferLinks.getRoot()->getValue());
}

// One hint other than EHM_NEVER is enough, so a buffer with static indices and changing vertices
// can still get a link.
bool CNullDriver::isHardwareBufferRecommend(const scene::IMeshBuffer* mb)
{
    if (!mb)
        return false;
    return mb->getHardwareMappingHint_Index() != scene::EHM_NEVER ||
           mb->getHardwareMappingHint_Vertex() != scene::EHM_NEVER;
}

// The hints are checked before the lookup. A mesh buffer whose hints were both set back to
// EHM_NEVER therefore gets null even if a link exists; it is drawn from memory while the old link
// ages until it is deleted.
CNullDriver::SHWBufferLink* CNullDriver::getBufferLink(const scene::IMeshBuffer* mb)
{
    if (!mb || !isHardwareBufferRecommend(mb))
        return nullptr;
    HWBufferMap::Node* node = HWBufferLinks.find(mb);
    if (node)
        return node->getValue();
    return createHardwareBuffer(mb);
}

void CNullDriver::drawMeshBuffer(const scene::IMeshBuffer* mb)
{
    if (!mb)
        return;
    SHWBufferLink* link = getBufferLink(mb);
    if (link) {
        drawHardwareBuffer(link);
        return;
    }
    // Without a link the vertices and indices are handed over directly. The primitive count is the
    // index count divided by three: 36 indices give 12.
    drawVertexPrimitiveList(mb->getVertices(), mb->getIndices(), mb->getVertexIndexStart(),
                            mb->getVertexIndexEnd(), mb->getIndexCount() / 3, mb->getVertexType(),
                            mb->getPrimitiveType(), mb->getIndexType(), nullptr);
}

void CNullDriver::updateAllHardwareBuffers()
{
    // A deletion changes the tree under the walk, so it starts over; links
    // already aged in the interrupted walk age once more.
    while (walkHardwareBuffers(HWBufferLinks.getRoot())) {
    }
}

// Visits the node before its children. After a deletion true is passed straight up, and the
// short-circuit keeps the callers from touching nodes the removal may have moved or freed. False
// means the whole subtree was aged without a deletion.
bool CNullDriver::walkHardwareBuffers(HWBufferMap::Node* node)
{
    if (!node)
        return false;
    SHWBufferLink* link = node->getValue();
    ++link->LastUsed;
    // The comparison is strict: a link that starts at 0 and is not reset survives 20000 passes and
    // goes in the next one, when the count reaches 20001.
    if (link->LastUsed > HW_BUFFER_UNUSED_FRAMES) {
        deleteHardwareBuffer(link);
        return true;
    }
    return walkHardwareBuffers(node->getLeftChild()) || walkHardwareBuffers(node->getRightChild());
}

void CNullDriver::deleteHardwareBuffer(SHWBufferLink* link)
{
    if (!link)
        return;
    // Removal comes first because the key is read from the link, and because deleting the link
    // drops the mesh buffer, which may destroy it.
    HWBufferLinks.remove(link->MeshBuffer);
    delete link;
}

// Composite drawing, broken down into the primitive forms.

void CNullDriver::draw3DTriangle(const core::triangle3df& triangle, SColor color)
{
    draw3DLine(triangle.pointA, triangle.pointB, color);
    draw3DLine(triangle.pointB, triangle.pointC, color);
    draw3DLine(triangle.pointC, triangle.pointA, color);
}

void CNullDriver::draw3DBox(const core::aabbox3df& box, SColor color)
{
    core::vector3df edges[8];
    box.getEdges(edges);
    // Corners whose indices differ in one bit share an edge of the box.
    for (u32 corner = 0; corner < 8; ++corner) {
        // The values 1, 2 and 4 each stand for one bit of the corner index. Corner 0 connects to
        // 1, 2 and 4; corner 5 has only bit 2 clear and connects to 7.
        for (u32 axis = 1; axis < 8; axis <<= 1) {
            // Drawing only from the corner where the bit is clear gives each edge once: 8 corners
            // times 3 bits, halved, makes 12 lines.
            if (!(corner & axis))
                draw3DLine(edges[corner], edges[corner | axis], color);
        }
    }
}

void CNullDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos)
{
    if (!texture)
        return;
    // The source rectangle covers the original size, so the picture is drawn in the dimensions it
    // was loaded with, even if the texture itself had to be stored in another size. No clipping,
    // white as the colour and no alpha channel complete the call.
    const core::dimension2d<s32>& size = texture->getOriginalSize();
    draw2DImage(texture, destPos, core::rect<s32>(0, 0, size.Width, size.Height), nullptr, SColor(0xFFFFFFFF),
                false);
}

void CNullDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
                              const core::array<core::rect<s32>>& sourceRects, const core::array<s32>& indices,
                              s32 kerningWidth, const core::rect<s32>* clipRect, SColor color,
                              bool useAlphaChannelOfTexture)
{
    // A running copy of the position. It moves only for rectangles that are drawn, so a skipped
    // index leaves no gap.
    core::position2d<s32> target(pos);
    for (u32 i = 0; i < indices.size(); ++i) {
        // An index outside the rectangles would read past them.
        if (indices[i] < 0 || static_cast<u32>(indices[i]) >= sourceRects.size())
            continue;
        const core::rect<s32>& source = sourceRects[static_cast<u32>(indices[i])];
        draw2DImage(texture, target, source, clipRect, color, useAlphaChannelOfTexture);
        // A rectangle 8 wide drawn at X 10 with a kerning of 1 puts the next one at 19. A negative
        // kerning makes neighbours overlap.
        target.X += source.getWidth() + kerningWidth;
    }
}

void CNullDriver::draw2DPolygon(core::position2d<s32> center, f32 radius, SColor color, s32 count)
{
    // Below two corners there is no line to draw, and a count of zero would divide by zero in the
    // angle. With two corners the same line is drawn twice.
    if (count < 2)
        return;

    // Sine for X and cosine for Y put corner 0 at the centre's X and one radius along positive Y.
    // The casts cut toward zero, so corners may lie up to a pixel nearer to the centre.
    auto vertex = [&](s32 i) {
        const f64 angle = static_cast<f64>(i) / count * 6.2831855;
        return core::position2d<s32>(center.X + static_cast<s32>(std::sin(angle) * radius),
                                     center.Y + static_cast<s32>(std::cos(angle) * radius));
    };

    core::position2d<s32> previous = vertex(0);
    for (s32 i = 1; i < count; ++i) {
        const core::position2d<s32> current = vertex(i);
        draw2DLine(current, previous, color);
        previous = current;
    }
    // Closes the outline from the last corner back to corner 0, which the loop leaves open.
    draw2DLine(previous, vertex(0), color);
}

// Stores the values for getFog and does nothing else here; the constructor uses it to give the
// fields their first real values.
void CNullDriver::setFog(SColor color, bool linearFog, f32 start, f32 end, f32 density, bool pixelFog,
                         bool rangeFog)
{
    FogColor = color;
    LinearFog = linearFog;
    FogStart = start;
    FogEnd = end;
    FogDensity = density;
    PixelFog = pixelFog;
    RangeFog = rangeFog;
}

void CNullDriver::getFog(SColor& color, bool& linearFog, f32& start, f32& end, f32& density, bool& pixelFog,
                         bool& rangeFog) const
{
    color = FogColor;
    linearFog = LinearFog;
    start = FogStart;
    end = FogEnd;
    density = FogDensity;
    pixelFog = PixelFog;
    rangeFog = RangeFog;
}

// Queries.

const SLight* CNullDriver::getDynamicLight(u32 idx) const
{
    if (idx >= Lights.size())
        return nullptr;
    // The pointer leads into the list itself, so it should not be kept across changes to the
    // lights.
    return &Lights[idx];
}

const wchar_t* CNullDriver::getName() const { return L"Null device"; }

void CNullDriver::OnResize(const core::dimension2d<s32>& size)
{
    // A viewport the caller narrowed stays as it is.
    if (ViewPort.getWidth() == ScreenSize.Width && ViewPort.getHeight() == ScreenSize.Height)
        ViewPort = core::rect<s32>(0, 0, size.Width, size.Height);
    // Assigned last, because the test above needs the old size. With a screen of 800 by 600, a
    // viewport of that size follows a change to 1024 by 768, while one of 400 by 600 stays. Only
    // the extents are compared, not the position.
    ScreenSize = size;
}

void CNullDriver::printVersion()
{
    core::stringw message(L"Using renderer: ");
    message += getName();
    os::Printer::log(message.c_str(), ELL_INFORMATION);
}

// A count equal to the maximum still passes. The method only reports; on false the caller has to
// leave out the draw.
bool CNullDriver::checkPrimitiveCount(u32 primitiveCount) const
{
    const u32 maximum = getMaximalPrimitiveCount();
    if (primitiveCount <= maximum)
        return true;
    c8 text[256];
    snprintf(text, sizeof(text), "Could not draw triangles, too many primitives(%u), maxium is %u.", primitiveCount,
             maximum);
    os::Printer::log(text, ELL_ERROR);
    return false;
}

// Images.

void CNullDriver::addExternalImageLoader(IImageLoader* loader)
{
    if (!loader)
        return;
    // The list gets a reference of its own and the caller keeps theirs. Being appended, the loader
    // comes after the built-in ones in both passes of createImageFromFile.
    loader->grab();
    SurfaceLoader.push_back(loader);
}

void CNullDriver::addExternalImageWriter(IImageWriter* writer)
{
    if (!writer)
        return;
    writer->grab();
    SurfaceWriter.push_back(writer);
}

IImage* CNullDriver::createImageFromFile(const c8* filename)
{
    if (!filename)
        return nullptr;
    io::IReadFile* file = FileSystem ? FileSystem->createAndOpenFile(filename) : nullptr;
    if (!file) {
        os::Printer::log("Could not open file of image", filename, ELL_WARNING);
        return nullptr;
    }
    // The file is needed only while loading and is dropped whether or not an image came out. The
    // image is passed on to the caller, who owns its reference.
    IImage* image = createImageFromFile(file);
    file->drop();
    return image;
}

// Tries loaders in two passes, by name and then by content, and returns the first image that
// loads. A PNG picture named "a.tga" goes to the TGA loader first; if that returns null, the
// second pass can still find the loader that recognises the bytes.
IImage* CNullDriver::createImageFromFile(io::IReadFile* file)
{
    if (!file)
        return nullptr;

    // By the name first: a picture may be in a format other than its extension says.
    for (u32 i = 0; i < SurfaceLoader.size(); ++i) {
        if (SurfaceLoader[i]->isALoadableFileExtension(file->getFileName())) {
            // A loader that failed earlier may have left the position anywhere, so each attempt
            // starts at the beginning.
            file->seek(0);
            IImage* image = SurfaceLoader[i]->loadImage(file);
            if (image)
                return image;
        }
    }

    for (u32 i = 0; i < SurfaceLoader.size(); ++i) {
        file->seek(0);
        if (SurfaceLoader[i]->isALoadableFileFormat(file)) {
            // The content test reads from the file too, so the position has to be reset again
            // before loading.
            file->seek(0);
            IImage* image = SurfaceLoader[i]->loadImage(file);
            if (image)
                return image;
        }
    }
    return nullptr;
}

// The first writer that accepts the name and succeeds ends the search; after a failure the next
// matching writer starts the file anew. With the built-in list only bitmap names match, so
// "shot.png" gives false unless a PNG writer was added.
bool CNullDriver::writeImageToFile(IImage* image, const c8* filename, u32 param)
{
    if (!image || !filename || !FileSystem)
        return false;
    for (u32 i = 0; i < SurfaceWriter.size(); ++i) {
        if (!SurfaceWriter[i]->isAWriteableFileExtension(filename))
            continue;
        // Opened only once a writer has accepted the name, so an unsupported extension doesn't
        // create or empty a file.
        io::IWriteFile* file = FileSystem->createAndWriteFile(filename, false);
        if (!file)
            continue;
        // A picture small enough for the file's buffer is lost only at its flush.
        const bool written = SurfaceWriter[i]->writeImage(file, image, param) && file->flush();
        file->drop();
        if (written)
            return true;
    }
    return false;
}

// This and the createImage forms below return a new object whose single reference belongs to the
// caller; the driver keeps none.
IImage* CNullDriver::createImageFromData(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data,
                                         bool ownForeignMemory, bool deleteMemory)
{
    return new CImage(format, size, data, ownForeignMemory, deleteMemory);
}

IImage* CNullDriver::createImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size)
{
    return new CImage(format, size);
}

IImage* CNullDriver::createImage(ECOLOR_FORMAT format, IImage* imageToCopy)
{
    return new CImage(format, imageToCopy);
}

IImage* CNullDriver::createImage(IImage* imageToCopy, const core::position2d<s32>& pos,
                                 const core::dimension2d<s32>& size)
{
    return new CImage(imageToCopy, pos, size);
}

// Material renderers.

s32 CNullDriver::addMaterialRenderer(IMaterialRenderer* renderer, const c8* name)
{
    if (!renderer)
        return -1;

    // The index in the list becomes the id, and fillMaterialStructureFromAttributes casts the same
    // index to a material type. The built-in renderers must therefore be added first and in the
    // order of their enumeration.
    const u32 id = MaterialRenderers.size();
    SMaterialRenderer entry;
    entry.Renderer = renderer;
    // An unnamed renderer takes the built-in name of its position; past the built-in range the
    // name stays empty.
    if (name)
        entry.Name = name;
    else if (id < BUILT_IN_MATERIAL_TYPE_COUNT)
        entry.Name = sBuiltInMaterialTypeNames[id];

    renderer->grab();
    MaterialRenderers.push_back(entry);
    return static_cast<s32>(id);
}

s32 CNullDriver::addAndDropMaterialRenderer(IMaterialRenderer* renderer)
{
    const s32 id = addMaterialRenderer(renderer);
    // Dropping after the add leaves the list as the holder of the caller's former reference. The
    // other way round the object could be destroyed before it is registered.
    if (renderer)
        renderer->drop();
    return id;
}

IMaterialRenderer* CNullDriver::getMaterialRenderer(u32 idx)
{
    if (idx >= MaterialRenderers.size())
        return nullptr;
    // No reference is added for the caller; who keeps the renderer beyond the driver's list has to
    // grab it.
    return MaterialRenderers[idx].Renderer;
}

const c8* CNullDriver::getMaterialRendererName(u32 idx) const
{
    if (idx >= MaterialRenderers.size())
        return nullptr;
    // The text belongs to the entry, so the pointer is good only until the entry is renamed or the
    // list is cleared.
    return MaterialRenderers[idx].Name.c_str();
}

void CNullDriver::setMaterialRendererName(s32 idx, const c8* name)
{
    // Built-in names are fixed because saved materials are matched by them when read back. The
    // signed comparison also turns away negative indices.
    if (idx < static_cast<s32>(BUILT_IN_MATERIAL_TYPE_COUNT) || idx >= static_cast<s32>(MaterialRenderers.size()))
        return;
    MaterialRenderers[static_cast<u32>(idx)].Name = name ? name : "";
}

void CNullDriver::deleteMaterialRenders()
{
    for (u32 i = 0; i < MaterialRenderers.size(); ++i)
        MaterialRenderers[i].Renderer->drop();
    // The entries are dropped but still hold their pointers, so the list is emptied at once. The
    // next renderer added gets id 0 again.
    MaterialRenderers.clear();
}

// Materials as attribute lists.

namespace {

// Ties an attribute name to a material flag. Saving and reading go through the same tables, so a
// flag added to one of them is handled in both directions.
struct SMaterialFlagAttribute
{
    const c8* Name;
    E_MATERIAL_FLAG Flag;
};

// In list order; "ZBufferFunc" goes between the two groups.
const SMaterialFlagAttribute sLeadingFlagAttributes[] = {
    {"Wireframe", EMF_WIREFRAME},
    {"GouraudShading", EMF_GOURAUD_SHADING},
    {"Lighting", EMF_LIGHTING},
    {"ZWriteEnable", EMF_ZWRITE_ENABLE},
    {"ZBuffer", EMF_ZBUFFER},
};
const SMaterialFlagAttribute sTrailingFlagAttributes[] = {
    {"BackfaceCulling", EMF_BACK_FACE_CULLING},
    {"FrontfaceCulling", EMF_FRONT_FACE_CULLING},
    {"FogEnable", EMF_FOG_ENABLE},
    {"NormalizeNormals", EMF_NORMALIZE_NORMALS},
};
// Indexed by texture layer. If MATERIAL_MAX_TEXTURES grows, names have to be added here, since the
// remaining entries would be null.
const c8* const sTextureAttributes[MATERIAL_MAX_TEXTURES] = {"Texture1", "Texture2", "Texture3", "Texture4"};

} // namespace

// Builds the list that fillMaterialStructureFromAttributes reads back, so names and value types
// must agree in both. The caller owns the returned list and drops it.
io::IAttributes* CNullDriver::createAttributesFromMaterial(const SMaterial& material)
{
    io::CAttributes* attr = new io::CAttributes(this);

    attr->addEnum("Type", material.getMaterialType(), sBuiltInMaterialTypeNames, false);
    attr->addColor("Ambient", material.getAmbientColor(), false);
    attr->addColor("Diffuse", material.getDiffuseColor(), false);
    attr->addColor("Emissive", material.getEmissiveColor(), false);
    attr->addColor("Specular", material.getSpecularColor(), false);
    attr->addFloat("Shininess", material.getShininess(), false);
    attr->addFloat("Param1", material.getParam1(), false);
    attr->addFloat("Param2", material.getParam2(), false);
    for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i) {
        const c8* missing = material.getMissingTextureName(i);
        // The remembered name counts only while the layer is empty; a texture set in the meantime
        // takes precedence. Writing the name keeps the reference through a load and save on a
        // machine where the file is absent.
        if (missing && !material.getTexture(i))
            attr->addMissingTexture(sTextureAttributes[i], missing, false);
        else
            attr->addTexture(sTextureAttributes[i], material.getTexture(i), false);
    }
    for (const SMaterialFlagAttribute& flag : sLeadingFlagAttributes)
        attr->addBool(flag.Name, material.getFlag(flag.Flag), false);
    // The lowest three bits of the depth word hold the comparison function: a word of 29 gives 5.
    attr->addInt("ZBufferFunc", static_cast<s32>(material.getZBufferWord() & 7), false);
    for (const SMaterialFlagAttribute& flag : sTrailingFlagAttributes)
        attr->addBool(flag.Name, material.getFlag(flag.Flag), false);
    return attr;
}

void CNullDriver::fillMaterialStructureFromAttributes(SMaterial& outMaterial, io::IAttributes* attr)
{
    if (!attr)
        return;

    // The type is looked up among the registered renderers, so that the
    // game's own types are found by name too.
    outMaterial.setMaterialType(EMT_SOLID);
    const core::stringc typeName = attr->getAttributeAsString("Type");
    // The first renderer with the name wins, and its index is the type. Without a match the
    // material stays EMT_SOLID as set above.
    for (u32 i = 0; i < MaterialRenderers.size(); ++i) {
        if (MaterialRenderers[i].Name == typeName) {
            outMaterial.setMaterialType(static_cast<E_MATERIAL_TYPE>(i));
            break;
        }
    }

    outMaterial.setAmbientColor(attr->getAttributeAsColor("Ambient"));
    outMaterial.setDiffuseColor(attr->getAttributeAsColor("Diffuse"));
    outMaterial.setEmissiveColor(attr->getAttributeAsColor("Emissive"));
    outMaterial.setSpecularColor(attr->getAttributeAsColor("Specular"));
    outMaterial.setShininess(attr->getAttributeAsFloat("Shininess"));
    outMaterial.setParam1(attr->getAttributeAsFloat("Param1"));
    outMaterial.setParam2(attr->getAttributeAsFloat("Param2"));
    for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i) {
        // The layer is set even when the result is null, which clears a texture the material held
        // before. The attribute's type then tells a texture that could not be had from an
        // attribute that isn't in the list.
        ITexture* texture = attr->getAttributeAsTexture(sTextureAttributes[i]);
        outMaterial.setTexture(i, texture);
        // A texture that could not be had keeps its name for the next save.
        if (!texture && attr->getAttributeType(sTextureAttributes[i]) == io::EAT_TEXTURE)
            outMaterial.setMissingTextureName(i, attr->getAttributeAsString(sTextureAttributes[i]).c_str());
    }

    for (const SMaterialFlagAttribute& flag : sLeadingFlagAttributes)
        outMaterial.setFlag(flag.Flag, attr->getAttributeAsBool(flag.Name));
    for (const SMaterialFlagAttribute& flag : sTrailingFlagAttributes)
        outMaterial.setFlag(flag.Flag, attr->getAttributeAsBool(flag.Name));
    // Only the function's three bits: the rest of the depth word is not the list's.
    outMaterial.setZBufferFunc(static_cast<u32>(attr->getAttributeAsInt("ZBufferFunc")));
}

// Options.

bool CNullDriver::getOption(u32 option) const { return (DriverOptions & option) != 0; }

// The option may combine several bits. Switching on a texture depth bit first clears the whole
// depth group and then sets the new bit, so the order of the two steps matters; switching off
// clears just the bits passed.
void CNullDriver::setOption(u32 option, bool value)
{
    if (value) {
        // The texture depth bits exclude each other.
        if (option & OPTION_TEXTURE_DEPTH_GROUP)
            DriverOptions &= ~OPTION_TEXTURE_DEPTH_GROUP;
        DriverOptions |= option;
    } else {
        DriverOptions &= ~option;
    }
}

// Shader materials: this engine draws with the fixed-function pipeline only.

s32 CNullDriver::addShaderMaterial(const c8*, const c8*, IShaderConstantSetCallBack*, E_MATERIAL_TYPE, s32)
{
    // The file variants below end up in this call or its high-level sibling and return the -1
    // unchanged, unless a derived driver overrides them.
    os::Printer::log("Shader materials not implemented yet in this driver, sorry.", ELL_INFORMATION);
    return -1;
}

s32 CNullDriver::addHighLevelShaderMaterial(const c8*, const c8*, E_VERTEX_SHADER_TYPE, const c8*, const c8*,
                                            E_PIXEL_SHADER_TYPE, IShaderConstantSetCallBack*, E_MATERIAL_TYPE,
                                            s32)
{
    os::Printer::log("High level shader materials not available (yet) in this driver, sorry", ELL_INFORMATION);
    return -1;
}

// Returns the text as a new zero-terminated array that the caller frees with delete[], or null for
// a missing or empty file.
c8* CNullDriver::readShaderProgram(io::IReadFile* file)
{
    if (!file)
        return nullptr;
    const s32 size = file->getSize();
    if (size <= 0)
        return nullptr;
    c8* program = new c8[static_cast<u32>(size) + 1];
    const s32 got = file->read(program, static_cast<u32>(size));
    // The terminator goes behind the bytes actually read: if 100 of 120 arrive, it is put at index
    // 100. A failed read gives an empty string, not null.
    program[got > 0 ? got : 0] = 0;
    return program;
}

// On success a null file means that no name was given, which is allowed. On failure both pointers
// are null and nothing is left open, so callers can return without dropping anything.
bool CNullDriver::openShaderFiles(const c8* vertexFileName, const c8* pixelFileName, io::IReadFile*& vertexFile,
                                  io::IReadFile*& pixelFile)
{
    vertexFile = nullptr;
    pixelFile = nullptr;
    if (vertexFileName) {
        vertexFile = FileSystem ? FileSystem->createAndOpenFile(vertexFileName) : nullptr;
        if (!vertexFile) {
            os::Printer::log("Could not open vertex shader program file", vertexFileName, ELL_WARNING);
            return false;
        }
    }
    if (pixelFileName) {
        pixelFile = FileSystem ? FileSystem->createAndOpenFile(pixelFileName) : nullptr;
        if (!pixelFile) {
            os::Printer::log("Could not open pixel shader program file", pixelFileName, ELL_WARNING);
            // The vertex file is already open here and the caller won't drop it after false, so it
            // is released and its pointer cleared.
            if (vertexFile)
                vertexFile->drop();
            vertexFile = nullptr;
            return false;
        }
    }
    return true;
}

s32 CNullDriver::addShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram, io::IReadFile* pixelShaderProgram,
                                            IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                            s32 userData)
{
    c8* vertexProgram = readShaderProgram(vertexShaderProgram);
    c8* pixelProgram = readShaderProgram(pixelShaderProgram);
    const s32 result = addShaderMaterial(vertexProgram, pixelProgram, callback, baseMaterial, userData);
    // The program texts live only for the call above, so an implementation of addShaderMaterial
    // has to copy what it wants to keep. Deleting null is harmless when a file was not given.
    delete[] vertexProgram;
    delete[] pixelProgram;
    return result;
}

s32 CNullDriver::addShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
                                            const c8* pixelShaderProgramFileName,
                                            IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                            s32 userData)
{
    io::IReadFile* vertexFile = nullptr;
    io::IReadFile* pixelFile = nullptr;
    if (!openShaderFiles(vertexShaderProgramFileName, pixelShaderProgramFileName, vertexFile, pixelFile))
        return -1;

    // The overload for open files does the reading but leaves the files open; they are dropped
    // here whatever the result.
    const s32 result = addShaderMaterialFromFiles(vertexFile, pixelFile, callback, baseMaterial, userData);
    if (vertexFile)
        vertexFile->drop();
    if (pixelFile)
        pixelFile->drop();
    return result;
}

s32 CNullDriver::addHighLevelShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram,
                                                     const c8* vertexShaderEntryPointName,
                                                     E_VERTEX_SHADER_TYPE vsCompileTarget,
                                                     io::IReadFile* pixelShaderProgram,
                                                     const c8* pixelShaderEntryPointName,
                                                     E_PIXEL_SHADER_TYPE psCompileTarget,
                                                     IShaderConstantSetCallBack* callback,
                                                     E_MATERIAL_TYPE baseMaterial, s32 userData)
{
    c8* vertexProgram = readShaderProgram(vertexShaderProgram);
    // Both programs may sit in one file.
    if (pixelShaderProgram && pixelShaderProgram == vertexShaderProgram)
        pixelShaderProgram->seek(0);
    // The first read leaves a shared file at its end, and without the rewind this one would get no
    // bytes and give an empty program. The caller tells the two programs apart by their entry
    // point names.
    c8* pixelProgram = readShaderProgram(pixelShaderProgram);

    const s32 result =
        addHighLevelShaderMaterial(vertexProgram, vertexShaderEntryPointName, vsCompileTarget, pixelProgram,
                                   pixelShaderEntryPointName, psCompileTarget, callback, baseMaterial, userData);
    delete[] vertexProgram;
    delete[] pixelProgram;
    return result;
}

s32 CNullDriver::addHighLevelShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
                                                     const c8* vertexShaderEntryPointName,
                                                     E_VERTEX_SHADER_TYPE vsCompileTarget,
                                                     const c8* pixelShaderProgramFileName,
                                                     const c8* pixelShaderEntryPointName,
                                                     E_PIXEL_SHADER_TYPE psCompileTarget,
                                                     IShaderConstantSetCallBack* callback,
                                                     E_MATERIAL_TYPE baseMaterial, s32 userData)
{
    io::IReadFile* vertexFile = nullptr;
    io::IReadFile* pixelFile = nullptr;
    if (!openShaderFiles(vertexShaderProgramFileName, pixelShaderProgramFileName, vertexFile, pixelFile))
        return -1;

    // Files opened from names are separate objects, so the overload's test for a shared file
    // matters to callers who pass one open file twice.
    const s32 result =
        addHighLevelShaderMaterialFromFiles(vertexFile, vertexShaderEntryPointName, vsCompileTarget, pixelFile,
                                            pixelShaderEntryPointName, psCompileTarget, callback, baseMaterial,
                                            userData);
    if (vertexFile)
        vertexFile->drop();
    if (pixelFile)
        pixelFile->drop();
    return result;
}

IVideoDriver* createNullDriver(io::IFileSystem* io, const core::dimension2d<s32>& screenSize)
{
    CNullDriver* driver = new CNullDriver(io, screenSize);
    // One renderer object per built-in type: the null driver shares none.
    for (u32 i = 0; i < BUILT_IN_MATERIAL_TYPE_COUNT; ++i) {
        IMaterialRenderer* renderer = new CNullMaterialRenderer();
        // The null name makes the driver take the built-in name for the position, and the loop
        // order makes each id equal to its material type.
        driver->addMaterialRenderer(renderer, nullptr);
        // The list holds its own reference by now; giving up this one lets deleteMaterialRenders
        // free the renderer.
        renderer->drop();
    }
    return driver;
}

} // namespace video
} // namespace vuz
