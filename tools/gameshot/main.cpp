// Pictures of the running game for review: starts the game as main() does,
// runs some frames, and writes the window's picture as a PNG file. With --pad
// the last frame also shows the on-screen pad, painted from its generated
// sprite the way the level paints it, over whatever the game state drew.
// With --dialog the last frame is the pause menu's quit question over the
// demo level's background instead. --lang switches the game to a language
// (en, fr, it, de, es, ja) for the picture, as its language menu would, and
// back before the game saves its settings; --landscape writes the picture
// turned the way the player holds the phone.
//
//   gameshot OUTPUT.png [--frames N] [--pad] [--dialog] [--lang CODE] [--landscape]
//
// It lives beside the game so that the game's data/ folder is its own.

#include "DialogOverLevel.h"

#include "app/CApplication.h"
#include "app/GameMain.h"
#include "app/ScreenShot.h"
#include "common/input/IPhonePad.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/text/LangMgr.h"
#include "video/IVideoDriver.h"

#include <algorithm>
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
    bool dialog = false;
    bool landscape = false;
    std::string language;
};

bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pad") == 0)
            options.pad = true;
        else if (std::strcmp(argv[i], "--dialog") == 0)
            options.dialog = true;
        else if (std::strcmp(argv[i], "--landscape") == 0)
            options.landscape = true;
        else if (std::strcmp(argv[i], "--lang") == 0 && i + 1 < argc)
            options.language = argv[++i];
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

void switchLanguage(int language)
{
    LangMgr::SetLangId(language);
    LangMgr::LoadStringRes(LangMgr::GetLangResPath(language), LangMgr::TEXT_MENU, LangMgr::MENU_STRING_COUNT);
}

bool drawDialogOverLevel(vuz::video::IVideoDriver* driver)
{
    DialogOverLevel scene;
    if (!scene.SetUp())
        return false;
    driver->beginScene();
    driver->clearBuffers(vuz::video::ECB_COLOR | vuz::video::ECB_DEPTH);
    scene.Draw();
    driver->endScene();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: gameshot OUTPUT.png [--frames N] [--pad] [--dialog] [--lang CODE] [--landscape]\n");
        return 2;
    }
    const int language = options.language.empty() ? -1 : LanguageOfCode(options.language.c_str());
    if (!options.language.empty() && language < 0) {
        std::fprintf(stderr, "gameshot: the game has no language %s\n", options.language.c_str());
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
        const std::string& why = GetResourceErrorMessage();
        std::fprintf(stderr, "gameshot: the game ended after %d frames%s%s\n", frames, why.empty() ? "" : ": ",
                     why.c_str());
        status = 1;
    } else {
        if (options.pad) {
            IPhonePad pad;
            drawFrameWithPad(driver, pad);
        }
        const int previousLanguage = LangMgr::GetLangId();
        if (language >= 0)
            switchLanguage(language);
        if (options.dialog && !drawDialogOverLevel(driver))
            status = 1;
        // The settings saved at exit keep the player's language.
        if (language >= 0)
            switchLanguage(previousLanguage);
        std::string error;
        if (status == 0 && !WriteScreenShot(driver, options.output, error, options.landscape)) {
            std::fprintf(stderr, "gameshot: %s\n", error.c_str());
            status = 1;
        }
    }
    ProgramShutDown();
    return status;
}
