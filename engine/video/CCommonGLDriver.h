#pragma once

#include "core/vuzString.h"
#include "video/CBatchBuffer.h"
#include "video/CCommonGLExtensionHandler.h"
#include "video/CNullDriver.h"
#include "video/IBatchCompileTarget.h"
#include "video/IDriverBinding.h"
#include "video/IMaterialRendererServices.h"
#include "video/S3DVertexComponentArrays.h"

#include <cstddef>

namespace vuz {
namespace video {

// Process buffers, driver bindings and hardware buffers
// Base of a binding that may hold a process buffer of its driver. Derived
// calls releaseHeldBuffer() from its own destructor, while its fields are
// still alive; Derived has Buffer and Driver members.
template <class Derived, class Interface>
struct SProcessBufferBindingBase : public Interface
{
protected:
    void releaseHeldBuffer()
    {
        Derived* self = static_cast<Derived*>(this);
        if (self->Buffer && self->Driver)
            self->Driver->releaseProcessBuffer(EPBT_BINDING, static_cast<IDriverBinding*>(self), 0, 0);
    }
};

// The fixed-function OpenGL ES 1.x renderer under the GL ES leaf. Every GL
// call of the driver is made in this class or in the leaf.
class CCommonGLDriver : public CNullDriver, public IMaterialRendererServices, public CCommonGLExtensionHandler
{
public:
    // The u32 and the two flags are not used at this level.
    CCommonGLDriver(const core::dimension2d<s32>& screenSize, u32 windowId, bool stencilBuffer,
                    io::IFileSystem* io, bool antiAlias);
    ~CCommonGLDriver() override;

    // The leaf's window part first, then the GL start-up state.
    bool initDriver(const core::dimension2d<s32>& screenSize, u32 windowId, u32 bits, bool vsync,
                    bool stencilBuffer);

    bool beginScene() override;
    bool endScene() override;
    int swapBuffers(int clearFlags) override;
    void clearBuffers(int mask) override;

    void setClearColor(const SColor& color) override { ClearColor = color; }
    SColor getClearColor() const override { return ClearColor; }
    void setClearDepth(f32 depth) override { ClearDepth = depth; }
    f32 getClearDepth() const override { return ClearDepth; }

    const wchar_t* getName() const override { return Name.c_str(); }
    E_DRIVER_TYPE getDriverType() const override { return EDT_COMMON_GL; }

    void setOrthoOrientation(E_ORTHO_ORIENTATION orientation) override { Orientation2D = orientation; }
    E_ORTHO_ORIENTATION getOrthoOrientation() const override { return Orientation2D; }
    void setOrientation3D(E_ORTHO_ORIENTATION orientation) override { Orientation3D = orientation; }
    E_ORTHO_ORIENTATION getOrientation3D() const override { return Orientation3D; }

    // Transforms and scissor
    void setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& mat) override;
    const core::matrix4& getTransform(E_TRANSFORMATION_STATE state) const override;
    void setScissor(const core::rect<s32>& rect) override;
    void resetScissor() override;
    // Sends the dirty matrices to GL; force sends all of them.
    void applyMatricesChanges(bool force);
    // Engine texture matrices are 2D affine; GL wants a full 4x4.
    static void createGLTextureMatrix(f32* out, const core::matrix4& m);

    // Primitive lists and vertex arrays
    void drawVertexPrimitiveList(const void* vertices, const void* indexList, u32 vertexStart, u32 vertexEnd,
                                 u32 primitiveCount, E_VERTEX_TYPE vType, E_PRIMITIVE_TYPE pType,
                                 E_INDEX_TYPE iType, IDriverBinding** binding) override;
    void draw3DLine(const core::vector3df& start, const core::vector3df& end,
                    SColor color = SColor(0xFFFFFFFF)) override;
    void drawMeshBuffer(const scene::IMeshBuffer* mb) override;
    // The client arrays GL has enabled, as vertex attribute bits.
    u32 getEnabledClientArrays() const { return EnabledClientArrays; }
    // Whether GL takes 32-bit indices (GL_OES_element_index_uint), as the
    // context's extension string said at start-up; without it such draws are
    // refused. The setter lets a test stand in for a context that lacks it.
    bool hasElementIndexUint() const { return ElementIndexUint; }
    void setElementIndexUint(bool supported) { ElementIndexUint = supported; }
    // Whether the space-separated extension list names the extension exactly.
    static bool listsGLExtension(const c8* extensions, const c8* name);

