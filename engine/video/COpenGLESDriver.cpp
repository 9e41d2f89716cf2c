/*
 * Drives OpenGL ES 1 on top of the shared GL driver, supplying its textures, its table of material
 * renderers and its buffer swap. createOpenGLES1Driver builds the object, hands it the presenter
 * and then initialises it. Stencil shadows take two steps in order: drawStencilShadowVolume counts
 * volume faces into the stencil buffer with colour and depth writes off, and drawStencilShadow
 * then paints the pixels whose count is not zero. Both save GL state through one helper struct and
 * put it back afterwards.
 */
#include "video/COpenGLESDriver.h"

#include "video/CCommonGLMaterialRenderer.h"
#include "video/COpenGLESTexture.h"
#include "video/GLCallCounter.h"
#include "video/IContextPresenter.h"

#include <GLES/gl.h>

namespace vuz {
namespace video {

COpenGLESDriver::COpenGLESDriver(const core::dimension2d<s32>& screenSize, u32 windowId, bool stencilBuffer,
                                 io::IFileSystem* io, bool antiAlias)
    : CCommonGLDriver(screenSize, windowId, stencilBuffer, io, antiAlias), Presenter(nullptr)
{
}

COpenGLESDriver::~COpenGLESDriver()
{
    // Textures hold GL names: they go while the GL state still exists.
    deleteAllTextures();
    // Dropped last: the context must outlive every GL object of the driver.
    setContextPresenter(nullptr);
}

void COpenGLESDriver::setContextPresenter(IContextPresenter* presenter)
{
    // Grabbing before dropping keeps the presenter alive when the new one is also the current one
    // and this driver holds its last reference. Null just releases the current one.
    if (presenter)
        presenter->grab();
    if (Presenter)
        Presenter->drop();
    Presenter = presenter;
}

int COpenGLESDriver::swapBuffers(int)
{
    if (Presenter)
        Presenter->present();
    return 0;
}

ITexture* COpenGLESDriver::createDeviceDependentTexture(IImage* image, const c8* name)
{
    return new COpenGLESTexture(image, name, this);
}

ITexture* COpenGLESDriver::createDeviceDependentNativeTextureFromFile(io::IReadFile* file, const c8* name, bool)
{
    COpenGLESTexture* texture = new COpenGLESTexture(file, name, this);
    // A constructor cannot return failure, so validity is asked for afterwards. After the null,
    // CTextureManager::loadTextureFromFile gives up without trying the image loaders.
    if (!texture->isValid()) {
        texture->drop();
        return nullptr;
    }
    return texture;
}

ITexture* COpenGLESDriver::createDeviceDependentRTTexture(const core::dimension2d<s32>& size, const c8* name, bool,
                                                          bool)
{
    return new COpenGLESTexture(size, name, this, false);
}

bool COpenGLESDriver::initWindowsDriver(const core::dimension2d<s32>&, u32, u32, bool, bool) { return true; }

// A renderer's position in the table is the material type that selects it, so the order of these
// calls matters. Counting from an empty table, the lightmap takes 3 to 9, the detail map 10, the
// unsupported renderer 18 to 23 and the 2D renderer 26; inserting one shifts those after it.
void COpenGLESDriver::createMaterialRenderers()
{
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_SOLID(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_SOLID_2_LAYER(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_SOLID_2_LAYER_DECAL(this));

    // One object serves the seven lightmap types, one reference per id.
    IMaterialRenderer* lightmap = new CCommonGLMaterialRenderer_LIGHTMAP(this);
    for (int i = 0; i < 7; ++i)
        addMaterialRenderer(lightmap, nullptr);
    lightmap->drop();

    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_DETAIL_MAP(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_SPHERE_MAP(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_REFLECTION_2_LAYER(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_TRANSPARENT_ADD_COLOR(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER(this));

    // The bump-mapping types share one renderer that draws nothing special.
    IMaterialRenderer* unsupported = new CCommonGLMaterialRenderer_UNSUPPORTED(this);
    for (int i = 0; i < 6; ++i)
        addMaterialRenderer(unsupported, nullptr);
    unsupported->drop();

    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_ONETEXTURE_BLEND(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_TRANSPARENT_TEXTURE_VERTEX_ALPHA(this));
    addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_2D_ALPHA(this));
}

namespace {

// The GL state the stencil drawing changes, saved to be put back.
struct SStencilSavedState
{
    GLboolean lighting, fog, stencil, cull, blend;
    GLboolean depthMask;
    GLboolean colorMask[4];
    GLint depthFunc, stencilFunc, stencilRef, stencilValueMask;
    GLint stencilFail, stencilPassDepthFail, stencilPassDepthPass;
    GLint cullFace, shadeModel, frontFace, blendSrc, blendDst;

    void save()
    {
        lighting = glIsEnabled(GL_LIGHTING);
        fog = glIsEnabled(GL_FOG);
        stencil = glIsEnabled(GL_STENCIL_TEST);
        cull = glIsEnabled(GL_CULL_FACE);
        blend = glIsEnabled(GL_BLEND);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
        glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
        glGetIntegerv(GL_STENCIL_FUNC, &stencilFunc);
        glGetIntegerv(GL_STENCIL_REF, &stencilRef);
        glGetIntegerv(GL_STENCIL_VALUE_MASK, &stencilValueMask);
        glGetIntegerv(GL_STENCIL_FAIL, &stencilFail);
        glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &stencilPassDepthFail);
        glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &stencilPassDepthPass);
        glGetIntegerv(GL_CULL_FACE_MODE, &cullFace);
        glGetIntegerv(GL_SHADE_MODEL, &shadeModel);
        glGetIntegerv(GL_FRONT_FACE, &frontFace);
        glGetIntegerv(GL_BLEND_SRC, &blendSrc);
        glGetIntegerv(GL_BLEND_DST, &blendDst);
    }

    static void enable(GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); }

    // Puts back the part common to both shadow methods. Culling is left to the volume pass, and
    // blending, shading and front face to the shadow quad.
    void restoreCommon()
    {
        enable(GL_LIGHTING, lighting);
        enable(GL_FOG, fog);
        enable(GL_STENCIL_TEST, stencil);
        glDepthMask(depthMask);
        glDepthFunc(depthFunc);
        glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
        glStencilOp(stencilFail, stencilPassDepthFail, stencilPassDepthPass);
        glStencilFunc(stencilFunc, stencilRef, stencilValueMask);
    }
};

} // namespace

// The count is in vertices, not triangles: a volume of 12 triangles needs 36.
void COpenGLESDriver::drawStencilShadowVolume(const core::vector3df* triangles, s32 count, bool zfail)
{
    if (!StencilBuffer || !triangles || count <= 0)
        return;

    // The volume is drawn outside the material system, so the current material's renderer first
    // undoes its own state, and the flag asks for render states to be set again later. A type
    // beyond the table is skipped.
    if (RenderMode == ERM_3D) {
        const u32 type = CurrentMaterial.getMaterialType();
        if (type < MaterialRenderers.size())
            MaterialRenderers[type].Renderer->onUnsetMaterial();
        ResetRenderStates = true;
    }

    SStencilSavedState saved;
    saved.save();

    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // One unit of offset pushes the volume slightly away from the viewer, so a face lying exactly
    // on a scene surface fails GL_LEQUAL instead of flickering between pass and fail.
    glPolygonOffset(0.0f, 1.0f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(core::vector3df), triangles);
    glStencilMask(~0u);
    glStencilFunc(GL_ALWAYS, 0, ~0u);
    glEnable(GL_CULL_FACE);

    // With outward-facing triangles and a count starting at 0, a point inside the volume ends at
    // 1: the back face is hidden and adds one, the front face is visible and changes nothing. A
    // point in front of the volume gets +1, then -1. The adding pass must come first because
    // GL_DECR stops at 0: subtracting first would leave that point at 1, wrongly in shadow.
    if (zfail) {
        glStencilOp(GL_KEEP, GL_INCR, GL_KEEP);
        glCullFace(GL_FRONT);
        glDrawArrays(GL_TRIANGLES, 0, count);
        glStencilOp(GL_KEEP, GL_DECR, GL_KEEP);
        glCullFace(GL_BACK);
        glDrawArrays(GL_TRIANGLES, 0, count);
    } else {
        // Here the visible faces count: a point behind the whole volume gets +1 from the front
        // face and -1 from the back face. This relies on the viewer being outside the volume,
        // where its front faces can be seen.
        glCullFace(GL_BACK);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        glDrawArrays(GL_TRIANGLES, 0, count);
        glCullFace(GL_FRONT);
        glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
        glDrawArrays(GL_TRIANGLES, 0, count);
    }
    glCallCounter().draws += 2;
    // Not among the saved states, but nothing else in the driver expects it.
    glDisable(GL_POLYGON_OFFSET_FILL);

    saved.restoreCommon();
    SStencilSavedState::enable(GL_CULL_FACE, saved.cull);
    glCullFace(saved.cullFace);
}

void COpenGLESDriver::drawStencilShadow(bool clearStencilBuffer, SColor leftUpEdge, SColor rightUpEdge,
                                        SColor leftDownEdge, SColor rightDownEdge)
{
    if (!StencilBuffer)
        return;

    disableTextures(0);

    SStencilSavedState saved;
    saved.save();

    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDepthMask(GL_FALSE);
    glShadeModel(GL_FLAT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_STENCIL_TEST);
    // Passes only where the volumes left a count other than 0. The keep operations leave the
    // counts intact while the quad is drawn.
    glStencilFunc(GL_NOTEQUAL, 0, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);

    glPushMatrix();
    glLoadIdentity();
    const GLfloat positions[12] = {-1.1f, 1.1f, 0.9f, -1.1f, -1.1f, 0.9f, 1.1f, 1.1f, 0.9f, 1.1f, -1.1f, 0.9f};
    // The colours follow the corner order of the strip (upper left, lower left, upper right, lower
    // right), not the parameter order. Flat shading gives each of the two triangles the colour of
    // its last corner.
    const SColor colours[4] = {leftUpEdge, leftDownEdge, rightUpEdge, rightDownEdge};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(SColor), colours);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++glCallCounter().draws;
    // The client-array cache must stay true: a stale colour array left on
    // would be read by the next draw.
    if (!(EnabledClientArrays & EVA_COLOR0))
        glDisableClientState(GL_COLOR_ARRAY);
    // Comes after the quad, which still needs the counts. Without the clear they stay and mix with
    // those of the next volumes.
    if (clearStencilBuffer)
        glClear(GL_STENCIL_BUFFER_BIT);
    glPopMatrix();

    saved.restoreCommon();
    SStencilSavedState::enable(GL_BLEND, saved.blend);
    glShadeModel(saved.shadeModel);
    glFrontFace(saved.frontFace);
    glBlendFunc(saved.blendSrc, saved.blendDst);
}

IVideoDriver* createOpenGLES1Driver(const core::dimension2d<s32>& screenSize, u32 windowId, u32 bits,
                                    bool stencilBuffer, io::IFileSystem* io, bool, bool antiAlias,
                                    IContextPresenter* presenter)
{
    COpenGLESDriver* driver = new COpenGLESDriver(screenSize, windowId, stencilBuffer, io, antiAlias);
    // Set before initialisation, so the presenter is already in place while that runs. If it
    // fails, dropping the driver releases the presenter through the destructor.
    driver->setContextPresenter(presenter);
    if (!driver->initDriver(screenSize, windowId, bits, false, stencilBuffer)) {
        driver->drop();
        return nullptr;
    }
    return driver;
}

} // namespace video
} // namespace vuz
