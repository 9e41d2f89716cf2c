/*
 * Starts a fixed-function OpenGL ES 1.x renderer and passes state changes made through the driver
 * interface on to GL. initDriver has the leaf open the window, then puts GL and the fields that
 * mirror it into a known start state. After that, beginScene and endScene bracket a frame and own
 * the memory of its 2D batch. Because 2D draws may still be waiting in that batch, setters that
 * would change how or where they land call flush first. Lights, clip planes, render target and
 * viewport are held both in members and in GL, and the shader entry points only log and report
 * failure.
 */
#include "video/CCommonGLDriver.h"

#include "video/CColorConverter.h"
#include "video/CCommonGLTexture.h"

#include "core/os.h"
#include "core/vuzMath.h"
#include "video/CProcessBufferHeap.h"
#include "video/GLCallCounter.h"
#include "video/IImage.h"
#include "video/ITexture.h"
#include "video/SLight.h"

#include <GLES/gl.h>

#include <cstring>

namespace vuz {
namespace video {

// Makes no GL call, as no context need exist yet; the GL start-up waits for initDriver.
CCommonGLDriver::CCommonGLDriver(const core::dimension2d<s32>& screenSize, u32, bool, io::IFileSystem* io, bool)
    : CNullDriver(io, screenSize), CCommonGLExtensionHandler(), Orientation2D(EOO_0), Orientation3D(EOO_0),
      ClearColor(0), ClearDepth(1.0f)
{
}

// The body is empty because the Batch holder drops the batch buffer when the members are
// destroyed.
CCommonGLDriver::~CCommonGLDriver() {}

// A plain substring search would also accept a longer name that merely contains the wanted one, so
// a hit counts only when it is bounded by spaces or the ends of the list.
bool CCommonGLDriver::listsGLExtension(const c8* extensions, const c8* name)
{
    if (!extensions || !name || !*name)
        return false;
    const size_t length = std::strlen(name);
    // In "GL_EXT_foo_bar GL_EXT_foo" the first hit for "GL_EXT_foo" is followed by '_' and
    // rejected; the search resumes one character on and accepts the second, which ends at the
    // terminator.
    for (const c8* at = std::strstr(extensions, name); at; at = std::strstr(at + 1, name)) {
        // The test against the list's start comes first, so at[-1] is never read before the
        // string.
        const bool starts = at == extensions || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends)
            return true;
    }
    return false;
}

bool CCommonGLDriver::initDriver(const core::dimension2d<s32>& screenSize, u32 windowId, u32 bits, bool vsync,
                                 bool stencilBuffer)
{
    // The start-up below consists largely of GL calls, which need a current context, so a failed
    // window part ends the initialisation here.
    if (!initWindowsDriver(screenSize, windowId, bits, vsync, stencilBuffer))
        return false;
    return genericDriverInit(screenSize, stencilBuffer);
}

bool CCommonGLDriver::genericDriverInit(const core::dimension2d<s32>& screenSize, bool stencilBuffer)
{
    Name = L"";
    // glGetString returns null when it fails, so each string is tested before use; without a
    // version the driver name stays empty.
    const c8* version = reinterpret_cast<const c8*>(glGetString(GL_VERSION));
    if (version)
        Name += core::stringw(version);
    printVersion();

    const c8* renderer = reinterpret_cast<const c8*>(glGetString(GL_RENDERER));
    const c8* vendor = reinterpret_cast<const c8*>(glGetString(GL_VENDOR));
    if (renderer && vendor) {
        os::Printer::log(renderer, vendor, ELL_INFORMATION);
        VendorName = vendor;
    }

    // setTexture binds only on a change, so a stale pointer here could suppress a bind that GL
    // needs.
    for (ITexture*& texture : CurrentTexture)
        texture = nullptr;

    // The frame buffer's format, as the context reports it.
    GLint red = 0, green = 0, blue = 0, alpha = 0;
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_GREEN_BITS, &green);
    glGetIntegerv(GL_BLUE_BITS, &blue);
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    // Alpha bits matter only outside the two 16-bit cases: 8/8/8 with 8 alpha bits gives
    // ECF_A8R8G8B8, 8/8/8 with none gives ECF_R8G8B8, and 5/5/5 gives ECF_A1R5G5B5 whatever the
    // alpha count.
    if (red == 5 && green == 6 && blue == 5)
        ColorFormat = ECF_R5G6B5;
    else if (red == 5 && green == 5 && blue == 5)
        ColorFormat = ECF_A1R5G5B5;
    else
        ColorFormat = alpha > 0 ? ECF_A8R8G8B8 : ECF_R8G8B8;
    initExtensions(stencilBuffer);
    ElementIndexUint = listsGLExtension(reinterpret_cast<const c8*>(glGetString(GL_EXTENSIONS)),
                                        "GL_OES_element_index_uint");