    // The GL_VENDOR text read at start-up.
    core::stringc getVendorInfo() override { return VendorName; }

    // 2D drawing and batching
    bool beginScene2D() override;
    bool endScene2D() override;
    void set2DMaterial(SMaterial& material) override;
    void set2DTexture(const ITexture* texture, bool useAlphaChannel) override;
    void set2DUseVertexAlpha(bool use) override;
    void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos) override
    {
        CNullDriver::draw2DImage(texture, destPos);
    }
    void draw2DImage(const ITexture* texture, const core::position2d<s32>& position, const core::rect<s32>& sourceRect,
                     const core::rect<s32>* clipRect = nullptr, SColor color = SColor(0xFFFFFFFF),
                     bool useAlphaChannel = false) override;
    void draw2DImage(const ITexture* texture, const core::rect<s32>& destRect, const core::rect<s32>& sourceRect,
                     const core::rect<s32>* clipRect = nullptr, const SColor* colors = nullptr,
                     bool useAlphaChannel = false) override;
    void draw2DImage(const ITexture* texture, const core::position2d<s32>& position,
                     const core::array<core::rect<s32>>& sourceRects, const core::array<s32>& indices,
                     const core::rect<s32>* clipRect, SColor color, bool useAlphaChannel);
    void draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
                     const core::array<core::rect<s32>>& sourceRects, const core::array<s32>& indices,
                     s32 kerningWidth = 0, const core::rect<s32>* clipRect = nullptr,
                     SColor color = SColor(0xFFFFFFFF), bool useAlphaChannelOfTexture = false) override
    {
        CNullDriver::draw2DImage(texture, pos, sourceRects, indices, kerningWidth, clipRect, color,
                                 useAlphaChannelOfTexture);
    }
    void draw2DRectangle(SColor color, const core::rect<s32>& rect, const core::rect<s32>* clipRect = nullptr) override;
    void draw2DRectangle(const core::rect<s32>& rect, SColor c0, SColor c1, SColor c2, SColor c3,
                         const core::rect<s32>* clipRect = nullptr) override;
    // The textured-quad routine every 2D image and rectangle ends in.
    void draw2DRectangle(const core::rect<s32>& destRect, const core::rect<s32>& sourceRect, const SColor* colors,
                         const core::rect<s32>* clipRect = nullptr) override;
    void draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end,
                    SColor color = SColor(0xFFFFFFFF)) override;
    void allocateDynamicBatch(u32 vertexBytes, u32 indexBytes);
    void releaseDynamicBatch(u32* vertexCapacity = nullptr, u32* indexCapacity = nullptr);
    void setDynamicBatchCapatity(u32 vertexBytes, u32 indexBytes)
    {
        DynamicVertexBytes = vertexBytes;
        DynamicIndexBytes = indexBytes;
    }
    void setMaxBatchSegmentSize(u32 vertices) { MaxBatchSegmentSize = vertices; }
    const scene::CBatchBuffer* getBatchBuffer() const { return Batch.Buffer; }
    // Compile mode: batched draws go to the target instead of GL. Through
    // the interface only SBatchCompileData starts a compile.
    void beginCompile(ICompileData* data) override;
    void beginCompile(const SBatchCompileData& data);
    void endCompile() override;
    bool isCompiling() const { return CompileTarget != nullptr; }

    // Core state setters, features and screenshots
    bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const override;
    void setOption(u32 option, bool value) override;
    void setViewPort(const core::rect<s32>& area) override;
    void OnResize(const core::dimension2d<s32>& size) override;
    void setFog(SColor color = SColor(0, 255, 255, 255), bool linearFog = true, f32 start = 50.0f,
                f32 end = 100.0f, f32 density = 0.01f, bool pixelFog = false, bool rangeFog = false) override;
    void setAmbientLight(const SColorf& color) override;
    void addDynamicLight(const SLight& light) override;
    void deleteAllDynamicLights() override;
    u32 getMaximalDynamicLightAmount() const override { return MaxLights; }
    bool setClipPlane(u32 index, const core::plane3df& plane, bool enable = false) override;
    void enableClipPlane(u32 index, bool enable) override;
    void setDepthRange(f32 zNear, f32 zFar) override;
    void setColorMask(bool red, bool green, bool blue, bool alpha) override;
    bool setRenderTarget(ITexture* texture, s32 clearFlags = ECB_COLOR | ECB_DEPTH) override;
    ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name, bool, bool);
    ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = nullptr,
                                     ECOLOR_FORMAT format = ECF_A8R8G8B8) override;
    const core::dimension2d<s32>& getCurrentRenderTargetSize() const override;
    // The most one GL draw is given; longer lists go in pieces (drawPrimitives).
    u32 getMaximalPrimitiveCount() const override { return 65535; }
    ECOLOR_FORMAT getColorFormat() const override { return ColorFormat; }
    IImage* createScreenShot() override;
    // Draws the pending 2D batch (see the 2D drawing and batching section).
    void flush();
    // Software texture-coordinate generation per unit (1 sphere map, 2
    // simple sphere map, 0 off), set by the reflective material renderers.
    void setTextureGeneration(u32 unit, s32 mode);
    u32 getTextureGenerationMask() const { return TexGenMask; }
    s32 getTextureGenerationMode(u32 unit) const { return unit < 4 ? TexGenMode[unit] : 0; }

    // No shaders and no post-processing on this fixed-function driver.
    IGPUProgrammingServices* getGPUProgrammingServices() override;
    bool setVertexShaderConstant(const c8* name, const f32* floats, s32 count);
    void setVertexShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1);
    bool setPixelShaderConstant(const c8* name, const f32* floats, s32 count);
    void setPixelShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1);
    IVideoDriver* getVideoDriver() { return this; }
    bool testGLError() { return false; }
    // Accepted and ignored: there is no post-process pass and no stencil
    // shadow state to reset; the pending batch and GL are left as they are.
    virtual void beginPostProcess() {}
    virtual void endPostProcess() {}
    virtual void createPostProcess() {}
    virtual void destroyPostProcess() {}
    // No post-process object ever exists.
    virtual void* getPostProcess() { return nullptr; }
    virtual void resetSShadowState() {}
    s32 addShaderMaterial(const c8* vertexShaderProgram, const c8* pixelShaderProgram,
                          IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                          s32 userData) override;
    s32 addHighLevelShaderMaterial(const c8* vertexShaderProgram, const c8* vertexShaderEntryPointName,
                                   E_VERTEX_SHADER_TYPE vsCompileTarget, const c8* pixelShaderProgram,
                                   const c8* pixelShaderEntryPointName, E_PIXEL_SHADER_TYPE psCompileTarget,
                                   IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                   s32 userData) override;

    // Render-state cache and materials
    void setMaterial(const SMaterial& material) override;
    void restoreRenderStates() override;
    void setCurrentMaterial(const SMaterial& material);
    // Bring GL in line with the current material before a draw.
    void setRenderStates3DMode();
    void setRenderStates2DMode();
    void setBasicRenderStates(const SMaterial& material, const SMaterial& lastMaterial,
                              bool resetAllRenderstates);
    // Binds only when the unit's texture changes; does not grab it.
    bool setTexture(u32 unit, ITexture* texture);
    bool disableTextures(u32 fromUnit = 0);
    const SMaterial& getCurrentMaterial() const { return CurrentMaterial; }
    const SMaterial& getLastMaterial() const { return LastMaterial; }

    // GL textures
    // The texture the driver has recorded as bound on a unit (null when none).
    ITexture* getCurrentTexture(u32 unit) const { return unit < 4 ? CurrentTexture[unit] : nullptr; }
    // A render target backed by a frame buffer; only the leaf makes them.
    virtual ITexture* createDeviceDependentRTTexture(const core::dimension2d<s32>&, const c8*, bool, bool)
    {
        return nullptr;
    }

    // Process buffers, driver bindings and hardware buffers
    // The driver's per-mesh-buffer record; deleted by the mesh buffer.
    struct SBinding : public SProcessBufferBindingBase<SBinding, IBatchBinding>
    {
        explicit SBinding(CCommonGLDriver* driver) : Driver(driver) {}
        ~SBinding() override { releaseHeldBuffer(); }
        E_DRIVER_TYPE getDriverType() const override { return EDT_COMMON_GL; }

        // Set by batched draws in compile mode.
        void* CompileTarget = nullptr;
        s32 SegmentId = 0;
        s32 SubRangeId = 0;
        // Where vertex 0 would be: vertex i of the range is at Buffer + i * Stride.
        u8* Buffer = nullptr;
        u32 VertexStart = 0;
        u32 VertexEnd = 0;
        u32 Mask = 0;
        u32 Stride = 0;
        CCommonGLDriver* Driver;
    };
    class SHWBufferLink_opengl : public SHWBufferLink
    {
    public:
        explicit SHWBufferLink_opengl(const scene::IMeshBuffer* meshBuffer) : SHWBufferLink(meshBuffer) {}
        u32 VertexBufferName = 0;
        u32 IndexBufferName = 0;
        u32 VertexBufferSize = 0;
        u32 IndexBufferSize = 0;
    };
    s32 getProcessBuffer(u32 vertexStart, u32 vertexEnd, u32 componentMask, E_PROCESS_BUFFER_TYPE type,
                         S3DVertexComponentArrays& arrays, IDriverBinding** binding, bool allowCreate) override;
    void releaseProcessBuffer(E_PROCESS_BUFFER_TYPE type, void* buffer, u32 vertexStart, u32 stride) override;
    IDriverBinding* createBinding() override;
    IDriverBinding* ensureBinding(IDriverBinding** binding);
    SHWBufferLink* createHardwareBuffer(const scene::IMeshBuffer* mb) override;
    bool updateHardwareBuffer(SHWBufferLink* link) override;
    bool updateVertexHardwareBuffer(SHWBufferLink_opengl* link);
    bool updateIndexHardwareBuffer(SHWBufferLink_opengl* link);
    void drawHardwareBuffer(SHWBufferLink* link) override;
    void deleteHardwareBuffer(SHWBufferLink* link) override;

