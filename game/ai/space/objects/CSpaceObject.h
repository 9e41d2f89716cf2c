#pragma once

#include "ai/framework/CActor.h"
#include "core/vuzArray.h"

class CFlyWorm;

// A thing on the race track a hero can fly into: an obstacle (16) that
// shatters and knocks the hero back, a bubble (17) that counts, an
// accelerator (18) that boosts and a shield ball (19) that charges a
// shield. Objects are pooled: the object manager hands each one track
// entries (kind, angle, distance) in turn as earlier ones are passed. Each
// belongs to one player's view. Also the base of the ring and the rival.
class CSpaceObject : public CActor
{
public:
    static constexpr int CLASS_OBSTACLE = 16;
    static constexpr int CLASS_BUBBLE = 17;
    static constexpr int CLASS_ACCELERATOR = 18;
    static constexpr int CLASS_SHIELD = 19;
    static constexpr int PIECE_COUNT = 3;
    // The piece that is also the accelerator's halo.
    static constexpr int HALO_PIECE = 1;
    static constexpr const char* SPACE_SPRITE = "data/2d/lv02/space.bsprite";

    static constexpr int ANIM_OBSTACLE = 10;
    static constexpr int ANIM_BUBBLE = 11;
    static constexpr int ANIM_SHIELD_BALL = 12;
    static constexpr int ANIM_ACCELERATOR = 13;
    static constexpr int ANIM_FRAGMENT = 10;
    static constexpr int ANIM_HALO = 14;

    // Codes of the rival test.
    static constexpr int ROOK_NONE = 0;
    static constexpr int ROOK_AVOID_ROCK = 1;
    static constexpr int ROOK_AVOID_BALL = 2;
    static constexpr int ROOK_HIT_ROCK = 4;
    static constexpr int ROOK_TAKE_BALL = 8;

    CSpaceObject();
    ~CSpaceObject() override;

    static CSpaceObject* CastPointer(CStateMachine* machine);
    // Camera distance of a player's view: its hero's track distance + 500
    // (0 + 500 without that hero).
    static float GetCameraPos(int player);
    // The rocket of a main player, null without one.
    static CFlyWorm* GetHero(int player);

    void Draw() override;
    bool Init(const short* record) override;
    void Reset() override;
    void Update() override;
    void Activate() override;
    void InActivate() override;
    bool CheckActivate(float cx, float cy) override;
    bool CheckInActivate(float cx, float cy) override;
    bool Init() override;
    bool Release() override;

    virtual bool IsCollideWithHero();
    virtual int IsCollideWithRook();
    virtual void Response();
    // Takes the track entry when passed; false while still in play.
    virtual bool ResetIfPassed(int classId, float angle, float distance, int player);
    virtual bool CheckifPassed() { return m_bPassed; }
    virtual void CalculatePosAndScale();
    virtual void StartAnimation();

    bool SetTagByClassId(int classId);
    void SetCollidedInManager();
    // The other view's half of a collision: this object shows the same
    // entry (exact distance and angle) and turns collided.
    bool IsNeedSetCollided(float distance, float angle);
    bool AnyPieceVisible() const;

    vuz::core::array<AnimObject2D*> m_pieces;
    vuz::core::array<vuz::core::vector2df> m_pieceVelocities;
    vuz::core::array<vuz::core::vector2df> m_pieceAccelerations;
    float m_trackAngle;
    float m_trackDistance;
    // Degrees, 0 <= angle < 360.
    float m_haloAngle;
    // Of the last projection; 0 when hidden.
    float m_scale;
    bool m_bCollided;
    bool m_bPassed;
    int m_playerIndex;
    float m_debrisScale;
    bool m_bCounted;

private:
    void UpdateHalo();
    void ClearPieces();
};
