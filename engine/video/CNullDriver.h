/*
 * Provides the shared base of the video drivers, which is also a complete driver that draws
 * nothing. Inline bodies ignore the drawing and state calls or answer them with fixed values,
 * while lights, fog, material renderers, image loaders and sizes live in protected fields that
 * derived drivers share. Texture calls go through the texture manager, and the device-dependent
 * factories are hooks for a driver that can make real textures. Mesh buffers map to SHWBufferLink
 * objects, which a derived driver creates, updates and draws through virtual methods. Several
 * setters store nothing, so a driver that overrides one of them must override its getter too.
 */
#pragma once

#include "core/vuzArray.h"
#include "core/vuzMap.h"
#include "core/vuzString.h"
#include "video/IGPUProgrammingServices.h"
#include "video/IVideoDriver.h"
#include "video/SMaterial.h"

namespace vuz {
namespace io {
class IFileSystem;
class IWriteFile;
} // namespace io

namespace video {

// Only pointers to the manager appear in this header, so its definition is not pulled in; a source
// file that calls its methods must include it.
class CTextureManager;
class CNullDriver;

// Makes the texture manager of a new driver. The device's factory installs
// one so that a replaced factory also makes the drivers' managers; without
// one a plain CTextureManager is made.
typedef CTextureManager* (*TextureManagerCreator)(CNullDriver* driver);
// The setting belongs to no particular driver and matters when one is made, so a creator has to be
// installed before the driver that should use it. A plain function pointer carries no state of its
// own; the creator works from the driver it is handed.
void setTextureManagerCreator(TextureManagerCreator creator);
TextureManagerCreator getTextureManagerCreator();

// The device-independent driver: textures (through the texture manager),
// material renderers, image loaders and writers, dynamic lights, hardware
// buffer links, options, fog and sizes. Every drawing operation does nothing,
// so created directly it is the device's null driver.
class CNullDriver : public IVideoDriver, public IGPUProgrammingServices
{
public:
    CNullDriver(io::IFileSystem* io, const core::dimension2d<s32>& screenSize);

    // Frame.
    bool beginScene() override { return true; }
    bool endScene() override;
    int swapBuffers(int) override { return 1; }
    void clearBuffers(int) override {}

    // The clear setters drop their values, so the getters do not read them back: they give colour
    // word 0, depth 1.0 and stencil 0 whatever was set.
    void setClearColor(const SColor&) override {}
    SColor getClearColor() const override { return SColor(0); }
    void setClearDepth(f32) override {}
    f32 getClearDepth() const override { return 1.0f; }
    void setClearStencil(s32) override {}
    s32 getClearStencil() const override { return 0; }

    bool beginScene2D() override { return true; }
    bool endScene2D() override { return true; }
    // False for every feature, without a look at FeatureEnabled. A driver that supports features
    // has to override this.
    bool queryFeature(E_VIDEO_DRIVER_FEATURE) const override { return false; }
    // Nothing reads the switches.
    void disableFeature(E_VIDEO_DRIVER_FEATURE feature, bool flag = true) override;
    bool checkDriverReset() override { return false; }

    // The matrix is not stored, so getTransform() returns the same value after this call as before
    // it. A driver that needs the matrices must override both.
    void setTransform(E_TRANSFORMATION_STATE, const core::matrix4&) override {}
    // The same identity for every state.
    const core::matrix4& getTransform(E_TRANSFORMATION_STATE) const override { return TransformationMatrix; }
    void setMaterial(const SMaterial&) override {}
    void set2DMaterial(SMaterial&) override {}
    void set2DTexture(const ITexture*, bool) override {}
    void set2DUseVertexAlpha(bool) override {}

