#pragma once

#include "ai/space/objects/CSpaceObject.h"

class CMessagePool;

// The rival bird racing the heroes down the tube (CLASS_ID 22). So far it
// holds what the race reads of it: its speed and drift, its arrival stamp
// and the mailbox the space objects post to; it does not fly yet, and the
// level builds none.
class CSpaceMindRook : public CSpaceObject
{
public:
    static constexpr int CLASS_ID = 22;
    // 3 pi / 4.
    static constexpr float START_ANGLE = 2.3561945f;

    CSpaceMindRook();
    ~CSpaceMindRook() override;

    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override;
    bool Init() override;
    bool Release() override;

    float m_acceleration;
    // Track units per second; forward is negative.
    float m_speed;
    // Game time in ms at which it reached the finish; 0 until then.
    unsigned m_arriveTime;
    // Its angle drifts downward; otherwise upward.
    bool m_bAngleDown;
    CMessagePool* m_pMsgPool;
};
