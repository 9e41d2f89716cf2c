// Pictures of the running game for review: starts the game as main() does,
// runs some frames, and writes the window's picture as a PNG file. With --pad
// the last frame also shows the on-screen pad, painted from its generated
// sprite the way the level paints it, over whatever the game state drew.
//
//   gameshot OUTPUT.png [--frames N] [--pad]
//
// It lives beside the game so that the game's data/ folder is its own.

#include "app/CApplication.h"
#include "app/GameMain.h"
#include "app/ScreenShot.h"
#include "common/input/IPhonePad.h"
#include "common/runtime/Root.h"
#include "video/IVideoDriver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Options
{
    std::string output;
    int frames = 3;
    bool pad = false;
};

bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pad") == 0)
            options.pad = true;
        else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            options.frames = std::atoi(argv[++i]);
        else if (argv[i][0] != '-' && options.output.empty())
            options.output = argv[i];
        else
            return false;
    }
    return !options.output.empty() && options.frames >= 1;
}

// The last frame drawn again, with the pad on top, as the level draws it
// after its world: inside a screen-space pass.
void drawFrameWithPad(vuz::video::IVideoDriver* driver, IPhonePad& pad)
{
    driver->beginScene();
    driver->clearBuffers(vuz::video::ECB_COLOR | vuz::video::ECB_DEPTH);
    Root::GetSingleton()->m_application->Render();
    GFX_StartUIRender();
    pad.Update();
    pad.Draw();
    GFX_EndUIRender();
    driver->endScene();
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: gameshot OUTPUT.png [--frames N] [--pad]\n");
        return 2;
    }
    if (!ProgramStartUp()) {
        std::fprintf(stderr, "gameshot: the game did not start\n");
        return 1;
    }
    int frames = 0;
    while (frames < options.frames) {
        const EFramePass pass = RunFramePass();
        if (pass == EFP_QUIT)
            break;
        if (pass == EFP_FRAME)
            ++frames;
    }
    vuz::video::IVideoDriver* driver = Root::GetSingleton()->m_driver;
    int status = 0;
    if (frames < options.frames || !driver) {
        std::fprintf(stderr, "gameshot: the game ended after %d frames\n", frames);
        status = 1;
    } else {
        if (options.pad) {
            IPhonePad pad;
            drawFrameWithPad(driver, pad);
        }
        std::string error;
        if (!WriteScreenShot(driver, options.output, error)) {
            std::fprintf(stderr, "gameshot: %s\n", error.c_str());
            status = 1;
        }
    }
    ProgramShutDown();
    return status;
}
