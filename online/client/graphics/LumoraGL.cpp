/*
 * Wraps GL ES 1.x calls in free functions that keep no state of their own, so what carries over
 * between them lives in the GL context: bound texture, switches, matrix mode and matrix stacks. A
 * pass opens with Begin2D, or with Begin3D and then Begin3DView, and End2D's two pops balance
 * either. In between, MultiplyMatrix, Translate, Scale and Rotate act on whichever matrix is
 * current. The draw functions read the caller's arrays and put the colour back to white.
 */
#include "client/graphics/LumoraGL.h"

#include "client/math/GLTFixed.h"

#include <GLES/gl.h>

#include <algorithm>

namespace lumora {
namespace gl {

namespace {

const GLushort QUAD_INDICES[6] = {0, 3, 2, 0, 2, 1};
const GLushort TRIANGLE_INDICES[3] = {0, 1, 2};
// What Init pushes and pops on the model-view stack.
const int INIT_STACK_PUSHES = 100;

// Dividing by 255 rather than shifting makes 0xFF come out as exactly 65536, which is 1.0; 0x80
// gives 32896, the fraction dropped.
GLfixed channel(std::uint32_t colour, int shift)
{
    const unsigned value = (colour >> shift) & 0xFFu;
    return static_cast<GLfixed>(value / 255.0 * 65536);
}

void setColour(std::uint32_t colour)
{
    glColor4x(channel(colour, 16), channel(colour, 8), channel(colour, 0), channel(colour, 24));
}

// The current colour outlives a draw, and a texture drawn later with GL_MODULATE would be tinted
// by it.
void setWhite()
{
    glColor4x(GLT_ONE, GLT_ONE, GLT_ONE, GLT_ONE);
}

void clearErrors()
{
    // Bounded: without a context glGetError may never report "no error".
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

} // namespace

unsigned CreateTexture(int format, int type, int width, int height, bool paletted, const void* data,
                       int dataSize, bool linear)
{
    // Errors left by earlier calls would otherwise make the check at the end reject a good
    // texture.
    clearErrors();
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0)
        return 0;
    glBindTexture(GL_TEXTURE_2D, name);
    if (paletted) {
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLenum>(format), width, height, 0, dataSize, data);
    } else {
        // Rows come without padding. At GL's default alignment of 4, an RGB row 3 pixels wide (9
        // bytes) would be read as 12.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, static_cast<GLenum>(format),
                     static_cast<GLenum>(type), data);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }
    // The default minifying filter needs mipmaps; with level 0 alone the texture would count as
    // incomplete, so both filters are set.
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        return 0;
    }
    return name;
}

void DeleteTexture(unsigned name)
{
    const GLuint texture = name;
    glDeleteTextures(1, &texture);
}

// End2D gives back the matrices alone: the viewport and the depth, blend, culling and alpha test
// switches stay as set here.
void Begin2D(int w, int h, bool depthTest)
{
    if (depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glClear(GL_DEPTH_BUFFER_BIT);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, w, h);
    // Bottom is h and top is 0, which makes y grow downwards.
    glOrthox(0, w * GLT_ONE, h * GLT_ONE, 0, -100 * GLT_ONE, 100 * GLT_ONE);

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    setWhite();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLoadIdentity();
    // The rotation reaches a vertex first, then the shift, so (x, y) lands on (w - y, x): with w =
    // 320, (10, 20) goes to (300, 10).
    glTranslatex(w * GLT_ONE, 0, 0);
    glRotatex(90 * GLT_ONE, 0, 0, GLT_ONE);
}

void End2D()
{
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// Leaves the projection matrix current, so a MultiplyMatrix that follows goes there; Begin3DView
// then switches to the model-view.
void Begin3D()
{
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
}

void Begin3DView()
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Together the two turns take (x, y, z) to (-y, -x, -z), the turn about x being applied first.
    glRotatef(-90.0f, 0.0f, 0.0f, 1.0f);
    glRotatef(180.0f, 1.0f, 0.0f, 0.0f);
}

void MultiplyMatrix(const float* columnMajor)
{
    glMultMatrixf(columnMajor);
}

