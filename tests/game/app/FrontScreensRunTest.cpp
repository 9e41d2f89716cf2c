// The real program from its start, headless, played by run scripts: the
// maker's logo, the legal notice and the splash with their times and fades,
// the splash's tap into the main menu, and the language page of a first
// launch on a device whose language the game lacks. Each run plays in a copy
// of the game's folder, where it keeps its option file; the pictures are
// written to build/tests/output/front_*.png.

#include "ScriptedRunSupport.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace test;

namespace {

const int STATE_LEGAL = 1;
const int STATE_SPLASH = 2;

// The device's language for the runs started in the scope; what was set
// before comes back afterwards.
class DeviceLanguage
{
public:
    explicit DeviceLanguage(const char* lang)
    {
        for (Saved& s : Variables) {
            const char* value = std::getenv(s.name);
            s.had = value != nullptr;
            s.value = value ? value : "";
            ::unsetenv(s.name);
        }
        ::setenv("LANG", lang, 1);
    }
    ~DeviceLanguage()
    {
        for (const Saved& s : Variables) {
            if (s.had)
                ::setenv(s.name, s.value.c_str(), 1);
            else
                ::unsetenv(s.name);
        }
    }
    DeviceLanguage(const DeviceLanguage&) = delete;
    DeviceLanguage& operator=(const DeviceLanguage&) = delete;

private:
    struct Saved
    {
        const char* name;
        bool had;
        std::string value;
    };
    Saved Variables[3] = {{"LC_ALL", false, ""}, {"LC_MESSAGES", false, ""}, {"LANG", false, ""}};
};

// A copy of the game's folder: the program, its data and, once it has run,
// its option file.
class GameFolder
{
public:
    GameFolder()
    {
        const std::filesystem::path gameDir = std::filesystem::path(GAME_EXECUTABLE).parent_path();
        std::filesystem::copy(gameDir / "data", Dir.path("data"), std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(GAME_EXECUTABLE, Dir.path("game"));
    }

    GameRun run(const std::string& script)
    {
        Dir.write("front.run", script);
        return runGame({"--script", "front.run"}, Dir.root(), "dummy", Dir.path("game").c_str());
    }

    std::string read(const std::string& name) const
    {
        std::ifstream in(Dir.path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    TempDir Dir;
};

// The game clock of the first "state: ... now S time T" line for state S; 0
// when there is none.
unsigned stateTime(const std::string& errors, int state)
{
    size_t at = 0;
    while ((at = errors.find("state: frame ", at)) != std::string::npos) {
        int frame = 0, now = -1;
        unsigned time = 0;
        if (std::sscanf(errors.c_str() + at, "state: frame %d now %d time %u", &frame, &now, &time) == 3
            && now == state)
            return time;
        ++at;
    }
    return 0;
}

// The game clock of every "music: ... on" line.
std::vector<unsigned> musicStarts(const std::string& errors)
{
    std::vector<unsigned> times;
    size_t at = 0;
    char what[8];
    while ((at = errors.find("music: frame ", at)) != std::string::npos) {
        int frame = 0;
        unsigned time = 0;
        if (std::sscanf(errors.c_str() + at, "music: frame %d %7s time %u", &frame, what, &time) == 3
            && std::string(what) == "on")
            times.push_back(time);
        ++at;
    }
    return times;
}

std::string outputPicture(const std::string& name)
{
    return TempDir::outputDir() + "/" + name;
}

// The red, green and blue of a generated picture's pixel as the PNG loader
// keeps them for GL: red first in memory.
void pictureRGB(vuz::video::IImage* picture, int x, int y, int rgb[3])
{
    const vuz::u32 bytesPerPixel = picture->getBytesPerPixel();
    const vuz::u32 pitch = picture->getImageDataSizeInBytes() / static_cast<vuz::u32>(picture->getDimension().Height);
    const auto* data = static_cast<const vuz::u8*>(picture->lock());
    const vuz::u8* p = data + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * bytesPerPixel;
    for (int c = 0; c < 3; ++c)
        rgb[c] = p[c];
    picture->unlock();
}

// Pixels of a window picture, over a part of the landscape screen, unlike
// every pixel around the same place of the generated picture drawn at the
// top-left corner. The driver resamples a picture whose sides are not powers
// of two, which moves and blends some edges by a pixel: a picture shown as it
// is leaves about one pixel in a hundred unlike.
int pixelsUnlikePicture(vuz::video::IImage* window, vuz::video::IImage* picture, int left, int top, int width,
                        int height)
{
    const int TOLERANCE = 10;
    const vuz::core::dimension2d<vuz::s32> size = picture->getDimension();
    int unlike = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            const vuz::video::SColor c = logicalPixel(window, x, y);
            const int shown[3] = {static_cast<int>(c.getRed()), static_cast<int>(c.getGreen()),
                                  static_cast<int>(c.getBlue())};
            bool like = false;
            for (int dy = -1; dy <= 1 && !like; ++dy)
                for (int dx = -1; dx <= 1 && !like; ++dx) {
                    const int px = x + dx, py = y + dy;
                    if (px < 0 || py < 0 || px >= size.Width || py >= size.Height)
                        continue;
                    int drawn[3];
                    pictureRGB(picture, px, py, drawn);
                    like = std::abs(shown[0] - drawn[0]) <= TOLERANCE && std::abs(shown[1] - drawn[1]) <= TOLERANCE
                        && std::abs(shown[2] - drawn[2]) <= TOLERANCE;
                }
            unlike += like ? 0 : 1;
        }
    return unlike;
}

vuz::video::IImage* generatedPicture(const char* name)
{
    return loadPicture((std::filesystem::path(GAME_EXECUTABLE).parent_path() / "data" / name).string());
}

} // namespace

// Logo 5000 ms and a 500 ms fade, legal notice 3000 ms and a fade, then the
// splash: a tap 200 ms into it is ignored, a later one plays the two sounds
// and reaches the main menu.
TEST(FrontScreensRun, TheGameGoesFromItsLogoThroughTheLegalNoticeToTheSplashAndOnToTheMenu)
{
    const DeviceLanguage english("en_US.UTF-8");
    GameFolder folder;
    for (const char* picture : {"front_logo.png", "front_legal.png", "front_splash_prompt.png",
                                "front_splash_dark.png"})
        std::filesystem::remove(outputPicture(picture));
    const GameRun run = folder.run("at 2500 screenshot " + outputPicture("front_logo.png") + "\n"
                                   "at 7000 screenshot " + outputPicture("front_legal.png") + "\n"
                                   "at 9250 down 0 240 160\n"
                                   "at 9275 up 0 240 160\n"
                                   "at 9400 screenshot " + outputPicture("front_splash_dark.png") + "\n"
                                   "at 9700 screenshot " + outputPicture("front_splash_prompt.png") + "\n"
                                   "at 10000 down 0 240 160\n"
                                   "at 10050 up 0 240 160\n"
                                   "at 10400 quit\n");
    ASSERT_EQ(run.status, 0) << run.errors;

    const unsigned legal = stateTime(run.errors, STATE_LEGAL);
    const unsigned splash = stateTime(run.errors, STATE_SPLASH);
    const unsigned menu = stateTime(run.errors, STATE_MAIN_MENU);
    EXPECT_GE(legal, 5000u + 500u) << run.errors;
    EXPECT_LE(legal, 5500u + 2 * FRAME_MS);
    EXPECT_GE(splash - legal, 3000u + 500u);
    EXPECT_LE(splash - legal, 3500u + 2 * FRAME_MS);
    // The first tap is lifted within the splash's first 300 ms, seen a frame
    // after the frame that reaches its time.
    ASSERT_LT(9275 + 2 * FRAME_MS, splash + 300) << "the first tap is too late to be ignored";
    EXPECT_GE(menu, 10050u) << "the first tap was ignored";
    EXPECT_LE(menu, 10050u + 2 * FRAME_MS);
    const std::vector<std::string> sounds = soundTrace(run.errors);
    EXPECT_EQ(sounds, (std::vector<std::string>{"SFX/BROWSE", "SFX/WORMHOP2"}));
    const std::vector<unsigned> music = musicStarts(run.errors);
    ASSERT_FALSE(music.empty());
    EXPECT_EQ(music.front(), splash) << "the menu music starts with the splash";

    // The logo picture with the logo's animation over its bottom middle.
    vuz::video::IImage* logoShot = loadPicture(outputPicture("front_logo.png"));
    vuz::video::IImage* logo = generatedPicture("ombrel_logo.png");
    ASSERT_NE(logoShot, nullptr);
    ASSERT_NE(logo, nullptr);
    EXPECT_LT(pixelsUnlikePicture(logoShot, logo, 0, 0, 480, 256), 480 * 256 / 40) << "the picture";
    EXPECT_GT(pixelsUnlikePicture(logoShot, logo, 150, 262, 180, 28), 180 * 28 / 10) << "the animation at (640, 620)";
    logoShot->drop();
    logo->drop();

    vuz::video::IImage* legalShot = loadPicture(outputPicture("front_legal.png"));
    vuz::video::IImage* legalPicture = generatedPicture("iphone_legal.png");
    ASSERT_NE(legalShot, nullptr);
    ASSERT_NE(legalPicture, nullptr);
    EXPECT_LT(pixelsUnlikePicture(legalShot, legalPicture, 0, 0, 480, 320), 480 * 320 / 40);
    legalShot->drop();
    legalPicture->drop();

    // The splash with its prompt at (640, 560), about y 249 of the screen,
    // and without it; nothing else differs.
    vuz::video::IImage* dark = loadPicture(outputPicture("front_splash_dark.png"));
    vuz::video::IImage* prompt = loadPicture(outputPicture("front_splash_prompt.png"));
    vuz::video::IImage* splashPicture = generatedPicture("TQQel_splash_480x320.png");
    ASSERT_NE(dark, nullptr);
    ASSERT_NE(prompt, nullptr);
    ASSERT_NE(splashPicture, nullptr);
    EXPECT_LT(pixelsUnlikePicture(dark, splashPicture, 0, 0, 480, 320), 480 * 320 / 40) << "the bare picture";
    EXPECT_GT(differingPixelsIn(dark, prompt, 100, 230, 280, 40), 500) << "the prompt";
    EXPECT_EQ(differingPixelsIn(dark, prompt, 0, 0, 480, 220), 0);
    EXPECT_EQ(differingPixelsIn(dark, prompt, 0, 280, 480, 40), 0);
    dark->drop();
    prompt->drop();
    splashPicture->drop();
}

// A first launch on a device in a language the game lacks: the flag grid under
// the page's title, French pressed while a finger holds it, then French
// strings, the menu music, and French kept in the option file at exit.
TEST(FrontScreensRun, AFirstLaunchInAnUnsupportedLanguageAsksForOneAndKeepsIt)
{
    const DeviceLanguage portuguese("pt_BR.UTF-8");
    GameFolder folder;
    ASSERT_FALSE(std::filesystem::exists(folder.Dir.path("option.sav")));
    for (const char* picture : {"front_language.png", "front_language_french.png", "front_splash_french.png"})
        std::filesystem::remove(outputPicture(picture));
    const GameRun run = folder.run("at 9500 screenshot " + outputPicture("front_language.png") + "\n"
                                   "at 9600 down 0 300 100\n"
                                   "at 9700 screenshot " + outputPicture("front_language_french.png") + "\n"
                                   "at 9800 up 0 300 100\n"
                                   "at 10700 screenshot " + outputPicture("front_splash_french.png") + "\n"
                                   "at 11000 down 0 240 160\n"
                                   "at 11050 up 0 240 160\n"
                                   "at 11400 quit\n");
    ASSERT_EQ(run.status, 0) << run.errors;

    const unsigned splash = stateTime(run.errors, STATE_SPLASH);
    ASSERT_GT(splash, 0u) << run.errors;
    ASSERT_LT(splash, 9500u);
    const std::vector<unsigned> music = musicStarts(run.errors);
    ASSERT_EQ(music.size(), 1u) << run.errors;
    EXPECT_GE(music.front(), 9800u) << "no music before the language is chosen";
    EXPECT_LE(music.front(), 9800u + 2 * FRAME_MS);
    EXPECT_EQ(soundTrace(run.errors),
              (std::vector<std::string>{"SFX/BROWSE", "SFX/WORMHOP2", "SFX/BROWSE", "SFX/WORMHOP2"}))
        << "the flag, then the splash's tap";
    const unsigned menu = stateTime(run.errors, STATE_MAIN_MENU);
    EXPECT_GE(menu, 11050u);
    EXPECT_LE(menu, 11050u + 2 * FRAME_MS);

    // The option file: a version byte and seven 16-bit values, the fourth the
    // language.
    const std::string options = folder.read("option.sav");
    ASSERT_EQ(options.size(), 15u);
    EXPECT_EQ(static_cast<unsigned char>(options[7]) | static_cast<unsigned char>(options[8]) << 8, 1)
        << "French";

    // Holding the French flag changes its button and nothing else; the
    // page's title stands above the flags.
    vuz::video::IImage* page = loadPicture(outputPicture("front_language.png"));
    vuz::video::IImage* held = loadPicture(outputPicture("front_language_french.png"));
    ASSERT_NE(page, nullptr);
    ASSERT_NE(held, nullptr);
    EXPECT_GT(differingPixelsIn(page, held, 250, 75, 106, 46), 106 * 46 / 4) << "the French button";
    EXPECT_EQ(differingPixelsIn(page, held, 0, 0, 480, 70), 0);
    EXPECT_EQ(differingPixelsIn(page, held, 0, 125, 480, 195), 0);
    EXPECT_EQ(differingPixelsIn(page, held, 0, 0, 245, 320), 0);
    int titlePixels = 0;
    for (int y = 15; y < 50; ++y)
        for (int x = 140; x < 340; ++x)
            titlePixels += logicalPixel(page, x, y).getBlue() > 128 ? 1 : 0;
    EXPECT_GT(titlePixels, 100) << "text 12 above the flags";
    page->drop();
    held->drop();

    vuz::video::IImage* french = loadPicture(outputPicture("front_splash_french.png"));
    vuz::video::IImage* splashPicture = generatedPicture("TQQel_splash_480x320.png");
    ASSERT_NE(french, nullptr);
    ASSERT_NE(splashPicture, nullptr);
    EXPECT_LT(pixelsUnlikePicture(french, splashPicture, 0, 0, 480, 224), 480 * 224 / 40) << "the splash";
    EXPECT_GT(pixelsUnlikePicture(french, splashPicture, 100, 230, 280, 40), 500) << "with its prompt";
    french->drop();
    splashPicture->drop();
}

// Without the logo picture the game cannot start: it closes by itself at
// once, cleanly, failing with a line that names the picture.
TEST(FrontScreensRun, WithoutItsLogoPictureTheGameClosesAtOnce)
{
    const DeviceLanguage english("en_US.UTF-8");
    GameFolder folder;
    ASSERT_TRUE(std::filesystem::remove(folder.Dir.path("data/ombrel_logo.png")));
    // Closed within its first frames, it takes no picture a second into the
    // game's clock, however slowly the build draws them.
    const std::string aSecondIn = folder.Dir.path("a_second_in.png");
    const GameRun run = folder.run("at 1000 screenshot " + aSecondIn + "\nat 3000 quit\n");
    EXPECT_EQ(run.status, 3) << run.errors;
    EXPECT_NE(run.errors.find("game: data/ombrel_logo.png: missing\n"), std::string::npos) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(aSecondIn)) << "well before the script's end";
    EXPECT_EQ(run.errors.find("state: "), std::string::npos) << run.errors;
}
