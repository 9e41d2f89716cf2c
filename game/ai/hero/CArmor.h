#pragma once

#include "ai/framework/CActor.h"

// The hero's suit lying in a level. A bare hero landing on it from a jump
// puts it on, and the suit leaves play.
class CArmor : public CActor
{
public:
    CArmor();

    // The suit is never a target of the hero's aim.
    bool Init() override;

    // False when the suit is already gone; otherwise it leaves play, unseen.
    bool PutOnArmor();
};