    ClearColor = SColor(0);
    ClearDepth = 1.0f;
    glViewport(0, 0, screenSize.Width, screenSize.Height);
    ++glCallCounter().viewports;
    setAmbientLight(SColorf(0.0f, 0.0f, 0.0f, 0.0f));
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    // GL_LEQUAL lets a later pass over the same geometry through at equal depth, which GL's
    // default GL_LESS would reject. The clockwise front face below also differs from GL's default.
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);

    // Emptied before filling, so running the start-up again does not grow the arrays past
    // MaxUserClipPlanes. setClipPlane and enableClipPlane refuse indices beyond these sizes, hence
    // every index until this has run.
    UserClipPlanes.set_used(0);
    UserClipPlaneEnabled.set_used(0);
    for (u32 i = 0; i < MaxUserClipPlanes; ++i) {
        UserClipPlanes.push_back(core::plane3df(core::vector3df(0, 0, 0), 0.0f));
        UserClipPlaneEnabled.push_back(false);
    }

    createMaterialRenderers();

    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
    setRenderStates3DMode();
    // With the alpha test on, an 8-bit alpha of 127 (0.498) is discarded and 128 (0.502) passes.
    glAlphaFunc(GL_GREATER, 0.5f);

    SColor fogColor;
    bool linearFog, pixelFog, rangeFog;
    f32 fogStart, fogEnd, fogDensity;
    // The base class holds the fog values; reading them back and setting them again brings GL into
    // line with what getFog reports.
    getFog(fogColor, linearFog, fogStart, fogEnd, fogDensity, pixelFog, rangeFog);
    setFog(fogColor, linearFog, fogStart, fogEnd, fogDensity, pixelFog, rangeFog);

    TexGenMask = 0;
    for (s32& mode : TexGenMode)
        mode = 0;

    glEnableClientState(GL_VERTEX_ARRAY);
    ++glCallCounter().clientStateToggles;
    // This mask mirrors the client arrays GL has enabled, so it must change together with
    // glEnableClientState, as here for the position array.
    EnabledClientArrays = EVA_POSITION;
    glMatrixMode(GL_MODELVIEW);
    clearBuffers(ECB_COLOR);
    return true;
}

bool CCommonGLDriver::beginScene()
{
    CNullDriver::beginScene();
    allocateDynamicBatch(DynamicVertexBytes, DynamicIndexBytes);
    return true;
}

// The pending batch must be drawn before its memory is released, so flush comes first and
// releaseDynamicBatch last. glFlush only pushes the commands on; no buffers are swapped here.
bool CCommonGLDriver::endScene()
{
    flush();
    glFlush();
    CNullDriver::endScene();
    releaseDynamicBatch();
    return true;
}

// Issues no swap itself: it only clears the buffers named in clearFlags, none for 0, and returns
// 0.
int CCommonGLDriver::swapBuffers(int clearFlags)
{
    if (clearFlags)
        clearBuffers(clearFlags);
    return 0;
}

