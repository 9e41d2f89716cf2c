#pragma once

#include "core/IReferenceCounted.h"
#include "core/SColor.h"
#include "core/aabbox3d.h"
#include "core/dimension2d.h"
#include "core/matrix4.h"
#include "core/plane3d.h"
#include "core/position2d.h"
#include "core/rect.h"
#include "core/triangle3d.h"
#include "core/vector3d.h"
#include "core/vuzArray.h"
#include "core/vuzString.h"
#include "core/vuzTypes.h"
#include "video/EColorFormat.h"
#include "video/EDriverFeatures.h"
#include "video/EDriverTypes.h"
#include "video/EIndexTypes.h"
#include "video/EPrimitiveTypes.h"
#include "video/S3DVertex.h"
#include "video/SExposedVideoData.h"
#include "video/SLight.h"

namespace vuz {
namespace io {
class IAttributes;
class IReadFile;
} // namespace io

namespace scene {
class IMeshBuffer;
class IMeshManipulator;
} // namespace scene

namespace video {

class IDriverBinding;
class IGPUProgrammingServices;
class IImage;
class IImageLoader;
class IImageWriter;
class IMaterialRenderer;
class ITexture;
class SMaterial;
struct S3DVertexComponentArrays;

// Bits of the driver's option word. 0x1 to 0x8 are one exclusive group.
enum E_VIDEO_DRIVER_OPTION {
    OPTION_TEXTURE_16_BIT = 0x1,
    OPTION_TEXTURE_32_BIT = 0x2,
    OPTION_TEXTURE_FORMAT_KEEP = 0x4,
    OPTION_TEXTURE_FAST = 0x8,
    OPTION_TEXTURE_MIPMAPS = 0x10,
    OPTION_TEXTURE_NO_ALPHA = 0x20,
    OPTION_ZWRITE_ON_TRANSPARENT = 0x40,
    OPTION_BATCH_2D = 0x80,
    OPTION_SOLID_PASS = 0x100,
};

const u32 OPTION_TEXTURE_DEPTH_GROUP = 0xF;
const u32 DEFAULT_DRIVER_OPTIONS = OPTION_TEXTURE_32_BIT | OPTION_TEXTURE_MIPMAPS;

// How the logical picture is turned onto the window: none, -90, 180 or +90
// degrees. The game uses EOO_90, landscape on the portrait window.
enum E_ORTHO_ORIENTATION : s32 {
    EOO_0 = 0,
    EOO_MINUS_90 = 1,
    EOO_180 = 2,
    EOO_90 = 3,
};

// Bits of clearBuffers and swapBuffers.
enum E_CLEAR_BUFFER {
    ECB_COLOR = 1,
    ECB_DEPTH = 2,
};

// The driver's matrices: view, world, projection, then one texture matrix
// per texture unit.
enum E_TRANSFORMATION_STATE : s32 {
    ETS_VIEW = 0,
    ETS_WORLD = 1,
    ETS_PROJECTION = 2,
    ETS_TEXTURE_0 = 3,
    ETS_TEXTURE_1 = 4,
    ETS_TEXTURE_2 = 5,
    ETS_TEXTURE_3 = 6,
    ETS_COUNT = 7,
};

// Where a process buffer's memory lives: scratch for one draw, or kept in the
// mesh buffer's driver binding.
enum E_PROCESS_BUFFER_TYPE : s32 {
    EPBT_SCRATCH = 0,
    EPBT_BINDING = 1,
};

// The engine's one drawing interface: everything reaches the screen through
// it. Implementations keep this order of operations.
class IVideoDriver : public virtual IReferenceCounted
{
public:
    // What beginCompile records batched draws into.
    class ICompileData
    {
    public:
        virtual ~ICompileData() {}
        virtual void clear() = 0;
    };

    // Frame.
    virtual bool beginScene() = 0;
    virtual bool endScene() = 0;
    virtual int swapBuffers(int clearFlags) = 0;
    // mask: E_CLEAR_BUFFER bits.
    virtual void clearBuffers(int mask) = 0;

