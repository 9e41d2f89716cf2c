#pragma once

// Every GL ES call of the online client, in one place: texture upload and
// release, the passes and matrices of the 2D renderer, its quads, lines and
// triangles, the screen set-up and the camera's matrices. Coordinates are
// 16.16 fixed point; colours are ARGB.

#include "client/math/GLTvec2D.h"
#include "client/math/GLTvec3D.h"
#include "client/math/GLTvertexUV.h"

#include <cstdint>

namespace lumora {
namespace gl {

// A new texture from data as the format takes it (paletted formats go
// through the compressed entry point), with nearest or linear filters; 0
// when GL refuses it.
unsigned CreateTexture(int format, int type, int width, int height, bool paletted, const void* data,
                       int dataSize, bool linear);
void DeleteTexture(unsigned name);

// The 2D pass: matrices pushed, an orthographic w x h projection with y
// down, the model-view turned a quarter about (w, 0); depth test for the
// batch; blending on.
void Begin2D(int w, int h, bool depthTest);
void End2D();
// The 3D pass: depth test off and the projection pushed as identity, for
// the caller to multiply its perspective on; then the view, pushed and
// turned -90 degrees about z and 180 about x.
void Begin3D();
void Begin3DView();
void MultiplyMatrix(const float* columnMajor);
void PushModelView();
void PopModelView();
void Translate(float x, float y, float z);
void Scale(float x, float y, float z);
void Rotate(float degrees, float x, float y, float z);

// Quads of four corners each, as triangles (0, 3, 2) and (0, 2, 1).
void DrawTexturedQuads(unsigned texture, const GLTvec3D* corners, const GLTvertexUV* texCoords,
                       const std::uint16_t* indices, int quadCount, std::uint32_t colour);
void FillQuad(const GLTvec3D* corners, std::uint32_t colour);
void DrawLine(const GLTvec3D* ends, std::uint32_t colour);
void FillTriangle(const GLTvec2D* corners, std::uint32_t colour);

// The client's screen set-up.
void SetupScreen(int width, int height);
void SetPerspectiveCorrection(bool nicest);
void SetFaceCulling(bool on);

// The camera's projection (a frustum) and view: the eye's rotation (16.16
// degrees) undone about z, x and y, then the eye moved to the origin.
void LoadFrustum(std::int32_t left, std::int32_t right, std::int32_t bottom, std::int32_t top,
                 std::int32_t zNear, std::int32_t zFar);
void LoadView(const GLTvec3D& rotation, const GLTvec3D& position);

} // namespace gl
} // namespace lumora
