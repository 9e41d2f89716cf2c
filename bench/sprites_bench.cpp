// 2,000 textured sprites from 4 textures per frame: the driver's draw2DImage
// with 2D batching against the plainest GL ES 1 loop. Runs on a headless context.

#include "BenchSupport.h"
#include "GLESContext.h"

#include "video/COpenGLESDriver.h"
#include "video/CProcessBufferHeap.h"

using namespace bench;

int main()
{
    test::GLESContext context(WIDTH, HEIGHT);
    if (!context.isCurrent()) {
        std::fprintf(stderr, "no EGL surfaceless display\n");
        return 1;
    }
    vuz::setProcessBufferHeapSize(128 * 1024);
    video::IVideoDriver* driver =
        video::createOpenGLES1Driver({WIDTH, HEIGHT}, 0, 32, false, nullptr, false, false);
    if (!driver) {
        std::fprintf(stderr, "no driver\n");
        return 1;
    }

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
