#pragma once

#include "ai/framework/CActor.h"
#include "core/vector2d.h"

class UniqueTimer;

// The dog's tuning, from "dog_params"; each key is a global of its own name.
// Run speeds in px/s, distances in px.
extern int DOG_RUN_SPEED_X;
extern int DOG_RUN_SPEED_Y;
extern int DOG_DISTANCE_START_TO_HOP;
extern int DOG_DISTANCE_START_TO_RUN_X;
extern int DOG_DISTANCE_START_TO_RUN_Y;
// Loaded, read by nothing.
extern int DOG_RUN_ACCELERATE_X;
extern int DOG_RUN_ACCELERATE_Y;
extern int DOG_DISTANCE_START_TO_BITE_X;
extern int DOG_DISTANCE_START_TO_BITE_Y;

// The junkyard dog, built for CLASS_ID 13: it waits at its post, runs at a
// hero who comes near, hops and snaps at one within reach, bites a hero who
// hangs above it, gives the hero health sparkles when it is hurt and bursts
// into eleven pieces when it dies.
class CDog : public CActor
{
public:
    static constexpr int CLASS_ID = 13;
    static constexpr int PIECES_A = 4;
    static constexpr int PIECES_B = 7;
    static constexpr int HP_BONUS_COUNT = 3;

    enum Anim
    {
        ANIM_WAIT = 0,
        ANIM_RUN = 1,
        ANIM_HOP = 3,
        ANIM_BITE = 4,
        ANIM_PIECE_B = 5,
        ANIM_PIECE_A = 6,
        ANIM_HURT = 7,
    };
    // How far the dog's region reaches left of its post, px.
    static constexpr int RECORD_LEFT_END = 10;

    CDog();
    ~CDog() override;

    // The dog of a state machine; another actor's machine stops with "false".
    static CDog* CastPointer(CStateMachine* machine);

    using CActor::Init;
    bool Init() override;
    bool Release() override;
    void RefreshLua() override;
    // The class sprite, then the pieces from the same file; false when one
    // cannot be had or lacks its animation.
    bool LoadRes() override;
    void Activate() override;
    void Update() override;
    void Draw() override;
    // Pushed out of level ground; other actors are passed by.
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    // Stays while a piece still flies.
    bool CheckInActivate(float cx, float cy) override;
    bool HasCollision() override { return true; }
    void Reset() override;

    // Main player i, or null.
    static CActor* GetHero(int i);
    static int GetHeroCount();
    float CalcDisWithHeroX(int i);
    float CalcDisWithHeroY(int i);
    bool IfTouchHero(int i);
    bool IfOutOfRegion();
    // A hero within hop reach; the nearest in x becomes the target.
    bool IfChangeToHop();
    // A hanging hero that touches the dog; the nearest in x becomes the target.
    bool CanBiteHero();
    bool IfChangeToBite();
    // Touching hurts a hero who is neither hurt, invincible nor hanging.
    bool IfHopHurtHero(int i);
    // The hero's own damage of that attack kind, dealt by the dog.
    void DealAttack(int i, int kind);
    // The hop attack on every hero IfHopHurtHero lets it hurt, in index order.
    void HurtTouchedHeroes();
    // The x of main player m_target; false when there is none.
    bool GetTargetX(float& x) const;
    // The game clock and the last frame's step, ms.
    unsigned Now() const;
    float FrameInterval() const;
    // The health sparkles a hit by `attacker` sets free (the dog's HP taken).
    void GiveHPBonus(CActor* attacker);
    // The death burst: the pieces launched from the dog, then stepped; false
    // once none flies.
    void LaunchPieces();
    bool UpdatePieces(float ms);

    static void PlayDogSound(const char* name);

    AnimObject2D* m_piecesA[PIECES_A];
    AnimObject2D* m_piecesB[PIECES_B];
    unsigned m_lastBiteTime;
    unsigned m_waitStartTime;
    UniqueTimer* m_timer;
    vuz::core::vector2df m_piecesAVel[PIECES_A];
    vuz::core::vector2df m_piecesBVel[PIECES_B];
    float m_homeX;
    short m_leftEnd;
    short m_rightEnd;
    int m_hpBonusLeft;
    int m_target;

private:
    // Piece i of the 11, A first; its velocity and its animation.
    AnimObject2D*& Piece(int i);
    vuz::core::vector2df& PieceVel(int i);
    static int PieceAnim(int i);
};
