/*
 * Keeps the current material and turns it into fixed-function GL state when a draw needs it.
 * setCurrentMaterial stores the material and its texture matrices; applyCurrentMaterial later
 * compares it with LastMaterial and calls the renderer of its type, which calls back into
 * setBasicRenderStates and setTexture. LastMaterial and CurrentTexture mirror what GL was last
 * given, so repeated state can be skipped. When GL may no longer match them, ResetRenderStates
 * forces the next application through in full, and restoreRenderStates brings both sides back
 * together.
 */
#include "video/CCommonGLDriver.h"

#include "core/os.h"
#include "video/GLCallCounter.h"
#include "video/GLTextureParameters.h"
#include "video/IGLTexture.h"
#include "video/IMaterialRenderer.h"
#include "video/S3DVertexComponentArrays.h"

#include <GLES/gl.h>

namespace vuz {
namespace video {

namespace {

// Indexed by the material's depth function, so the order is the mapping and the value must stay
// within 0 to 7: 3 gives GL_LEQUAL.
const GLenum ZBufferFuncMap[8] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                  GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};

const u32 TEXTURE_UNIT_SLOTS = 4;

void sendMaterialColor(GLenum parameter, SColor color)
{
    const GLfloat rgba[4] = {color.getRed() / 255.0f, color.getGreen() / 255.0f, color.getBlue() / 255.0f,
                             color.getAlpha() / 255.0f};
    glMaterialfv(GL_FRONT_AND_BACK, parameter, rgba);
}

void setCapability(GLenum capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

bool flagDiffers(const SMaterial& a, const SMaterial& b, u32 flag)
{
    return ((a.getFlags() ^ b.getFlags()) & flag) != 0;
}

} // namespace

void CCommonGLDriver::setMaterial(const SMaterial& material)
{
    setCurrentMaterial(material);
}

void CCommonGLDriver::setCurrentMaterial(const SMaterial& material)
{
    // Pending batched draws were recorded with the old material.
    if (getOption(OPTION_BATCH_2D) && !material.equalsForBatch(CurrentMaterial))
        flush();

    // Layer textures are grabbed and dropped, matrices copied, by the copy.
    CurrentMaterial = material;

    // setTransform reads CurrentMaterial to see whether a layer holds a render target, so this
    // loop must come after the copy.
    const u32 mask = getMaterialVertexMask(CurrentMaterial);
    for (u32 unit = 0; unit < TEXTURE_UNIT_SLOTS; ++unit) {
        if (!(mask & (EVA_TEXCOORD0 << unit)))
            continue;
        const E_TRANSFORMATION_STATE state = static_cast<E_TRANSFORMATION_STATE>(ETS_TEXTURE_0 + unit);
        const core::matrix4* matrix = CurrentMaterial.getTextureMatrixPointer(unit);
        // No matrix on the layer means identity. It is stored only where the old one is not
        // already marked as identity, which avoids a needless dirty bit.
        if (matrix) {
            setTransform(state, *matrix);
        } else if (getTransform(state).getDefinitelyIdentityMatrix()) {
            // A render target still needs its vertical flip applied.
            const ITexture* texture = CurrentMaterial.getTexture(unit);
            if (texture && texture->isRenderTarget())
                setTransform(state, core::matrix4());
        } else {
            setTransform(state, core::matrix4());
        }
    }
}

// Starts from the attributes the renderer reads, then corrects them for lighting and for missing
// textures. A type without a renderer starts from zero.
u32 CCommonGLDriver::getMaterialVertexMask(const SMaterial& material)
{
    IMaterialRenderer* renderer = getMaterialRenderer(static_cast<u32>(material.getMaterialType()));
    u32 mask = renderer ? renderer->getVertexAttributeMask() : 0;
    if (material.getFlag(EMF_LIGHTING)) {
        mask |= EVA_NORMAL;
        // With lighting on and colour material off, GL takes the colours from the material, so
        // vertex colours would have no effect.
        if (!material.isColorMaterial())
            mask &= ~static_cast<u32>(EVA_COLOR0);
    }
    for (u32 unit = 0; unit < TEXTURE_UNIT_SLOTS; ++unit) {
        if (!material.getTexture(unit))
            mask &= ~(static_cast<u32>(EVA_TEXCOORD0) << unit);
    }
    return mask;
}

void CCommonGLDriver::setRenderStates3DMode()
{
    // Entering 3D from another mode forces a full application even when the material equals
    // LastMaterial, because the other mode may have left its own blending and matrices in GL.
    if (RenderMode != ERM_3D) {
        glDisable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
        // View, world and projection go to GL again before the draw.
        MatrixDirty |= 0x7;
        ResetRenderStates = true;
    }
    applyCurrentMaterial();
    RenderMode = ERM_3D;
}

void CCommonGLDriver::setRenderStates2DMode()
{
    applyCurrentMaterial();
}

void CCommonGLDriver::restoreRenderStates()
{
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
    // No texture bound on any unit, as the cleared cache says.
    const u32 units = MaxTextureUnits < TEXTURE_UNIT_SLOTS ? MaxTextureUnits : TEXTURE_UNIT_SLOTS;
    for (u32 unit = 0; unit < units; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
        // A null entry makes the next setTexture with a real texture bind again instead of taking
        // the cached path.
        CurrentTexture[unit] = nullptr;
    }
    glActiveTexture(GL_TEXTURE0);
    // Every array but the positions off, whatever the cache believed.
    EnabledClientArrays = ~static_cast<u32>(EVA_POSITION);
    setupArrayEnables(EVA_POSITION);
    glEnableClientState(GL_VERTEX_ARRAY);
    setViewPort(ViewPort);
    // Materials and matrices go to GL again, the matrices at once.
    ResetRenderStates = true;
    RenderMode = ERM_NONE;
    // applyMatricesChanges loads the modelview without selecting its mode first, so the mode must
    // be right here. RenderMode is already ERM_NONE, which keeps the 2D rotation out of this
    // upload.
    glMatrixMode(GL_MODELVIEW);
    applyMatricesChanges(true);
}

void CCommonGLDriver::applyCurrentMaterial()
{
    const E_MATERIAL_TYPE type = CurrentMaterial.getMaterialType();
    IMaterialRenderer* renderer = getMaterialRenderer(static_cast<u32>(type));

    if (ResetRenderStates || !LastMaterial.equalsFor3DMode(CurrentMaterial)) {
        const E_MATERIAL_TYPE lastType = LastMaterial.getMaterialType();
        // The old renderer cleans up before the new one starts; the other way round it would, for
        // example, switch off blending the new type had just enabled.
        if (type != lastType) {
            IMaterialRenderer* lastRenderer = getMaterialRenderer(static_cast<u32>(lastType));
            if (lastRenderer)
                lastRenderer->onUnsetMaterial();
        }
        if (renderer) {
            ++glCallCounter().materialApplications;
            renderer->onSetMaterial(CurrentMaterial, LastMaterial, ResetRenderStates, this);
        }
        // Updated only after onSetMaterial, which needs the previous material to find what
        // changed.
        LastMaterial = CurrentMaterial;
        ResetRenderStates = false;
    }

    if (renderer)
        renderer->onRender(this, EVT_STANDARD);
}

// Apart from the lighting colours and the depth mask, states are sent only on a difference from
// lastMaterial or on a reset, so lastMaterial must describe what GL holds.
void CCommonGLDriver::setBasicRenderStates(const SMaterial& material, const SMaterial& lastMaterial,
                                           bool resetAllRenderstates)
{
    const bool all = resetAllRenderstates;

    // Sent without comparison whenever lighting is on; with lighting off they have no effect and
    // can wait.
    if (all || material.getFlag(EMF_LIGHTING)) {
        if (material.isColorMaterial()) {
            sendMaterialColor(GL_AMBIENT, material.getAmbientColor());
            glEnable(GL_COLOR_MATERIAL);
        } else {
            // While colour material is on, GL overwrites ambient and diffuse
            // with the current colour, so it goes off before they are sent.
            glDisable(GL_COLOR_MATERIAL);
            sendMaterialColor(GL_AMBIENT, material.getAmbientColor());
            sendMaterialColor(GL_DIFFUSE, material.getDiffuseColor());
        }
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, material.getShininess());
        if (material.getShininess() != 0.0f)
            sendMaterialColor(GL_SPECULAR, material.getSpecularColor());
        sendMaterialColor(GL_EMISSION, material.getEmissiveColor());
    }

