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
    vuz::core::array<CActor*>& GetActorList() override { return All; }
    vuz::core::array<CActor*>& GetActiveActorList() override
    {
        Active.clear();
        for (vuz::u32 i = 0; i < All.size(); ++i)
            if (All[i]->m_bActive)
                Active.push_back(All[i]);
        return Active;
    }
    bool IsMainPlayerGameOver(int i) const override { return !IsMainPlayerAlive(i); }
    int GetCurLevelId() const override { return LevelId; }
    // As the level does, less the flags and the physics world.
    bool ActivateActor(CActor* actor, bool) override
    {
        if (!actor || actor->m_bActive)
            return false;
        actor->InitActorColBox();
        actor->Activate();
        return true;
    }
    void InActivateActor(CActor* actor) override
    {
        if (actor && actor->m_bActive)
            actor->InActivate();
    }

    struct Achievement
    {
        int player, id, nextLevel, animation;
        bool save, waitForEnd;
    };
    void SaveGameAchievement(int player, int id, int next, int animation, bool save, bool wait) override
    {
        Achievements.push_back({player, id, next, animation, save, wait});
    }

    vuz::core::array<CActor*> All;
    vuz::core::array<CActor*> Active;
    int LevelId = 17;
    std::vector<Achievement> Achievements;
};

} // namespace test
