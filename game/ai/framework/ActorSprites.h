#pragma once

// Which sprite file each actor class (CLASS_ID of a level record) loads.

// The sprite id of a class, or -1 for a class without one (0, 15, and any
// id outside 0..147).
int GetClassSpriteID(int classId);
// The file of a sprite id, or null for an id that names none.
const char* GetSpriteName(int spriteId);

// Sprite ids of the effects' files.
enum EffectSpriteID
{
    SPRITE_EFFECT_SMOKE = 115,
    SPRITE_EFFECT_BULLET = 116,
    SPRITE_BONUS = 117,
    SPRITE_EFFECT_DIE = 118,
    SPRITE_EFFECT_DUST = 119,
    SPRITE_EFFECT_BOMB = 120,
    SPRITE_EFFECT_WHIP = 121,
    SPRITE_EFFECT_SNOWMAN = 122,
    SPRITE_BUBBLE = 123,
};
