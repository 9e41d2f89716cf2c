// A small scene drawn by the GL ES driver, then saved, loaded and drawn
// again, and copied and drawn again: the same picture each time. The first
// two pictures go under tests/output to be looked at.

#include "SceneDrawingFixture.h"
#include "engine/io/AttributeTestSupport.h"
#include "engine/video/ScreenPicture.h"

#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "scene/cameras/ICameraSceneNode.h"
#include "scene/nodes/IBillboardSceneNode.h"
#include "scene/nodes/IVolumeLightSceneNode.h"
#include "video/IImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vuz;

const int WIDTH = 320, HEIGHT = 480;

class SceneRoundTripPicture : public test::SceneDrawingTest
{
protected:
    void SetUp() override
    {
        test::SceneDrawingTest::SetUp();
        if (!Driver)
            return;
        Files = io::createFileSystem();
        Recording = new test::RecordingSceneManager(Driver, Files);
        Scene = Recording;
        Camera = Scene->addCameraSceneNode(nullptr, core::vector3df(0, 0, -60), core::vector3df(0, 0, 0));
        // The camera stays out of the file and in the scene.
        Camera->setIsDebugObject(true);
        Sky = namedTexture("roundtrip-sky.png", 0xFFC06030);
        Crate = namedTexture("roundtrip-crate.png", 0xFF20A0E0);
        Driver->setClearColor(video::SColor(0xFF1A1A1A));
    }
    void TearDown() override
    {
        if (Recording)
            Recording->drop();
        if (Files)
            Files->drop();
        test::SceneDrawingTest::TearDown();
    }

    // A one-colour texture (red in the low byte) the driver keeps by name, so
    // that a file can name it.
    video::ITexture* namedTexture(const char* name, u32 colour)
    {
        video::IImage* image = Driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(4, 4));
        u32* texels = static_cast<u32*>(image->lock());
        for (int i = 0; i < 16; ++i)
            texels[i] = colour;
        image->unlock();
        video::ITexture* texture = Driver->addTexture(name, image);
        image->drop();
        return texture;
    }

    // A sky, a textured cube, a shaded billboard and a shaft of light.
    scene::ISceneNode* buildStage()
    {
        scene::ISceneNode* stage = Scene->addEmptySceneNode();
        stage->setName("stage");
        Scene->addSkyDomeSceneNode(Sky, 12, 6, 1.0, 1.2, stage);
        scene::ISceneNode* cube = Scene->addCubeSceneNode(12.0f, stage, -1, core::vector3df(-12, -10, 0),
                                                          core::vector3df(0.4f, 0.6f, 0.0f));
        cube->setMaterialTexture(0, Crate);
        scene::ISceneNode* board = Scene->addBillboardSceneNode(stage, core::dimension2d<f32>(14, 18),
                                                                core::vector3df(12, 10, 0), -1,
                                                                video::SColor(0xFF20E020), video::SColor(0xFF2020E0));
        scene::ISceneNode* shaft = Scene->addVolumeLightSceneNode(stage, -1, 6, 6, video::SColor(0xFF40FFFF),
                                                                  video::SColor(0x0020FFFF), core::vector3df(12, -22, 0),
                                                                  core::vector3df(0, 0, 0), core::vector3df(10, 14, 10));
        for (scene::ISceneNode* node : {cube, board, shaft})
            node->setMaterialFlag(video::EMF_LIGHTING, false);
        return stage;
    }

    // The frame's pixels, the picture written when named. The driver clears:
    // the depth too, whatever mask the last frame's transparent pass left.
    std::vector<GLubyte> frame(const char* picture = nullptr)
    {
        Driver->clearBuffers(video::ECB_COLOR | video::ECB_DEPTH);
        Scene->getRootSceneNode()->OnAnimate(0);
        placeCamera(Camera);
        Recording->drawFrame();
        if (picture)
            test::writeScreenPicture(Driver, picture);
        std::vector<GLubyte> pixels(WIDTH * HEIGHT * 4);
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static int differingPixels(const std::vector<GLubyte>& a, const std::vector<GLubyte>& b)
    {
        int count = 0;
        for (size_t i = 0; i < a.size(); i += 4)
            count += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
        return count;
    }

    std::string save()
    {
        attrtest::MemoryWriteFile* file = new attrtest::MemoryWriteFile;
        EXPECT_TRUE(Scene->saveScene(file));
        const std::string bytes = file->Bytes;
        file->drop();
        return bytes;
    }

    bool load(const std::string& bytes)
    {
        io::IReadFile* file = io::createMemoryReadFile(const_cast<char*>(bytes.data()), static_cast<s32>(bytes.size()),
                                                       "roundtrip.xml", false);
        const bool loaded = Scene->loadScene(file);
        file->drop();
        return loaded;
    }

    io::IFileSystem* Files = nullptr;
    test::RecordingSceneManager* Recording = nullptr;
    // The manager's own interface, which the recording one partly hides.
    scene::ISceneManager* Scene = nullptr;
    scene::ICameraSceneNode* Camera = nullptr;
    video::ITexture* Sky = nullptr;
    video::ITexture* Crate = nullptr;
};

TEST_F(SceneRoundTripPicture, ASavedSceneLoadsAndACopyDrawsAsTheOriginalDid)
{
    ASSERT_NE(Driver, nullptr);
    const std::vector<GLubyte> empty = frame();
    scene::ISceneNode* stage = buildStage();
    const std::vector<GLubyte> original = frame("scene_roundtrip_original.png");
    EXPECT_GT(differingPixels(original, empty), WIDTH * HEIGHT / 4) << "the scene covers the frame";

    const std::string bytes = save();
    scene::ISceneNode* copy = stage->clone();
    EXPECT_NE(copy, nullptr);
    stage->remove();

    ASSERT_TRUE(load(bytes));
    const std::vector<GLubyte> loaded = frame("scene_roundtrip_loaded.png");
    EXPECT_EQ(differingPixels(original, loaded), 0);

    scene::ISceneNode* reloaded = Scene->getSceneNodeFromName("stage");
    ASSERT_NE(reloaded, nullptr);
    reloaded->remove();
    if (!copy)
        return;
    Scene->getRootSceneNode()->addChild(copy);
    copy->drop();
    EXPECT_EQ(differingPixels(original, frame()), 0);
}

} // namespace
