#pragma once

#include "ai/framework/CActor.h"

// The glass tank that ends an electric level, built for CLASS_ID 118. It
// breaks in the first frame every main player still in the game overlaps it
// (touching edges do not), or on a hit of attack kind 1 or 2. Breaking it
// grants achievement 6 for player slot 0, leading into the next level of the
// table; held already, the level ends there at once. Broken, it stays drawn.
class CGoldFishTank : public CActor
{
public:
    static constexpr int CLASS_ID = 118;
    static constexpr int ACHIEVEMENT = 6;
    enum Anim
    {
        ANIM_WHOLE = 0,
        ANIM_BREAK = 1,
    };
    static const char* const GLASS_SOUND;

    CGoldFishTank();

    // The sprite, which must hold both animations.
    bool LoadRes() override;
    void Update() override;
    // The framework's, whole again.
    void Activate() override;
    using CActor::Init;
    bool Init() override;
    bool Release() override { return true; }

    bool m_bBroken;

private:
    // Every main player not game over overlaps the box; false with none.
    bool AllPlayersInside(const vuz::core::rect<int>& box) const;
};
