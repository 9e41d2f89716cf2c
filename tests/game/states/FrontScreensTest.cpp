// The first screens of the game: the maker's logo and the legal notice, each
// for its fixed time and a fade to black, and the title splash with its tap,
// its blinking prompt, its music and, on a device whose language the game
// lacks, the language page. Frames are run as the application runs them, on
// the recording driver with every generated picture and sheet.

#include "DialogFixtures.h"
#include "SaveFolder.h"
#include "game/common/sound/NamedSoundBank.h"

#include "common/draw2d/AnimObject2D.h"
#include "common/draw2d/FadeInOut.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "common/sound/CSoundManager.h"
#include "common/text/Font.h"
#include "common/text/FontManager.h"
#include "states/GSLegal.h"
#include "states/GSLogo.h"
#include "states/GSManager.h"
#include "states/GSSplash.h"
#include "states/GameState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using test::PaintedQuad;

namespace {

const char* const LOGO_PICTURE = "data/ombrel_logo.png";
const char* const LEGAL_PICTURE = "data/iphone_legal.png";
const char* const SPLASH_PICTURE = "data/TQQel_splash_480x320.png";
const char* const LOGO_SPRITE = "data/2d/qel_logo_iphone.bsprite";
const char* const LOGO_SHEET = "data/2d/logo_intro.png";
const char* const MENU_SPRITE = "data/2d/menu_resource.bsprite";
const int FRAME_MS = 50;
const int LANGUAGE_PAGE_FRAME = 26;

// A language button as the page paints it: its pressed frame, and the design
// point its zone starts at (x' = 2.25 x + 100, y' = 2.25 y).
struct FlagButton
{
    const char* language;
    int id;
    int touchX, touchY; // inside the zone
    int pressedFrame;
    float designLeft, designTop;
};

const FlagButton FLAGS[] = {
    {"English", 0, 170, 100, 15, 381.25f, 168.75f},  {"French", 1, 300, 100, 17, 662.5f, 168.75f},
    {"Italian", 2, 200, 170, 19, 448.75f, 326.25f},  {"German", 3, 330, 170, 21, 730.0f, 326.25f},
    {"Spanish", 4, 240, 240, 23, 516.25f, 483.75f},  {"Japanese", 5, 360, 240, 25, 797.5f, 483.75f},
};

class FrontScreensTest : public test::DialogRecordingTest
{
protected:
    void SetUp() override
    {
        test::DialogRecordingTest::SetUp();
        registerGeneratedPictures();
        Sounds.reset(new test::NamedSoundBank(SoundDir, {"SFX/BROWSE", "SFX/WORMHOP2", "MUSIC/m_menu"}));
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        Timer.reset(new UniqueTimer());
        Root::GetSingleton()->m_timer = Timer.get();
        Root::GetSingleton()->m_fader = &Fader;
        Saves.reset(new test::SaveFolder());
        gSysLangNotSupport = false;
        ClearResourceError();
    }

    void TearDown() override
    {
        SAFE_DELETE(GSManager::Instance());
        CSoundManager::SetPlayObserver(nullptr);
        Saves.reset();
        Sounds.reset();
        Root::GetSingleton()->m_timer = nullptr;
        Root::GetSingleton()->m_fader = nullptr;
        Timer.reset();
        gSysLangNotSupport = false;
        ClearResourceError();
        test::DialogRecordingTest::TearDown();
    }

    // Every picture the build generates is a texture the driver hands out by
    // its name, as the game's driver would load it.
    void registerGeneratedPictures()
    {
        const std::filesystem::path data(GAME_DATA_DIR);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
            if (entry.path().extension() != ".png")
                continue;
            const std::string name = "data/" + entry.path().lexically_relative(data).generic_string();
            if (!Driver->findTexture(name.c_str()))
                Sheets.push_back(addTexture(name.c_str()));
        }
    }

    void forgetPicture(const char* name)
    {
        Driver->removeTexture(Driver->findTexture(name));
        ASSERT_EQ(Driver->findTexture(name), nullptr);
    }

    static GSManager& states() { return *GSManager::GetSingleton(); }
    static int stateId()
    {
        const GameState* state = states().GetCurrentState();
        return state ? static_cast<int>(state->GetStateId()) : -1;
    }
    template <class T>
    static T* current()
    {
        return dynamic_cast<T*>(states().GetCurrentState());
    }

