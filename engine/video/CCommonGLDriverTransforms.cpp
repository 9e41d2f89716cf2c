/*
 * Stores the driver's transforms and uploads them to GL only when asked to. setTransform saves a
 * matrix and sets its bit in MatrixDirty; applyMatricesChanges loads what is dirty and clears the
 * bits. While a batch is flushed the modelview holds the view alone and the texture matrices hold
 * identity, so going into or out of a flush can mark matrices again. The modelview must be the
 * current matrix mode on entry and is left so. The scissor rectangle is also turned here to match
 * the orientation.
 */
#include "video/CCommonGLDriver.h"

#include "video/ITexture.h"

#include <GLES/gl.h>

namespace vuz {
namespace video {

namespace {

const u16 DIRTY_VIEW = 0x1;
const u16 DIRTY_WORLD = 0x2;
const u16 DIRTY_PROJECTION = 0x4;
const u16 DIRTY_TEXTURES = 0x78;
const u16 DIRTY_ALL_MATRICES = 0x7f;
// The GL texture matrices hold the identity a batch flush loaded.
const u16 TEXTURES_HOLD_IDENTITY = 0x80;

// Units 0 to 3 give 0x8 to 0x40. Unit 4 would give 0x80, which is TEXTURES_HOLD_IDENTITY, so the
// unit must stay below 4.
u16 textureDirtyBit(u32 unit)
{
    return static_cast<u16>(1u << (3 + unit));
}

// Maps a logical 2D point onto the window turned by the orientation.
core::matrix4 orientationMatrix(E_ORTHO_ORIENTATION orientation, const core::dimension2d<s32>& size)
{
    core::matrix4 r;
    const f32 w = static_cast<f32>(size.Width);
    const f32 h = static_cast<f32>(size.Height);
    // The rotation about the origin moves the picture off the window and the translation brings it
    // back: with EOO_180, (x, y) ends at (w - x, h - y).
    switch (orientation) {
    case EOO_MINUS_90:
        r.setRotationDegrees(core::vector3df(0, 0, -90));
        r.setTranslation(core::vector3df(0, h, 0));
        break;
    case EOO_180:
        r.setRotationDegrees(core::vector3df(0, 0, 180));
        r.setTranslation(core::vector3df(w, h, 0));
        break;
    case EOO_90:
        r.setRotationDegrees(core::vector3df(0, 0, 90));
        r.setTranslation(core::vector3df(w, 0, 0));
        break;
    default:
        break;
    }
    return r;
}

} // namespace

// createGLTextureMatrix moves elements 8 and 9 into the translation, so this matrix turns v into 1
// - v: 0.25 becomes 0.75.
core::matrix4 CCommonGLDriver::makeRenderTargetFlip()
{
    core::matrix4 flip(core::matrix4::EM4CONST_NOTHING);
    const f32 elements[16] = {1, -0.0f, 0, 0, -0.0f, -1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1};
    for (u32 i = 0; i < 16; ++i)
        flip[i] = elements[i];
    flip.setDefinitelyIdentityMatrix(false);
    return flip;
}

bool CCommonGLDriver::isLayerRenderTarget(u32 layer) const
{
    if (layer >= MATERIAL_MAX_TEXTURES)
        return false;
    const ITexture* texture = CurrentMaterial.getLayer(layer).getTexture();
    return texture && texture->isRenderTarget();
}

void CCommonGLDriver::setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& mat)
{
    switch (state) {
    case ETS_VIEW:
        // Batched vertices are drawn with the view in force at the flush, so they must go out
        // before it changes. The projection has the same rule.
        flush();
        Matrices[ETS_VIEW] = mat;
        MatrixDirty |= DIRTY_VIEW;
        break;
    case ETS_WORLD:
        Matrices[ETS_WORLD] = mat;
        // Dirty in 2D too: batched draws carry the world in their vertices
        // and a flush loads the view alone, but direct draws need it in GL.
        MatrixDirty |= DIRTY_WORLD;
        break;
    case ETS_PROJECTION:
        flush();
        Matrices[ETS_PROJECTION] = mat;
        UnrotatedProjection = mat;
        MatrixDirty |= DIRTY_PROJECTION;
        break;
    case ETS_TEXTURE_0:
    case ETS_TEXTURE_1:
    case ETS_TEXTURE_2:
    case ETS_TEXTURE_3: {
        const u32 unit = static_cast<u32>(state - ETS_TEXTURE_0);
        core::matrix4& stored = Matrices[state];
        stored = mat;
        // A render target is sampled upside down, so it always needs the flip.
        const bool identity = mat.isIdentity();
        // Clearing the mark keeps applyMatricesChanges from taking its identity shortcut and so
        // losing the flip.
        stored.setDefinitelyIdentityMatrix(identity && !isLayerRenderTarget(unit));
        MatrixDirty |= textureDirtyBit(unit);
        break;
    }
    default:
        break;
    }
}

// A state out of range gives the view matrix. The reference points into Matrices and shows later
// changes to that state.
const core::matrix4& CCommonGLDriver::getTransform(E_TRANSFORMATION_STATE state) const
{
    if (state < ETS_VIEW || state >= ETS_COUNT)
        return Matrices[ETS_VIEW];
    return Matrices[state];
}

// A 2D texture matrix keeps its offset in elements 8 and 9, while GL adds elements 12 and 13 to
// (s, t): m[8] = 0.5 ends in out[12] and shifts s by 0.5.
void CCommonGLDriver::createGLTextureMatrix(f32* out, const core::matrix4& m)
{
    const f32 gl[16] = {m[0], m[1], 0, 0, m[4], m[5], 0, 0, 0, 0, 1, 0, m[8], m[9], 0, 1};
    for (u32 i = 0; i < 16; ++i)
        out[i] = gl[i];
}

void CCommonGLDriver::applyMatricesChanges(bool force)
{
    // A flush needs the view alone, so entering one reloads it. On leaving, an identity world
    // means the modelview already loaded is right and can stay.
    if (Flushing != LastFlushing) {
        if (Flushing)
            MatrixDirty |= DIRTY_VIEW;
        else if (!Matrices[ETS_WORLD].getDefinitelyIdentityMatrix())
            MatrixDirty |= DIRTY_VIEW | DIRTY_WORLD;
        LastFlushing = Flushing;
    }

    if (!force && !(MatrixDirty & DIRTY_ALL_MATRICES))
        return;

    if (force || (MatrixDirty & DIRTY_VIEW) || ((MatrixDirty & DIRTY_WORLD) && !Flushing)) {
        const core::matrix4& view = Matrices[ETS_VIEW];
        const core::matrix4& world = Matrices[ETS_WORLD];
        if (Flushing) {
            glLoadMatrixf(view.pointer());
        } else if (view.getDefinitelyIdentityMatrix()) {
            glLoadMatrixf(world.getDefinitelyIdentityMatrix() ? view.pointer() : world.pointer());
        } else if (world.getDefinitelyIdentityMatrix()) {
            glLoadMatrixf(view.pointer());
        } else {
            const core::matrix4 modelView = view * world;
            glLoadMatrixf(modelView.pointer());
        }
        MatrixDirty &= static_cast<u16>(~(DIRTY_VIEW | DIRTY_WORLD));
        // Clip planes are given in eye space: they follow the new modelview.
        for (u32 i = 0; i < UserClipPlaneEnabled.size() && i < UserClipPlanes.size(); ++i) {
            if (!UserClipPlaneEnabled[i])
                continue;
            const core::plane3df& plane = UserClipPlanes[i];
            const GLfloat equation[4] = {plane.Normal.X, plane.Normal.Y, plane.Normal.Z, plane.D};
            glClipPlanef(GL_CLIP_PLANE0 + i, equation);
        }
    }

    if (force || (MatrixDirty & DIRTY_PROJECTION)) {
        if (RenderMode == ERM_2D && Orientation2D != EOO_0) {
            // Rotating a copy of the projection as set keeps a second upload
            // from turning the picture twice.
            core::matrix4 projection = UnrotatedProjection;
            // Elements 12 to 14 are the translation: a point the orientation has moved to (0, 0)
            // lands at (-1, 1), the top left corner of clip space.
            projection[12] = -1.0f;
            projection[13] = 1.0f;
            projection[14] = 0.0f;
            Matrices[ETS_PROJECTION] = projection * orientationMatrix(Orientation2D, getCurrentRenderTargetSize());
        }
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(Matrices[ETS_PROJECTION].pointer());
        glMatrixMode(GL_MODELVIEW);
        MatrixDirty &= static_cast<u16>(~DIRTY_PROJECTION);
    }

    const u32 units = MaxTextureUnits < 4 ? MaxTextureUnits : 4;
    if (Flushing) {
        if (!force && (MatrixDirty & TEXTURES_HOLD_IDENTITY))
            return;
        glMatrixMode(GL_TEXTURE);
        for (u32 unit = 0; unit < units; ++unit) {
            glActiveTexture(GL_TEXTURE0 + unit);
            glLoadIdentity();
        }
        MatrixDirty |= TEXTURES_HOLD_IDENTITY;
        MatrixDirty &= static_cast<u16>(~DIRTY_TEXTURES);
        glMatrixMode(GL_MODELVIEW);
        return;
    }

    // GL holds identity rather than the stored matrices, so all four units count as dirty; this
    // also makes up for the bits cleared during the flush.
    if (force || (MatrixDirty & TEXTURES_HOLD_IDENTITY)) {
        MatrixDirty |= DIRTY_TEXTURES;
        MatrixDirty &= static_cast<u16>(~TEXTURES_HOLD_IDENTITY);
    }
    if (!(MatrixDirty & DIRTY_TEXTURES))
        return;
    glMatrixMode(GL_TEXTURE);
    for (u32 unit = 0; unit < units; ++unit) {
        if (!(MatrixDirty & textureDirtyBit(unit)))
            continue;
        glActiveTexture(GL_TEXTURE0 + unit);
        const core::matrix4& m = Matrices[ETS_TEXTURE_0 + unit];
        if (m.getDefinitelyIdentityMatrix()) {
            glLoadIdentity();
        } else {
            f32 gl[16];
            if (isLayerRenderTarget(unit))
                createGLTextureMatrix(gl, m * RenderTargetFlip);
            else
                createGLTextureMatrix(gl, m);
            glLoadMatrixf(gl);
        }
        MatrixDirty &= static_cast<u16>(~textureDirtyBit(unit));
    }
    glMatrixMode(GL_MODELVIEW);
    // Also drops the bits of units past MaxTextureUnits, which the loop does not reach; with two
    // units those are 0x20 and 0x40.
    MatrixDirty &= static_cast<u16>(~DIRTY_TEXTURES);
}

void CCommonGLDriver::setScissor(const core::rect<s32>& rect)
{
    // Pending draws belong to the old rectangle.
    flush();
    glEnable(GL_SCISSOR_TEST);
    const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
    const s32 x0 = rect.UpperLeftCorner.X;
    const s32 y0 = rect.UpperLeftCorner.Y;
    const s32 x1 = rect.LowerRightCorner.X;
    const s32 y1 = rect.LowerRightCorner.Y;
    const s32 w = x1 - x0;
    const s32 h = y1 - y0;
    // The 3D orientation decides, also for 2D clipping.
    switch (getOrientation3D()) {
    case EOO_MINUS_90:
        glScissor(y0, x0, h, w);
        break;
    case EOO_180:
        glScissor(size.Width - x1, y0, w, h);
        break;
    case EOO_90:
        glScissor(size.Width - y1, size.Height - x1, h, w);
        break;
    default:
        glScissor(x0, size.Height - y1, w, h);
        break;
    }
}

void CCommonGLDriver::resetScissor()
{
    glDisable(GL_SCISSOR_TEST);
}

} // namespace video
} // namespace vuz