    // Stored only; GL sees them at the next clearBuffers.
    virtual void setClearColor(const SColor& color) = 0;
    virtual SColor getClearColor() const = 0;
    virtual void setClearDepth(f32 depth) = 0;
    virtual f32 getClearDepth() const = 0;
    virtual void setClearStencil(s32 stencil) = 0;
    virtual s32 getClearStencil() const = 0;

    // 2D scene and features.
    virtual bool beginScene2D() = 0;
    virtual bool endScene2D() = 0;
    virtual bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const = 0;
    virtual void disableFeature(E_VIDEO_DRIVER_FEATURE feature, bool flag = true) = 0;
    virtual bool checkDriverReset() = 0;
    // Another user of the GL context changed its state behind the driver:
    // GL is put back as the driver keeps it, and the cached states are sent
    // again before the next draw.
    virtual void restoreRenderStates() {}

    // State.
    virtual void setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& mat) = 0;
    virtual const core::matrix4& getTransform(E_TRANSFORMATION_STATE state) const = 0;
    virtual void setMaterial(const SMaterial& material) = 0;
    // The material may be turned into its 2D form.
    virtual void set2DMaterial(SMaterial& material) = 0;
    virtual void set2DTexture(const ITexture* texture, bool useAlphaChannel) = 0;
    virtual void set2DUseVertexAlpha(bool useVertexAlpha) = 0;

