#include "common/runtime/QuitSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

// The first signal is only noted, for the game to end in order; a second
// ends the process at once, whichever of the two each is.
TEST(QuitSignals, TheFirstSignalIsNotedAndASecondEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int NOT_NOTED = 10;
    const int NOT_ENDED = 11;
    for (int first : {SIGTERM, SIGINT}) {
        for (int second : {SIGTERM, SIGINT}) {
            SCOPED_TRACE(testing::Message() << first << " then " << second);
            EXPECT_EXIT(
                {
                    InstallQuitSignalHandlers();
                    if (IsQuitSignalled())
                        _exit(NOT_NOTED);
                    raise(first);
                    if (!IsQuitSignalled())
                        _exit(NOT_NOTED);
                    raise(second);
                    _exit(NOT_ENDED);
                },
                testing::ExitedWithCode(QUIT_SIGNAL_STATUS), "");
        }
    }
}
