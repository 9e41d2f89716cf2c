#pragma once

#include "ai/framework/CActor.h"
#include "core/vector2d.h"

#include <memory>
#include <vector>

// A camera fixed in the electric levels, built for CLASS_ID 108. While a
// main player stands within its horizontal range it winds up, then swings a
// laser beam between two angles. The beam stops at the nearest level
// geometry or roller it crosses, with sparks there, and burns a hero it
// reaches. It cannot be hurt.
//
// Record fields (angles in degrees, clockwise from straight down; times in
// ms): IDLE_TIME the wait at a sweep end, MAX_ANGEL and MIN_ANGEL the sweep,
// SCAN_TIME its length, LEFT_RANGE and RIGHT_RANGE the range relative to the
// camera's x, IS_INTERMIT > 0 dark while waiting, SCAN_ORIENTATION 0 sweeps
// up only, 1 down only, anything else both ways.
class CLaserCamera : public CActor
{
public:
    static constexpr int CLASS_ID = 108;
    static constexpr int SPARK_COUNT = 3;
    // The beam's and the sparks' sheet.
    static constexpr const char* LASER_SPRITE = "data/2d/lv_elect/laser.bsprite";
    enum RecordField
    {
        RECORD_IDLE_TIME = 47,
        RECORD_MAX_ANGEL = 48,
        RECORD_MIN_ANGEL = 49,
        RECORD_SCAN_TIME = 50,
        RECORD_LEFT_RANGE = 51,
        RECORD_RIGHT_RANGE = 52,
        RECORD_IS_INTERMIT = 53,
        RECORD_SCAN_ORIENTATION = 54,
    };
    enum Anim
    {
        ANIM_WAIT = 1,
        ANIM_WIND_UP = 2,
        ANIM_FIRE = 3,
    };
    // Of the laser sprite: the beam, and a spark resting and while firing.
    enum LaserAnim
    {
        ANIM_BEAM = 0,
        ANIM_SPARK = 1,
        ANIM_SPARK_FIRE = 2,
    };
    // How far the beam reaches, px; where its end rests when nothing cuts it.
    static constexpr float BEAM_LENGTH = 1000.0f;
    static constexpr float FAR_END = 2000.0f;
    // How far above a roller the beam stops, px.
    static constexpr float ROLLER_LIFT = 30.0f;

    CLaserCamera();
    ~CLaserCamera() override;

    // The camera of a state machine; another actor's machine stops with "false".
    static CLaserCamera* CastPointer(CStateMachine* machine);

    // Record and sprite, then the sweep fields and the laser sprites; false
    // when a sprite fails to load or the laser sprite lacks an animation.
    bool Init(const short* record) override;
    // The class sprite with every animation the camera plays.
    bool LoadRes() override;
    // The beam's and sparks' clocks, the beam's end as the frame begins,
    // then the framework's update.
    void Update() override;
    // Beam, sparks, then the camera on top.
    void Draw() override;
    // The beam's contacts go to the current state.
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    bool HasCollision() override { return true; }
    // The framework's activation, then the init state.
    void Activate() override;
    // The beam: a sensor strip 2 px wide reaching BEAM_LENGTH straight down,
    // turned with the camera by its body angle.
    void InitActorColBox() override;
    using CActor::Init;
    bool Init() override;
    bool Release() override;

    float GetCurIdleTime() const { return m_fCurIdleTime; }
    float GetCurAngle() const { return m_fCurAngle; }
    float GetScanSpeed() const { return m_fScanSpeed; }

    // The idle clock, the sweep speed and the scan clock from the fields.
    void ResetLaserCamera();
    // Back to the start angle, scan clock full.
    void ResetCurAngle();
    // One sweep step towards MAX_ANGEL or MIN_ANGEL; true when the sweep
    // ended this frame.
    bool IncreaseAngle();
    bool DecreaseAngle();
    // Stretches the beam to its end and puts the sparks there.
    void AdjustLaser();
    // camera x + LEFT_RANGE <= x <= camera x + RIGHT_RANGE.
    bool IsInBorder(int x) const;
    void SetLaserEnable(bool on);
    void StartFireEffect();
    void StopFireEffect();
    // Shown only while the beam is.
    void ShowFireEffect();
    void HideFireEffect();
    // The beam's centre line this frame: from the camera BEAM_LENGTH along
    // its angle.
    b2Vec2 BeamStart() const;
    b2Vec2 BeamEnd() const;
    // Whether the main player stands within the range.
    bool SeesHero(CActor* hero) const;

    std::unique_ptr<AnimObject2D> m_pLaser;
    std::vector<std::unique_ptr<AnimObject2D>> m_fireEffects;
    bool m_bIncrease;
    bool m_bIntermit;
    int m_nScanOrientation;
    float m_fIdleTime;
    float m_fMaxAngle;
    float m_fMinAngle;
    float m_fScanTime;
    int m_nLeftRange;
    int m_nRightRange;
    float m_fScanTimeLeft;
    float m_fStartAngle;
    float m_fCurIdleTime;
    float m_fCurAngle;
    float m_fScanSpeed;
    vuz::core::vector2df m_laserEnd;
    vuz::core::vector2df m_lastLaserEnd;

private:
    // The camera and the beam turned to the current angle, and the body.
    void ApplyAngle();
    bool LoadLaserSprites();
};
