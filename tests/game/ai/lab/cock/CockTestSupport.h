#pragma once

// The egg cock in tests: made from a record as the level makes it, woken as
// its boss trigger has the level do, with a floor at y 0 that the physics
// world reports to it before each of its updates.

#include "ai/lab/cock/CEggCock.h"

#include "game/ai/framework/GroundContacts.h"
#include "game/ai/lab/launcher/LabActorTestSupport.h"

#include <memory>
#include <vector>

namespace test {

class CockTest : public LabActorTest
{
protected:
    void TearDown() override
    {
        Cocks.clear();
        LabActorTest::TearDown();
    }

    CEggCock* makeCock(float x = 0.0f, float y = 0.0f, int leftEnd = -5000, int rightEnd = 5000)
    {
        CEggCock* cock = new CEggCock();
        Cocks.emplace_back(cock);
        std::vector<short> fields = record(CEggCock::CLASS_ID, static_cast<int>(x), static_cast<int>(y));
        fields[CEggCock::RECORD_LEFT_END] = static_cast<short>(leftEnd);
        fields[CEggCock::RECORD_RIGHT_END] = static_cast<short>(rightEnd);
        fields[CActor::RECORD_BANDED_TRIGGERS] = 0;
        EXPECT_TRUE(cock->Init(fields.data()));
        Level.Actors.push_back(cock);
        return cock;
    }

    CEggCock* woken(float x = 0.0f, float y = 0.0f)
    {
        CEggCock* cock = makeCock(x, y);
        cock->InitActorColBox();
        cock->Activate();
        return cock;
    }

    // One frame: the floor's contact, the cock's update and its eggs' upkeep.
    void frame(CEggCock& cock, unsigned ms = FRAME_MS)
    {
        tick(ms);
        if (Floor && cock.m_pos.Y > 0.0f)
            Ground.touch(cock, -1.0f, -cock.m_pos.Y);
        cock.Update();
        const vuz::core::vector2df centre = Level.GetCameraCentre();
        cock.CheckInActivate(centre.X, centre.Y);
    }

    // Frames until the cock is in that state, at most `ms` of them.
    bool runUntil(CEggCock& cock, const CState* state, unsigned ms = 20000)
    {
        for (unsigned t = 0; t < ms && cock.GetCurrentState() != state; t += FRAME_MS)
            frame(cock);
        return cock.GetCurrentState() == state;
    }

    GroundContacts Ground;
    bool Floor = true;
    std::vector<std::unique_ptr<CEggCock>> Cocks;
};

} // namespace test
