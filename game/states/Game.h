#pragma once

#include "ai/framework/LevelType.h"
#include "ai/framework/MainPlayerCheckPoint.h"
#include "ai/framework/MainPlayerRebirthPoint.h"
#include "core/position2d.h"
#include "core/vector2d.h"
#include "core/vuzArray.h"
#include "core/vuzList.h"
#include "core/vuzMap.h"
#include "core/vuzString.h"
#include "core/vuzTypes.h"
#include "io/FileSizeLimit.h"
#include "states/Achievement.h"
#include "states/GameTaskInterface.h"

#include <string>

class GSLevel;

// The player's settings as the option file keeps them.
struct OPTION_DATA
{
    // The volumes and the motion setting are stored times this, the motion
    // setting with this offset added first.
    static constexpr float STORED_SCALE = 1000.0f;
    static constexpr float MOTION_OFFSET = 0.5f;

    vuz::s16 sfxVolume;      // effects volume x 1000
    vuz::s16 bgmVolume;      // music volume x 1000
    vuz::s16 touchpadMode;   // the on-screen pad's control scheme
    vuz::s16 language;       // language id
    vuz::s16 motionSensor;   // (motion setting + 0.5) x 1000
    vuz::s16 reorientation;  // 0 off, other on
    vuz::s16 bannerMessages; // 0 off, other on
};

// The achievements of a save record: the obtained ones and those the online
// service has been told of, one bit per id. Ids outside 0..19 are ignored
// (a query answers false).
struct ACHIEVEMENT
{
    static constexpr int COUNT = 20;

    vuz::u32 m_obtained;
    vuz::u32 m_uploaded;

    static bool IsValid(int id) { return id >= 0 && id < COUNT; }
    // With notify the online client hears of it as a trophy.
    void SetAchievement(int id, bool notify = true);
    bool GetAchievement(int id) const { return IsValid(id) && (m_obtained & (1u << id)) != 0; }
    void EraseAchievement(int id)
    {
        if (IsValid(id))
            m_obtained &= ~(1u << id);
    }
    void SetAchievementUploaded(int id)
    {
        if (IsValid(id))
            m_uploaded |= 1u << id;
    }
    bool GetAchievementUploaded(int id) const { return IsValid(id) && (m_uploaded & (1u << id)) != 0; }
    // The first obtained id, -1 for none.
    int First() const
    {
        for (int id = 0; id < COUNT; ++id)
            if (GetAchievement(id))
                return id;
        return -1;
    }
    void Reset() { m_obtained = m_uploaded = 0; }
};

// A main player's hero as it leaves a level, carried into the next one.
struct MAINPLAYER_STATUE
{
    int player;
    int hp;
    int lives;
    int snapshotValue;
    // The shots left of the hero's four weapon kinds.
    vuz::core::array<int> ammo;
};

// One player's save data. Only record 0 goes to the files; the checkpoints,
// rebirth points and snapshot live for the running game only.
struct SAVEDATA
{
    // Levels 0..29 have a death flag each.
    static constexpr int DEATH_FLAG_COUNT = 30;
    static constexpr int RESERVED_COUNT = 3;

    // Each set by the first store into its array, cleared with it.
    bool m_bCheckPointSaved;
    bool m_bRebirthPointSaved;
    bool m_bSnapshotSaved;
    // Every progress operation does nothing while this is clear.
    bool m_bHasData;
    // Set whenever the options are saved; nothing reads it.
    bool m_bOptionSaved;
    // Set once the options were read (or defaulted): until then the record
    // holds no settings of the player's.
    bool m_bOptionRead;
    // One entry per main player index.
    vuz::core::array<MAINPLAYER_CHECK_POINT> m_checkPoints;
    vuz::core::array<MAINPLAYER_REBIRTH_POINT> m_rebirthPoints;
    vuz::core::array<MAINPLAYER_STATUE> m_snapshot;
    // Main level ids.
    int m_unlockedMainLevel;
    int m_curMainLevel;
    // 0 easy, 1 normal, 2 hard, 3 original.
    int m_difficulty;
    ACHIEVEMENT m_achievements;
    // Kept in the file only.
    int m_totalHighScore;
    float m_totalBestTime;
    // One entry per main level.
    vuz::core::array<int> m_highScores;
    vuz::core::array<int> m_statisticsA;
    vuz::core::array<int> m_statisticsB;
    // One entry per level index, used by main level id (ms).
    vuz::core::array<int> m_bestTimes;
    // Stored and loaded, nothing more.
    vuz::u16 m_reserved[RESERVED_COUNT];
    // The time of the main level finished last, at its id; all else 0 (ms).
    vuz::core::array<int> m_lastRunTimes;
    vuz::u8 m_wormCans;
    // Per level index: the hero died in that level.
    vuz::u8 m_deathFlags[DEATH_FLAG_COUNT];
    OPTION_DATA m_option;
};