void CCommonGLDriver::clearBuffers(int mask)
{
    // Draws batched before the clear must be erased by it; sent afterwards, they would show up on
    // the cleared frame.
    flush();
    GLbitfield bits = 0;
    // Mask bits other than colour and depth are ignored, and both together cost a single glClear.
    // Colour channels are scaled from 0..255 to 0..1, so 51 becomes 0.2.
    if (mask & ECB_COLOR) {
        glClearColor(ClearColor.getRed() / 255.0f, ClearColor.getGreen() / 255.0f, ClearColor.getBlue() / 255.0f,
                     ClearColor.getAlpha() / 255.0f);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (mask & ECB_DEPTH) {
        // A depth clear only reaches the pixels the depth mask lets through.
        glDepthMask(GL_TRUE);
        // Keep the render-state cache true to the mask GL now has.
        if (!LastMaterial.getFlag(EMF_ZWRITE_ENABLE))
            LastMaterial.setFlag(EMF_ZWRITE_ENABLE, true);
        glClearDepthf(ClearDepth);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (bits) {
        glClear(bits);
        ++glCallCounter().clears;
    }
}

bool CCommonGLDriver::queryFeature(E_VIDEO_DRIVER_FEATURE feature) const
{
    switch (feature) {
    case EVDF_RENDER_TO_TARGET:
    case EVDF_MULTITEXTURE:
    case EVDF_BILINEAR_FILTER:
    case EVDF_MIP_MAP:
    case EVDF_MIP_MAP_AUTO_UPDATE:
    case EVDF_TEXTURE_MATRIX:
        return true;
    case EVDF_TEXTURE_NPOT:
        // Either the ARB or the OES extension is enough, and the same holds for the two frame
        // buffer extensions below. The features listed above are reported without asking the
        // context.
        return queryOpenGLFeature(EOGLF_ARB_texture_non_power_of_two) || queryOpenGLFeature(EOGLF_OES_texture_npot);
    case EVDF_FRAMEBUFFER_OBJECT:
        return queryOpenGLFeature(EOGLF_EXT_framebuffer_object) || queryOpenGLFeature(EOGLF_OES_framebuffer_object);
    default:
        return false;
    }
}

void CCommonGLDriver::setOption(u32 option, bool value)
{
    CNullDriver::setOption(option, value);
    // Once batching is off, later draws go straight to GL and would overtake those still pending,
    // so these are sent now.
    if (option == OPTION_BATCH_2D && !value) {
        flush();
        // A compile records batched draws only, so batching stays on.
        if (CompileTarget)
            CNullDriver::setOption(OPTION_BATCH_2D, true);
    }
}

// Clips the area to the current target and turns it into GL's bottom-up coordinates. On a 480 x
// 320 target, (-10, 20)-(500, 120) becomes (0, 20)-(480, 120), and GL gets x 0, y 320 - 120 = 200,
// width 480, height 100.
void CCommonGLDriver::setViewPort(const core::rect<s32>& area)
{
    const core::dimension2d<s32>& target = getCurrentRenderTargetSize();
    core::rect<s32> vp = area;
    // The lower right corner is limited first because the upper left one is then held to it. An
    // area wholly outside the target thus collapses to zero width or height instead of turning
    // inside out.
    vp.LowerRightCorner.X = core::min_(vp.LowerRightCorner.X, target.Width);
    vp.LowerRightCorner.Y = core::min_(vp.LowerRightCorner.Y, target.Height);
    vp.UpperLeftCorner.X = core::min_(core::max_(vp.UpperLeftCorner.X, 0), vp.LowerRightCorner.X);
    vp.UpperLeftCorner.Y = core::min_(core::max_(vp.UpperLeftCorner.Y, 0), vp.LowerRightCorner.Y);
    // Draws batched so far belong to the old viewport.
    if (vp != ViewPort)
        flush();
    const s32 width = vp.LowerRightCorner.X - vp.UpperLeftCorner.X;
    const s32 height = vp.LowerRightCorner.Y - vp.UpperLeftCorner.Y;
    // An empty area is stored but leaves GL's viewport alone. A non-empty one is sent even if it
    // equals ViewPort, since setRenderTarget can change GL's viewport without updating that
    // member.
    if (width > 0 && height > 0) {
        glViewport(vp.UpperLeftCorner.X, target.Height - vp.LowerRightCorner.Y, width, height);
        ++glCallCounter().viewports;
    }
    ViewPort = vp;
}

void CCommonGLDriver::OnResize(const core::dimension2d<s32>& size)
{
    CNullDriver::OnResize(size);
    glViewport(0, 0, size.Width, size.Height);
    ++glCallCounter().viewports;
}

void CCommonGLDriver::setFog(SColor color, bool linearFog, f32 start, f32 end, f32 density, bool pixelFog,
                             bool rangeFog)
{
    // The base keeps all the values for getFog. rangeFog goes no further than that, and pixelFog
    // only selects the quality hint below.
    CNullDriver::setFog(color, linearFog, start, end, density, pixelFog, rangeFog);
    // Linear fog uses start and end and leaves the density unsent; exponential fog uses the
    // density alone.
    if (linearFog) {
        glFogf(GL_FOG_MODE, GL_LINEAR);
        glFogf(GL_FOG_START, start);
        glFogf(GL_FOG_END, end);
    } else {
        glFogf(GL_FOG_MODE, GL_EXP);
        glFogf(GL_FOG_DENSITY, density);
    }
    glHint(GL_FOG_HINT, pixelFog ? GL_NICEST : GL_FASTEST);
    const GLfloat rgba[4] = {color.getRed() / 255.0f, color.getGreen() / 255.0f, color.getBlue() / 255.0f,
                             color.getAlpha() / 255.0f};
    glFogfv(GL_FOG_COLOR, rgba);
}

void CCommonGLDriver::setAmbientLight(const SColorf& color)
{
    AmbientLight = color;
    const GLfloat rgba[4] = {color.r, color.g, color.b, color.a};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, rgba);
}

// Gives the light the next free GL slot. LastSetLight is the index of the last slot in use, -1 for
// none; once it reaches MaxLights - 1, further lights are dropped without a message. The world
// transform is left at identity, so callers must set theirs again before drawing.
void CCommonGLDriver::addDynamicLight(const SLight& light)
{
    if (LastSetLight == static_cast<s32>(MaxLights) - 1)
        return;

    // The light position is taken in view space.
    setTransform(ETS_WORLD, core::matrix4());
    // The upload cannot wait for the next draw: GL transforms positions and spot directions by the
    // modelview matrix in force when glLightfv is called, and a leftover world matrix would
    // displace the light.
    applyMatricesChanges(false);

    ++LastSetLight;
    CNullDriver::addDynamicLight(light);
    const GLenum id = GL_LIGHT0 + LastSetLight;

    GLfloat data[4];
    switch (light.LightType) {
    case ELT_SPOT:
        data[0] = light.Direction.X;
        data[1] = light.Direction.Y;
        data[2] = light.Direction.Z;
        data[3] = 0.0f;
        glLightfv(id, GL_SPOT_DIRECTION, data);
        data[0] = light.Position.X;
        data[1] = light.Position.Y;
        data[2] = light.Position.Z;
        // A w of 1 marks a position in space; the directional case uses 0, which GL takes as a
        // light infinitely far away and does not attenuate.
        data[3] = 1.0f;
        glLightfv(id, GL_POSITION, data);
        glLightf(id, GL_SPOT_EXPONENT, light.Falloff);
        glLightf(id, GL_SPOT_CUTOFF, light.OuterCone);
        break;
    case ELT_DIRECTIONAL:
        data[0] = light.Direction.X;
        data[1] = light.Direction.Y;
        data[2] = light.Direction.Z;
        data[3] = 0.0f;
        glLightfv(id, GL_POSITION, data);
        // The slot may have held a spot light before, so its exponent and cone are reset; a cutoff
        // of 180 means no cone at all.
        glLightf(id, GL_SPOT_EXPONENT, 0.0f);
        glLightf(id, GL_SPOT_CUTOFF, 180.0f);
        break;
    default:
        data[0] = light.Position.X;
        data[1] = light.Position.Y;
        data[2] = light.Position.Z;
        data[3] = 1.0f;
        glLightfv(id, GL_POSITION, data);
        glLightf(id, GL_SPOT_EXPONENT, 0.0f);
        glLightf(id, GL_SPOT_CUTOFF, 180.0f);
        break;
    }

    const SColorf* colours[3] = {&light.DiffuseColor, &light.SpecularColor, &light.AmbientColor};
    const GLenum names[3] = {GL_DIFFUSE, GL_SPECULAR, GL_AMBIENT};
    for (int i = 0; i < 3; ++i) {
        const GLfloat rgba[4] = {colours[i]->r, colours[i]->g, colours[i]->b, colours[i]->a};
        glLightfv(id, names[i], rgba);
    }
    glLightf(id, GL_CONSTANT_ATTENUATION, light.Attenuation.X);
    glLightf(id, GL_LINEAR_ATTENUATION, light.Attenuation.Y);
    glLightf(id, GL_QUADRATIC_ATTENUATION, light.Attenuation.Z);
    glEnable(id);
}

void CCommonGLDriver::deleteAllDynamicLights()
{
    // Switches off just the slots handed out so far, none when LastSetLight is -1. The next light
    // then starts again at GL_LIGHT0.
    for (s32 i = 0; i <= LastSetLight; ++i)
        glDisable(GL_LIGHT0 + i);
    LastSetLight = -1;
    CNullDriver::deleteAllDynamicLights();
}

bool CCommonGLDriver::setClipPlane(u32 index, const core::plane3df& plane, bool enable)
{
    if (index >= MaxUserClipPlanes || index >= UserClipPlanes.size())
        return false;
    UserClipPlanes[index] = plane;
    enableClipPlane(index, enable);
    return true;
}

void CCommonGLDriver::enableClipPlane(u32 index, bool enable)
{
    if (index >= MaxUserClipPlanes || index >= UserClipPlaneEnabled.size())
        return;
    // Clip planes act on whatever is drawn while they are enabled, so pending draws go out under
    // the old setting.
    flush();
    if (enable) {
        if (!UserClipPlaneEnabled[index]) {
            const core::plane3df& plane = UserClipPlanes[index];
            const GLfloat equation[4] = {plane.Normal.X, plane.Normal.Y, plane.Normal.Z, plane.D};
            // GL converts the equation to eye space with the modelview matrix current at this
            // call; later matrix changes do not move the plane.
            glClipPlanef(GL_CLIP_PLANE0 + index, equation);
            glEnable(GL_CLIP_PLANE0 + index);
        }
    } else {
        glDisable(GL_CLIP_PLANE0 + index);
    }
    UserClipPlaneEnabled[index] = enable;
}

void CCommonGLDriver::setDepthRange(f32 zNear, f32 zFar)
{
    // Pending draws were issued under the old depth range and must reach GL before it changes;
    // setColorMask flushes for the same reason.
    flush();
    glDepthRangef(zNear, zFar);
}

void CCommonGLDriver::setColorMask(bool red, bool green, bool blue, bool alpha)
{
    flush();
    glColorMask(red, green, blue, alpha);
}

// Switches drawing to a texture, or back to the window for null. A texture of another driver type
// is refused with false and the current target stays, though the pending batch has been drawn by
// then.
bool CCommonGLDriver::setRenderTarget(ITexture* texture, s32 clearFlags)
{
    flush();
    if (texture && texture->getDriverType() != getDriverType()) {
        os::Printer::log("Fatal Error: Tried to set a texture not owned by this driver.", ELL_ERROR);
        return false;
    }

    // Unit 0 is emptied so that it cannot still hold the texture about to become the target; GL
    // leaves sampling from the texture being drawn into undefined.
    setTexture(0, nullptr);
    ResetRenderStates = true;
    if (CCommonGLTexture* previous = static_cast<CCommonGLTexture*>(RenderTargetTexture))
        previous->unbindRTT();
    if (texture) {
        // Only this driver's textures pass the type check above.
        CCommonGLTexture* target = static_cast<CCommonGLTexture*>(texture);
        // No reference is taken here, yet the next switch calls unbindRTT on this pointer, so the
        // texture has to live until then.
        RenderTargetTexture = texture;
        target->bindRTT();
        target->setIsRenderTarget(true);
        RenderTargetSize = texture->getSize();
    } else {
        RenderTargetTexture = nullptr;
        // A width of 0 is the sign that no texture target is set; getCurrentRenderTargetSize then
        // answers with ScreenSize.
        RenderTargetSize = core::dimension2d<s32>(0, 0);
        glViewport(0, 0, ScreenSize.Width, ScreenSize.Height);
        ++glCallCounter().viewports;
    }
    // Comes last so that the clear reaches the new target rather than the previous one.
    if (clearFlags)
        clearBuffers(clearFlags);
    return true;
}

// Creates an ECF_A8R8G8B8 texture and marks it as a render target; both flags are ignored. The
// mip-map option is switched off around the creation and put back even when that fails, in which
// case null is returned.
ITexture* CCommonGLDriver::addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name, bool, bool)
{
    // Render targets never get mip-maps.
    const bool mipmaps = getOption(OPTION_TEXTURE_MIPMAPS);
    CNullDriver::setOption(OPTION_TEXTURE_MIPMAPS, false);
    if (!name)
        name = "rt";
    ITexture* texture = CNullDriver::addTexture(size, name, ECF_A8R8G8B8);
    if (texture) {
        // This reference comes on top of whatever addTexture holds, so it needs a drop of its own.
        texture->grab();
        static_cast<CCommonGLTexture*>(texture)->setIsRenderTarget(true);
    }
    CNullDriver::setOption(OPTION_TEXTURE_MIPMAPS, mipmaps);
    return texture;
}