    // Textures: the texture manager's operations.
    ITexture* getTexture(const c8* filename) override;
    ITexture* getTexture(const core::stringc& filename) override;
    ITexture* getTexture(io::IReadFile* file, bool flag = false) override;
    ITexture* getTextureByIndex(u32 index) override;
    u32 getTextureCount() const override;
    void renameTexture(ITexture* texture, const c8* newName) override;
    // A derived class that overrides one addTexture hides the others by name, the non-virtual one
    // further down included, for calls made through its own type. A using-declaration brings them
    // back; the same holds for the getTexture, draw2DImage and draw2DRectangle overloads.
    ITexture* addTexture(const core::dimension2d<s32>& size, const c8* name,
                         ECOLOR_FORMAT format = ECF_A8R8G8B8) override;
    ITexture* addTexture(const c8* name, IImage* image) override;
    ITexture* addRenderTargetTexture(const core::dimension2d<s32>&, const c8* = nullptr,
                                     ECOLOR_FORMAT = ECF_A8R8G8B8) override
    {
        return nullptr;
    }
    ITexture* createRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = nullptr) override;
    void removeTexture(ITexture* texture) override;
    void removeAllTextures() override;

    void removeHardwareBuffer(const scene::IMeshBuffer* mb) override;
    void removeAllHardwareBuffers() override;
    // Works in place: pixels that match the key become transparent black and the rest opaque. The
    // const covers the driver, not the texture. A null texture is ignored, and a format other than
    // A1R5G5B5 or A8R8G8B8 is logged and left unchanged.
    void makeColorKeyTexture(ITexture* texture, SColor color) const override;
    // Takes the key from a pixel of the texture itself. A position outside the texture is logged
    // and changes no pixel.
    void makeColorKeyTexture(ITexture* texture, core::position2d<s32> colorKeyPixelPos) const override;
    // Overwrites the height image with its normals, so a second call would read normals as
    // heights. The amplitude scales the slopes: 0 gives a flat map, and a negative value turns the
    // slopes round.
    void makeNormalMapTexture(ITexture* texture, f32 amplitude = 1.0f) const override;
    // False tells the caller that the target did not change. That is why
    // getCurrentRenderTargetSize() can return the screen size here; a driver that switches targets
    // must override both.
    bool setRenderTarget(ITexture*, s32 = ECB_COLOR | ECB_DEPTH) override { return false; }
    void setViewPort(const core::rect<s32>&) override {}
    ITexture* createDeviceDependentNativeTexture(const c8*, s32, s32, s32, void*) override { return nullptr; }
    // The point conversions Orientation3D_ScreenPos2Internal() and
    // Orientation3D_Internal2ScreenPos() take their width and height from this virtual call. As
    // setViewPort() stores nothing here, a driver with a real viewport must override this or keep
    // ViewPort up to date.
    const core::rect<s32>& getViewPort() const override { return ViewPort; }