// The current level's settings that depend on the difficulty.
struct LEVEL_SETTINGS
{
    // Percent of the hurt boxes' damage that reaches the hero.
    int hurtBoxDamagePercent;
    void Reset() { hurtBoxDamagePercent = 100; }
};
extern LEVEL_SETTINGS g_levelSettings;

// What outlives a single level: the level table, the current level's values,
// the save data and the modal tasks. Static members only.
class Game
{
public:
    static constexpr int SAVE_RECORD_COUNT = 2;
    static constexpr int DIFFICULTY_COUNT = 4;
    static constexpr int MAX_MAIN_PLAYERS = 2;
    // The most levels a level table may hold: the progress file counts them
    // in one byte.
    static constexpr int MAX_LEVEL_COUNT = 255;
    // The level script's function that counts its levels; a script without
    // it holds no level table.
    static constexpr const char* LEVEL_COUNT_FUNCTION = "GetLevelNumber";
    // The most foreground animations a level may have: one of each of the
    // six kinds in each of the four layers.
    static constexpr int MAX_FOREGROUND_COUNT = 6 * 4;

    // One foreground animation of the current level.
    struct FOREGROUND_PROPERTY
    {
        int ground_type;
        vuz::core::stringc anim;
        int animID;
        int initAnimNum;
        int layer;
        float vx_near;
        float vy;
        float pos_min;
        float pos_max;
        float pos_v_0;
        float interval_time_min;
        float interval_time_max;
    };

    // The level being played, which the actors reach as well; null between levels.
    static void RegisterCurrentLevel(GSLevel* level);
    static GSLevel* GetCurLevel() { return m_Curlevel; }
    static int GetCurLevelId() { return m_curLevelId; }

    // Outside a level (m_curLevelId < 0): reads the table of all levels once,
    // when the level script defines it. In a level: reads that level's values.
    static int InitLevelInfo();
    static void ReleaseLevelInfo();
    // The level change: m_nextLevelId becomes the current level.
    static int EnterNextLevel();
    static void ExitCurLevel();

    // Level numbering. A level whose name starts with '@' belongs to the main
    // level before it. Indices come from the table: callers pass valid ones.
    static int IsLevelSelectable(int index);
    static int IsCurrnLevelSelectable() { return IsLevelSelectable(m_curLevelId); }
    // The first selectable index from `from` on; the level count when none.
    static int GetNextSelectableLevelId(int from);
    // The name without its '@'.
    static const wchar_t* GetLevelName(int index);
    // -1 when no level has that name (or for null).
    static int GetLevelIdxByName(const wchar_t* name);
    // Indices 0..27 have menu strings of their own; later ones their table title.
    static const wchar_t* GetLevelMenuTitle(int index);
    static int GetLevelMenuAnimID(int index) { return m_pAllLevelMenuAnimIDs[index]; }
    // The colour of the level's world (ARGB), which its card on the level
    // menu shows when the card's picture cannot; 0 outside the table.
    static unsigned GetLevelCardColour(int index);
    // -1 for a main level id outside the table.
    static int GetMainLevelStartIndex(int mainLevel);
    // -1 outside the table or before the first main level. Index 0 counts
    // as part of the main level of m_preLevelId.
    static int GetMainLevelIdByLevel(int index);
    // One animation per language, in language-id order.
    static int AdjustAnimByLanguage(int anim);

    static void SetStartPosition(const vuz::core::position2df& position);
    static void SetStartPosition(float x, float y);
    static bool GetStartPosition(vuz::core::position2df& out);
    static void CleanStartPosition() { m_isStartPosition = false; }

