// 2,000 animated sprites from 4 textures per frame the way the game draws its
// actors: each an AnimObject2D updated and drawn through the sprite painter
// and Graphics into the application's text layer, in a UI pass on the game's
// turned screen, against the plainest GL ES 1 loop. The sprites and their
// pictures are files loaded through the game's sprite manager. Runs headless.

#include "BenchSupport.h"

#include "DrivenClock.h"
#include "common/base/SafeDelete.h"
#include "common/draw2d/ASpriteManager.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/draw2d/Graphics.h"
#include "common/draw2d/TextureCache.h"
#include "common/runtime/Root.h"
#include "contentgen/SpriteWriter.h"
#include "device/SVuzCreationParameters.h"
#include "device/VuzDevice.h"
#include "nodes/BCTextSceneNode.h"
#include "nodes/TVQMaterials.h"
#include "scene/ISceneManager.h"
#include "video/IImage.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace bench;

namespace {

// The design screen is shown turned a quarter on the 320 x 480 window,
// 2.25 design pixels to a window pixel (see Graphics).
const f32 DESIGN_PER_PIXEL = 2.25f;
const f32 FRAME_MS = 33.0f;

// A design position whose sprite covers the window square at (x, y).
core::vector2df designOf(const Sprite& s)
{
    const f32 side = SPRITE_SIDE * DESIGN_PER_PIXEL;
    return core::vector2df(100.0f + static_cast<f32>(s.Y) * DESIGN_PER_PIXEL,
                           static_cast<f32>(WIDTH - s.X) * DESIGN_PER_PIXEL - side);
}

// Texture t as a picture file: SPRITE_SIDE texels square of its colour.
bool writePicture(video::IVideoDriver* driver, u32 t, const std::string& name)
{
    video::IImage* image = driver->createImage(video::ECF_A8R8G8B8, {SPRITE_SIDE, SPRITE_SIDE});
    if (!image)
        return false;
    const u32 rgba = COLOURS[t];
    const video::SColor colour(rgba >> 24, rgba & 0xFF, (rgba >> 8) & 0xFF, (rgba >> 16) & 0xFF);
    for (s32 x = 0; x < SPRITE_SIDE; ++x)
        for (s32 y = 0; y < SPRITE_SIDE; ++y)
            image->setPixel(static_cast<u32>(x), static_cast<u32>(y), colour);
    const bool written = driver->writeImageToFile(image, name.c_str());
    image->drop();
    return written;
}

// Two modules (the halves of the picture), a frame of each, and one
// endless animation stepping between them every tick.
bool writeSprite(const std::string& name, const std::string& picture)
{
    contentgen::SpriteData data;
    data.Images = {{picture, SPRITE_SIDE, SPRITE_SIDE}};
    const s16 side = static_cast<s16>(SPRITE_SIDE * DESIGN_PER_PIXEL);
    for (int half = 0; half < 2; ++half) {
        contentgen::SpriteModule module;
        module.UMin = 0.5f * half;
        module.UMax = 0.5f * (half + 1);
        module.SizeX = side;
        module.SizeY = side;
        data.Modules.push_back(module);
        contentgen::SpriteFrame frame;
        frame.FModules = {{static_cast<u16>(half), 0, 0, 0}};
        data.Frames.push_back(frame);
        contentgen::fitFrameBox(data, static_cast<std::size_t>(half));
    }
    contentgen::SpriteAnim anim;
    anim.AFrames = {{0, 1, 0, 0, 0}, {1, 1, 0, 0, 0}};
    data.Anims = {anim};
    std::string error;
    const std::vector<std::uint8_t> bytes = contentgen::writeSprite(data, &error);
    if (bytes.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

int main()
{
    test::useHeadlessSDL();
    // The sprite and picture files live in the build tree.
    const std::string folder = std::string(BENCH_OUTPUT_DIR) + "/animobject_bench_files";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);

    SVuzCreationParameters parameters;
    parameters.driverType = video::EDT_OPENGLES1;
    parameters.windowSize = core::dimension2d<s32>(WIDTH, HEIGHT);
    VuzDevice* device = createDeviceEx(parameters);
    if (!device) {
        std::fprintf(stderr, "no GL ES device\n");
        return 1;
    }
    video::IVideoDriver* driver = device->getVideoDriver();
    driver->setOrthoOrientation(video::EOO_90);
    driver->setOrientation3D(video::EOO_90);
    if (!InitVideoDriver(driver)) {
        std::fprintf(stderr, "the game's materials could not be registered\n");
        return 1;
    }
    Root::GetSingleton()->m_device = device;
    Root::GetSingleton()->m_driver = driver;
    scene::ISceneManager* manager = device->getSceneManager();
    BCTextSceneNode* layer = new BCTextSceneNode(manager->getRootSceneNode(), manager, -1,
                                                 core::vector3df(0.0f, 0.0f, 330.0f), core::quaternion(),
                                                 core::vector3df(1.0f, 1.0f, 1.0f));
    layer->setName(Graphics::BATCH_LAYER_NAME);
    layer->ChangeCacheMode(BCTextSceneNode::CACHE_MODE_BATCH);
    layer->drop();
    Graphics* graphics = new Graphics();
    Root::GetSingleton()->m_graphics = graphics;

    Scene scene;
    std::vector<std::unique_ptr<AnimObject2D>> objects;
    std::vector<std::string> names(TEXTURES);
    for (u32 t = 0; t < TEXTURES; ++t) {
        const std::string picture = "sprite" + std::to_string(t) + ".bmp";
        names[t] = "sprite" + std::to_string(t) + ".bsprite";
        if (!writePicture(driver, t, picture) || !writeSprite(names[t], picture)) {
            std::fprintf(stderr, "the sprite files could not be written in %s\n", folder.c_str());
            return 1;
        }
        for (const Sprite& s : scene.sprites[t]) {
            objects.emplace_back(new AnimObject2D());
            AnimObject2D& object = *objects.back();
            object.Load(names[t].c_str(), true);
            const core::vector2df at = designOf(s);
            object.m_pos = core::vector3df(at.X, at.Y, 0.0f);
            object.SetAnimation(0, -1, false);
            object.m_playing = true;
        }
    }

    auto engineFrame = [&]() -> u32 {
        driver->beginScene();
        driver->clearBuffers(video::ECB_COLOR | video::ECB_DEPTH);
        graphics->StartUIRender();
        for (const auto& object : objects) {
            object->Update(FRAME_MS);
            object->Draw();
        }
        graphics->EndUIRender();
        driver->endScene();
        return 0;
    };

    engineFrame();
    if (!firstSpriteDrawn(scene)) {
        std::fprintf(stderr, "the animated sprites drew nothing where the first one lies\n");
        return 1;
    }

    const Result engine = measure(engineFrame, true);
    const Result raw = measureRawLoop(scene);
    // The sprite painter's quads sample linearly and blend (material 27).
    const Result blended = measureRawLoop(scene, {true, false, GL_LINEAR});
    printResults("AnimObject2D and Graphics", engine, raw, &blended);

    objects.clear();
    SAFE_DELETE(ASpriteManager::Instance());
    SAFE_DELETE(TextureCache::Instance());
    SAFE_DELETE(Root::GetSingleton()->m_graphics);
    SAFE_DELETE(Root::Instance());
    device->drop();
    return 0;
}
