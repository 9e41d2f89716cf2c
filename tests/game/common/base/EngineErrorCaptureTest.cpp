/*
 * Checks how EngineErrorCapture picks one message out of what the engine logs while a file loads.
 * A capture listens from its construction to the end of its scope, and FirstError can be asked at
 * any time in between, giving the caller's fallback when nothing fitting was logged. The tests log
 * through the engine's Printer and also check that its logger pointer is put back afterwards.
 */
#include "common/base/EngineErrorCapture.h"

#include "RecordingLogger.h"

#include "core/os.h"

#include <gtest/gtest.h>

namespace {

using vuz::os::Printer;

// The engine's first error is what is wrong with the file: later ones are
// its consequences, warnings count only without an error, and a hint that
// only repeats the file's name is left out.
TEST(EngineErrorCapture, KeepsTheFirstErrorOfTheFileInOneLine)
{
    const char* file = "data/2d/menu.png";
    {
        EngineErrorCapture capture(file);
        EXPECT_EQ(capture.FirstError("nothing"), "nothing");
        Printer::log("Could not open file of texture", file, vuz::ELL_WARNING);
        EXPECT_EQ(capture.FirstError("nothing"), "Could not open file of texture");
        // An error takes the place of the warning logged before it; the second error below then
        // changes nothing.
        Printer::log("PNG FATAL ERROR", "Read Error", vuz::ELL_ERROR);
        Printer::log("Could not load texture", file, vuz::ELL_ERROR);
        EXPECT_EQ(capture.FirstError("nothing"), "PNG FATAL ERROR: Read Error");
    }
    {
        EngineErrorCapture capture(file);
        // The trailing newline is cut, so the message stays on one line.
        Printer::log("LOAD PNG: not really a png\n", file, vuz::ELL_ERROR);
        EXPECT_EQ(capture.FirstError("nothing"), "LOAD PNG: not really a png");
    }
    {
        EngineErrorCapture capture(file);
        Printer::log(L"Image too large", vuz::ELL_ERROR);
        Printer::log("Driver up", vuz::ELL_INFORMATION);
        EXPECT_EQ(capture.FirstError("nothing"), "Image too large");
    }
    EXPECT_EQ(Printer::Logger, nullptr) << "the log is as it was";
}

TEST(EngineErrorCapture, ALoggerAttachedBeforeStillGetsEveryLine)
{
    test::AttachedLogger attached;
    vuz::ILogger* before = Printer::Logger;
    {
        // The inner scope destroys the capture before the logger pointer is compared.
        EngineErrorCapture capture("a.png");
        Printer::log("PNG FATAL ERROR", "Read Error", vuz::ELL_ERROR);
        Printer::log("Driver up", vuz::ELL_INFORMATION);
    }
    EXPECT_EQ(Printer::Logger, before);
    ASSERT_EQ(attached.lines().size(), 2u);
    EXPECT_EQ(attached.lines()[0].text, "PNG FATAL ERROR");
    EXPECT_EQ(attached.lines()[0].hint, "Read Error");
    EXPECT_EQ(attached.lines()[1].level, vuz::ELL_INFORMATION);
}

} // namespace
