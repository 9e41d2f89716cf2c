#include "client/graphics/CLumoraGL3DCamera.h"

#include "GraphicsRequired.h"
#include "engine/video/GLESContext.h"

#include <GLES/gl.h>

#include <gtest/gtest.h>

namespace {

void expectMatrix(GLenum which, const float (&expected)[16], float tolerance)
{
    float matrix[16] = {};
    glGetFloatv(which, matrix);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(matrix[i], expected[i], tolerance) << "entry " << i;
}

} // namespace

// The camera loads GL's projection and view: a frustum of the client's
// opening and planes, and the eye's position moved to the origin.
TEST(CameraTransform, LoadsTheProjectionAndTheView)
{
    test::GLESContext context(64, 64);
    VUZ_REQUIRE_GL_CONTEXT(context);
    CLumoraGL3DCamera camera;
    camera.Init(nullptr, false);
    camera.Set(GLTvec3D(65536, 2 * 65536, 3 * 65536), GLTvec3D(0, 0, 0));
    camera.ApplyTransform();
    EXPECT_FALSE(camera.IsDirty());

    // The GLT angle 238 (about 20.9 degrees): top = near * tan, right = 1.5 top.
    const float n = 1.5f, f = 129.0f;
    const float top = n * 0.38222f, right = 1.5f * top;
    const float projection[16] = {n / right, 0, 0, 0, 0, n / top, 0, 0, 0, 0, -(f + n) / (f - n), -1,
                                  0, 0, -2 * f * n / (f - n), 0};
    expectMatrix(GL_PROJECTION_MATRIX, projection, 0.01f);
    const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1};
    expectMatrix(GL_MODELVIEW_MATRIX, view, 0.001f);
}
