#pragma once

#include "ai/bungee/snot/CSnotStateBungee2.h"
#include "common/base/NoParamSingleton.h"

// The third round: as the second, but a throw-back ends straight in a new
// chase, and the won round ends the level with its achievement.
class CSnotStateBungee3 : public CSnotStateBungee2, public NoParamSingleton<CSnotStateBungee3>
{
public:
    using NoParamSingleton<CSnotStateBungee3>::GetSingletonPtr;
    static constexpr int ACHIEVEMENT_ID = 7;

protected:
    void OnBumpEnd(CSnot& snot, CBungeeWorm& hero, float ty) override;
    // Once: the achievement towards "space_4", or the main menu without it.
    void EndOfRound(CSnot& snot) override;
};