    // Checkpoints of record 0, one entry per main player; id -1 marks an
    // empty entry. With two main players or more a checkpoint also becomes
    // the player's rebirth point.
    static void SaveCheckPoint(int player, const MAINPLAYER_CHECK_POINT* data);
    // Player -1: any entry has the id.
    static bool IsCheckPointActivated(int id, int player);
    // Player -1 clears them all; a player's own entry is only emptied.
    static void CleanCheckPointData(int player);
    // Puts a main player of the current level at its checkpoint; -1 every
    // main player.
    static void LoadCheckPoint(int player);

    // The players' last rebirth points, one entry per main player; a store
    // past the end fills the entries before it with the same point.
    static void SaveRebirthPoint(int player, const MAINPLAYER_REBIRTH_POINT* data);
    // 0 and (0, 0) with none stored or for a player without an entry.
    static unsigned GetRebirthPointTime(int player);
    static vuz::core::vector2df GetRebirthPoint(int player);
    static void CleanRebirthPointData();
    // Puts a main player of the current level at its rebirth point; -1 every
    // main player. Nothing without stored points.
    static void LoadRebirthPoint(int player);
    // A main player of the current level starts afresh: 10 lives.
    static void ResetPlayerData(int player);

    // The snapshot: the heroes' lives, hit points, ammunition and snapshot
    // value, carried from a won level into the next one until a new game.
    // A new main level starts the snapshot value afresh.
    static void SaveLevelData(bool mainLevelChanges);
    static void LoadLevelData(bool restoreValue);
    static void CleanLevelData();

    // Between states: the pools, sounds, fonts, sprites, textures and the
    // text layer's batches go.
    static void ReleaseAllResource();

    // Hooks of features this game does not have: callers call them at their
    // places, and they answer as a single local game without extras would.
    static void AddBubblesCounter(int) {}
    static void AddAtomCounter(int) {}
    static void SetAchievementCaribouMeet(int) {}
    static void SetAchievementWhipBanker(int) {}
    static void SetAchievementFinishAllLevel(int) {}
    static void InitAchivementLevel1upNum() {}
    static void AchivementLevel1up(int) {}
    static void AddCurLevel1upCollected_Achievement(int, int) {}
    static int GetCurLevel1upCollected_Achievement(int) { return 0; }
    static int IsCleanAll1UpInCurrentLevel(int) { return 0; }
    static void FlushAchieveData() {}
    static void FlushCleanAllSaveData() {}
    static void SaveGameFinishSubLevel(int, int, float) {}
    static int GetMaxLocalLoadPlayers() { return 1; }
    static bool CanUpdateLevel() { return true; }
    static bool HasInputPackageForCurrentFrame() { return false; }
    static bool NeedSpeedUpLevelUpdating() { return false; }
    static bool IsSaveDone() { return true; }
    static int GetCurGameMode() { return 0; }

    // The option file: read at start-up and applied to the live settings;
    // written whenever the settings change and at exit. It holds the version
    // byte and seven 16-bit values, and nothing longer is read.
    static constexpr const char* OPTION_FILE_NAME = "option.sav";
    static constexpr unsigned OPTION_FILE_SIZE = 15;
    static constexpr vuz::io::SFileSizeLimit OPTION_FILE_LIMIT = {OPTION_FILE_SIZE, "an options file holds"};
    static void ReadOptionData();
    static void SaveOptionData(const OPTION_DATA& data);
    static const OPTION_DATA* GetOptionData() { return &m_saveData[0].m_option; }
    static bool IsOptionDataRead() { return m_saveData[0].m_bOptionRead; }
    static int GetSFXVolumeFromSave() { return m_saveData[0].m_option.sfxVolume; }
    static int GetBGMVolumeFromSave() { return m_saveData[0].m_option.bgmVolume; }

    // What a save file that stands but could not be read holds.
    enum UnreadSave {
        UNREAD_PROGRESS = 1,
        UNREAD_SETTINGS = 2,
    };
    // A save file that stands but could not be read: named with why (the
    // opener's reason when the reader gives none) on standard error, kept
    // aside under a fresh name before the next write over it (the player's
    // bytes are never written over), and told; once until then, however
    // often it is read.
    static void DistrustSaveFile(const char* name, const std::string& why, UnreadSave kind);
    // Queues one notice for every save file distrusted since the last call,
    // the progress' words when the progress is among them; then forgets them.
    static void TellUnreadSaves();