    void start(GSManager::GameStateName id) { states().ChangeGameState(id, nullptr, false); }

    // One frame as the application runs it: the clock, the input snapshot,
    // the state's update, its drawing and the fade over it.
    void frame(int ms = FRAME_MS)
    {
        Timer->Tick(ms);
        InputManager::GetSingleton()->Update();
        states().Update();
        states().Draw();
        Fader.draw();
    }

    // Frames until the game clock reaches `time`.
    void runUntil(unsigned time)
    {
        while (Timer->GetCurrentTime() < time)
            frame();
    }

    // A finger put down and lifted at a touch point, a frame each: the lift
    // is seen in the frame after the press.
    void tap(int x, int y)
    {
        fingerAt(x, y);
        mouse().PressButton(0);
        frame();
        mouse().ReleaseButton(0);
        frame();
    }

    // The menu sheet's quads of one frame's first module.
    std::vector<PaintedQuad> menuQuadsOf(const std::vector<PaintedQuad>& quads, int frame) const
    {
        std::vector<PaintedQuad> found;
        for (const PaintedQuad& quad : withTexture(quads, MENU_SHEET))
            if (menuFrameOf(quad, {frame}) == frame)
                found.push_back(quad);
        return found;
    }

    test::TempDir SoundDir;
    std::unique_ptr<test::NamedSoundBank> Sounds;
    std::vector<std::string> Played;
    std::unique_ptr<UniqueTimer> Timer;
    FadeInOut Fader;
    std::unique_ptr<test::SaveFolder> Saves;
};

// ---- the logo

TEST_F(FrontScreensTest, TheLogoPlaysItsAnimationOnceAtTheBottomMiddle)
{
    start(GSManager::GS_LOGO);
    GSLogo* logo = current<GSLogo>();
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(IsResourceError());
    ASSERT_NE(logo->m_logoSprite, nullptr);
    const AnimObject2D& sprite = *logo->m_logoSprite;
    EXPECT_EQ(sprite.m_curAnim, 0);
    EXPECT_EQ(sprite.m_loops, 1);
    EXPECT_FLOAT_EQ(sprite.m_pos.X, 640.0f);
    EXPECT_FLOAT_EQ(sprite.m_pos.Y, 620.0f);
    EXPECT_TRUE(sprite.m_visible);
    EXPECT_TRUE(sprite.m_playing);
    EXPECT_FALSE(sprite.HasEnded());

    const std::vector<PaintedQuad> quads = quadsOf([] { GSManager::GetSingleton()->Draw(); });
    EXPECT_FALSE(withTexture(quads, LOGO_SHEET).empty()) << "the sprite is drawn over the picture";
    runUntil(2000);
    EXPECT_TRUE(logo->m_logoSprite->HasEnded());
}

// 5000 ms whatever the animation does, then a 500 ms fade, then the legal
// notice: with 50 ms frames the fade starts in the frame that reaches 5000
// and the change comes in the frame after the fade's last.
TEST_F(FrontScreensTest, TheLogoShowsItsWholeTimeThenFadesToBlackIntoTheLegalNotice)
{
    start(GSManager::GS_LOGO);
    runUntil(1500);
    ASSERT_TRUE(current<GSLogo>()->m_logoSprite->HasEnded()) << "the animation is short";
    runUntil(4950);
    EXPECT_EQ(stateId(), GSManager::GS_LOGO);
    EXPECT_EQ(Fader.m_mode, FadeInOut::MODE_IDLE) << "no fade before the time is up";

    frame();
    EXPECT_EQ(stateId(), GSManager::GS_LOGO);
    EXPECT_EQ(Fader.m_mode, FadeInOut::MODE_FADE_OUT);
    EXPECT_EQ(Fader.m_duration, 500);
    EXPECT_EQ(Fader.m_color1.color, 0x00000000u);
    EXPECT_EQ(Fader.m_color2.color, 0xFF000000u);

    runUntil(5450);
    EXPECT_EQ(stateId(), GSManager::GS_LOGO) << "still fading";
    frame();
    EXPECT_EQ(stateId(), GSManager::GS_LEGAL);
    EXPECT_EQ(Timer->GetCurrentTime(), 5500u);
    // The logo's picture, its sheet and its sprite are let go.
    EXPECT_EQ(Driver->findTexture(LOGO_PICTURE), nullptr);
    EXPECT_EQ(Driver->findTexture(LOGO_SHEET), nullptr);
    EXPECT_EQ(ASpriteManager::GetSingleton()->GetASprite(LOGO_SPRITE), nullptr);
}

