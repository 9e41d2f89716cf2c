#pragma once

#include <vector>

class CActor;

// The actors the level's loader builds for the CLASS_ID of a record: one
// table, which the loader creates from and which tells what it can build.
// The race's objects and rings are built by the race's object manager from
// their records instead.
class ActorFactory
{
public:
    // The ids whose classes keep no CLASS_ID constant of their own.
    enum ClassId
    {
        CLASS_WORM = 1,
        CLASS_DOG = 13,
        CLASS_RAVEN = 14,
        CLASS_GARBAGE_TRUCK = 24,
        CLASS_CHUNK = 25,
        CLASS_MINDROOK = 26,
        CLASS_CONVEY_BELT = 27,
        CLASS_SKARNIX = 28,
        CLASS_FLY_WORM = 29,
        CLASS_SNOWMAN = 30,
        CLASS_BALLOON = 32,
        CLASS_HERCULES = 33,
        CLASS_SPACE_OBJECT_MANAGER = 34,
        CLASS_SHADOW = 35,
        CLASS_SQUIRREL = 36,
        CLASS_BIG_MOUSE = 37,
        CLASS_OFFICE_WORK = 38,
        CLASS_GATE = 42,
        CLASS_GATE_CONTROL = 43,
        CLASS_SNOT = 44,
        CLASS_REFRIGERATOR = 45,
        CLASS_SUPERCOW = 46,
        CLASS_GEM_TRANSFER = 47,
        CLASS_WHEEL = 39,
        CLASS_BUNGEE_WORM = 48,
        CLASS_FIRE = 49,
        CLASS_SUBMARINE = 50,
        CLASS_BOMB_CAT = 51,
        CLASS_WEIRD_MOUTH = 52,
        CLASS_SKARNIX_PILLAR = 53,
        CLASS_SKARNIX_PLATFORM = 56,
        CLASS_ARMOR = 54,
        CLASS_VALVE = 59,
        CLASS_FLY_CHICKEN = 98,
        CLASS_ORGAN_BOSS = 92,
        CLASS_SWITCH = 66,
        CLASS_BLUE_DOOR = 67,
        CLASS_TRANSFER_BELT = 74,
        CLASS_GREEN_ORGAN_WORM = 60,
        CLASS_JUMP_BRAIN = 75,
        CLASS_LEVIN_BALL = 76,
        CLASS_EYE_WINDOW = 77,
        CLASS_IRON_CAGE = 78,
        CLASS_VOLT = 79,
        CLASS_WOFFEL = 80,
        CLASS_MOVE_HOOK = 81,
        CLASS_STAIR_SWITCH = 82,
        CLASS_PUMP_MONKEY = 83,
        CLASS_SEESAW = 84,
        CLASS_LAUNCHER = 85,
        CLASS_IRON_FISH = 86,
        CLASS_SHIT_BALL_1 = 87,
        CLASS_FAN = 88,
        CLASS_TOWER = 89,
        CLASS_CHECK_POINT = 90,
        CLASS_SHIT_BALL_2 = 91,
        CLASS_BOTTLE_MONKEY = 93,
        CLASS_WOFFEL_DOOR = 94,
        CLASS_LUCENCY_WALL = 101,
        CLASS_SLIDE_PLATFORM = 102,
        CLASS_ROLL_UP_FAN = 112,
        CLASS_UFO = 99,
        CLASS_METEOR = 100,
        CLASS_MACHINE = 95,
        CLASS_PLANT = 96,
        CLASS_EGG_COCK = 97,
        CLASS_CENTIPEDE = 62,
        CLASS_LONG_TONGUE = 63,
        CLASS_HONEYCOMB = 64,
        CLASS_VULNUS = 70,
        CLASS_MAGGOT = 68,
        CLASS_MAGGOT_PLATFORM = 69,
        CLASS_QUEEN = 72,
        CLASS_QUEEN_PLATFORM = 73,
        CLASS_ELECT_DISK = 142,
        CLASS_BEAUTY = 143,
        CLASS_QEL_FINAL = 144,
        CLASS_LAVA = 145,
        CLASS_ARROW_ROAD = 146,
        CLASS_ROCK = 147,
    };

    struct ActorClass
    {
        int classId;
        const char* className;
        CActor* (*create)();
    };

    // A new actor of the class the id names; null for an id that makes none.
    static CActor* Create(int classId);
    // Every class Create builds, with its id.
    static std::vector<ActorClass> Classes();
    // The ids the race's object manager builds from.
    static bool IsRaceObjectClass(int classId);
    static std::vector<int> RaceObjectClasses();
};