ITexture* CCommonGLDriver::addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name, ECOLOR_FORMAT)
{
    // The two flags serve only to select the overload above; the requested format is not passed
    // on.
    return addRenderTargetTexture(size, name, true, false);
}

const core::dimension2d<s32>& CCommonGLDriver::getCurrentRenderTargetSize() const
{
    return RenderTargetSize.Width ? RenderTargetSize : ScreenSize;
}

// Reads the frame into a new ECF_R8G8B8 image, or returns null if the image cannot be created or
// locked. The flush makes pending 2D draws part of the picture.
IImage* CCommonGLDriver::createScreenShot()
{
    flush();
    IImage* image = createImage(ECF_R8G8B8, ScreenSize);
    if (!image)
        return nullptr;
    u8* pixels = static_cast<u8*>(image->lock());
    if (!pixels) {
        image->drop();
        return nullptr;
    }
    const s32 width = ScreenSize.Width;
    const s32 height = ScreenSize.Height;
    const u32 pitch = image->getPitch();
    // The image rows must be as tight as GL packs them.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // With GL's default pack alignment of 4, a row of 3 pixels would take 12 bytes instead of 9
    // and the following rows would be shifted.
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);

    // GL reads bottom-up; the image is top-down.
    CColorConverter::flipRows(pixels, pitch, height);
    image->unlock();
    return image;
}