// Without its picture the game cannot go on: every state stops updating and
// drawing, which the application takes as the signal to close.
TEST_F(FrontScreensTest, AMissingLogoPictureIsAResourceErrorThatStopsTheScreen)
{
    forgetPicture(LOGO_PICTURE);
    start(GSManager::GS_LOGO);
    EXPECT_TRUE(IsResourceError());
    EXPECT_EQ(current<GSLogo>()->m_logoSprite, nullptr) << "nothing more is loaded";
    const std::size_t callsBefore = Driver->Calls.size();
    for (int i = 0; i < 6000 / FRAME_MS; ++i) {
        Timer->Tick(FRAME_MS);
        states().Update();
        states().Draw();
    }
    EXPECT_EQ(stateId(), GSManager::GS_LOGO);
    EXPECT_EQ(current<GSLogo>()->m_timeLeft, GSLogo::SHOW_TIME);
    EXPECT_EQ(Driver->Calls.size(), callsBefore) << "nothing drawn";
}

// ---- the legal notice

TEST_F(FrontScreensTest, TheLegalNoticeShowsThreeSecondsThenFadesIntoTheSplashWithOrWithoutItsPicture)
{
    for (bool withPicture : {true, false}) {
        SCOPED_TRACE(withPicture ? "with its picture" : "without its picture");
        if (!withPicture)
            forgetPicture(LEGAL_PICTURE);
        SAFE_DELETE(GSManager::Instance());
        Timer->SetCurrentTime(0);
        Fader.reset();
        start(GSManager::GS_LEGAL);
        EXPECT_EQ(current<GSLegal>()->m_picture != nullptr, withPicture);
        EXPECT_FALSE(IsResourceError());
        runUntil(2950);
        EXPECT_EQ(Fader.m_mode, FadeInOut::MODE_IDLE);
        frame();
        EXPECT_EQ(Fader.m_mode, FadeInOut::MODE_FADE_OUT);
        runUntil(3450);
        EXPECT_EQ(stateId(), GSManager::GS_LEGAL);
        frame();
        EXPECT_EQ(stateId(), GSManager::GS_SPLASH);
        EXPECT_EQ(Driver->findTexture(LEGAL_PICTURE), nullptr) << "let go";
    }
}

// ---- the splash

// A release counts once the first 300 ms are over, even in the prompt's dark
// half; it plays the two sounds, fades to black and goes to the main menu.
TEST_F(FrontScreensTest, TheSplashIgnoresTapsInItsFirst300MsAndGoesToTheMenuOnALaterOne)
{
    start(GSManager::GS_SPLASH);
    tap(240, 160);
    EXPECT_EQ(Timer->GetCurrentTime(), 100u);
    EXPECT_EQ(stateId(), GSManager::GS_SPLASH) << "too early";
    runUntil(200);
    tap(240, 160);
    EXPECT_EQ(Timer->GetCurrentTime(), 300u);
    EXPECT_EQ(stateId(), GSManager::GS_SPLASH) << "the frame's update had 50 ms of the wait left";
    EXPECT_TRUE(Played.empty());

    tap(240, 160);
    ASSERT_EQ(Timer->GetCurrentTime() % 1000, 400u) << "in the prompt's dark half";
    EXPECT_EQ(stateId(), GSManager::GS_MAIN_MENU);
    EXPECT_EQ(Played, (std::vector<std::string>{"SFX/BROWSE", "SFX/WORMHOP2"}));
    // The menu, entered at once, fades in from the black the splash faded to.
    EXPECT_EQ(Fader.m_mode, FadeInOut::MODE_FADE_IN);
    EXPECT_EQ(Fader.m_color1.color, 0xFF000000u);
    EXPECT_EQ(Driver->findTexture(SPLASH_PICTURE), nullptr) << "let go";
}

// Without its picture the splash shows only its prompt and still takes taps.
TEST_F(FrontScreensTest, WithoutItsPictureTheSplashStillBlinksItsPromptAndTakesATap)
{
    forgetPicture(SPLASH_PICTURE);
    start(GSManager::GS_SPLASH);
    EXPECT_EQ(current<GSSplash>()->m_picture, nullptr);
    EXPECT_FALSE(IsResourceError());
    runUntil(700);
    EXPECT_FALSE(withTexture(quadsOf([] { GSManager::GetSingleton()->Draw(); }), TITLE_FONT_SHEET).empty());
    tap(240, 160);
    EXPECT_EQ(stateId(), GSManager::GS_MAIN_MENU);
}