    // The progress file game.sav keeps record 0's progress between runs. A
    // file that stands but cannot be read whole (unreadable, a folder, cut,
    // damaged) reads as none and is distrusted (below); a missing one is a
    // first launch.
    static void ReadSaveGameData();
    // Writes the whole file anew; a failure queues the save-error notice and
    // leaves the old file as it was.
    static void FlushSaveGameData();
    // A fresh record with progress, its arrays sized by the level table.
    static void CreateSaveGameData(int row);
    // The record holds no progress any more. Its death flags, reserved
    // values, options and the running game's data stay.
    static void CleanGameData(int row);

    // Record 0's progress. Main levels are asked by main level id, levels by
    // level index; without data the answers are those of a cleaned record.
    static bool HasSaveGameData() { return m_saveData[0].m_bHasData; }
    static int GetMainLevelUnlocked();
    static int GetSavedCurMainLevel();
    // The level index where that main level starts.
    static int GetLevelUnlocked();
    static int GetSavedCurLevel();
    static bool IsLevelUnlocked(int mainLevel);
    static int GetDifficulty() { return m_saveData[0].m_difficulty; }
    static int GetWormCansCollect();
    // -1: the total high score; an id outside the table: 0.
    static int GetMainLevelHighScore(int mainLevel);
    static int GetLevelHighScore(int level);
    // -1: the total best time; an index outside the table: 0.
    static int GetSubLevelBestTime(int index);
    static int GetLevelBestTime(int index);
    // The sum of the best times, held at the largest int.
    static int GetLevelBestTimeTotal();
    static int GetLevelBestTimeToday(int) { return 0; }

    // Updates of record 0's progress: each does nothing without data, and
    // what changes something writes the file.
    static void SaveGameCurLevel(int level);
    static void SaveGameCurMainLevel(int mainLevel);
    static void SaveGameUnlockLevel(int level);
    static void SaveGameUnlockMainLevel(int mainLevel);
    // A new game's difficulty: without data it makes the record first.
    static void SaveGameDifficulty(int difficulty);
    static void SaveWormCansCollect(int count);
    // Keeps the time when it beats the stored one; does not write the file.
    static void SaveLevelBestTime(int mainLevel, int timeMs);
    // A won level: its main level's result, the main level to go on with
    // and the one unlocked, for the player of that row.
    static void SaveGameFinishLevel(int level, int score, float timeMs, int curLevel, int unlockLevel, int row);
    static void SaveGameFinishMainLevel(int mainLevel, int score, float timeMs, int curMainLevel,
                                        int unlockMainLevel, int row);
    // The current level's hit-point factor for the saved difficulty; 0 for
    // a difficulty outside the four.
    static float GetCurLevelDifficulty();

    // A main player's statistics; players outside 0..1 have none, and what
    // is asked of them answers 0.
    // Returns the player's new level score.
    static int AddScore_Achievement(int score, int player);
    static int GetCurScores_Achievement(int player);
    // One more extra life gained by the player.
    static void Get1UP_Achievement(int n, int player);
    static int GetTotalScores_Achievement(int player);
    static void AddBonusScores_Achievement(int player, int score);
    static int GetCurBonusScores_Achievement(int player);
    static int GetTotalBonusScores_Achievement(int player);
    static int GetCurLevelBonusCollected_Achievement(int player);
    // The level's result: its score, bonuses and the time it was under the
    // threshold (+10 s), weighed by the difficulty.
    static void SetEvaluatedCurScores_Achievement(int player, int thresholdMs, unsigned timeMs);
    static int GetEvaluatedCurScores_Achievement(int player);
    // The kill statistics are not kept: nothing here.
    static void SetKillEnemyStats_Achievement(int, int, int) {}
    // Kinds and counts in ascending kind order (either may be null); returns
    // their number.
    static int GetKillEnemyStats_Achievement(int player, int* kinds, int* counts);
    static int GetKillEnemyStatsCount_Achievement(int player);
    // Starts the level's statistics afresh; without keepRun the run's too.
    // Player -1: every player of the game.
    static void InitPlayers_Achievement(bool keepRun, int player);
    // A new run begins at that level: no deaths and no play time yet.
    static void SetAchievementFirstStartLevel(int player, const wchar_t* name);
    // The player's hero died: in this level and in this world.
    static void SetAchievementQelDead(int player);
    // The death flag of a level in a save record; levels from 30 on have none.
    static void SetAchievementQelDead(int player, int level);
    static void ClearAchievementQelDead(int player, int level);
    // -1: no death flag of record 0 is set; otherwise that level's flag is clear.
    static bool GetQelNeverDead(int level);