// Records the mode and keeps bit n of TexGenMask set exactly while unit n has a non-zero mode:
// mode 1 on unit 2 sets bit value 4, mode 0 clears it. Units from 4 up are ignored.
void CCommonGLDriver::setTextureGeneration(u32 unit, s32 mode)
{
    if (unit >= 4)
        return;
    TexGenMode[unit] = mode;
    if (mode)
        TexGenMask |= 1u << unit;
    else
        TexGenMask &= ~(1u << unit);
}

IGPUProgrammingServices* CCommonGLDriver::getGPUProgrammingServices()
{
    os::Printer::log("Error: CCommonGLDriver::getGPUProgrammingServices() not supported.", ELL_INFORMATION);
    return nullptr;
}

// The fixed-function pipeline has no shader constants, so nothing is stored; the overloads taking
// a name return false, those taking a register only log.
bool CCommonGLDriver::setVertexShaderConstant(const c8*, const f32*, s32)
{
    os::Printer::log("Error: CCommonGLDriver::setVertexShaderConstant() not supported.", ELL_INFORMATION);
    return false;
}

void CCommonGLDriver::setVertexShaderConstant(const f32*, s32, s32)
{
    os::Printer::log("Error: CCommonGLDriver::setVertexShaderConstant() not supported.", ELL_INFORMATION);
}

