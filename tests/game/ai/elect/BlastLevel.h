#pragma once

// A level for the electric actors that reach other actors through the
// level's lists (its actors, the active ones among them) and its effects,
// and that end it: the achievements it was asked to save, from a level of
// index LevelId. Built after the electric fixture's own level, it is the
// current one.

#include "game/ai/elect/ElectTestSupport.h"

namespace test {

class BlastLevel : public ElectLevel
{
public:
    BlastLevel() { LevelId = 17; }

    vuz::core::array<CActor*>& GetActiveActorList() override
    {
        Active.clear();
        for (vuz::u32 i = 0; i < Actors.size(); ++i)
            if (Actors[i]->m_bActive)
                Active.push_back(Actors[i]);
        return Active;
    }
    bool IsMainPlayerGameOver(int i) const override { return !IsMainPlayerAlive(i); }

    struct Achievement
    {
        int player, id, nextLevel, animation;
        bool save, waitForEnd;
    };
    void SaveGameAchievement(int player, int id, int next, int animation, bool save, bool wait) override
    {
        Achievements.push_back({player, id, next, animation, save, wait});
    }

    vuz::core::array<CActor*> Active;
    std::vector<Achievement> Achievements;
};

} // namespace test
