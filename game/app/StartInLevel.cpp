#include "app/StartInLevel.h"

#include "common/draw2d/FadeInOut.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "states/GSLevel.h"
#include "states/GSManager.h"
#include "states/Game.h"

#include "core/vuzString.h"

#include <cstdio>

namespace {
// A sub-level's name carries this mark in the table; the run names it without.
const wchar_t SUB_LEVEL_MARK = L'@';

int FindLevel(const std::string& name)
{
    const vuz::core::stringw wanted(name.c_str());
    for (int i = 0; i < Game::m_totalLevelNumber && Game::m_pAllLevelNames; ++i) {
        const vuz::core::stringw& entry = Game::m_pAllLevelNames[i];
        const bool sub = entry.size() > 0 && entry[0] == SUB_LEVEL_MARK;
        if (entry == wanted || (sub && vuz::core::stringw(entry.c_str() + 1) == wanted))
            return i;
    }
    return -1;
}
} // namespace

bool StartInLevel(const std::string& name, std::string& error)
{
    const int index = FindLevel(name);
    if (index < 0) {
        error = "the level table has no level of that name";
        return false;
    }
    Game::m_nextLevelId = index;
    GSManager::GetSingleton()->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
    return true;
}

void LevelLoadTrace::FrameDrawn()
{
    const GSLevel* level = Game::GetCurLevel();
    if (m_done || !level)
        return;
    ++m_frame;
    if (level->m_loadingStep == -1) {
        std::fprintf(stderr, "level: frame %d playing, limit %u\n", m_frame, g_fps_limit);
        m_done = true;
        return;
    }
    const FadeInOut* fader = Root::GetSingleton()->m_fader;
    std::fprintf(stderr, "level: frame %d interval %d limit %u next-step %d fade %d/%d\n", m_frame, gRealTimeInterval,
                 g_fps_limit, level->m_loadingStep, fader ? fader->m_mode : -1, fader ? fader->m_duration : -1);
}