    // Drawing: nothing reaches a screen. The composite forms still break
    // their work down into the primitive forms, which derived drivers draw.
    void drawVertexPrimitiveList(const void*, const void*, u32, u32, u32, E_VERTEX_TYPE, E_PRIMITIVE_TYPE,
                                 E_INDEX_TYPE, IDriverBinding**) override
    {
    }
    void draw3DLine(const core::vector3df&, const core::vector3df&, SColor = SColor(0xFFFFFFFF)) override {}
    // Default arguments of a virtual method come from the static type of the call, not from the
    // override that runs. The defaults in this class therefore have to agree with those of
    // IVideoDriver and of derived drivers, or the same call would differ with the pointer type.
    void draw3DTriangle(const core::triangle3df& triangle, SColor color = SColor(0xFFFFFFFF)) override;
    void draw3DBox(const core::aabbox3df& box, SColor color = SColor(0xFFFFFFFF)) override;
    void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos) override;
    void draw2DImage(const ITexture*, const core::position2d<s32>&, const core::rect<s32>&,
                     const core::rect<s32>* = nullptr, SColor = SColor(0xFFFFFFFF), bool = false) override
    {
    }
    void draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
                     const core::array<core::rect<s32>>& sourceRects, const core::array<s32>& indices,
                     s32 kerningWidth = 0, const core::rect<s32>* clipRect = nullptr,
                     SColor color = SColor(0xFFFFFFFF), bool useAlphaChannelOfTexture = false) override;
    void draw2DImage(const ITexture*, const core::rect<s32>&, const core::rect<s32>&,
                     const core::rect<s32>* = nullptr, const SColor* = nullptr, bool = false) override
    {
    }
    void draw2DRectangle(SColor, const core::rect<s32>&, const core::rect<s32>* = nullptr) override {}
    void draw2DRectangle(const core::rect<s32>&, SColor, SColor, SColor, SColor,
                         const core::rect<s32>* = nullptr) override
    {
    }
    void draw2DLine(const core::position2d<s32>&, const core::position2d<s32>&, SColor = SColor(0xFFFFFFFF)) override
    {
    }
    // The default colour 0x64FFFFFF is white with alpha 0x64, which is 100 of 255, so an
    // alpha-blended polygon lets the background through.
    void draw2DPolygon(core::position2d<s32> center, f32 radius, SColor color = SColor(0x64FFFFFF),
                       s32 vertexCount = 10) override;
    void draw2DRectangle(const core::rect<s32>&, const core::rect<s32>&, const SColor*,
                         const core::rect<s32>* = nullptr) override
    {
    }
    void drawStencilShadowVolume(const core::vector3df*, s32, bool = true) override {}
    void drawStencilShadow(bool = false, SColor = SColor(0, 0, 0, 0), SColor = SColor(0, 0, 0, 0),
                           SColor = SColor(0, 0, 0, 0), SColor = SColor(0, 0, 0, 0)) override
    {
    }
    void drawMeshBuffer(const scene::IMeshBuffer* mb) override;
    // getFog() reports the values this method records. A derived driver that overrides it to
    // program its device must still record them, or getFog() would report older ones.
    void setFog(SColor color = SColor(0, 255, 255, 255), bool linearFog = true, f32 start = 50.0f,
                f32 end = 100.0f, f32 density = 0.01f, bool pixelFog = false, bool rangeFog = false) override;

    ECOLOR_FORMAT getColorFormat() const override { return ECF_R5G6B5; }
    const core::dimension2d<s32>& getScreenSize() const override { return ScreenSize; }
    const core::dimension2d<s32>& getCurrentRenderTargetSize() const override { return ScreenSize; }
    // The driver keeps no statistics.
    s32 getFPS() const override { return 0; }
    u32 getPrimitiveCountDrawn(u32 = 0) const override { return 0; }
    u32 getDrawCallCount() const override { return 0; }
    u32 getDrawCall2DCount() const override { return 0; }
    u32 getTextureBindingCount() const override { return 0; }
    // Sets the element count to zero, so getDynamicLightCount() returns 0 and the next light added
    // gets index 0.
    void deleteAllDynamicLights() override { Lights.set_used(0); }
    // Each light is appended by value, so later changes to the caller's light do not show. There
    // is no check against getMaximalDynamicLightAmount(), which is 0 here: the count can exceed
    // that amount, and a driver with a limit has to apply it when it uses the list.
    void addDynamicLight(const SLight& light) override { Lights.push_back(light); }
    u32 getMaximalDynamicLightAmount() const override { return 0; }
    u32 getDynamicLightCount() const override { return Lights.size(); }
    const SLight* getDynamicLight(u32 idx) const override;
    const wchar_t* getName() const override;

    void addExternalImageLoader(IImageLoader* loader) override;
    void addExternalImageWriter(IImageWriter* writer) override;
    // The largest u32 value, so no count can go past it and checkPrimitiveCount() cannot fail
    // until a derived driver returns a lower limit.
    u32 getMaximalPrimitiveCount() const override { return 0xFFFFFFFF; }
    IImage* createImageFromFile(const c8* filename) override;
    IImage* createImageFromFile(io::IReadFile* file) override;
    bool writeImageToFile(IImage* image, const c8* filename, u32 param = 0) override;
    IImage* createImageFromData(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data,
                                bool ownForeignMemory = false, bool deleteMemory = true) override;
    IImage* createImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size) override;
    IImage* createImage(ECOLOR_FORMAT format, IImage* imageToCopy) override;
    IImage* createImage(IImage* imageToCopy, const core::position2d<s32>& pos,
                        const core::dimension2d<s32>& size) override;
    void OnResize(const core::dimension2d<s32>& size) override;

    s32 addMaterialRenderer(IMaterialRenderer* renderer, const c8* name = nullptr) override;
    IMaterialRenderer* getMaterialRenderer(u32 idx) override;
    u32 getMaterialRendererCount() const override { return MaterialRenderers.size(); }
    const c8* getMaterialRendererName(u32 idx) const override;
    // Only ids from 27 on: the built-in names stay.
    void setMaterialRendererName(s32 idx, const c8* name) override;
    io::IAttributes* createAttributesFromMaterial(const SMaterial& material) override;
    void fillMaterialStructureFromAttributes(SMaterial& outMaterial, io::IAttributes* attributes) override;
    const SExposedVideoData& getExposedVideoData() override { return ExposedData; }
    E_DRIVER_TYPE getDriverType() const override { return EDT_NULL; }
    // Null although this class implements the interface, so a caller that asks the null driver for
    // shader services finds none. A driver with shaders overrides this to hand itself out; the
    // shader methods below are then reachable through IVideoDriver.
    IGPUProgrammingServices* getGPUProgrammingServices() override { return nullptr; }
    // Handed out as held, with no reference added for the caller; getFileSystem() and
    // getTextureManager() do the same.
    scene::IMeshManipulator* getMeshManipulator() override { return MeshManipulator; }
    IImage* createScreenShot() override { return nullptr; }
    ITexture* findTexture(const c8* filename) override;

    bool setClipPlane(u32, const core::plane3df&, bool = false) override { return false; }
    void enableClipPlane(u32, bool) override {}
    core::stringc getVendorInfo() override { return "Not available on this driver."; }
    void setAmbientLight(const SColorf&) override {}
    // Stored only; nothing reads it.
    void setMaxTextureSize(const core::dimension2d<s32>& size) override { MaxTextureSize = size; }
    const core::dimension2d<s32>& getMaxTextureSize() const override { return MaxTextureSize; }
    void setOrthoOrientation(E_ORTHO_ORIENTATION) override {}
    // Fixed, because setOrthoOrientation() stores nothing; getOrientation3D() below behaves alike.
    // A driver that turns the screen must override the getters as well as the setters.
    E_ORTHO_ORIENTATION getOrthoOrientation() const override { return EOO_0; }
    void setOrientation3D(E_ORTHO_ORIENTATION) override {}
    E_ORTHO_ORIENTATION getOrientation3D() const override { return EOO_0; }
    // Both transforms change a matrix of sixteen floats in place and use the orientation passed
    // in, not getOrientation3D(). This one touches elements 0 and 5, and only for a quarter turn.
    void Orientation3DProjectionTransform(f32* matrix, E_ORTHO_ORIENTATION orientation) override;
    // Adds a turn to whatever the matrix already holds, so it must run once per freshly built view
    // matrix: two calls with EOO_90 have the effect of one with EOO_180.
    void Orientation3DViewTransform(f32* matrix, E_ORTHO_ORIENTATION orientation) override;
    // This and Orientation3D_Internal2ScreenPos() are opposite conversions. Both read x and y and
    // overwrite them, so a caller that still needs the original point must copy it first.
    void Orientation3D_ScreenPos2Internal(s32& x, s32& y) override;
    void Orientation3D_Internal2ScreenPos(s32& x, s32& y) override;

    void setScissor(const core::rect<s32>&) override {}
    void resetScissor() override {}
    void setColorMask(bool, bool, bool, bool) override {}
    void setDepthRange(f32, f32) override {}
    // Returns the field, not the colour last passed to setAmbientLight(), since that call is
    // dropped here.
    const SColorf& getAmbientLight() const override { return AmbientLight; }
    bool getOption(u32 option) const override;
    void setOption(u32 option, bool value) override;
    void beginCompile(ICompileData*) override {}
    void endCompile() override {}
    // 8: nothing was laid out.
    s32 getProcessBuffer(u32, u32, u32, E_PROCESS_BUFFER_TYPE, S3DVertexComponentArrays&, IDriverBinding**,
                         bool) override
    {
        return 8;
    }
    void releaseProcessBuffer(E_PROCESS_BUFFER_TYPE, void*, u32, u32) override {}
    IDriverBinding* createBinding() override { return nullptr; }

    ~CNullDriver() override;

    // A mesh buffer's hardware copy. The link holds a reference on the buffer
    // it stands for, which is also its key in the driver's map.
    class SHWBufferLink
    {
    public:
        // Explicit, so that a mesh buffer pointer never turns into a link by an implicit
        // conversion.
        explicit SHWBufferLink(const scene::IMeshBuffer* meshBuffer);
        // Virtual because the driver's map stores plain SHWBufferLink pointers: a derived link
        // that owns device buffers has to release them when it is deleted through this type.
        virtual ~SHWBufferLink();

        // The reference held on the buffer keeps its address from being reused while the map has
        // it as a key. Pointing this at another buffer would part the link from its key and
        // unbalance the reference count.
        const scene::IMeshBuffer* MeshBuffer;
        // Vertex and index data each have a change id here and a mapping value below, so the two
        // halves of a buffer can be tracked apart.
        u32 ChangedID_Vertex;
        u32 ChangedID_Index;
        // Frames since the link was last drawn.
        u32 LastUsed;
        s32 Mapped_Vertex;
        s32 Mapped_Index;
    };

    // Added by this class.
    // Whether texture names become absolute paths before lookup.
    virtual void setTextureFullPathMode(bool mode);
    // The mesh buffer's link, made on first use when the buffer asks for
    // hardware mapping; null otherwise.
    virtual SHWBufferLink* getBufferLink(const scene::IMeshBuffer* mb);
    virtual bool updateHardwareBuffer(SHWBufferLink*) { return false; }
    // The base makes no link, so hardware copies exist only in a driver that overrides this. Such
    // a driver needs its own updateHardwareBuffer() and drawHardwareBuffer() too, because the base
    // versions ignore the link.
    virtual SHWBufferLink* createHardwareBuffer(const scene::IMeshBuffer*) { return nullptr; }
    virtual void drawHardwareBuffer(SHWBufferLink*) {}
    // Ages every link by a frame and deletes those left undrawn too long.
    virtual void updateAllHardwareBuffers();
    // Takes the link itself; removeHardwareBuffer() is the form for a caller that holds only the
    // mesh buffer.
    virtual void deleteHardwareBuffer(SHWBufferLink* link);
    virtual bool isHardwareBufferRecommend(const scene::IMeshBuffer* mb);

    s32 addShaderMaterial(const c8* vertexShaderProgram, const c8* pixelShaderProgram,
                          IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                          s32 userData) override;
    s32 addShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram, io::IReadFile* pixelShaderProgram,
                                   IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                   s32 userData) override;
    s32 addShaderMaterialFromFiles(const c8* vertexShaderProgramFileName, const c8* pixelShaderProgramFileName,
                                   IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                   s32 userData) override;
    s32 addHighLevelShaderMaterial(const c8* vertexShaderProgram, const c8* vertexShaderEntryPointName,
                                   E_VERTEX_SHADER_TYPE vsCompileTarget, const c8* pixelShaderProgram,
                                   const c8* pixelShaderEntryPointName, E_PIXEL_SHADER_TYPE psCompileTarget,
                                   IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                   s32 userData) override;
    s32 addHighLevelShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
                                            const c8* vertexShaderEntryPointName,
                                            E_VERTEX_SHADER_TYPE vsCompileTarget,
                                            const c8* pixelShaderProgramFileName,
                                            const c8* pixelShaderEntryPointName,
                                            E_PIXEL_SHADER_TYPE psCompileTarget,
                                            IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                            s32 userData) override;
    s32 addHighLevelShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram,
                                            const c8* vertexShaderEntryPointName,
                                            E_VERTEX_SHADER_TYPE vsCompileTarget, io::IReadFile* pixelShaderProgram,
                                            const c8* pixelShaderEntryPointName,
                                            E_PIXEL_SHADER_TYPE psCompileTarget,
                                            IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                            s32 userData) override;

    virtual io::IFileSystem* getFileSystem() const { return FileSystem; }
    // Texture factories of the live driver; the null driver makes no textures.
    virtual ITexture* createDeviceDependentTexture(IImage*, const c8*) { return nullptr; }
    virtual ITexture* createDeviceDependentNativeTextureFromFile(io::IReadFile*, const c8*, bool) { return nullptr; }

    // Not virtual.
    // addMaterialRenderer with the built-in name, then the caller's reference dropped.
    s32 addAndDropMaterialRenderer(IMaterialRenderer* renderer);
    // More texture manager operations for the drivers above this one.
    ITexture* loadTextureFromFile(io::IReadFile* file, const c8* name, bool flag);
    void addTexture(ITexture* texture);
    void deleteAllTextures();
    CTextureManager* getTextureManager() const { return TextureManager; }
    // The values of the last setFog.
    void getFog(SColor& color, bool& linearFog, f32& start, f32& end, f32& density, bool& pixelFog,
                bool& rangeFog) const;

    // Trims destination to clipRect and moves the texture rectangle and the
    // corner colours (upper-left, lower-left, lower-right, upper-right; may
    // be null) with it. False, with nothing changed, when they do not overlap.
    static bool clip(core::rect<s32>& destination, core::rect<f32>& source, const core::rect<s32>& clipRect,
                     SColor* colors);

