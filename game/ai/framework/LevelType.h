#pragma once

// The kind of a level, as the level table gives it (its "ltype").
enum LEVEL_TYPE
{
    LEVEL_TYPE_NONE = 0,
    LEVEL_TYPE_NORMAL = 1,
    LEVEL_TYPE_SPACE_RACE = 2,
    LEVEL_TYPE_BUNGEE = 3,
    LEVEL_TYPE_FALLING = 4,
    LEVEL_TYPE_ENDING = 5,
};
