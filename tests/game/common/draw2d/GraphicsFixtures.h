#pragma once

// Graphics as the application sets it up: a device in Root, the batch layer
// "TEXT_NODE_LAYER_00" (cache mode 1) under the scene root, and Graphics made
// after both. GraphicsRecordingTest records what reaches a null driver;
// GraphicsDrawingTest draws on the real GL ES driver of a headless device,
// turned as the game turns it.

#include "common/base/SafeDelete.h"
#include "common/draw2d/Graphics.h"
#include "common/runtime/Root.h"
#include "device/CVuzDeviceStub.h"
#include "nodes/BCTextSceneNode.h"
#include "nodes/TVQMaterials.h"
#include "scene/ISceneManager.h"
#include "video/IImage.h"
#include "video/S3DVertex.h"

#include "DrivenClock.h"
#include "GraphicsRequired.h"
#include "engine/video/GLPixels.h"
#include "engine/video/RecordingVideoDriver.h"
#include "engine/video/TestTexture.h"

#include <gtest/gtest.h>

#include <vector>

namespace test {

// A sprite quad as the painter hands it over: top-left, top-right,
// bottom-right, bottom-left, opaque white, the whole texture.
struct Quad
{
    Quad(float left, float top, float right, float bottom, float z = 0.0f)
    {
        const vuz::video::SColor white(0xFFFFFFFFu);
        v[0] = vuz::video::S3DVertex(left, top, z, 0, 0, 1, white, 0, 0);
        v[1] = vuz::video::S3DVertex(right, top, z, 0, 0, 1, white, 1, 0);
        v[2] = vuz::video::S3DVertex(right, bottom, z, 0, 0, 1, white, 1, 1);
        v[3] = vuz::video::S3DVertex(left, bottom, z, 0, 0, 1, white, 0, 1);
    }
    vuz::video::S3DVertex v[4];
};

// The window pixel showing a design point when the window is turned as the
// game turns it (GraphicsDrawingTest): design x runs down the 480 rows,
// design y from the right edge to the left, 2.25 design pixels to a pixel.
inline Pixel designPixel(float x, float y)
{
    return readPixel(static_cast<int>(319 - y / 2.25f), static_cast<int>(479 - (x - 100) / 2.25f));
}

// A recording driver whose screen orientation and type a test chooses.
class TurnableRecordingDriver : public RecordingVideoDriver
{
public:
    vuz::video::E_ORTHO_ORIENTATION getOrientation3D() const override { return Orientation; }
    void setOrientation3D(vuz::video::E_ORTHO_ORIENTATION orientation) override { Orientation = orientation; }
    vuz::video::E_DRIVER_TYPE getDriverType() const override { return Type; }
    // The lasting textures come back at once, as a driver reading picture
    // files would load them again on the next request.
    void removeAllTextures() override
    {
        RecordingVideoDriver::removeAllTextures();
        if (Lasting)
            for (vuz::video::ITexture* texture : *Lasting)
                addTexture(texture);
    }

    vuz::video::E_ORTHO_ORIENTATION Orientation = vuz::video::EOO_0;
    vuz::video::E_DRIVER_TYPE Type = vuz::video::EDT_NULL;
    // Not owned; null for none.
    const std::vector<vuz::video::ITexture*>* Lasting = nullptr;
};

// A device without a window whose scene manager draws through the recorder.
class RecordingDevice : public vuz::CVuzDeviceStub
{
public:
    RecordingDevice() : CVuzDeviceStub(vuz::SVuzCreationParameters())
    {
        Recorder = new TurnableRecordingDriver();
        VideoDriver = Recorder;
        createGUIAndScene();
    }

    bool run() override { return true; }
    void yield() override {}
    void sleep(vuz::u32, bool) override {}
    void setWindowCaption(const wchar_t*) override {}
    bool isWindowActive() const override { return true; }
    bool isWindowFocused() const override { return true; }
    bool isWindowMinimized() const override { return false; }
    void closeDevice() override {}
    void setResizeAble(bool) override {}

