// What stays in memory as levels come and go: the real game, headless and at
// full speed, plays every level of the table (or those named) for a while,
// going back to the main menu after each, for a number of rounds, and prints
// the resource census (ResourceCensus.h) and the resident size in each level
// and back at the menu. At the end the C allocator gives its free memory
// back (malloc_trim), so that its share of the rest shows.
//
//   levelmem_bench [--rounds N] [--seconds S] [--levels a,b,...] [--leave-in-menu 1]
//
// With --leave-in-menu the program ends at once in the last menu, without
// the shut-down, so that a heap profiler (heaptrack) reports what the menu
// holds as its leaks, by the code that allocated it. Run with
// LP_NUM_THREADS=0 the software GL rasterises on this thread alone, which
// shows what its rasteriser threads keep.
//
// The game's data folder is linked beside the bench, where the game looks.

#include "app/GameMain.h"
#include "app/ResourceCensus.h"
#include "app/ScriptPlayer.h"
#include "common/runtime/RunScript.h"
#include "core/vuzString.h"
#include "states/GSLevel.h"
#include "states/GSManager.h"
#include "states/Game.h"

#include "ProgramDataLink.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Game time of a frame at the frame limit, ms.
const unsigned FRAME_MS = 33;
// Frames a level may take to load before the bench gives up on it.
const unsigned LOADING_FRAME_LIMIT = 900;
// Frames the menu runs before it is counted (its fade and figures).
const unsigned MENU_FRAMES = 60;
// The hero jumps and shoots every this many frames while running right.
const unsigned ACTION_PERIOD = 30;

struct Options
{
    unsigned rounds = 2;
    unsigned seconds = 20;
    std::vector<std::string> levels;
    bool leaveInMenu = false;
};

bool ReadOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const char* value = argv[i + 1];
        if (key == "--rounds") {
            options.rounds = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
        } else if (key == "--seconds") {
            options.seconds = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
        } else if (key == "--leave-in-menu") {
            options.leaveInMenu = std::strcmp(value, "0") != 0;
        } else if (key == "--levels") {
            std::stringstream list(value);
            for (std::string name; std::getline(list, name, ',');)
                if (!name.empty())
                    options.levels.push_back(name);
        } else {
            return false;
        }
    }
    return argc % 2 == 1;
}

// A finger on a point of the 480 x 320 landscape screen.
void Finger(RunScriptAction::Kind kind, int finger, int x, int y)
{
    RunScriptAction action;
    action.kind = kind;
    action.finger = finger;
    action.x = x;
    action.y = y;
    PushScriptFinger(action);
}

// The pad's right arrow, jump and shoot buttons, and the screen's middle.
const int RIGHT_X = 140, RIGHT_Y = 235;
const int JUMP_X = 423, JUMP_Y = 290;
const int SHOOT_X = 380, SHOOT_Y = 250;
const int MIDDLE_X = 240, MIDDLE_Y = 160;

// False once the game has ended (a resource error closes it).
bool Frames(unsigned count)
{
    for (unsigned i = 0; i < count; ++i)
        if (RunFramePass() == EFP_QUIT)
            return false;
    return true;
}

void Print(const char* what, const std::string& level, const ResourceCensus& census)
{
    std::printf("%-6s %-14s %s\n", what, level.c_str(), census.Line().c_str());
    std::fflush(stdout);
}

bool ToMenu(const std::string& after)
{
    GSManager::GetSingleton()->ChangeGameState(GSManager::GS_MAIN_MENU, nullptr, true);
    if (!Frames(MENU_FRAMES))
        return false;
    Print("menu", after, ResourceCensus::Take());
    return true;
}

// Loads the level, taps its tutorial away and runs right through it,
// jumping and shooting; false when the game ended.
bool PlayLevel(int index, const std::string& name, unsigned seconds)
{
    Game::m_nextLevelId = index;
    GSManager::GetSingleton()->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
    unsigned frames = 0;
    while (!(Game::m_Curlevel && Game::m_Curlevel->HasLoadingFinished()) && frames++ < LOADING_FRAME_LIMIT)
        if (!Frames(1))
            return false;
    for (int tap = 0; tap < 3 && Game::m_Curlevel && Game::m_Curlevel->m_bTutorialShowing; ++tap) {
        Finger(RunScriptAction::FINGER_DOWN, 0, MIDDLE_X, MIDDLE_Y);
        Frames(3);
        Finger(RunScriptAction::FINGER_UP, 0, MIDDLE_X, MIDDLE_Y);
        if (!Frames(10))
            return false;
    }
    Finger(RunScriptAction::FINGER_DOWN, 0, RIGHT_X, RIGHT_Y);
    const unsigned playFrames = seconds * 1000 / FRAME_MS;
    for (unsigned f = 0; f < playFrames; ++f) {
        const unsigned phase = f % ACTION_PERIOD;
        if (phase == 0)
            Finger(RunScriptAction::FINGER_DOWN, 1, f / ACTION_PERIOD % 2 ? SHOOT_X : JUMP_X,
                   f / ACTION_PERIOD % 2 ? SHOOT_Y : JUMP_Y);
        if (phase == 10)
            Finger(RunScriptAction::FINGER_UP, 1, f / ACTION_PERIOD % 2 ? SHOOT_X : JUMP_X,
                   f / ACTION_PERIOD % 2 ? SHOOT_Y : JUMP_Y);
        if (!Frames(1))
            return false;
    }
    Finger(RunScriptAction::FINGER_UP, 0, RIGHT_X, RIGHT_Y);
    if (!Frames(2))
        return false;
    Print("level", name, ResourceCensus::Take());
    return true;
}

std::string LevelName(int index)
{
    return vuz::core::stringc(Game::GetLevelName(index)).c_str();
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: levelmem_bench [--rounds N] [--seconds S] [--levels a,b,...] [--leave-in-menu 1]\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    test::linkGameDataBesideThisProgram(GAME_EXECUTABLE);
    Print("start", "-", ResourceCensus::Take());
    if (!ProgramStartUp()) {
        std::fprintf(stderr, "levelmem_bench: no device\n");
        return 1;
    }
    SetFixedFrameStep(true);
    SetFullSpeed(true);
    std::vector<int> levels;
    if (options.levels.empty()) {
        for (int i = 0; i < Game::m_totalLevelNumber; ++i)
            levels.push_back(i);
    }
    for (const std::string& name : options.levels) {
        const int index = Game::GetLevelIdxByName(vuz::core::stringw(name.c_str()).c_str());
        if (index < 0) {
            std::fprintf(stderr, "levelmem_bench: no level '%s'\n", name.c_str());
            ProgramShutDown();
            return 2;
        }
        levels.push_back(index);
    }
    int status = 0;
    if (!ToMenu("-"))
        status = 1;
    for (unsigned round = 0; status == 0 && round < options.rounds; ++round) {
        std::printf("round %u\n", round + 1);
        for (int index : levels) {
            const std::string name = LevelName(index);
            if (!PlayLevel(index, name, options.seconds) || !ToMenu(name)) {
                std::fprintf(stderr, "levelmem_bench: the game ended in level %s\n", name.c_str());
                status = 1;
                break;
            }
        }
    }
    if (status == 0) {
        malloc_trim(0);
        Print("trim", "-", ResourceCensus::Take());
        if (options.leaveInMenu)
            std::_Exit(0);
    }
    SetFixedFrameStep(false);
    SetFullSpeed(false);
    ProgramShutDown();
    return status;
}