protected:
    // The window and the context come from the device.
    virtual bool initWindowsDriver(const core::dimension2d<s32>& screenSize, u32 windowId, u32 bits,
                                   bool vsync, bool stencilBuffer) = 0;

    bool genericDriverInit(const core::dimension2d<s32>& screenSize, bool stencilBuffer);

    // Transforms and scissor
    enum E_RENDER_MODE : s32 { ERM_NONE = 0, ERM_2D = 1, ERM_3D = 2 };
    bool isLayerRenderTarget(u32 layer) const;
    core::matrix4 Matrices[ETS_COUNT];
    // The projection as last set: the 2D upload rotates a copy of it, so a
    // second upload never rotates twice.
    core::matrix4 UnrotatedProjection;
    u16 MatrixDirty = 0;
    s32 RenderMode = ERM_NONE;
    bool Flushing = false;
    bool LastFlushing = false;
    core::matrix4 RenderTargetFlip = makeRenderTargetFlip();
    static core::matrix4 makeRenderTargetFlip();

    // Primitive lists and vertex arrays
    // The direct path, which every draw ends in.
    void drawVertexPrimitiveList(const void* vertices, const void* indexList, u32 vertexStart, u32 vertexEnd,
                                 u32 primitiveCount, E_VERTEX_TYPE vType, E_PRIMITIVE_TYPE pType,
                                 E_INDEX_TYPE iType, bool isHardwareBuffer);
    bool convertVertexType(const void* vertices, u32 vertexStart, u32 vertexEnd, E_VERTEX_TYPE vType,
                           void*& colorArray);
    u32 setupArrays(u32 mask, const S3DVertexComponentArrays& arrays, bool isHardwareBuffer,
                    bool* textureMatrixModeEntered);
    void unsetupArrays(u32 mask, const S3DVertexComponentArrays& arrays, bool textureMatrixModeEntered);
    void setupArrayEnables(u32 mask);
    void softTexGen(u32 units, void* buffers[4], S3DVertexComponentArrays& arrays, u32 vertexStart,
                    u32 vertexEnd);
    void drawPrimitives(const void* indexList, u32 primitiveCount, E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType);
    // One GL draw's worth; firstVertex is where a point list starts.
    void drawPrimitivePiece(const void* indexList, std::size_t firstVertex, u32 primitiveCount,
                            E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType);
    S3DVertexComponentArrays ConversionArrays;
    u32 EnabledClientArrays = EVA_POSITION;
    bool ElementIndexUint = false;

    // 2D drawing and batching
    // Appends the draw to the batch when it qualifies (true); otherwise
    // flushes what is pending so the direct draw keeps its order.
    bool batchDraw(const void* vertices, const void* indexList, u32 vertexStart, u32 vertexEnd, u32 primitiveCount,
                   E_VERTEX_TYPE vType, E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType,
                   IDriverBinding** binding = nullptr);
    void drawQuads(const core::rect<s32>& destRect, const core::rect<f32>& textureRect, const SColor* colors);
    // The vertex layout follows the material; a pending batch keeps the old one.
    void commitBatchMask(u32 mask);
    bool SavedBatchOption = false;
    // Projection, world and view as they were before beginScene2D.
    core::matrix4 Saved2DProjection;
    core::matrix4 Saved2DWorld;
    core::matrix4 Saved2DView;
    u32 MaxBatchSegmentSize = 16;
    u32 DynamicVertexBytes = 8192;
    u32 DynamicIndexBytes = 1024;
    void* DynamicVertexStorage = nullptr;
    void* DynamicIndexStorage = nullptr;
    // Compile state
    IBatchCompileTarget* CompileTarget = nullptr;
    s32 CompileSegmentId = -1;
    s32 CompileSubRangeId = -1;
    u32 SavedSegmentSize = 16;
    u32 SavedDynamicVertexBytes = 0;
    u32 SavedDynamicIndexBytes = 0;
    bool SavedCompileBatchOption = false;

    // Core state setters, features and screenshots
    // The leaf registers the built-in renderers, ids 0 to 26.
    virtual void createMaterialRenderers() = 0;
    ITexture* RenderTargetTexture = nullptr;
    core::dimension2d<s32> RenderTargetSize{0, 0};
    s32 LastSetLight = -1;
    core::array<core::plane3df> UserClipPlanes;
    core::array<bool> UserClipPlaneEnabled;
    u32 TexGenMask = 0;
    s32 TexGenMode[4] = {0, 0, 0, 0};
    ECOLOR_FORMAT ColorFormat = ECF_R8G8B8;

    // Render-state cache and materials
    void applyCurrentMaterial();
    u32 getMaterialVertexMask(const SMaterial& material);
    // 2D batching: the batch buffer owns the current material, so it must
    // come first. The holder drops the buffer with the driver.
    struct SBatchBufferHolder
    {
        scene::CBatchBuffer* Buffer;
        ~SBatchBufferHolder() { Buffer->drop(); }
    };
    SBatchBufferHolder Batch{new scene::CBatchBuffer(this)};
    // The batch buffer's material.
    SMaterial& CurrentMaterial = Batch.Buffer->getMaterial();
    SMaterial LastMaterial;
    bool ResetRenderStates = true;
    ITexture* CurrentTexture[4] = {nullptr, nullptr, nullptr, nullptr};

private:
    core::stringw Name;
    E_ORTHO_ORIENTATION Orientation2D;
    E_ORTHO_ORIENTATION Orientation3D;
    SColor ClearColor;
    f32 ClearDepth;
    core::stringc VendorName;
};

} // namespace video
} // namespace vuz
