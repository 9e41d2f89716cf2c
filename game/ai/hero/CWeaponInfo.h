#pragma once

#include "core/vector2d.h"
#include "core/vuzArray.h"

#include <cstdint>

class CAttackable;
class CWorm;

// An attack kind. Against a hero it is an enemy attack (0..ACTOR_ATTACK_NUM-1),
// against anything else a hero weapon (0..WORM_ATTACK_NUM-1).
typedef int WP_ATTACK_TYPE;

enum
{
    WORM_ATTACK_WHIP = 0,
    WORM_ATTACK_SHOOT = 1,
    WORM_ATTACK_PLASMA = 2,
    WORM_ATTACK_NUM = 4,
};

// Enemy attacks against a hero; the Lua key of each is its lower-case name.
enum
{
    ACTOR_ATTACK_DOGHOP = 0,
    ACTOR_ATTACK_CROWATTACK = 1,
    ACTOR_ATTACK_GENERAL = 2,
    ACTOR_ATTACK_GROUND_HURTBOX = 3,
    ACTOR_ATTACK_DOGBITE = 4,
    ACTOR_ATTACK_CROWPECK = 5,
    ACTOR_ATTACK_CHUNK = 6,
    ACTOR_ATTACK_TRUMP = 7,
    ACTOR_ATTACK_FISH = 8,
    ACTOR_ATTACK_HOOK = 9,
    ACTOR_ATTACK_MINDROOK = 10,
    ACTOR_ATTACK_GARBAGE_SHAKE = 12,
    ACTOR_ATTACK_GATE = 13,
    ACTOR_ATTACK_CONVEY_BELT_STUFF = 14,
    ACTOR_ATTACK_SHADOW = 16,
    ACTOR_ATTACK_HERCULES = 18,
    ACTOR_ATTACK_SQUIRREL = 19,
    ACTOR_ATTACK_SHITBALL = 21,
    ACTOR_ATTACK_ORGANBOSS_ATTACK = 22,
    ACTOR_ATTACK_ORGANBOSS_ACID = 23,
    ACTOR_ATTACK_SWARM = 26,
    ACTOR_ATTACK_ELECTRIC = 27,
    ACTOR_ATTACK_MACHINE = 28,
    ACTOR_ATTACK_TOWER = 29,
    ACTOR_ATTACK_EGG = 30,
    ACTOR_ATTACK_CHICKENBOMB = 31,
    ACTOR_ATTACK_PLANT = 32,
    ACTOR_ATTACK_ROCK_MEDIUM = 33,
    ACTOR_ATTACK_ROCK_BIG = 34,
    ACTOR_ATTACK_WOFFEL = 35,
    ACTOR_ATTACK_UFO = 36,
    ACTOR_ATTACK_SPIDER = 40,
    ACTOR_ATTACK_VENOM = 41,
    ACTOR_ATTACK_ELECTBEE = 42,
    ACTOR_ATTACK_GRANNY = 43,
    ACTOR_ATTACK_GRANNY_SILK = 44,
    ACTOR_ATTACK_GRANNY_NEEDLE = 45,
    ACTOR_ATTACK_LOCUST = 49,
    // The music cat's notes and waves: no Lua key, so they cost nothing by
    // the table; the notes give their damage themselves.
    ACTOR_ATTACK_MUSIC_NOTE = 46,
    ACTOR_ATTACK_MUSIC_WAVE = 47,
    ACTOR_ATTACK_SPACE_ROCK = 50,
    ACTOR_ATTACK_NUM = 51,
};

// Columns of the hero's damage table, by the kind of enemy hit.
enum
{
    ENEMY_KIND_GENERAL = 0,
    ENEMY_KIND_CROW,
    ENEMY_KIND_DOG,
    ENEMY_KIND_GARBAGETRUCK,
    ENEMY_KIND_CENTIPEDE,
    ENEMY_KIND_MAGGOT,
    ENEMY_KIND_SHADOW,
    ENEMY_KIND_QUEEN,
    ENEMY_KIND_MACHINE,
    ENEMY_KIND_SNOWMAN,
    ENEMY_KIND_DVDTOWER,
    ENEMY_KIND_OFFICEWORK,
    ENEMY_KIND_GRANNY,
    ENEMY_KIND_ORGANBOSS,
    ENEMY_KIND_MUSIC_CAT,
    ENEMY_KIND_LOCUST,
    ENEMY_KIND_NUM,
};

// The damage rules of the whole game, read from "weapon_damage_table" once
// per run and shared by every actor.
extern float m_nDifficultyTable[4];
extern std::uint16_t m_nActorAttackTable[ACTOR_ATTACK_NUM];
extern float ENEMY_MULTIPLE;
extern std::uint16_t m_nWormAttackTable[WORM_ATTACK_NUM][ENEMY_KIND_NUM];
extern std::int32_t HERO_MULTIPLE;
extern std::int32_t WEAPON_SHOOT_H;
extern std::int32_t WEAPON_SHOOT_W;

// A hero's weapons: the rounds of each, the gun's automatic and bonus
// refill, and the targets the current attack has already hit. Also the
// damage rules, which any caller may ask through any instance.
class CWeaponInfo
{
public:
    static constexpr int AUTO_REFILL_TARGET = 100;
    static constexpr int BONUS_REFILL_ROUNDS = 250;
    static constexpr int AUTO_REFILL_INTERVAL_MS = 333;
    static constexpr int BONUS_REFILL_INTERVAL_MS = 20;

    struct HitEntry
    {
        CAttackable* target;
        vuz::core::vector2df point;
    };
    struct QuadCorner
    {
        int x;
        int y;
    };

    CWeaponInfo();

    void Reset();
    static void RefreshLua();

    static std::uint16_t GetDamage(WP_ATTACK_TYPE kind, CAttackable* target);
    // Entry 0 for a difficulty outside 0..3.
    static float GetDifficulty(int difficulty);
    // For the gun during a refill: the rounds it will hold when done.
    int GetActualRemaing(WP_ATTACK_TYPE kind) const;

    void SetRefilling(bool on, bool bonus);
    void UpdateShootCount(int used);
    // Once per frame, by the frame's interval.
    void Refill();

    void ClearHitList();
    // True when the target was not in the list yet; otherwise its point is updated.
    bool AddToHitList(CAttackable* target, const vuz::core::vector2df& point);

    static bool CheckAttackedWhip(CWorm* hero, CAttackable* target);
    // 0 for a miss, else the side the shot enters: 1 left, 2 right, 3 top, 4 bottom.
    int CheckAttackedShoot(CWorm* hero, CAttackable* target, vuz::core::vector2df& point, WP_ATTACK_TYPE kind);

    std::int32_t m_ammo[WORM_ATTACK_NUM];
    bool m_bRefilling;
    bool m_bBonusRefill;
    std::int32_t m_refillPending;
    std::int32_t m_refillTimer;
    std::int32_t m_refillInterval;
    // The shoot states' two flags; the second swallows the first shoot press
    // after the plasma runs out.
    bool m_bShootFlag1;
    bool m_bShootFlag2;
    vuz::core::array<HitEntry> m_hitList;
    QuadCorner m_shotQuad[4];
};
