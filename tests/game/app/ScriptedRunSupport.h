#pragma once

// The real game program playing run scripts in tests: running it, its
// pictures, and the lines it traces on standard error.

#include "core/orientation.h"
#include "io/IReadFile.h"
#include "video/CImageLoaderPng.h"
#include "video/IImage.h"
#include "video/IVideoDriver.h"
#include "device/SDLKeyCodes.h"

#include <DesktopTouch.h>

#include "ChildProcess.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace test {

struct GameRun
{
    int status = -1;
    std::string errors; // what it wrote to standard error
    int signal = 0;        // the signal that ended it, if one did
    bool timedOut = false; // killed at the time limit
};

// How a scripted run keeps time: at full speed its frames follow one another
// without waiting (the game clock still steps by the frame limit, so it plays
// and pictures the same); paced, it waits out each frame as a player's game
// does, for runs that check the pacing or meet servers in real time.
enum class Pacing { FullSpeed, Paced };

// Every frame of a scripted run advances the game clock by this.
const unsigned FRAME_MS = 33;

// The time limit only guards against a hung game; a checked build runs
// several times slower, so its test run stretches every limit by the factor
// in VUZ_RUN_LIMIT_SCALE.
inline std::chrono::seconds scaledRunLimit(std::chrono::seconds limit)
{
    const char* text = std::getenv("VUZ_RUN_LIMIT_SCALE");
    const long factor = text ? std::strtol(text, nullptr, 10) : 1;
    return factor > 1 && factor <= 100 ? limit * factor : limit;
}

// The deadline of a run's end where a test names none: it only ends a hung
// game, so it is far above what a run takes on a busy 2-core machine (four
// minutes for the longest beside two busy programs of normal priority, the
// runs being lowered): a slow run is not a failure.
const std::chrono::seconds RUN_LIMIT = std::chrono::minutes(15);