TEST_F(FrontScreensTest, TheSplashWaitsForAFadeStillRunningBeforeATapCounts)
{
    start(GSManager::GS_SPLASH);
    runUntil(400);
    Fader.fadeOut(500);
    tap(240, 160);
    EXPECT_EQ(stateId(), GSManager::GS_SPLASH);
    runUntil(1000);
    tap(240, 160);
    EXPECT_EQ(stateId(), GSManager::GS_MAIN_MENU);
}

// The prompt, menu text 35 in the title font at 1.2, centred at (640, 560),
// shows once the wait is over in the second half of every second.
TEST_F(FrontScreensTest, TheSplashPromptBlinksInTheSecondHalfOfEverySecondOnceTheWaitIsOver)
{
    start(GSManager::GS_SPLASH);
    GSSplash* splash = current<GSSplash>();
    Font* title = FontManager::GetSingleton()->GetFont(FontManager::FONT_TITLE);
    ASSERT_NE(title, nullptr);
    const struct
    {
        int wait;
        unsigned clock;
        bool shown;
    } cases[] = {
        {300, 700, false}, {1, 999, false}, {0, 700, true}, {0, 500, false}, {0, 501, true},
        {0, 1000, false},  {0, 1499, false}, {-40, 2999, true}, {0, 3500, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "wait " << c.wait << ", clock " << c.clock);
        splash->m_waitTime = c.wait;
        Timer->SetCurrentTime(c.clock);
        const std::vector<PaintedQuad> text =
            withTexture(quadsOf([] { GSManager::GetSingleton()->Draw(); }), TITLE_FONT_SHEET);
        EXPECT_EQ(!text.empty(), c.shown);
        EXPECT_FLOAT_EQ(title->GetScale(), 1.0f) << "the scale is put back";
        if (text.empty())
            continue;
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
        for (const PaintedQuad& quad : text) {
            left = std::min(left, quad.left());
            right = std::max(right, quad.right());
            top = std::min(top, quad.top());
            bottom = std::max(bottom, quad.bottom());
        }
        EXPECT_NEAR((left + right) / 2, 640.0f, 4.0f);
        EXPECT_LE(top, 600.0f);
        EXPECT_GE(bottom, 560.0f);
    }
}

// With the device's language the menu music starts at once, and it is
// started again whenever it stops.
TEST_F(FrontScreensTest, TheSplashStartsTheMenuMusicAndKeepsItPlaying)
{
    start(GSManager::GS_SPLASH);
    CSoundManager* sound = CSoundManager::GetSingleton();
    EXPECT_TRUE(sound->IsBGMPlaying());
    const std::vector<std::string> playing = Sounds->playing();
    EXPECT_NE(std::find(playing.begin(), playing.end(), "MUSIC/m_menu"), playing.end());
    sound->StopSound(0, -1);
    ASSERT_FALSE(sound->IsBGMPlaying());
    frame();
    EXPECT_TRUE(sound->IsBGMPlaying());
}

// ---- the language page

TEST_F(FrontScreensTest, TheLanguagePageShowsOnlyOnAnUnsupportedLanguageWithoutAnOptionsFile)
{
    const struct
    {
        bool notSupported;
        bool optionFile;
        bool page;
    } cases[] = {{false, false, false}, {false, true, false}, {true, true, false}, {true, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "unsupported " << c.notSupported << ", option file " << c.optionFile);
        SAFE_DELETE(GSManager::Instance());
        CSoundManager::GetSingleton()->StopSound(0, -1);
        // The old folder goes first: it puts back the folder it was made in.
        Saves.reset();
        Saves.reset(new test::SaveFolder());
        if (c.optionFile)
            Saves->write("option.sav", std::string("\x01\xe8\x03\xe8\x03\x00\x00\x00\x00\xf4\x01\x01\x00\x01\x00", 15));
        gSysLangNotSupport = c.notSupported;
        start(GSManager::GS_SPLASH);
        GSSplash* splash = current<GSSplash>();
        EXPECT_EQ(splash->m_bLanguagePage, c.page);
        EXPECT_EQ(splash->m_bFirstLaunch, c.page);
        EXPECT_EQ(splash->m_languageSprite != nullptr, c.page);
        EXPECT_EQ(CSoundManager::GetSingleton()->IsBGMPlaying(), !c.page) << "the music waits for the language";
        const std::vector<PaintedQuad> quads = quadsOf([] { GSManager::GetSingleton()->Draw(); });
        EXPECT_EQ(menuQuadsOf(quads, LANGUAGE_PAGE_FRAME).size(), c.page ? 2u : 0u) << "the panel's two halves";
    }
}

