#pragma once

#include "ai/framework/CActor.h"
#include "core/vuzArray.h"

class CAttachActor;
class CElectFan;

// The cat's tuning, from "musiccat_params", read by the first cat built; the
// values here hold until then. Times in ms. The counts are read as reals and
// cut to whole numbers. QUICK_STATE_HP and CRAZY_STATE_HP are fractions of
// the maximum HP; TRIGGER_WAVE_HP is the percent of a stage's HP span whose
// loss sends a side wave.
extern float MUSICCAT_SHOOT_NOTE_INTERVAL_TIME;
extern float MUSICCAT_SHOOT_RAY_WAVE_INTERVAL_TIME;
extern int MUSICCAT_SHOOT_RAY_WAVE_TIMES;
extern int MUSICCAT_FALL_POS_NUM;
extern int MUSICCAT_NORMAL_SHOOT_NUM;
extern float MUSICCAT_NORMAL_SHOOT_V_RATE;
extern int MUSICCAT_QUICK_SHOOT_NUM;
extern float MUSICCAT_QUICK_SHOOT_V_RATE;
extern float MUSICCAT_FAN_WAIT_TIME;
extern float MUSICCAT_FAN_WORK_TIME;
extern float MUSICCAT_QUICK_STATE_HP;
extern float MUSICCAT_CRAZY_STATE_HP;
extern float MUSICCAT_TRIGGER_WAVE_HP;

// A tuning value cut to a whole number, within what an int holds.
int WholeNumber(float value);

// The electric world's music cat, a boss fought in up to three stages. It
// stands where it is and sends pooled notes and waves: floating and bouncing
// notes that home in on the nearest hero, a side wave after each fifth of
// its stage's HP lost, and in its last stage series of ring waves with
// notes falling from the top of the screen while it switches a linked fan.
//
// The level builds none from a record (Init(record) gives 0): its creator
// fills the note and wave pools, the smoke and the sparks, and sets the
// stage (the record's MUSIC_CAT_LEVEL) and the fan's record id.
class CMusicCat : public CActor
{
public:
    static constexpr int CLASS_ID = 135;
    static constexpr int RECORD_LEVEL = 66;
    enum Anim
    {
        ANIM_INIT = 0,
        ANIM_QUICK = 1,
        ANIM_CRAZY = 2,
        ANIM_HIT = 14,
    };
    enum MUSIC_NOTE_TYPE
    {
        NOTE_FLOAT = 0,
        NOTE_BOUNCE = 1,
        NOTE_SIDE_WAVE = 2,
        NOTE_RING_WAVE = 3,
    };
    enum SMOKE_LEVEL
    {
        SMOKE_LOW = 0,
        SMOKE_HIGH = 1,
    };
    static constexpr int SPARK_COUNT = 20;
    // A wave grown to this horizontal scale has left: 1000 px for a side wave.
    static constexpr float WAVE_END_SCALE = 5.0f;
    // Hits from within this angle of the horizontal (degrees) count up to
    // FLAT_HIT_RANGE away; any other only from within NEAR_HIT_RANGE, px.
    static constexpr float FLAT_HIT_ANGLE = 20.0f;
    static constexpr int FLAT_HIT_RANGE = 400;
    static constexpr int NEAR_HIT_RANGE = 100;

    CMusicCat();
    ~CMusicCat() override;

    static CMusicCat* CastPointer(CStateMachine* machine);

    void Draw() override;
    // Nothing is read from a record: the creator sets the cat up.
    bool Init(const short* record) override;
    void Reset() override;
    void Update() override;
    // The stage's end (see GetRealMaxHP).
    bool IsDead() override;
    // The hit filter: flat hits from afar, any hit from near by.
    bool HasAttacker() override;
    bool HasCollision() override { return true; }
    void Activate() override;
    bool CheckInActivate(float cx, float cy) override;
    void CreatePhysics(b2World* world) override;
    void DestroyPhysics(b2World* world) override;
    void RefreshLua() override;
    using CActor::Init;
    bool Init() override;
    // Every note, wave, the smoke and the sparks back to the pool.
    bool Release() override;

    // A free pooled note (types 0, 1, while fewer than m_maxNotes live) or
    // wave (types 2, 3), made ready; null when none is.
    CAttachActor* GetMusicNote(MUSIC_NOTE_TYPE type);
    // Sends one note or wave of the type; type 3 first drops n falling
    // notes. False when something was missing: the shot is retried.
    bool ShootNote(MUSIC_NOTE_TYPE type, int n);
    // The HP span of the stage and the stage's HP at activation.
    int GetRealMaxHP();
    void SetBossHP();
    void UpdateStateTime();
    // Runs the linked fan for FAN_WORK_TIME, then stops it for FAN_WAIT_TIME.
    void UpdateElectFan();
    void DrawSmoke();
    void EnableSmoke(SMOKE_LEVEL) {}
    void UpdateSmoke() {}
    int ActiveSpark() { return 0; }
    // The shared part of the Init, Quick and Crazy updates: one note of the
    // type every SHOOT_NOTE_INTERVAL_TIME, retried each frame until it goes.
    void ShootNoteInTurn(MUSIC_NOTE_TYPE type);
    // Transitions wait while the hit flash runs.
    bool IsFlashing() const { return m_autoAimMask == 0; }

    vuz::core::array<CAttachActor*> m_notes;
    vuz::core::array<CAttachActor*> m_waves;
    float m_stateTime;
    float m_waveTimer;
    int m_noteCount;
    int m_maxNotes;
    int m_waveHP;
    float m_noteSpeedRate;
    int m_fallNoteCount;
    int m_rayWaveCount;
    int m_fanId;
    int m_savedAnim;
    CElectFan* m_fan;
    float m_fanTimer;
    int m_phase;
    CAttachActor* m_smoke;
    CAttachActor* m_sparks[SPARK_COUNT];

private:
    // Drops n notes on distinct slots across the camera's top; false when a
    // note was missing.
    bool DropFallingNotes(int n);
    bool HasFreeWave() const;
    void LinkFan();
    void FlashOnTenthCrossed(int hpBefore, int realMax);
};
