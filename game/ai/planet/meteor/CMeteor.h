#pragma once

#include "ai/framework/CActor.h"

class CAttachActor;
class CAttachActorManager;

// The meteor shower's tuning, from "meteor_params", read by the first shower
// built; times in ms, the stones' speed in px/s.
extern float METEOR_STONE_TIME;
extern float METEOR_STONE_INTERVAL;
extern float METEOR_STONE_INTERVAL_DAMPING;
extern float METEOR_STONE_MIN_INTERVAL;
extern float METEOR_STONE_SIN_PARAM_LITTLE;
extern float METEOR_MIDDLE_STONE_START;
extern float METEOR_STONE_SIN_PARAM_MIDDLE;
extern float METEOR_BIG_STONE_START;
extern float METEOR_STONE_SIN_PARAM_BIG;
extern float METEOR_MIDDLE_STONE_SECOND_START;
extern float METEOR_STONE_SIN_SCONED_MIDDLE;
extern float METEOR_LITTLE_STONE_SECOND_START;
extern float METEOR_STONE_SIN_SCONED_LITTLE;
extern float METEOR_STONE_SPEED;

// The meteor shower of the planet levels, built for CLASS_ID 100: an unseen
// controller that a boss trigger wakes. For its time it rains stones of
// three sizes, in waves, ever faster, diagonally down from the upper right
// of the view. Middle and big stones hurt the heroes they hit; a shot
// shatters a stone in the air; big ones break where they land. Once the
// time is over and its last stone is gone it switches itself off.
class CMeteor : public CActor
{
public:
    static constexpr int CLASS_ID = 100;
    static constexpr int METEOR_MAX_STONE = 20;
    // Places on the line where stones start, less one.
    static constexpr int METEOR_RAND_COUNT = 20;
    static constexpr float METEOR_HEIGHT_RECTIFICATION_Y = -200.0f;

    enum StoneAnim
    {
        ANIM_LITTLE = 0,
        ANIM_MIDDLE = 1,
        ANIM_BIG = 2,
        ANIM_BREAK = 3,
    };

    CMeteor();
    ~CMeteor() override;

    void Draw() override;
    // False when a stone's sprite cannot be loaded, so that the level leaves
    // the shower out.
    bool LoadRes() override;
    void Update() override;
    void Activate() override;
    void InActivate() override;
    // Only its boss trigger wakes it.
    bool CheckActivate(float cx, float cy) override;
    // Off once the shower is over.
    bool CheckInActivate(float cx, float cy) override;
    void RefreshLua() override;
    using CActor::Init;
    bool Init() override;
    bool Release() override;

    // The world collision boxes overlap strictly.
    static bool IsTwoActorsTouched(CActor* a, CActor* b);
    // Readied for flight: down and to the left at 45 degrees.
    void LoadAttackActorState(CAttachActor* stone);
    // At rest inside the shower, unseen, still owned.
    void ReleaseAttackActorState(CAttachActor* stone);
    // Every stone put into play unseen, or taken out of it.
    void ActivateAttchedActor(bool on);

    // The integer size weights of the three stones at time t since activation.
    void StoneWeights(float t, int& little, int& middle, int& big) const;

    CAttachActorManager* m_pAttachManager;
    CAttachActor* m_stones[METEOR_MAX_STONE];
    bool m_stoneActive[METEOR_MAX_STONE];
    bool m_stoneHit[METEOR_MAX_STONE];
    float m_showerTime;
    float m_interval;
    float m_nextStoneTime;
    float m_spreadLength;
    float m_spreadAngle;
    float m_elapsed;
    float m_spawnX;
    float m_spawnY;

private:
    // A stone is due: the start point, the size by the waves, a free slot.
    void ThrowStone();
    // Step 4 of the update for one slot; true when the stone's own update ran.
    bool UpdateStone(int i, int& landings);
    // A flying stone that touched a hero: the middle and big ones hurt him.
    void HitHeroes(int i);
    void FreeSlot(int i);
};
