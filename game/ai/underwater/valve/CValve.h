#pragma once

#include "ai/framework/CActor.h"

// The charging point of the underwater levels, built for CLASS_ID 59. It
// offers itself to a submarine touching it and gives off bubbles while it
// waits; a submarine that docks charges its time here, and once the charge
// is complete the valve is used up and leaves play. It serves one submarine
// once, neither collides nor takes damage, and no hero's weapon aims at it.
// The docked submarine is its bound actor. A submarine let go in the frame
// it docked (its time at the limit already) uses the valve up all the same:
// a valve left free would take it back at once and hold it there.
class CValve : public CActor
{
public:
    static constexpr int CLASS_ID = 59;
    static constexpr int ANIM_VALVE = 0;
    // The most the docked submarine's time may reach, s; -1 when absent.
    static constexpr int RECORD_VALVE_MAX_CHARGE_COUNT = 46;
    // To a submarine: dock here.
    static constexpr int SUB_OFFER = 1;
    // From the submarine: docked, and charged (it leaves).
    static constexpr int SUB_DOCK = 1;
    static constexpr int SUB_CHARGED = 2;

    CValve();
    ~CValve() override;

    // The valve of a state machine; another actor's machine (or none) stops
    // with "false".
    static CValve* CastPointer(CStateMachine* machine);

    bool LoadRes() override;
    // Free again for the new round.
    void Reset() override;
    void Activate() override;
    // Docking and undocking, acted on at once: the valve has no mailbox.
    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override;
    using CActor::Init;
    bool Init() override;
    bool Release() override { return true; }

    // Waiting with no submarine docked, and none charged here yet.
    bool IsAvaliable();
    // The centre of its collision box in the world, halves truncated.
    vuz::core::vector2df GetChargePoint();
    int GetMaxChargeCount() const { return m_params[RECORD_VALVE_MAX_CHARGE_COUNT]; }

    // Bubbles every interval, and the offer to each submarine it touches.
    void UpdateWait();

    float m_bubbleTime;
    // A submarine has charged here and left.
    bool m_bUsedUp;
};
