/*
 * Picks the processor-time budget the scripts run under; a flag set from LevelLoads to LevelLoaded
 * keeps each new frame from replacing the loading budget.
 */
#include "common/runtime/ScriptBudget.h"

#include "lua/LuaTinker.h"

namespace ScriptBudget {

namespace {

bool s_levelLoading = false;

} // namespace

void StartUp()
{
    s_levelLoading = false;
    lua_tinker::begin_budget(lua_tinker::START_UP_BUDGET);
}

void FrameBegins()
{
    if (!s_levelLoading)
        lua_tinker::begin_budget(lua_tinker::FRAME_BUDGET);
}

void LevelLoads()
{
    s_levelLoading = true;
    lua_tinker::begin_budget(lua_tinker::LEVEL_LOADING_BUDGET);
}

void LevelLoaded()
{
    // With no load under way, the frame's current budget runs on unrenewed.
    if (!s_levelLoading)
        return;
    s_levelLoading = false;
    lua_tinker::begin_budget(lua_tinker::FRAME_BUDGET);
}

} // namespace ScriptBudget
