// The real game opening levels on their tutorial pictures: a picture with the
// blinking prompt to tap hidden and one with it shown tell where the prompt
// lies, and in every language tried it lies in the row that the tutorial
// pictures keep free of their own text (their recipes are checked against
// the same row). The pictures stay in the tests' output folder to be looked
// at: tutorial_<level>_<language>_shown.png and _hidden.png.

#include "AppTestData.h"
#include "ScriptedRunSupport.h"

#include "common/text/LangMgr.h"
#include "states/BlinkingPrompts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using namespace test;

struct Case
{
    const char* level;
    int language;
    const char* languageName;
};

TEST(ScriptedRun, TheTutorialsBlinkingPromptStaysInTheRowThePicturesKeepFreeInEveryLanguage)
{
    // The races' picture in the widest prompts, the junkyard's (the help's
    // "how to play") in English.
    const Case cases[] = {{"space_2", LangMgr::LANG_EN, "en"},
                          {"space_2", LangMgr::LANG_FR, "fr"},
                          {"space_2", LangMgr::LANG_JP, "jp"},
                          {"newScrapvale", LangMgr::LANG_EN, "en"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " in " + c.languageName);
        TempDir dir;
        stageGameWithTuning(dir, {});
        dir.write("option.sav", optionFile({500, 500, 0, static_cast<std::int16_t>(c.language), 500, 1, 1}));
        const std::string name = std::string("tutorial_") + c.level + "_" + c.languageName;
        const std::string hidden = name + "_hidden.png", shown = name + "_shown.png";
        const std::string out = TempDir::outputDir();
        std::filesystem::create_directories(out);
        // The prompt shows in the second half of each second of the game clock.
        dir.write("tutorial.run", "at 2200 screenshot " + out + "/" + hidden + "\nat 2700 screenshot " + out + "/"
                                      + shown + "\nat 2800 quit\n");
        const GameRun run =
            runGame({"--level", c.level, "--script", "tutorial.run"}, dir.root(), "dummy", dir.path("game").c_str());
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors.find("playing"), std::string::npos) << "the tutorial still waits for its tap";

        vuz::video::IImage* without = loadOutputPicture(hidden);
        vuz::video::IImage* with = loadOutputPicture(shown);
        ASSERT_TRUE(without && with);
        int top = 320, bottom = -1, left = 480, right = -1;
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 480; ++x)
                if (logicalPixel(without, x, y).color != logicalPixel(with, x, y).color) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        without->drop();
        with->drop();
        ASSERT_GE(bottom, 0) << "no prompt blinked";
        EXPECT_GT(right - left, 100) << "a prompt's width";
        EXPECT_GE(top, TUTORIAL_PROMPT_ROW_TOP);
        EXPECT_LT(bottom, TUTORIAL_PROMPT_ROW_BOTTOM);
    }
}

} // namespace
