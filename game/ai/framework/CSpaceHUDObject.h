#pragma once

#include "common/draw2d/AnimObject2D.h"

class ISpaceRacer;

// The HUD's tuning, read with the race's other tuning from "SpaceObjectCfg".
// Record-depth units: the finish lies at 10 x this distance.
extern float HUD_WHOLE_DISTANCE;
// Track units per record-depth unit.
const float DISTANCE_PER_DEPTH = 10.0f;
// Design pixels.
extern int HUD_ROOK_DISTANCE_TO_LEFT_EDGE;
extern int HUD_BONUS_DISTANCE_TO_TOP_EDGE;
extern int HUD_RULER_TOP;
extern int HUD_BONUS_LEFT;
extern int HUD_SHEILD_RIGHT;

// The space race's HUD, owned by a player's UInterface in a race level: a
// progress bar on which the rival's marker and each hero's climb toward the
// finish, and per hero a bubble and a shield counter. It keeps the race's
// per-hero counters, which the race writes through the first player's HUD;
// it decides nothing about the race.
class CSpaceHUDObject : public AnimObject2D
{
public:
    static constexpr const char* SPRITE_FILE = "data/2d/lv02/space.bsprite";
    static constexpr int PLAYER_COUNT = 2;
    static constexpr int MAX_COUNT = 99;

    // Frames and animations of the sprite.
    static constexpr int FRAME_RULER = 0;
    static constexpr int FRAME_RIVAL_MARKER = 1;
    static constexpr int FRAME_HERO_MARKER = 2;
    static constexpr int FRAME_BONUS_SIZE = 3;
    static constexpr int FRAME_HERO2_MARKER = 4;
    static constexpr int FRAME_SHIELD_SIZE = 108;
    static constexpr int ANIM_BONUS_ICON = 25;
    static constexpr int ANIM_SHIELD_ICON = 12;

    CSpaceHUDObject();
    ~CSpaceHUDObject() override;

    // Makes the two icons; false at the first that cannot be loaded (one
    // made already stays until Release).
    bool Init();
    // Advances the icons.
    void Update(float ms) override;
    void Draw() override;
    // Deletes the icons.
    void Release();

    void PaintProgressor();
    void PaintBonus();
    void PaintShield();
    // value with "%d" in the space-numbers font at (x, y).
    void PaintNumber(int x, int y, int value, int align);
    // "x" in the same font at (x, y), left-aligned.
    void PaintString(int x, int y);

    // A bubble of the player passed uncollected; nothing counts combos.
    void ComboBreak(int) {}

    // The hero racers of the level (at most two) and the rival, null when
    // the level has none.
    static int HeroCount();
    static const ISpaceRacer* Hero(int index);
    static const ISpaceRacer* Rival();
    // A racer's marker offset along a ruler of that length.
    static float Progress(float distance, int rulerLength);

    // Bubbles collected and shield charges held, by hero.
    int m_bonusCount[PLAYER_COUNT];
    int m_shieldCount[PLAYER_COUNT];
    // Marker offsets along the ruler as last drawn.
    float m_heroProgress[PLAYER_COUNT];
    float m_rivalProgress;
    AnimObject2D* m_pBonusIcon;
    AnimObject2D* m_pShieldIcon;
};