    if (all || flagDiffers(material, lastMaterial, EMF_GOURAUD_SHADING))
        glShadeModel(material.getFlag(EMF_GOURAUD_SHADING) ? GL_SMOOTH : GL_FLAT);

    if (all || flagDiffers(material, lastMaterial, EMF_LIGHTING))
        setCapability(GL_LIGHTING, material.getFlag(EMF_LIGHTING));

    if (all || flagDiffers(material, lastMaterial, EMF_ZBUFFER))
        setCapability(GL_DEPTH_TEST, material.getFlag(EMF_ZBUFFER));

    if (all || material.getZBufferFunc() != lastMaterial.getZBufferFunc())
        glDepthFunc(ZBufferFuncMap[material.getZBufferFunc()]);

    // Transparent geometry keeps the depth buffer as it is unless asked otherwise.
    bool depthWrite = false;
    if (material.getFlag(EMF_ZWRITE_ENABLE)) {
        IMaterialRenderer* renderer = getMaterialRenderer(static_cast<u32>(material.getMaterialType()));
        depthWrite = !renderer || !renderer->isTransparent() || getOption(OPTION_ZWRITE_ON_TRANSPARENT);
    }
    // Depends on the renderer and on a driver option as well, which comparing the two materials
    // would not reveal, so it is sent each time.
    glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);

