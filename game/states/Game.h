#pragma once

#include "core/vuzList.h"
#include "core/vuzString.h"
#include "core/vuzTypes.h"
#include "states/Achievement.h"
#include "states/GameTaskInterface.h"

class GSLevel;

// The player's settings as the option file keeps them.
struct OPTION_DATA
{
    vuz::s16 sfxVolume;      // effects volume x 1000
    vuz::s16 bgmVolume;      // music volume x 1000
    vuz::s16 touchpadMode;   // the on-screen pad's control scheme
    vuz::s16 language;       // language id
    vuz::s16 motionSensor;   // (motion setting + 0.5) x 1000
    vuz::s16 reorientation;  // 0 off, other on
    vuz::s16 bannerMessages; // 0 off, other on
};

// One player's save data. Only record 0 goes to the files.
struct SAVEDATA
{
    // Every progress operation does nothing while this is clear.
    bool m_bHasData;
    // Set whenever the options are saved; nothing reads it.
    bool m_bOptionSaved;
    // Set once the options were read (or defaulted): until then the record
    // holds no settings of the player's.
    bool m_bOptionRead;
    OPTION_DATA m_option;
    // 0 easy, 1 normal, 2 hard, 3 original.
    int m_difficulty;
};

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

    static const int SAVE_RECORD_COUNT = 2;
    static const int DIFFICULTY_COUNT = 4;
    static const int MAX_MAIN_PLAYERS = 2;

    // The level being played, which the actors reach as well; null between levels.
    static void RegisterCurrentLevel(GSLevel* level);
    static GSLevel* GetCurLevel() { return m_Curlevel; }
    static int GetCurLevelId() { return m_curLevelId; }

    // Reads the level table from the Lua state once at start-up, when the
    // level script defines it.
    static int InitLevelInfo();
    static void ReleaseLevelInfo();

    // The option file: read at start-up and applied to the live settings;
    // written whenever the settings change and at exit.
    static void ReadOptionData();
    static void SaveOptionData(const OPTION_DATA& data);
    static const OPTION_DATA* GetOptionData() { return &m_saveData[0].m_option; }
    static bool IsOptionDataRead() { return m_saveData[0].m_bOptionRead; }
    static int GetSFXVolumeFromSave() { return m_saveData[0].m_option.sfxVolume; }
    static int GetBGMVolumeFromSave() { return m_saveData[0].m_option.bgmVolume; }

    // The progress file is not kept yet: the record starts without progress.
    static void ReadSaveGameData();
    static void CleanGameData(int row);
    static bool HasSaveGameData() { return m_saveData[0].m_bHasData; }
    static int GetDifficulty() { return m_saveData[0].m_difficulty; }
    // The current level's hit-point factor for the saved difficulty; 0 for
    // a difficulty outside the four.
    static float GetCurLevelDifficulty();

    // A main player's statistics; players outside 0..1 have none.
    // Returns the player's new level score.
    static int AddScore_Achievement(int score, int player);
    static int GetCurScores_Achievement(int player);
    static int GetTotalScores_Achievement(int player);
    // The kill statistics are not kept: nothing here.
    static void SetKillEnemyStats_Achievement(int, int, int) {}

    // Modal tasks: three queues (normal, error, warning) and the task running.
    static GameTaskInterface* PushTask(GameTaskInterface* task);
    static bool UpdateTask();
    static void RenderTask();
    static GameTaskInterface* FindTaskByTag(GameTaskInterface::GameTaskName tag);
    static void RemoveCurrentGameTask();
    static void ReleaseAllTasks();

    static GSLevel* m_Curlevel;
    static LEVEL_TYPE m_curLevelType;
    static int m_curLevelId;

    static int m_totalLevelNumber;
    static vuz::core::stringw* m_pAllLevelNames;
    static vuz::core::stringw* m_pAllLevelMenuTitles;
    static int* m_pAllLevelMenuAnimIDs;
    static int m_mainLevelCount;
    static int* m_mainLevelStartIndex;

    static SAVEDATA m_saveData[SAVE_RECORD_COUNT];
    static float m_curLevelDifficulty[DIFFICULTY_COUNT];
    static Achievement playersAchievement[MAX_MAIN_PLAYERS];

    typedef vuz::core::list<GameTaskInterface*> TaskList;
    static TaskList m_tasks;
    static TaskList m_tasksError;
    static TaskList m_tasksWarning;
    static GameTaskInterface* m_pCurrentTask;
    static TaskList* m_pCurrentTaskList;
};

// Queues the save-error notice unless one is queued already; returns it.
GameTaskInterface* SaveError(const char* text);
