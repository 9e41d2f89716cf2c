#pragma once

#include "core/vuzString.h"
#include "video/CCommonGLExtensionHandler.h"
#include "video/CNullDriver.h"
#include "video/IMaterialRendererServices.h"
#include "video/S3DVertexComponentArrays.h"

namespace vuz {
namespace video {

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

    // The GL_VENDOR text read at start-up.
    core::stringc getVendorInfo() override { return VendorName; }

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
    u32 getMaximalPrimitiveCount() const override { return 65535; }
    ECOLOR_FORMAT getColorFormat() const override { return ColorFormat; }
    IImage* createScreenShot() override;
    // Draws the pending 2D batch. Until the batch buffer exists nothing is
    // ever pending, so there is nothing to draw yet.
    void flush() {}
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
    S3DVertexComponentArrays ConversionArrays;
    u32 EnabledClientArrays = EVA_POSITION;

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
    void updateTextureParameters(ITexture* texture);
    // Held by the batch buffer once it exists.
    SMaterial CurrentMaterial;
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