    if (all || flagDiffers(material, lastMaterial, EMF_BACK_FACE_CULLING | EMF_FRONT_FACE_CULLING)) {
        const bool back = material.getFlag(EMF_BACK_FACE_CULLING);
        const bool front = material.getFlag(EMF_FRONT_FACE_CULLING);
        if (back || front) {
            glCullFace(back && front ? GL_FRONT_AND_BACK : (back ? GL_BACK : GL_FRONT));
            glEnable(GL_CULL_FACE);
        } else {
            glDisable(GL_CULL_FACE);
        }
    }

    if (all || flagDiffers(material, lastMaterial, EMF_FOG_ENABLE))
        setCapability(GL_FOG, material.getFlag(EMF_FOG_ENABLE));

    if (all || flagDiffers(material, lastMaterial, EMF_NORMALIZE_NORMALS))
        setCapability(GL_NORMALIZE, material.getFlag(EMF_NORMALIZE_NORMALS));

    // GL rejects sizes of zero or less, so the thickness must be positive.
    if (all || material.getThickness() != lastMaterial.getThickness()) {
        glPointSize(material.getThickness());
        glLineWidth(material.getThickness());
    }

    glActiveTexture(GL_TEXTURE0);
}

// Returns false for a unit out of range or a texture of another driver, true otherwise. A null
// texture switches the unit off.
bool CCommonGLDriver::setTexture(u32 unit, ITexture* texture)
{
    if (unit >= MaxTextureUnits || unit >= TEXTURE_UNIT_SLOTS)
        return false;

    // Same texture as cached: no bind. Without changed parameters the active unit is not touched
    // either, so callers must not rely on it.
    if (texture == CurrentTexture[unit]) {
        if (texture && (texture->Flags & ETF_CHANGE_BITS)) {
            // The parameters go to whatever is bound on the active unit.
            glActiveTexture(GL_TEXTURE0 + unit);
            sendChangedTextureParameters(*texture);
        }
        return true;
    }

    glActiveTexture(GL_TEXTURE0 + unit);
    CurrentTexture[unit] = texture;

    if (!texture) {
        glDisable(GL_TEXTURE_2D);
        return true;
    }

    // The driver type is compared before the cast, and either test failing counts as a foreign
    // texture; the unit then ends up off and cached as null.
    IGLTexture* glTexture = texture->getDriverType() == getDriverType() ? dynamic_cast<IGLTexture*>(texture) : nullptr;
    if (!glTexture) {
        CurrentTexture[unit] = nullptr;
        glDisable(GL_TEXTURE_2D);
        os::Printer::log("Fatal Error: Tried to set a texture not owned by this driver.", ELL_ERROR);
        return false;
    }

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, glTexture->getOpenGLTextureName());
    ++glCallCounter().textureBinds;
    if (texture->Flags & ETF_CHANGE_BITS)
        sendChangedTextureParameters(*texture);
    return true;
}

bool CCommonGLDriver::disableTextures(u32 fromUnit)
{
    bool result = true;
    // The &= does not short-circuit, so the loop still reaches the remaining units after a
    // failure. A fromUnit at or past MaxTextureUnits changes nothing and gives true.
    for (u32 unit = fromUnit; unit < MaxTextureUnits; ++unit)
        result &= setTexture(unit, nullptr);
    return result;
}

} // namespace video
} // namespace vuz