TEST_F(FrontScreensTest, LanguageButtonsAreFoundByTheirInclusiveZonesInTableOrder)
{
    const struct
    {
        int x, y;
        int language; // -1: none
    } cases[] = {
        {125, 75, 0},   {230, 120, 0},  {124, 100, -1}, {231, 100, -1}, {240, 100, -1}, {250, 75, 1},
        {355, 120, 1},  {356, 120, -1}, {200, 121, -1}, {200, 144, -1}, {155, 145, 2},  {260, 190, 2},
        {270, 170, -1}, {280, 145, 3},  {385, 190, 3},  {300, 191, -1}, {185, 215, 4},  {290, 260, 4},
        {300, 240, -1}, {310, 215, 5},  {415, 260, 5},  {416, 260, -1}, {415, 261, -1}, {0, 0, -1},
    };
    for (const auto& c : cases) {
        const GSSplash::LanguageButton* button = GSSplash::LanguageButtonAt(c.x, c.y);
        EXPECT_EQ(button ? button->language : -1, c.language) << c.x << ", " << c.y;
    }
}

// The page: menu text 12 in cyan, the flag grid, and the pressed look of the
// flag a finger holds; nothing else.
TEST_F(FrontScreensTest, HoldingAFingerOnAFlagShowsThatFlagPressed)
{
    gSysLangNotSupport = true;
    start(GSManager::GS_SPLASH);
    Font* menuFont = FontManager::GetSingleton()->GetFont(FontManager::FONT_MENU);
    ASSERT_NE(menuFont, nullptr);
    const vuz::u32 fontColor = menuFont->GetFontColor();

    const std::vector<PaintedQuad> idle = quadsOf([] { GSManager::GetSingleton()->Draw(); });
    EXPECT_TRUE(withTexture(idle, TITLE_FONT_SHEET).empty()) << "no prompt";
    const std::vector<PaintedQuad> titleText = withTexture(idle, MENU_FONT_SHEET);
    ASSERT_FALSE(titleText.empty()) << "the page's title";
    for (const PaintedQuad& quad : titleText) {
        const vuz::video::SColor c = quad.v[0].Color;
        EXPECT_EQ(c.getAlpha() << 24 | c.getRed() << 16 | c.getGreen() << 8 | c.getBlue(), 0xFF00FFFFu) << "cyan";
        EXPECT_LT(quad.bottom(), 169.0f) << "above the flags";
    }
    EXPECT_EQ(menuFont->GetFontColor(), fontColor) << "the colour is put back";
    EXPECT_EQ(menuQuadsOf(idle, LANGUAGE_PAGE_FRAME).size(), 2u);
    EXPECT_TRUE(menuQuadsOf(idle, 15).empty()) << "nothing pressed";

    for (const FlagButton& flag : FLAGS) {
        SCOPED_TRACE(flag.language);
        fingerAt(flag.touchX, flag.touchY);
        mouse().PressButton(0);
        nextFrame();
        const std::vector<PaintedQuad> pressed =
            menuQuadsOf(quadsOf([] { GSManager::GetSingleton()->Draw(); }), flag.pressedFrame);
        ASSERT_EQ(pressed.size(), 1u);
        EXPECT_NEAR(pressed[0].left(), flag.designLeft, 1.0f);
        EXPECT_NEAR(pressed[0].top(), flag.designTop, 1.0f);
        fingerAt(240, 130);
        nextFrame();
        EXPECT_TRUE(menuQuadsOf(quadsOf([] { GSManager::GetSingleton()->Draw(); }), flag.pressedFrame).empty())
            << "between the flags";
        mouse().ReleaseButton(0);
        nextFrame();
    }
    EXPECT_TRUE(current<GSSplash>()->m_bLanguagePage) << "drawing chose nothing";
}

