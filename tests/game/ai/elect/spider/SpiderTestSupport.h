#pragma once

// A spider in tests: its record, made and brought into play as the level
// does, and a swing set up by hand.

#include "ai/elect/spider/CSpider.h"
#include "ai/elect/spider/CSpiderStateMove.h"
#include "ai/elect/spider/CVenom.h"

#include "game/ai/elect/ElectTestSupport.h"

namespace test {

// A spider's record fields: its thread's least and greatest length, the
// swing's amplitude in degrees, its speeds letting down and swinging, and
// venoms a volley.
struct SpiderThread
{
    int min = 50, max = 200, angle = 30, fall = 400, speed = 300, attacks = 1;
};

// A spider hanging from (X, TOP) on a 200 px thread, starting 50 px down,
// letting down at 400 px/s and swinging 30 degrees at 300 px/s.
class SpiderTest : public ElectTest
{
protected:
    using Thread = SpiderThread;
    static constexpr int TOP = 300;
    static constexpr float MIN = 50.0f;
    static constexpr float MAX = 200.0f;
    static constexpr float FALL = 400.0f;
    static constexpr float SPEED = 300.0f;

    static std::vector<short> spiderRecord(const SpiderThread& t = SpiderThread(), bool faceRight = false)
    {
        std::vector<short> fields = record(CSpider::CLASS_ID, X, TOP);
        fields[CSpider::RECORD_FLAGS] = faceRight ? 1 : 0;
        fields[CSpider::RECORD_GOSSAMER_MIN] = static_cast<short>(t.min);
        fields[CSpider::RECORD_GOSSAMER_MAX] = static_cast<short>(t.max);
        fields[CSpider::RECORD_GOSSAMER_ANGLE] = static_cast<short>(t.angle);
        fields[CSpider::RECORD_FALL_VELOCITY] = static_cast<short>(t.fall);
        fields[CSpider::RECORD_VELOCITY] = static_cast<short>(t.speed);
        fields[CSpider::RECORD_ATTACK_NUM] = static_cast<short>(t.attacks);
        return fields;
    }

    // Made and brought into play; its first frame run.
    std::unique_ptr<CSpider> spider(const SpiderThread& t = SpiderThread())
    {
        std::unique_ptr<CSpider> s = make<CSpider>(spiderRecord(t));
        if (s)
            levelFrame(*s);
        return s;
    }

    // Frames until it swings (at most 100); true when it does.
    bool untilSwinging(CSpider& s)
    {
        for (int i = 0; i < 100 && s.GetCurrentState() != CSpiderStateMove::GetSingletonPtr(); ++i)
            levelFrame(s);
        return s.GetCurrentState() == CSpiderStateMove::GetSingletonPtr();
    }

    // The spider on its thread at (dx, dy) from its spawn point moving at vx.
    static void hold(CSpider& s, float dx, float dy, float vx)
    {
        s.SetPosition(X + dx, TOP + dy, 0.0f);
        s.SetV(vx, 0.0f);
        s.m_bAttacking = false;
        s.SetAnimation(CSpider::ANIM_SWING, -1, true);
    }

    static int freeVenoms(const CSpider& s)
    {
        int free = 0;
        for (unsigned i = 0; i < s.m_venoms.size(); ++i)
            free += s.m_venoms[i]->m_bRemoved ? 1 : 0;
        return free;
    }
};

} // namespace test
