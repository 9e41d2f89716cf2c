/*
 * Checks that a touch listener receives the application timer's value as it stood when the
 * receiver handled each mouse event. After program start-up, a press, a move and a release go
 * through the receiver at three timer settings, and a listener on the touch pad collects the
 * stamps. The timer has to be set before each event, because the stamp is taken while the event is
 * handled.
 */
#include "app/CApplication.h"
#include "app/ExampleEventReceiver.h"
#include "app/GameMain.h"
#include "common/input/InputManager.h"
#include "common/input/TouchEventListener.h"
#include "common/input/TouchPad.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"

#include "DrivenClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TimeListener : public TouchEventListener
{
public:
    void TouchBegan(float, float, double time) override { Times.push_back(time); }
    void TouchMoved(float, float, double time) override { Times.push_back(time); }
    void TouchEnded(float, float, double time) override { Times.push_back(time); }
    std::vector<double> Times;
};

// Touches are stamped with the game clock, not the engine's real time.
TEST(EventReceiverClock, TouchesCarryTheApplicationClock)
{
    test::useHeadlessSDL();
    test::DrivenClock clock{5000};
    ASSERT_TRUE(ProgramStartUp());
    Root* root = Root::GetSingleton();
    ASSERT_NE(root->m_application, nullptr);
    if (!root->GetTouchPad()) {
        InputManager::GetSingleton()->CreateInputDevice(INPUT_DEVICE_MOUSE, MOUSE_NAME);
        InputManager::GetSingleton()->CreateInputDevice(INPUT_DEVICE_TOUCHPAD, TOUCHPAD_NAME);
    }
    TimeListener listener;
    root->GetTouchPad()->AddListener(&listener);
    UniqueTimer* timer = root->m_application->GetTimer();

    ExampleEventReceiver receiver;
    vuz::SEvent event{};
    event.eventType = vuz::EET_MOUSE_INPUT_EVENT;
    event.mouseEvent = vuz::EMIE_LMOUSE_PRESSED_DOWN;
    timer->SetCurrentTime(1234);
    receiver.OnEvent(event);
    event.mouseEvent = vuz::EMIE_MOUSE_MOVED;
    timer->SetCurrentTime(1267);
    receiver.OnEvent(event);
    event.mouseEvent = vuz::EMIE_LMOUSE_LEFT_UP;
    timer->SetCurrentTime(1300);
    receiver.OnEvent(event);

    // No input update runs between the events and this check, so the listener must have been
    // called during OnEvent itself.
    EXPECT_EQ(listener.Times, (std::vector<double>{1234.0, 1267.0, 1300.0}));
    // The listener lives on this stack frame, so the pad must let go of it before the function
    // returns.
    root->GetTouchPad()->RemoveListener(&listener);
    ProgramShutDown();
}

} // namespace
