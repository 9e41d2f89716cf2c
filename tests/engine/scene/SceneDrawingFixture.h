#pragma once

// Scene nodes drawn by the GL ES 1 driver on a headless context, through a
// recording scene manager, with identity view and projection so that node
// coordinates are clip coordinates unless a test sets its own.

#include "RecordingSceneManager.h"

#include "engine/video/GLDriverFixture.h"
#include "engine/video/GLPixels.h"
#include "engine/video/GLTestTexture.h"

#include "scene/cameras/ICameraSceneNode.h"

#include <vector>

namespace test {

class SceneDrawingTest : public GLDriverTest
{
protected:
    void SetUp() override
    {
        GLDriverTest::SetUp();
        if (!Driver)
            return;
        const vuz::core::matrix4 identity;
        Driver->setTransform(vuz::video::ETS_VIEW, identity);
        Driver->setTransform(vuz::video::ETS_PROJECTION, identity);
        Manager = new RecordingSceneManager(Driver);
    }

    void TearDown() override
    {
        if (Manager)
            Manager->drop();
        for (GLTestTexture* texture : Textures)
            texture->drop();
        GLDriverTest::TearDown();
    }

    // side x side texels of one colour (bytes red first); dropped with the fixture.
    GLTestTexture* solidTexture(vuz::u32 rgba, vuz::s32 side = 4)
    {
        Textures.push_back(GLTestTexture::solid(rgba, side));
        return Textures.back();
    }

    // The recording manager's frame leaves the camera out: it is placed and
    // handed to the driver here, as the camera pass would.
    static void placeCamera(vuz::scene::ICameraSceneNode* camera)
    {
        camera->setAspectRatio(320.0f / 480.0f);
        camera->updateAbsolutePosition(false);
        camera->OnRegisterSceneNode();
        camera->render(nullptr);
    }

    // Colour and depth, for the next frame.
    static void clearTo(GLfloat r, GLfloat g, GLfloat b)
    {
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    RecordingSceneManager* Manager = nullptr;
    std::vector<GLTestTexture*> Textures;
};

} // namespace test