    TurnableRecordingDriver* Recorder;
};

// The kept text layer of the application, in the device's scene.
inline BCTextSceneNode* addBatchLayer(vuz::scene::ISceneManager* manager)
{
    BCTextSceneNode* layer =
        new BCTextSceneNode(manager->getRootSceneNode(), manager, -1, vuz::core::vector3df(0.0f, 0.0f, 330.0f),
                            vuz::core::quaternion(), vuz::core::vector3df(1.0f, 1.0f, 1.0f));
    layer->setName(Graphics::BATCH_LAYER_NAME);
    layer->ChangeCacheMode(BCTextSceneNode::CACHE_MODE_BATCH);
    layer->drop();
    return layer;
}

class GraphicsRecordingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Device = new RecordingDevice();
        Driver = Device->Recorder;
        Manager = Device->getSceneManager();
        Root::GetSingleton()->m_device = Device;
        Root::GetSingleton()->m_driver = Driver;
    }

    // Last to go, after Graphics and the scene have let go of them.
    void TearDown() override
    {
        SAFE_DELETE(Root::GetSingleton()->m_graphics);
        SAFE_DELETE(Root::Instance());
        Device->drop();
        for (TestTexture* texture : Textures)
            texture->drop();
    }

    TestTexture& makeTexture(const char* name, const vuz::core::dimension2d<vuz::s32>& size = {4, 4})
    {
        Textures.push_back(new TestTexture(name, size));
        return *Textures.back();
    }

    // Graphics as the application makes it: after the layer when withLayer.
    Graphics* makeGraphics(bool withLayer = true)
    {
        if (withLayer)
            Layer = addBatchLayer(Manager);
        Root::GetSingleton()->m_graphics = new Graphics();
        return Root::GetSingleton()->m_graphics;
    }

    DrivenClock Clock{5000};
    RecordingDevice* Device = nullptr;
    TurnableRecordingDriver* Driver = nullptr;
    vuz::scene::ISceneManager* Manager = nullptr;
    BCTextSceneNode* Layer = nullptr;
    std::vector<TestTexture*> Textures;
};

class GraphicsDrawingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        useHeadlessSDL();
        vuz::SVuzCreationParameters parameters;
        parameters.driverType = vuz::video::EDT_OPENGLES1;
        parameters.windowSize = vuz::core::dimension2d<vuz::s32>(320, 480);
        Device = vuz::createDeviceEx(parameters);
        VUZ_REQUIRE_GRAPHICS(Device != nullptr, "no GL ES device");
        Driver = Device->getVideoDriver();
        Root::GetSingleton()->m_device = Device;
        Root::GetSingleton()->m_driver = Driver;
        // The game's landscape picture on the portrait window.
        Driver->setOrthoOrientation(vuz::video::EOO_90);
        Driver->setOrientation3D(vuz::video::EOO_90);
        ASSERT_TRUE(InitVideoDriver(Driver));
        Layer = addBatchLayer(Device->getSceneManager());
        Gfx = new Graphics();
        Root::GetSingleton()->m_graphics = Gfx;
    }

    void TearDown() override
    {
        SAFE_DELETE(Root::GetSingleton()->m_graphics);
        SAFE_DELETE(Root::Instance());
        if (Device)
            Device->drop();
    }

    static void clearScreen()
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // A picture of 4 x 4 texels, the left half red, the right half green,
    // for sprites to show which way round they are drawn.
    bool writeRedGreenSheet(const char* path)
    {
        vuz::video::IImage* sheet = Driver->createImage(vuz::video::ECF_A8R8G8B8, {4, 4});
        if (!sheet)
            return false;
        for (vuz::u32 x = 0; x < 4; ++x)
            for (vuz::u32 y = 0; y < 4; ++y)
                sheet->setPixel(x, y, x < 2 ? vuz::video::SColor(255, 255, 0, 0) : vuz::video::SColor(255, 0, 255, 0));
        const bool written = Driver->writeImageToFile(sheet, path);
        sheet->drop();
        return written;
    }

    vuz::VuzDevice* Device = nullptr;
    vuz::video::IVideoDriver* Driver = nullptr;
    BCTextSceneNode* Layer = nullptr;
    Graphics* Gfx = nullptr;
};

} // namespace test
