// 2,000 textured sprites from 4 textures per frame: the driver's draw2DImage
// with 2D batching against the plainest GL ES 1 loop. Runs on a headless context.

#include "BenchSupport.h"

using namespace bench;

int main()
{
    test::GLESContext context(WIDTH, HEIGHT);
    video::IVideoDriver* driver = startDriver(context);
    if (!driver)
        return 1;

    Scene scene;
    const core::rect<s32> source(0, 0, SPRITE_SIDE, SPRITE_SIDE);
    auto engineFrame = [&]() -> u32 {
        driver->beginScene();
        driver->clearBuffers(video::ECB_COLOR);
        driver->beginScene2D();
        for (u32 t = 0; t < TEXTURES; ++t)
            for (const Sprite& s : scene.sprites[t])
                driver->draw2DImage(scene.textures[t], core::position2d<s32>(s.X, s.Y), source, nullptr,
                                    video::SColor(0xFFFFFFFF), false);
        driver->endScene2D();
        driver->endScene();
        return 0;
    };
    const Result engine = measure(engineFrame, true);
    const Result raw = measureRawLoop(scene);
    printResults("engine draw2DImage", engine, raw);

    driver->drop();
    return 0;
}
