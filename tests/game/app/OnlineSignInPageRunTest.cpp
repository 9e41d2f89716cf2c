// The real game opening the online client on its sign-in page, no server
// needed: the page's logo at its top, and each field's title in the field's
// top band, with no frame line through it. Picture:
// tests/output/online_signin_page.png.

#include "AppTestData.h"
#include "OnlineRunSupport.h"
#include "PictureChecks.h"
#include "ScriptedRunSupport.h"
#include "TempDir.h"

#include "common/text/LangMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace test;

// The logo's orange, as the main menu's ONLINE button that leads here.
bool isLogoOrange(PicturePixel p) { return p.r > 150 && p.g > 40 && p.g < 150 && p.b < 90; }
// Titles and frame lines are both white.
bool isWhite(PicturePixel p) { return std::min({p.r, p.g, p.b}) > 200; }

// The longest run of white pixels along one row, across the fields' panel.
int longestWhiteRun(vuz::video::IImage* picture, int y)
{
    int longest = 0, run = 0;
    for (int x = 50; x < 433; ++x) {
        run = isWhite(at(picture, x, y)) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// The game opened on the sign-in page, pictured once it shows.
void pictureSignInPage(TempDir& dir, const std::string& picture, Picture& page)
{
    removePictures({picture});
    dir.write("online.run", waitOnline(500, LumoraState::STATE_LOGIN) + shotAt(1500, picture) + "at 1600 quit\n");
    const GameRun run = runGame({"--state", "10", "--script", "online.run"}, dir.root(), "dummy",
                                dir.path("game").c_str());
    ASSERT_EQ(0, run.status) << run.errors;
    ASSERT_TRUE(picturesTaken({picture}));
    page = load(picture.c_str());
    ASSERT_NE(page, nullptr);
}

TEST(ScriptedRun, TheSignInPageShowsItsLogoAndEachFieldsTitleInItsFieldWithoutAFrameLineThroughIt)
{
    TempDir dir;
    stageOnlineGame(dir, "127.0.0.1");
    Picture page(nullptr, nullptr);
    ASSERT_NO_FATAL_FAILURE(pictureSignInPage(dir, "online_signin_page.png", page));

    // The logo fills its place at the top: no empty frame.
    const int LOGO_LEFT = 156, LOGO_TOP = 10, LOGO_WIDTH = 168, LOGO_HEIGHT = 36;
    EXPECT_GT(countIn(page.get(), LOGO_LEFT, LOGO_TOP, LOGO_WIDTH, LOGO_HEIGHT, isLogoOrange),
              LOGO_WIDTH * LOGO_HEIGHT / 2);

    // The name's and the password's fields (from the page's layout): each
    // title's letters in the field's top band, which no line crosses.
    const int TITLE_BAND = 20;
    for (int fieldTop : {92, 149}) {
        SCOPED_TRACE(fieldTop);
        EXPECT_GT(countIn(page.get(), 60, fieldTop + 1, 190, TITLE_BAND, isWhite), 40) << "the title";
        for (int y = fieldTop + 1; y <= fieldTop + TITLE_BAND; ++y)
            EXPECT_LT(longestWhiteRun(page.get(), y), 40) << "a frame line along row " << y;
    }
}

// In the languages whose word for it once was cut in two ("Dimenti / cata?"
// in Italian), the forgotten-password button's label lies whole on one line
// inside the button. Pictures: online_signin_forgot_<language>.png.
TEST(ScriptedRun, TheForgottenPasswordButtonsLabelLiesWholeOnOneLineInItalianSpanishAndGerman)
{
    // Inside the button's white rim, from the page's layout.
    const int RIM = 8;
    const int BUTTON_LEFT = 406 + RIM, BUTTON_TOP = 249 + RIM, BUTTON_WIDTH = 66 - 2 * RIM, BUTTON_HEIGHT = 65 - 2 * RIM;
    // A line of its font; two lines reach twice as far.
    const int LINE_HEIGHT = 21;
    const struct
    {
        int language;
        const char* name;
    } languages[] = {{LangMgr::LANG_IT, "it"}, {LangMgr::LANG_ES, "es"}, {LangMgr::LANG_DE, "de"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.name);
        TempDir dir;
        stageOnlineGame(dir, "127.0.0.1");
        dir.write("option.sav", optionFile({500, 500, 0, static_cast<std::int16_t>(language.language), 500, 1, 1}));
        Picture page(nullptr, nullptr);
        ASSERT_NO_FATAL_FAILURE(
            pictureSignInPage(dir, std::string("online_signin_forgot_") + language.name + ".png", page));
        int top = BUTTON_TOP + BUTTON_HEIGHT, bottom = -1, letters = 0;
        for (int y = BUTTON_TOP; y < BUTTON_TOP + BUTTON_HEIGHT; ++y)
            for (int x = BUTTON_LEFT; x < BUTTON_LEFT + BUTTON_WIDTH; ++x)
                if (isWhite(at(page.get(), x, y))) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    ++letters;
                }
        EXPECT_GT(letters, 40) << "the label";
        EXPECT_LT(bottom - top, LINE_HEIGHT) << "its letters from row " << top << " to " << bottom;
    }
}

} // namespace