    // The achievement of a save record is obtained; false without data.
    static bool GetGameAchievement(int row, int id);
    // The online service has been told of it; false without data.
    static bool GetGameAchievementUploaded(int row, int id);
    // Marks it told; the file does not keep this.
    static void SaveGameAchievementUploaded(int row, int id);
    // Grants an achievement and queues its trophy screen (delayed ones show
    // at the level's end), remembering the level end it holds back; an
    // achievement held already, or a record without data, lets that level
    // end go on at once. nextLevel -1: no level end.
    static void SaveGameAchievement(int row, int id, int nextLevel, int animType, bool needSave, bool delayed);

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
    static int m_preLevelId;
    static int m_nextLevelId;
    // Main players of the game being played: 1 single, 2 multiplayer.
    static int m_playerCount;

    // The current level's values from the table.
    static vuz::core::stringc m_curLevelPhyFile;
    static vuz::core::stringc m_curLevelTriggersFile;
    static vuz::core::stringc m_curLevelLayerFile;
    static vuz::core::stringc m_curLevelSceneNodeFile;
    static vuz::core::stringc m_curLevelBackGroundFile;
    static int m_curLevelBackGroundType;
    static vuz::core::stringc m_curLevelBackGroundAnim;
    // At least one name; "*" when the level gives none.
    static vuz::core::array<vuz::core::stringc> m_curLevelQelTexturesNames;
    static vuz::core::stringc m_curLevelBonusFile;
    static vuz::core::stringc m_curLevelBG_Sound;
    static vuz::core::stringc m_curLevel_SoundBank;
    static int m_curLevelCameraTargetOffsetY;
    static int m_curLevelWormJumpSpeedModifierX;
    static int m_curLevelRightFringe;
    static int m_curLevelBottomFringe;
    // Kept from an earlier level when a level gives none.
    static int m_curLevelPassTimeThres;
    static LEVEL_SETTINGS* const m_curLevelSettings;
    static vuz::core::array<FOREGROUND_PROPERTY> m_foregroundProperties;
    // Enemies of the level by type tag; the level state fills and clears it.
    static vuz::core::map<int, int> m_curLevelEnemyCount;
    static bool m_isStartPosition;
    static vuz::core::position2df m_startPosition;
    static int m_continueTimes;
    static int m_mainLevelTimeForRecord;

    // Trophy screens: achievements to show now and at the level's end, a
    // screen is up, and the level end that waits for the screens.
    static ACHIEVEMENT m_achieveJustGot;
    static ACHIEVEMENT m_achieveDelayedShow;
    static bool m_bShowTrophyGot;
    static int m_enterNextLevelIdByTrophyScreen;
    static int m_enterNextLevelAnimType;
    static bool m_enterNextLevelNeedSave;

    // Hands an obtained achievement to the online client; the application
    // sets it, null for none.
    typedef void (*TrophyNotifier)(int id);
    static TrophyNotifier m_trophyNotifier;

    static int m_totalLevelNumber;
    static vuz::core::stringw* m_pAllLevelNames;
    static vuz::core::stringw* m_pAllLevelMenuTitles;
    static int* m_pAllLevelMenuAnimIDs;
    static unsigned* m_pAllLevelCardColours;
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
    // UnreadSave bits not told yet.
    static int m_unreadSaves;
};

// Queues the save-error notice unless one is queued already; returns it.
GameTaskInterface* SaveError(const char* text);
// A save file that could not be written: named with why on standard error
// ("game: game.sav: read-only; not saved"), then the notice as SaveError.
GameTaskInterface* SaveFailed(const char* name, const std::string& why, const char* text);