bool CCommonGLDriver::setPixelShaderConstant(const c8*, const f32*, s32)
{
    os::Printer::log("Error: CCommonGLDriver::setPixelShaderConstant() not supported.", ELL_INFORMATION);
    return false;
}

void CCommonGLDriver::setPixelShaderConstant(const f32*, s32, s32)
{
    os::Printer::log("Error: CCommonGLDriver::setPixelShaderConstant() not supported.", ELL_INFORMATION);
}

// Registers nothing and returns 0; the callback is neither kept nor called.
// addHighLevelShaderMaterial behaves the same way.
s32 CCommonGLDriver::addShaderMaterial(const c8*, const c8*, IShaderConstantSetCallBack*, E_MATERIAL_TYPE, s32)
{
    os::Printer::log("Error: CCommonGLDriver::addShaderMaterial() not supported.", ELL_INFORMATION);
    return 0;
}

s32 CCommonGLDriver::addHighLevelShaderMaterial(const c8*, const c8*, E_VERTEX_SHADER_TYPE, const c8*, const c8*,
                                                E_PIXEL_SHADER_TYPE, IShaderConstantSetCallBack*, E_MATERIAL_TYPE,
                                                s32)
{
    os::Printer::log("Error: CCommonGLDriver::addHighLevelShaderMaterial() not supported.", ELL_INFORMATION);
    return 0;
}

} // namespace video
} // namespace vuz