TEST_F(FrontScreensTest, AReleaseBetweenTheFlagsChangesNothing)
{
    gSysLangNotSupport = true;
    start(GSManager::GS_SPLASH);
    for (int i = 0; i < 10; ++i)
        frame();
    tap(240, 130);
    tap(300, 30);
    GSSplash* splash = current<GSSplash>();
    EXPECT_TRUE(splash->m_bLanguagePage);
    EXPECT_EQ(splash->m_waitTime, GSSplash::TAP_WAIT) << "the splash itself does not run";
    EXPECT_EQ(LangMgr::GetLangId(), LangMgr::LANG_EN);
    EXPECT_TRUE(Played.empty());
    EXPECT_FALSE(CSoundManager::GetSingleton()->IsBGMPlaying());
    EXPECT_EQ(stateId(), GSManager::GS_SPLASH);
}

// Releasing on a flag sets and loads its language, plays the two sounds and
// starts the music; the splash then takes taps 300 ms later.
TEST_F(FrontScreensTest, ReleasingOnTheFrenchFlagLoadsFrenchAndStartsTheSplash)
{
    gSysLangNotSupport = true;
    start(GSManager::GS_SPLASH);
    runUntil(1000);
    tap(300, 100);
    GSSplash* splash = current<GSSplash>();
    EXPECT_FALSE(splash->m_bLanguagePage);
    EXPECT_EQ(LangMgr::GetLangId(), LangMgr::LANG_FR);
    ASSERT_NE(LangMgr::GetString(LangMgr::TEXT_MENU, 35), nullptr);
    EXPECT_EQ(std::wstring(LangMgr::GetString(LangMgr::TEXT_MENU, 35)), L"TOUCHEZ POUR CONTINUER");
    EXPECT_EQ(Played, (std::vector<std::string>{"SFX/BROWSE", "SFX/WORMHOP2"}));
    EXPECT_TRUE(CSoundManager::GetSingleton()->IsBGMPlaying());
    EXPECT_EQ(splash->m_waitTime, GSSplash::TAP_WAIT) << "the wait starts now";
    EXPECT_FALSE(mouse().WasButtonReleased(0)) << "the buttons were cleared";

    const std::vector<PaintedQuad> quads = quadsOf([] { GSManager::GetSingleton()->Draw(); });
    EXPECT_TRUE(menuQuadsOf(quads, LANGUAGE_PAGE_FRAME).empty()) << "the page is gone";

    tap(240, 160);
    EXPECT_EQ(stateId(), GSManager::GS_SPLASH) << "within the new wait";
    runUntil(Timer->GetCurrentTime() + 300);
    tap(240, 160);
    EXPECT_EQ(stateId(), GSManager::GS_MAIN_MENU);
}

// A language table that cannot be read stops the program, naming the file
// (the language tables' own rule); the page gets no further.
// The game cannot go on without the chosen language's texts: the tap ends it
// on the resource error, naming the table, and the splash stops where it is.
TEST_F(FrontScreensTest, ALanguageTableThatCannotBeReadEndsTheGameNamingIt)
{
    // A game folder whose French table is missing.
    test::TempDir folder;
    std::error_code made;
    std::filesystem::create_directories(folder.path("data/texts"), made);
    const std::filesystem::path data(GAME_DATA_DIR);
    for (const auto& entry : std::filesystem::directory_iterator(data))
        if (entry.path().filename() != "texts")
            std::filesystem::create_symlink(entry.path(), folder.path("data/") + entry.path().filename().string(),
                                            made);
    for (const auto& entry : std::filesystem::directory_iterator(data / "texts"))
        if (entry.path().filename() != "menustr_fr.bin")
            std::filesystem::create_symlink(entry.path(),
                                            folder.path("data/texts/") + entry.path().filename().string(), made);
    test::CurrentDirectory here;
    ASSERT_TRUE(here.change(folder.root()));

    gSysLangNotSupport = true;
    start(GSManager::GS_SPLASH);
    tap(300, 100);
    EXPECT_TRUE(IsResourceError());
    EXPECT_EQ(GetResourceErrorMessage(), "data/texts/menustr_fr.bin: missing");
    EXPECT_TRUE(current<GSSplash>()->m_bLanguagePage);
    const std::size_t callsBefore = Driver->Calls.size();
    Timer->Tick(FRAME_MS);
    states().Update();
    states().Draw();
    EXPECT_TRUE(current<GSSplash>()->m_bLanguagePage);
    EXPECT_EQ(Driver->Calls.size(), callsBefore) << "nothing drawn";
}

} // namespace
