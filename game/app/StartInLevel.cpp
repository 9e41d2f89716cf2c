#include "app/StartInLevel.h"

#include "common/draw2d/FadeInOut.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "states/GSLevel.h"
#include "states/GSManager.h"
#include "states/Game.h"

#include "core/vuzString.h"

#include <cstdio>

bool StartInLevel(const std::string& name, std::string& error)
{
    const int index = Game::GetLevelIdxByName(vuz::core::stringw(name.c_str()).c_str());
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