protected:
    // One registration. Name and renderer share an element, so one index finds both. A renderer
    // registered twice fills two elements and must hold a reference for each, because
    // deleteMaterialRenders() drops it once per element.
    struct SMaterialRenderer
    {
        core::stringc Name;
        IMaterialRenderer* Renderer;
    };

    // Keyed by address, not by content: two mesh buffers with equal data get separate links.
    typedef core::map<const scene::IMeshBuffer*, SHWBufferLink*> HWBufferMap;

    // Drops every renderer once per registration and empties the registry.
    void deleteMaterialRenders();
    void printVersion();
    // False, with an error logged, past getMaximalPrimitiveCount().
    bool checkPrimitiveCount(u32 primitiveCount) const;

    CTextureManager* TextureManager;
    core::array<IImageLoader*> SurfaceLoader;
    core::array<IImageWriter*> SurfaceWriter;
    core::array<SLight> Lights;
    core::array<SMaterialRenderer> MaterialRenderers;
    HWBufferMap HWBufferLinks;
    io::IFileSystem* FileSystem;
    scene::IMeshManipulator* MeshManipulator;
    core::rect<s32> ViewPort;
    // getScreenSize() and getCurrentRenderTargetSize() both return this field by reference, so a
    // caller that keeps the reference sees later changes.
    core::dimension2d<s32> ScreenSize;
    // getTransform() returns this one matrix by reference for every state, so a derived driver
    // that writes to it changes the answer for all states at once.
    core::matrix4 TransformationMatrix;
    u32 DriverOptions;

    f32 FogStart;
    f32 FogEnd;
    f32 FogDensity;
    SColor FogColor;
    bool LinearFog;
    bool PixelFog;
    bool RangeFog;

    SExposedVideoData ExposedData;
    // Indexed by E_VIDEO_DRIVER_FEATURE, so an index must stay below EVDF_COUNT.
    bool FeatureEnabled[EVDF_COUNT];
    core::dimension2d<s32> MaxTextureSize;
    SColorf AmbientLight;

private:
    // A shader program file read whole and zero-terminated; null for a null or empty file.
    static c8* readShaderProgram(io::IReadFile* file);
    // Opens the named programs; a null name opens nothing. False, with the
    // failure logged and nothing left open, when a named file is missing.
    bool openShaderFiles(const c8* vertexFileName, const c8* pixelFileName, io::IReadFile*& vertexFile,
                         io::IReadFile*& pixelFile);
    bool walkHardwareBuffers(HWBufferMap::Node* node);
};

// The result is typed as IVideoDriver, so the methods that CNullDriver adds are not visible to the
// caller.
IVideoDriver* createNullDriver(io::IFileSystem* io, const core::dimension2d<s32>& screenSize);

} // namespace video
} // namespace vuz