// Runs the game in folder with the arguments; one that is still running
// after the time limit (RUN_LIMIT unless given, scaled as above) is killed and
// reported with status -1: the limit is the deadline of the run's end, which
// the test awaits as it comes, not a time the run is given. A run with a
// script goes at full speed unless asked to pace.
inline GameRun runGame(std::vector<std::string> arguments, const std::string& folder, const char* videoDriver,
                       const char* executable = GAME_EXECUTABLE, std::chrono::seconds limit = RUN_LIMIT,
                       Pacing pacing = Pacing::FullSpeed)
{
    const bool scripted = std::find(arguments.begin(), arguments.end(), "--script") != arguments.end();
    if (scripted && pacing == Pacing::FullSpeed)
        arguments.insert(arguments.begin(), "--full-speed");
    int errorPipe[2];
    if (pipe(errorPipe) != 0)
        return GameRun();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(errorPipe[1], STDERR_FILENO);
        close(errorPipe[0]);
        close(errorPipe[1]);
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        setenv("SDL_VIDEODRIVER", videoDriver, 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::vector<char*> argv = {const_cast<char*>(executable)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(executable, argv.data());
        _exit(127);
    }
    close(errorPipe[1]);
    GameRun run;
    const auto deadline = std::chrono::steady_clock::now() + scaledRunLimit(limit);
    pollfd errors = {errorPipe[0], POLLIN, 0};
    char buffer[512];
    while (std::chrono::steady_clock::now() < deadline) {
        // Until the run writes, or a tenth of a second to look at the deadline again.
        if (poll(&errors, 1, 100) <= 0)
            continue;
        const ssize_t got = read(errorPipe[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        run.errors.append(buffer, static_cast<size_t>(got));
    }
    close(errorPipe[0]);
    // Its standard error closed, the run ends too; one that does not by the
    // deadline is killed.
    int status = 0;
    if (!endedWithin(pid, std::chrono::milliseconds(msUntil(deadline)), status))
        run.timedOut = true;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}

inline std::string writeFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

inline vuz::video::IImage* loadPicture(const std::string& path)
{
    vuz::io::IReadFile* file = vuz::io::createReadFile(path.c_str());
    if (!file)
        return nullptr;
    vuz::video::IImage* picture = vuz::video::CImageLoaderPng().loadImage(file);
    file->drop();
    return picture;
}

// The game's folder copied into dir (its data and the program, as "game"),
// with each pattern of its tuning script replaced; a pattern not found fails.
inline void stageGameWithTuning(TempDir& dir, const std::vector<std::pair<std::string, std::string>>& changes)
{
    const std::filesystem::path gameDir = std::filesystem::path(GAME_EXECUTABLE).parent_path();
    std::filesystem::copy(gameDir / "data", dir.path("data"), std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(GAME_EXECUTABLE, dir.path("game"));
    const std::string config = dir.path("data/game_config.lua");
    std::ostringstream text;
    text << std::ifstream(config).rdbuf();
    std::string lua = text.str();
    for (const auto& change : changes) {
        const std::regex pattern(change.first);
        EXPECT_TRUE(std::regex_search(lua, pattern)) << change.first;
        lua = std::regex_replace(lua, pattern, change.second);
    }
    std::ofstream(config, std::ios::binary | std::ios::trunc) << lua;
}

// The credits' lines in the menu strings.
const int FIRST_CREDITS_LINE = 284;
const int LAST_CREDITS_LINE = 522;

// Every language's credits cut to their first six lines and the last, so
// that they end within seconds.
inline void shortenCredits(TempDir& dir)
{
    for (const char* language : {"en", "fr", "it", "de", "es", "jp"}) {
        const std::string path = dir.path(std::string("data/texts/menustr_") + language + ".bin");
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 4u) << path;
        const auto byteAt = [&bytes](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
        const std::uint32_t count = byteAt(0) | byteAt(1) << 8 | byteAt(2) << 16 | byteAt(3) << 24;
        std::string out = bytes.substr(0, 4);
        std::size_t at = 4;
        for (std::uint32_t i = 0; i < count; ++i) {
            ASSERT_LE(at + 2, bytes.size()) << path;
            const std::size_t length = byteAt(at) | byteAt(at + 1) << 8;
            const bool cut = static_cast<int>(i) > FIRST_CREDITS_LINE + 5 && static_cast<int>(i) < LAST_CREDITS_LINE;
            out += cut ? std::string(2, '\0') : bytes.substr(at, 2 + length);
            at += 2 + length;
        }
        dir.write(std::string("data/texts/menustr_") + language + ".bin", out);
    }
}

// A run script built out of order: actions at game times and buttons held
// from one time to another, written sorted by time (same times keep their
// order).
struct RunScript
{
    std::vector<std::pair<unsigned, std::string>> lines;

    void at(unsigned t, const std::string& action) { lines.emplace_back(t, action); }
    void press(unsigned from, unsigned to, const char* button)
    {
        at(from, std::string("down ") + button);
        at(to, std::string("up ") + button);
    }
    // The key a player reads by that name held from one time to another, as
    // SDL's key events.
    void hold(unsigned from, unsigned to, const char* keyName)
    {
        at(from, "key " + keyCode(keyName) + " down");
        at(to, "key " + keyCode(keyName) + " up");
    }
    // The key a player reads by that name, as the run script's key code.
    static std::string keyCode(const char* name)
    {
        for (const platform::KeyBinding& binding : platform::DesktopTouch::Bindings())
            if (std::string(binding.name) == name)
                return std::to_string(vuz::keyCodeFromSDL(binding.sdlKey));
        ADD_FAILURE() << "no key is named " << name;
        return "0";
    }
    std::string text()
    {
        std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string out;
        for (const auto& line : lines)
            out += "at " + std::to_string(line.first) + " " + line.second + "\n";
        return out;
    }
};

// Runs the game in the named level with this script, headless, in the
// tests' output folder, where the pictures it takes stay to be looked at.
inline GameRun runLevel(const char* level, const std::string& scriptName, const std::string& script,
                        Pacing pacing = Pacing::FullSpeed)
{
    const std::string folder = test::TempDir::outputDir();
    std::filesystem::create_directories(folder);
    writeFile(folder + "/" + scriptName, script);
    return runGame({"--level", level, "--script", scriptName}, folder, "dummy", GAME_EXECUTABLE, RUN_LIMIT,
                   pacing);
}

// The first level, as above.
inline GameRun runLevelZero(const std::string& scriptName, const std::string& script,
                            Pacing pacing = Pacing::FullSpeed)
{
    return runLevel("newScrapvale", scriptName, script, pacing);
}

// The named level run by the script, with the pictures it takes written
// anew in the tests' output folder; each one missing after a clean run fails.
inline GameRun runLevelTakingPictures(const char* level, const std::string& scriptName, const std::string& script,
                                      const std::vector<std::string>& pictures)
{
    const std::string folder = test::TempDir::outputDir();
    for (const std::string& picture : pictures)
        std::filesystem::remove(folder + "/" + picture);
    const GameRun run = runLevel(level, scriptName, script);
    if (run.status != 0)
        return run;
    for (const std::string& picture : pictures) {
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + picture)) << picture;
    }
    return run;
}

// The first level, as above.
inline GameRun runLevelZeroTakingPictures(const std::string& scriptName, const std::string& script,
                                          const std::vector<std::string>& pictures)
{
    return runLevelTakingPictures("newScrapvale", scriptName, script, pictures);
}

// The hero's states as his trace numbers them, and half his body about his
// position.
const int HERO_ON_VEHICLE = 10;
const int STATE_HANG = 12;
const int STATE_HURT = 13;
const float HERO_HALF_WIDTH = 18.0f;

// One line of the hero trace: the first main player after a frame of play.
struct HeroFrame
{
    int frame = 0;
    int state = -1;
    int anim = -1;
    float x = 0, y = 0, vx = 0, vy = 0;
    int ground = 0;
    int stand = 0;
    int hp = -1;
    float blink = 0;
    int rounds = -1;
    int fire = 0;
    int whip = 0;
    int lives = -1;
    int visible = 1;
    // The game clock after the frame: a script's action timed at t or earlier
    // has been played by then.
    unsigned time = 0;
    // Spent cartridges in flight; the level's pickups left to take, of its
    // pickup file and thrown out by treasure boxes.
    int shells = 0;
    int pickups = -1;
    int thrown = -1;
    // The vehicle he rides or whoever holds him: its class (-1: none), its
    // animation and its place.
    int boundClass = -1;
    int boundAnim = -1;
    float boundX = 0, boundY = 0;
};

inline std::vector<HeroFrame> heroTrace(const std::string& errors)
{
    std::vector<HeroFrame> frames;
    size_t at = 0;
    while ((at = errors.find("hero: frame ", at)) != std::string::npos) {
        HeroFrame f;
        if (std::sscanf(errors.c_str() + at,
                        "hero: frame %d state %d anim %d at %f %f v %f %f ground %d stand %d hp %d blink %f rounds %d "
                        "fire %d whip %d lives %d visible %d time %u shells %d pickups %d thrown %d bound %d anim %d "
                        "at %f %f",
                        &f.frame, &f.state, &f.anim, &f.x, &f.y, &f.vx, &f.vy, &f.ground, &f.stand, &f.hp, &f.blink,
                        &f.rounds, &f.fire, &f.whip, &f.lives, &f.visible, &f.time, &f.shells, &f.pickups, &f.thrown,
                        &f.boundClass, &f.boundAnim, &f.boundX, &f.boundY) >= 9)
            frames.push_back(f);
        ++at;
    }
    return frames;
}

// The sound effects the run started, in order.
inline std::vector<std::string> soundTrace(const std::string& errors)
{
    std::vector<std::string> sounds;
    size_t at = 0;
    char name[64];
    while ((at = errors.find("sound: frame ", at)) != std::string::npos) {
        int frame = 0;
        if (std::sscanf(errors.c_str() + at, "sound: frame %d %63s", &frame, name) == 2)
            sounds.push_back(name);
        ++at;
    }
    return sounds;
}

// The text of a trace line after the key, up to the next ';'; empty when the
// key is not there.
inline std::string part(const std::string& line, const char* key)
{
    const size_t at = line.find(key);
    if (at == std::string::npos)
        return std::string();
    const size_t from = at + std::strlen(key);
    const size_t end = line.find(';', from);
    return line.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// The frame the picture timed at `time` was taken after: the first whose
// game clock has reached it.
inline const HeroFrame* frameAt(const std::vector<HeroFrame>& frames, unsigned time)
{
    for (const HeroFrame& f : frames)
        if (f.time >= time)
            return &f;
    return nullptr;
}

// The game states as the trace numbers them.
const int STATE_MAIN_MENU = 3;
const int STATE_PAUSE_MENU = 4;
const int STATE_LEVEL = 6;
const int STATE_SUMMARY = 8;

// The frame numbers of the run's "state: frame N now S" lines for state S.
inline std::vector<int> stateChanges(const std::string& errors, int state)
{
    std::vector<int> frames;
    size_t at = 0;
    while ((at = errors.find("state: frame ", at)) != std::string::npos) {
        int frame = 0, now = -1;
        if (std::sscanf(errors.c_str() + at, "state: frame %d now %d", &frame, &now) == 2 && now == state)
            frames.push_back(frame);
        ++at;
    }
    return frames;
}

// A change of the game state on top: its frame, the state, the level played
// and the level to be played next.
struct StateChange
{
    int frame = 0, state = -1, level = -1, next = -1;
};

// The level index of each "playing" line: each level the run played.
inline std::vector<int> levelsPlayed(const std::string& errors)
{
    std::vector<int> levels;
    for (size_t at = errors.find("level: frame "); at != std::string::npos; at = errors.find("level: frame ", at + 1)) {
        int frame = 0, level = -1;
        unsigned limit = 0;
        if (std::sscanf(errors.c_str() + at, "level: frame %d playing, limit %u, level %d", &frame, &limit, &level) == 3)
            levels.push_back(level);
    }
    return levels;
}

inline std::vector<StateChange> stateChangeTrace(const std::string& errors)
{
    std::vector<StateChange> changes;
    for (size_t at = errors.find("state: frame "); at != std::string::npos; at = errors.find("state: frame ", at + 1)) {
        StateChange c;
        unsigned time = 0;
        if (std::sscanf(errors.c_str() + at, "state: frame %d now %d time %u level %d next %d", &c.frame, &c.state,
                        &time, &c.level, &c.next) == 5)
            changes.push_back(c);
    }
    return changes;
}

// Pixels that differ between two pictures of the same size.
inline int differingPixels(vuz::video::IImage* a, vuz::video::IImage* b)
{
    int differing = 0;
    const vuz::core::dimension2d<vuz::s32> size = a->getDimension();
    for (vuz::s32 y = 0; y < size.Height; ++y)
        for (vuz::s32 x = 0; x < size.Width; ++x)
            if (a->getPixel(static_cast<vuz::u32>(x), static_cast<vuz::u32>(y)).color
                != b->getPixel(static_cast<vuz::u32>(x), static_cast<vuz::u32>(y)).color)
                ++differing;
    return differing;
}

// The window pixel that shows a point of the landscape screen (logical x, y).
inline vuz::video::SColor logicalPixel(vuz::video::IImage* picture, int x, int y)
{
    vuz::s32 wx = x;
    vuz::s32 wy = y;
    vuz::core::orientPointBack(vuz::video::EOO_90, 320, 480, wx, wy);
    return picture->getPixel(static_cast<vuz::u32>(wx), static_cast<vuz::u32>(wy));
}

// Pixels that differ between two window pictures over a block of the
// landscape screen (logical left, top and size).
inline int differingPixelsIn(vuz::video::IImage* a, vuz::video::IImage* b, int left, int top, int width, int height)
{
    int differing = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            if (logicalPixel(a, x, y).color != logicalPixel(b, x, y).color)
                ++differing;
    return differing;
}

// The on-screen pad as a run script touches it: the finger, then the
// point of the landscape screen (logical x, y).
namespace pad {
inline constexpr const char* TAP = "0 240 160"; // the middle of the screen
inline constexpr const char* LEFT = "0 26 235";
inline constexpr const char* RIGHT = "0 140 235";
// The stick pushed up and right: the gun aims up and forward.
inline constexpr const char* UP_RIGHT = "0 123 195";
inline constexpr const char* JUMP = "1 423 290";
inline constexpr const char* SHOOT = "1 380 250";
inline constexpr const char* WHIP = "1 443 215";
} // namespace pad

// Buttons of the menus as a run script touches them: the point of the
// landscape screen after the finger.
const char* const BACK_BUTTON = " 35 285\n";
const char* const PAUSE_BUTTON = " 449 30\n"; // the pad's
const char* const YES_BUTTON = " 230 170\n";  // a question's

// A tap of the first finger on a point as above, down at `down` ms and
// lifted 100 ms later.
inline std::string quickTap(int down, const char* point)
{
    return "at " + std::to_string(down) + " down 0" + point + "at " + std::to_string(down + 100) + " up 0" + point;
}

// From the start, the tutorial tapped away, running right: a jump over the
// tyre, and one over the spikes onto the platform before the pit, held right
// on.
inline constexpr const char* TO_THE_PLATFORM = "at 0 pad\n"
                                               "at 1300 down 0 240 160\n"
                                               "at 1400 up 0 240 160\n"
                                               "at 1500 down 0 140 235\n"
                                               "at 2900 down 1 423 290\n"
                                               "at 3400 up 1 423 290\n"
                                               "at 4200 down 1 423 290\n"
                                               "at 4700 up 1 423 290\n";

// The centre of the first level's checkpoint on the floor before the spikes
// and the platform before the pit, where a hero that fell comes back.
const float CHECKPOINT_X = 1160.0f;
const float CHECKPOINT_Y = 450.0f;

// A picture the game took, decoded; null when it cannot be read.
inline vuz::video::IImage* loadOutputPicture(const std::string& name)
{
    return loadPicture(TempDir::outputDir() + "/" + name);
}

// One line of the play trace: the steps a frame ran and where the camera stood.
// The words of a trace line's part that begins with `key`, up to the next ';'.
inline std::vector<std::string> partWords(const std::string& line, const std::string& key)
{
    std::vector<std::string> words;
    const size_t at = line.find(key);
    if (at == std::string::npos)
        return words;
    const size_t end = line.find(';', at + key.size());
    std::istringstream in(line.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size()));
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

struct PlayFrame
{
    int frame = 0;
    std::vector<std::string> update;
    std::vector<std::string> draw;
    float cameraX = 0, cameraY = 0;
    int viewWidth = 0, viewHeight = 0;
};

inline std::vector<PlayFrame> playTrace(const std::string& errors)
{
    std::vector<PlayFrame> frames;
    const std::string lead = "level: frame ";
    size_t at = 0;
    while ((at = errors.find(lead, at)) != std::string::npos) {
        const size_t end = errors.find('\n', at);
        const std::string line = errors.substr(at, end - at);
        at = end;
        const size_t steps = line.find(" steps: ");
        const size_t camera = line.find("; camera ");
        PlayFrame f;
        if (steps == std::string::npos || camera == std::string::npos
            || std::sscanf(line.c_str() + camera, "; camera %f %f view %d %d", &f.cameraX, &f.cameraY, &f.viewWidth,
                           &f.viewHeight) != 4)
            continue;
        f.frame = std::atoi(line.c_str() + lead.size());
        const std::string list = line.substr(steps + 8, camera - steps - 8) + ", ";
        for (size_t from = 0, comma; (comma = list.find(", ", from)) != std::string::npos; from = comma + 2) {
            const std::string step = list.substr(from, comma - from);
            if (step.compare(0, 5, "draw ") == 0)
                f.draw.push_back(step.substr(5));
            else
                f.update.push_back(step);
        }
        frames.push_back(f);
    }
    return frames;
}

// The frames in which the run started the named sound.
inline std::vector<int> soundFrames(const std::string& errors, const std::string& name)
{
    std::vector<int> frames;
    const std::string tail = " " + name + "\n";
    for (size_t at = errors.find(tail); at != std::string::npos; at = errors.find(tail, at + 1)) {
        const size_t line = errors.rfind("sound: frame ", at);
        if (line != std::string::npos && errors.find('\n', line) > at)
            frames.push_back(std::atoi(errors.c_str() + line + 13));
    }
    return frames;
}

// Pixels of the picture over a block of the world that pass the test,
// placed on the landscape screen by the view of that frame.
template <typename Test>
int pixelsOver(vuz::video::IImage* picture, const PlayFrame& view, float left, float top, float right, float bottom,
               Test test)
{
    const float scale = 480.0f / static_cast<float>(view.viewWidth);
    const float viewLeft = view.cameraX - static_cast<float>(view.viewWidth) / 2.0f;
    const float viewTop = view.cameraY - static_cast<float>(view.viewHeight) / 2.0f;
    int count = 0;
    for (int y = static_cast<int>((top - viewTop) * scale); y < static_cast<int>((bottom - viewTop) * scale); ++y)
        for (int x = static_cast<int>((left - viewLeft) * scale); x < static_cast<int>((right - viewLeft) * scale);
             ++x) {
            if (x < 0 || y < 0 || x >= 480 || y >= 320)
                continue;
            count += test(logicalPixel(picture, x, y)) ? 1 : 0;
        }
    return count;
}

// A block of the world: level pixels, y down.
struct WorldBlock
{
    float left, top, right, bottom;
};

// Pixels that differ between two pictures taken from one view over a block of
// the world.
inline int differingPixelsOver(vuz::video::IImage* a, vuz::video::IImage* b, const PlayFrame& view,
                               const WorldBlock& block)
{
    const float scale = 480.0f / static_cast<float>(view.viewWidth);
    const float viewLeft = view.cameraX - static_cast<float>(view.viewWidth) / 2.0f;
    const float viewTop = view.cameraY - static_cast<float>(view.viewHeight) / 2.0f;
    const int left = std::max(0, static_cast<int>((block.left - viewLeft) * scale));
    const int top = std::max(0, static_cast<int>((block.top - viewTop) * scale));
    const int right = std::min(480, static_cast<int>((block.right - viewLeft) * scale));
    const int bottom = std::min(320, static_cast<int>((block.bottom - viewTop) * scale));
    return right > left && bottom > top ? differingPixelsIn(a, b, left, top, right - left, bottom - top) : 0;
}

// Near-black pixels over a block of the world, as above.
inline int darkPixelsOver(vuz::video::IImage* picture, const PlayFrame& view, float left, float top, float right,
                          float bottom)
{
    return pixelsOver(picture, view, left, top, right, bottom, [](const vuz::video::SColor& c) {
        return c.getRed() < 80 && c.getGreen() < 80 && c.getBlue() < 100;
    });
}

} // namespace test
