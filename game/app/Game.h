#pragma once

class GSLevel;

// What outlives a single level: the level table, the current level's values,
// the save data and the modal tasks. Static members only.
class Game
{
public:
    enum LEVEL_TYPE {
        LEVEL_TYPE_NONE = 0,
        LEVEL_TYPE_NORMAL = 1,
        LEVEL_TYPE_SPACE_RACE = 2,
        LEVEL_TYPE_BUNGEE = 3,
        LEVEL_TYPE_FALLING = 4,
        LEVEL_TYPE_ENDING = 5,
    };

    static void RegisterCurrentLevel(GSLevel* level) { m_Curlevel = level; }
    static GSLevel* GetCurLevel() { return m_Curlevel; }

    static GSLevel* m_Curlevel;
    static LEVEL_TYPE m_curLevelType;
};
