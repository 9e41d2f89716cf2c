// The promotion screen the game never enters: what it keeps of the screen and
// what it lets go of before a promotion.
#include "states/GSIGP.h"

#include "game/common/draw2d/GraphicsFixtures.h"

#include "common/base/SafeDelete.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"

#include <gtest/gtest.h>

namespace {

class PromotionState : public test::GraphicsRecordingTest
{
protected:
    void TearDown() override
    {
        // The sound manager is a global instance, so it is deleted here, while the base fixture is
        // still set up, and does not carry over into the next test.
        SAFE_DELETE(CSoundManager::Instance());
        GraphicsRecordingTest::TearDown();
    }
};

TEST_F(PromotionState, KeepsTheOrientationsOfTheDriverItWasMadeWith)
{
    // Turned to a value other than EOO_0, which a screen made without a driver reports, so that a
    // copied orientation can be told from the fallback.
    Driver->setOrientation3D(vuz::video::EOO_MINUS_90);
    GSIGP screen;
    EXPECT_EQ(screen.GetStateId(), GSManager::GS_IGP);
    EXPECT_EQ(screen.m_orientation2D, Driver->getOrthoOrientation());
    EXPECT_EQ(screen.m_orientation3D, vuz::video::EOO_MINUS_90);

    // Both the constructor and ReleaseResForIGP have to cope with a root that has no driver; the
    // pointer is put back before the fixture is torn down.
    Root::GetSingleton()->m_driver = nullptr;
    GSIGP without;
    EXPECT_EQ(without.m_orientation2D, vuz::video::EOO_0);
    EXPECT_EQ(without.m_orientation3D, vuz::video::EOO_0);
    without.ReleaseResForIGP();
    Root::GetSingleton()->m_driver = Driver;
}

TEST_F(PromotionState, LettingGoBeforeAPromotionRemovesEveryTexture)
{
    Driver->addTexture(&makeTexture("a.png"));
    Driver->addTexture(&makeTexture("b.png"));
    GSIGP screen;
    screen.Enter();
    screen.ReleaseResForIGP();
    EXPECT_EQ(Driver->getTextureCount(), 0u);
    screen.Exit();
}

} // namespace
