#pragma once

#include "ai/framework/triggers/CTrigger.h"
#include "core/vuzArray.h"

class CBonusActor;

// An invisible box that throws out a pickup for each lash of a hero's whip
// into it, five per main player over the whole level; every lash after
// that brings a shadow enemy instead. The pickups it threw are its own
// actors: it updates them and deletes them with itself.
class CTreasureBox : public CTrigger
{
public:
    static constexpr int TREASURES_PER_PLAYER = 5;
    static constexpr short SHADOW_CLASS_ID = 60;
    // Where the shadow appears from the box's centre, px.
    static constexpr int SHADOW_OFFSET_X = -150;
    static constexpr int SHADOW_OFFSET_Y = 100;
    static constexpr short SHADOW_HP_ID = 100;

    CTreasureBox();
    ~CTreasureBox() override;

    int GetFileType() const override { return TRIGGER_TYPE_TREASURE_BOX; }
    // While active: a whip reaching into the box throws, once until no hero
    // has an attack box; then every pickup thrown gets its frame.
    void Update() override;
    bool CheckInActivate(float, float) override { return false; }

    // A pickup while the box still has some (a pickup whose sprite fails
    // counts without appearing), a shadow after; true.
    bool PutOutTreasure();
    // A pickup of a random kind 0..5, loaded and kept; null when it cannot load.
    CBonusActor* GetBonusTreasure();
    // A shadow enemy below and left of the box, through the level's loader.
    void AddShadow();

    int m_treasureCount;
    bool m_bHitLatch;
    vuz::core::array<CBonusActor*> m_treasures;
};
