// The boss hint as the generated junkyard opens it from the truck's boss
// trigger: its "tap to continue" waits until a tap can close the hint, then
// blinks by the application's clock.

#include "states/GSLevel.h"

#include "ai/framework/CActor.h"
#include "ai/framework/triggers/CTriggerBoss.h"
#include "core/orientation.h"
#include "states/tqBossHintDialog.h"

#include "game/states/GeneratedLevelsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace boss_hint_level {

const int JUNKYARD = 1;
const int TRUCK = 24;

// The window, portrait, showing the 480 x 320 logic screen turned.
const int WINDOW_WIDTH = 320;
const int WINDOW_HEIGHT = 480;
const int LOGIC_WIDTH = 480;
// The prompt's row of the logic screen: two title lines above the bottom
// of the 720-high design screen, 54 each, at 2.25 design pixels a logic one.
const int PROMPT_TOP = 250;
const int PROMPT_BOTTOM = 300;

class BossHintLevel : public test::GeneratedLevels
{
protected:
    // The level drawn at that time of the application's clock, as the
    // window's pixels.
    std::vector<unsigned> drawnAt(unsigned now)
    {
        Timer->SetCurrentTime(now);
        clearScreen();
        Level->Draw();
        std::vector<unsigned> pixels(WINDOW_WIDTH * WINDOW_HEIGHT);
        glReadPixels(0, 0, WINDOW_WIDTH, WINDOW_HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // Pixels that differ between two drawings over rows of the logic screen.
    static int differingIn(const std::vector<unsigned>& a, const std::vector<unsigned>& b, int top, int bottom)
    {
        int differing = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < LOGIC_WIDTH; ++x) {
                // A pixel's corner alone turns back one past the window's
                // edge on the top row: the pixel lies at the lower of its
                // two opposite corners.
                vuz::s32 wx = x, wy = y, farX = x + 1, farY = y + 1;
                vuz::core::orientPointBack(vuz::video::EOO_90, WINDOW_WIDTH, WINDOW_HEIGHT, wx, wy);
                vuz::core::orientPointBack(vuz::video::EOO_90, WINDOW_WIDTH, WINDOW_HEIGHT, farX, farY);
                wx = std::min(wx, farX);
                wy = std::min(wy, farY);
                // GL's rows run from the bottom.
                const size_t at = static_cast<size_t>((WINDOW_HEIGHT - 1 - wy) * WINDOW_WIDTH + wx);
                if (a[at] != b[at])
                    ++differing;
            }
        return differing;
    }

    CTriggerBoss* truckTrigger() const
    {
        for (unsigned i = 0; i < Level->m_triggers.size(); ++i) {
            CTriggerBoss* trigger = dynamic_cast<CTriggerBoss*>(Level->m_triggers[i]);
            if (!trigger)
                continue;
            for (unsigned a = 0; a < Level->m_actors.size(); ++a)
                if (Level->m_actors[a]->m_id == trigger->m_bossId && Level->m_actors[a]->m_classId == TRUCK)
                    return trigger;
        }
        return nullptr;
    }
};

TEST_F(BossHintLevel, TheTrucksHintShowsItsBlinkingPromptOnceATapCanCloseIt)
{
    ASSERT_TRUE(playPastTheTutorial(JUNKYARD));
    CTriggerBoss* trigger = truckTrigger();
    ASSERT_NE(trigger, nullptr) << "no boss trigger names the truck";
    trigger->ActivateBossHint();
    ASSERT_TRUE(Level->IsHintDialogReady());
    ASSERT_TRUE(Level->m_bHintAutoOpen);

    // The hint holds the level 150 ms on; 750 ms more before a tap closes it.
    frames(10);
    ASSERT_TRUE(Level->m_bHintShown);
    EXPECT_GT(Level->m_bossHint->m_promptDelay, 0);
    const unsigned second = (Timer->GetCurrentTime() / 1000 + 1) * 1000;
    const std::vector<unsigned> waitingOn = drawnAt(second + 100);
    const std::vector<unsigned> waitingOff = drawnAt(second + 600);
    EXPECT_EQ(differingIn(waitingOn, waitingOff, 0, 320), 0) << "no prompt while a tap cannot close the hint";

    frames(40);
    ASSERT_TRUE(Level->m_bHintShown);
    ASSERT_EQ(Level->m_hintCountdown, 0.0f);
    EXPECT_EQ(Level->m_bossHint->m_promptDelay, 0);
    const unsigned later = (Timer->GetCurrentTime() / 1000 + 1) * 1000;
    const std::vector<unsigned> on = drawnAt(later + 100);
    const std::vector<unsigned> off = drawnAt(later + 600);
    // Half a second on, half off; only the prompt's row changes.
    EXPECT_GT(differingIn(on, off, PROMPT_TOP, PROMPT_BOTTOM), 100) << "the prompt blinks";
    EXPECT_EQ(differingIn(on, off, 0, PROMPT_TOP), 0);
    EXPECT_EQ(differingIn(on, off, PROMPT_BOTTOM, 320), 0);
    EXPECT_EQ(differingIn(on, drawnAt(later + 1400), 0, 320), 0) << "on again a second later";
}

} // namespace boss_hint_level
