#pragma once

// The kinds of pickup, with the names the level editor lists them under.
enum EBONUS_TYPE
{
    EBONUS_TYPE_HP_SMALL = 0,
    EBONUS_TYPE_HP_FULL = 1,
    EBONUS_TYPE_LIFE = 2,
    EBONUS_TYPE_BULLET = 3,
    EBONUS_TYPE_ION = 4,
    EBONUS_TYPE_MISSILE = 5,
    EBONUS_TYPE_STAR = 6,
    EBONUS_TYPE_CAMERA_ROOT = 7,
    EBONUS_TYPE_ELECT_HOOT = 8,
    // Kinds from here on have no sprite and are never collected.
    EBONUS_TYPE_DRAWN_COUNT = 9,
    EBONUS_TYPE_WORM_CAN_BLUE = 9,
    EBONUS_TYPE_WORM_CAN_YELLOW = 10,
    EBONUS_TYPE_WORM_CAN_RED = 11,
    // A pickup file's CLASS_ID names a kind below this.
    EBONUS_TYPE_COUNT = 12,
};