    // Textures. The table owns them: the getters hand out no reference.
    virtual ITexture* getTexture(const c8* filename) = 0;
    virtual ITexture* getTexture(const core::stringc& filename) = 0;
    virtual ITexture* getTexture(io::IReadFile* file, bool flag = false) = 0;
    virtual ITexture* getTextureByIndex(u32 index) = 0;
    virtual u32 getTextureCount() const = 0;
    virtual void renameTexture(ITexture* texture, const c8* newName) = 0;
    virtual ITexture* addTexture(const core::dimension2d<s32>& size, const c8* name,
                                 ECOLOR_FORMAT format = ECF_A8R8G8B8) = 0;
    virtual ITexture* addTexture(const c8* name, IImage* image) = 0;
    virtual ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = nullptr,
                                             ECOLOR_FORMAT format = ECF_A8R8G8B8) = 0;
    // Kept for old callers: the caller receives a reference of its own.
    virtual ITexture* createRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = nullptr) = 0;
    virtual void removeTexture(ITexture* texture) = 0;
    virtual void removeAllTextures() = 0;

    // Hardware buffers, texture tools, render target and viewport.
    virtual void removeHardwareBuffer(const scene::IMeshBuffer* mb) = 0;
    virtual void removeAllHardwareBuffers() = 0;
    virtual void makeColorKeyTexture(ITexture* texture, SColor color) const = 0;
    virtual void makeColorKeyTexture(ITexture* texture, core::position2d<s32> colorKeyPixelPos) const = 0;
    virtual void makeNormalMapTexture(ITexture* texture, f32 amplitude = 1.0f) const = 0;
    virtual bool setRenderTarget(ITexture* texture, s32 clearFlags = ECB_COLOR | ECB_DEPTH) = 0;
    virtual void setViewPort(const core::rect<s32>& area) = 0;
    virtual ITexture* createDeviceDependentNativeTexture(const c8* name, s32 width, s32 height, s32 format,
                                                         void* data) = 0;
    virtual const core::rect<s32>& getViewPort() const = 0;

    // Drawing.
    virtual void drawVertexPrimitiveList(const void* vertices, const void* indexList, u32 vertexStart,
                                         u32 vertexEnd, u32 primitiveCount, E_VERTEX_TYPE vType,
                                         E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType,
                                         IDriverBinding** binding) = 0;
    virtual void draw3DLine(const core::vector3df& start, const core::vector3df& end,
                            SColor color = SColor(0xFFFFFFFF)) = 0;
    virtual void draw3DTriangle(const core::triangle3df& triangle, SColor color = SColor(0xFFFFFFFF)) = 0;
    virtual void draw3DBox(const core::aabbox3df& box, SColor color = SColor(0xFFFFFFFF)) = 0;
    virtual void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos) = 0;
    virtual void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos,
                             const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect = nullptr,
                             SColor color = SColor(0xFFFFFFFF), bool useAlphaChannelOfTexture = false) = 0;
    // Draws sourceRects[indices[i]] side by side, kerningWidth apart.
    virtual void draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
                             const core::array<core::rect<s32>>& sourceRects, const core::array<s32>& indices,
                             s32 kerningWidth = 0, const core::rect<s32>* clipRect = nullptr,
                             SColor color = SColor(0xFFFFFFFF), bool useAlphaChannelOfTexture = false) = 0;
    // colors: upper-left, lower-left, lower-right, upper-right; null is all white.
    virtual void draw2DImage(const ITexture* texture, const core::rect<s32>& destRect,
                             const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect = nullptr,
                             const SColor* colors = nullptr, bool useAlphaChannelOfTexture = false) = 0;
    virtual void draw2DRectangle(SColor color, const core::rect<s32>& pos,
                                 const core::rect<s32>* clip = nullptr) = 0;
    virtual void draw2DRectangle(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorLeftDown,
                                 SColor colorRightUp, SColor colorRightDown,
                                 const core::rect<s32>* clip = nullptr) = 0;
    virtual void draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end,
                            SColor color = SColor(0xFFFFFFFF)) = 0;
    virtual void draw2DPolygon(core::position2d<s32> center, f32 radius, SColor color = SColor(0x64FFFFFF),
                               s32 vertexCount = 10) = 0;
    // The textured quad of the current 2D texture; colors as for draw2DImage.
    virtual void draw2DRectangle(const core::rect<s32>& destRect, const core::rect<s32>& sourceRect,
                                 const SColor* colors, const core::rect<s32>* clip = nullptr) = 0;
    virtual void drawStencilShadowVolume(const core::vector3df* triangles, s32 count, bool zfail = true) = 0;
    virtual void drawStencilShadow(bool clearStencilBuffer = false, SColor leftUpEdge = SColor(0, 0, 0, 0),
                                   SColor rightUpEdge = SColor(0, 0, 0, 0),
                                   SColor leftDownEdge = SColor(0, 0, 0, 0),
                                   SColor rightDownEdge = SColor(0, 0, 0, 0)) = 0;
    virtual void drawMeshBuffer(const scene::IMeshBuffer* mb) = 0;
    virtual void setFog(SColor color = SColor(0, 255, 255, 255), bool linearFog = true, f32 start = 50.0f,
                        f32 end = 100.0f, f32 density = 0.01f, bool pixelFog = false, bool rangeFog = false) = 0;

    // Queries and lights.
    virtual ECOLOR_FORMAT getColorFormat() const = 0;
    virtual const core::dimension2d<s32>& getScreenSize() const = 0;
    virtual const core::dimension2d<s32>& getCurrentRenderTargetSize() const = 0;
    virtual s32 getFPS() const = 0;
    virtual u32 getPrimitiveCountDrawn(u32 param = 0) const = 0;
    virtual u32 getDrawCallCount() const = 0;
    virtual u32 getDrawCall2DCount() const = 0;
    virtual u32 getTextureBindingCount() const = 0;
    virtual void deleteAllDynamicLights() = 0;
    virtual void addDynamicLight(const SLight& light) = 0;
    virtual u32 getMaximalDynamicLightAmount() const = 0;
    virtual u32 getDynamicLightCount() const = 0;
    // Null past the end.
    virtual const SLight* getDynamicLight(u32 idx) const = 0;
    virtual const wchar_t* getName() const = 0;

    // Images. The create operations give the caller one reference.
    virtual void addExternalImageLoader(IImageLoader* loader) = 0;
    virtual void addExternalImageWriter(IImageWriter* writer) = 0;
    virtual u32 getMaximalPrimitiveCount() const = 0;
    virtual IImage* createImageFromFile(const c8* filename) = 0;
    virtual IImage* createImageFromFile(io::IReadFile* file) = 0;
    virtual bool writeImageToFile(IImage* image, const c8* filename, u32 param = 0) = 0;
    virtual IImage* createImageFromData(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data,
                                        bool ownForeignMemory = false, bool deleteMemory = true) = 0;
    virtual IImage* createImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size) = 0;
    virtual IImage* createImage(ECOLOR_FORMAT format, IImage* imageToCopy) = 0;
    virtual IImage* createImage(IImage* imageToCopy, const core::position2d<s32>& pos,
                                const core::dimension2d<s32>& size) = 0;
    virtual void OnResize(const core::dimension2d<s32>& size) = 0;

    // Registries and services.
    // The new material type id, or -1 for a null renderer. Ids 0 to 26 are
    // the built-in types.
    virtual s32 addMaterialRenderer(IMaterialRenderer* renderer, const c8* name = nullptr) = 0;
    virtual IMaterialRenderer* getMaterialRenderer(u32 idx) = 0;
    virtual u32 getMaterialRendererCount() const = 0;
    virtual const c8* getMaterialRendererName(u32 idx) const = 0;
    virtual void setMaterialRendererName(s32 idx, const c8* name) = 0;
    virtual io::IAttributes* createAttributesFromMaterial(const SMaterial& material) = 0;
    virtual void fillMaterialStructureFromAttributes(SMaterial& outMaterial, io::IAttributes* attributes) = 0;
    virtual const SExposedVideoData& getExposedVideoData() = 0;
    virtual E_DRIVER_TYPE getDriverType() const = 0;
    virtual IGPUProgrammingServices* getGPUProgrammingServices() = 0;
    virtual scene::IMeshManipulator* getMeshManipulator() = 0;
    virtual IImage* createScreenShot() = 0;
    virtual ITexture* findTexture(const c8* filename) = 0;

    // Clip planes, ambient light, texture size and orientation.
    virtual bool setClipPlane(u32 index, const core::plane3df& plane, bool enable = false) = 0;
    virtual void enableClipPlane(u32 index, bool enable) = 0;
    virtual core::stringc getVendorInfo() = 0;
    virtual void setAmbientLight(const SColorf& color) = 0;
    virtual void setMaxTextureSize(const core::dimension2d<s32>& size) = 0;
    virtual const core::dimension2d<s32>& getMaxTextureSize() const = 0;
    virtual void setOrthoOrientation(E_ORTHO_ORIENTATION orientation) = 0;
    virtual E_ORTHO_ORIENTATION getOrthoOrientation() const = 0;
    virtual void setOrientation3D(E_ORTHO_ORIENTATION orientation) = 0;
    virtual E_ORTHO_ORIENTATION getOrientation3D() const = 0;
    // Rotate 16 matrix elements in place for a quarter-turned screen.
    virtual void Orientation3DProjectionTransform(f32* matrix, E_ORTHO_ORIENTATION orientation) = 0;
    virtual void Orientation3DViewTransform(f32* matrix, E_ORTHO_ORIENTATION orientation) = 0;
    // Between window positions and the rotated drawing space of the 3D orientation.
    virtual void Orientation3D_ScreenPos2Internal(s32& x, s32& y) = 0;
    virtual void Orientation3D_Internal2ScreenPos(s32& x, s32& y) = 0;

    // Scissor, masks, options, batching and process buffers.
    virtual void setScissor(const core::rect<s32>& rect) = 0;
    virtual void resetScissor() = 0;
    virtual void setColorMask(bool red, bool green, bool blue, bool alpha) = 0;
    virtual void setDepthRange(f32 zNear, f32 zFar) = 0;
    virtual const SColorf& getAmbientLight() const = 0;
    // True when any of the given option bits is set.
    virtual bool getOption(u32 option) const = 0;
    virtual void setOption(u32 option, bool value) = 0;
    // Draws what the 2D batch holds.
    virtual void flush() {}
    virtual void beginCompile(ICompileData* data) = 0;
    virtual void endCompile() = 0;
    virtual s32 getProcessBuffer(u32 vertexStart, u32 vertexEnd, u32 componentMask, E_PROCESS_BUFFER_TYPE type,
                                 S3DVertexComponentArrays& arrays, IDriverBinding** binding,
                                 bool allowCreate) = 0;
    virtual void releaseProcessBuffer(E_PROCESS_BUFFER_TYPE type, void* buffer, u32 vertexStart, u32 stride) = 0;
    virtual IDriverBinding* createBinding() = 0;

    virtual ~IVideoDriver() {}
};

} // namespace video
} // namespace vuz
