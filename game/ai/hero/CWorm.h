#pragma once

#include "ai/framework/CActor.h"
#include "ai/framework/IMainPlayer.h"

// The hero: the actor of a level record with CLASS_ID 1, one per main
// player. The level files it as a main player.
class CWorm : public CActor, public IMainPlayer
{
public:
    CWorm();

    // Takes its player from the record: the low nibble of EX_FLAGS, the
    // smallest player count at which this hero exists. The sprite is
    // LoadRes's.
    bool Init(const short* record) override;
    // The hero's sprite; a hero without one is still played, drawn as nothing.
    bool LoadRes() override;

    int GetPlayerIndex() const override { return m_playerIndex; }

private:
    int m_playerIndex;
};