void PushModelView()
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
}

void PopModelView()
{
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void Translate(float x, float y, float z)
{
    glTranslatef(x, y, z);
}

void Scale(float x, float y, float z)
{
    glScalef(x, y, z);
}

void Rotate(float degrees, float x, float y, float z)
{
    glRotatef(degrees, x, y, z);
}

// Texels are multiplied by the colour, so opaque white shows the picture unchanged.
void DrawTexturedQuads(unsigned texture, const GLTvec3D* corners, const GLTvertexUV* texCoords,
                       const std::uint16_t* indices, int quadCount, std::uint32_t colour)
{
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // Stride 0 makes GL read packed triples, so GLTvec3D must hold three fixed-point values and
    // nothing else.
    glVertexPointer(3, GL_FIXED, 0, corners);
    glTexCoordPointer(2, GL_FIXED, 0, texCoords);
    setColour(colour);
    // Without indices the built-in six serve, which cover one quad; for a larger quadCount the
    // caller must pass 6 * quadCount of them.
    glDrawElements(GL_TRIANGLES, 6 * quadCount, GL_UNSIGNED_SHORT, indices ? indices : QUAD_INDICES);
    // The arrays point into the caller's memory: none may outlive the draw.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    setWhite();
}

// Texturing is left off afterwards, and DrawTexturedQuads turns it on for itself. The colour's
// alpha shows only while blending is on, as Begin2D leaves it.
void FillQuad(const GLTvec3D* corners, std::uint32_t colour)
{
    PushModelView();
    glDisable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FIXED, 0, corners);
    setColour(colour);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, QUAD_INDICES);
    setWhite();
    PopModelView();
}

void DrawLine(const GLTvec3D* ends, std::uint32_t colour)
{
    glDisable(GL_TEXTURE_2D);
    PushModelView();
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FIXED, 0, ends);
    setColour(colour);
    glDrawArrays(GL_LINES, 0, 2);
    setWhite();
    PopModelView();
}

void FillTriangle(const GLTvec2D* corners, std::uint32_t colour)
{
    glDisable(GL_TEXTURE_2D);
    PushModelView();
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FIXED, 0, corners);
    setColour(colour);
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, TRIANGLE_INDICES);
    setWhite();
    PopModelView();
}

void SetupScreen(int width, int height)
{
    glShadeModel(GL_SMOOTH);
    glDisable(GL_DEPTH_TEST);
    SetFaceCulling(true);
    SetPerspectiveCorrection(true);
    glViewport(0, 0, width, height);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    // Pushes and pops as many as the stack has room for, so that no
    // overflow error is left behind.
    GLint depth = 1, maxDepth = 1;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &maxDepth);
    // With a depth of 1 and room for 16 this gives 15. If GL answers neither query, both stay 1
    // and nothing is pushed.
    const int pushes = std::max(0, std::min(INIT_STACK_PUSHES, static_cast<int>(maxDepth - depth)));
    for (int i = 0; i < pushes; ++i)
        glPushMatrix();
    for (int i = 0; i < pushes; ++i)
        glPopMatrix();
}

void SetPerspectiveCorrection(bool nicest)
{
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, nicest ? GL_NICEST : GL_FASTEST);
}

void SetFaceCulling(bool on)
{
    if (on)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

// Replaces the current projection without a push. GL refuses planes that are not positive, which
// would leave the identity loaded.
void LoadFrustum(std::int32_t left, std::int32_t right, std::int32_t bottom, std::int32_t top,
                 std::int32_t zNear, std::int32_t zFar)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustumx(left, right, bottom, top, zNear, zFar);
}

// GL applies the last call to a vertex first: the eye's position is subtracted, then the turns
// about y, x and z are undone. A point at the eye thus lands on the origin.
void LoadView(const GLTvec3D& rotation, const GLTvec3D& position)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatex(-rotation.z, 0, 0, GLT_ONE);
    glRotatex(-rotation.x, GLT_ONE, 0, 0);
    glRotatex(-rotation.y, 0, GLT_ONE, 0);
    glTranslatex(-position.x, -position.y, -position.z);
}

} // namespace gl
} // namespace lumora
