/*
 * Checks how the logger turns each form of log() into an event for its receiver, which lines its
 * level holds back, and how a device takes over a logger that already exists. The plain tests
 * drive a logger directly with a receiver that copies the text; the device test installs one in
 * the global pointer before the device is made, then follows the receiver and the references from
 * there.
 */
#include "DeviceTestSupport.h"

#include "device/CLogger.h"

#include <string>

namespace {

using namespace vuz;
using test::RecordingReceiver;

struct LogLine
{
    std::string text;
    s32 level;
};

class LoggerTest : public ::testing::Test
{
protected:
    // The logger's text lives only during the call: keep copies.
    class CopyingReceiver : public IEventReceiver
    {
    public:
        bool OnEvent(const SEvent& event) override
        {
            EXPECT_EQ(event.eventType, EET_LOG_TEXT_EVENT);
            Lines.push_back({event.logText, event.logLevel});
            return Absorb;
        }
        std::vector<LogLine> Lines;
        bool Absorb = true;
    };

    CopyingReceiver Receiver;
};

TEST_F(LoggerTest, SendsEveryFormAsALogTextEvent)
{
    CLogger* logger = new CLogger(&Receiver);
    logger->log("plain", ELL_WARNING);
    logger->log("text", "hint", ELL_ERROR);
    // U+0141 is cut to 0x41 and arrives as "A"; U+0142 in the next call becomes 0x42, "B".
    logger->log(L"wide\u0141", ELL_INFORMATION);
    logger->log(L"w", L"h\u0142", ELL_WARNING);
    ASSERT_EQ(Receiver.Lines.size(), 4u);
    EXPECT_EQ(Receiver.Lines[0].text, "plain");
    EXPECT_EQ(Receiver.Lines[0].level, ELL_WARNING);
    EXPECT_EQ(Receiver.Lines[1].text, "text: hint");
    EXPECT_EQ(Receiver.Lines[1].level, ELL_ERROR);
    // Wide characters keep their low byte.
    EXPECT_EQ(Receiver.Lines[2].text, "wide\x41");
    EXPECT_EQ(Receiver.Lines[3].text, "w: h\x42");
    logger->drop();
}

TEST_F(LoggerTest, DropsLinesBelowItsLevel)
{
    CLogger* logger = new CLogger(&Receiver);
    EXPECT_EQ(logger->getLogLevel(), ELL_INFORMATION);
    logger->setLogLevel(ELL_WARNING);
    EXPECT_EQ(logger->getLogLevel(), ELL_WARNING);
    // Each of the four forms is tried below the level, since every one must filter; the two lines
    // after them show that a line at the level itself still passes.
    logger->log("info", ELL_INFORMATION);
    logger->log("info", "hint", ELL_INFORMATION);
    logger->log(L"info", ELL_INFORMATION);
    logger->log(L"info", L"hint", ELL_INFORMATION);
    logger->log("warning", ELL_WARNING);
    logger->log("error", ELL_ERROR);
    ASSERT_EQ(Receiver.Lines.size(), 2u);
    EXPECT_EQ(Receiver.Lines[0].text, "warning");
    EXPECT_EQ(Receiver.Lines[1].text, "error");
    logger->drop();
}

TEST_F(LoggerTest, ReceiverCanBeChangedOrRemoved)
{
    CLogger* logger = new CLogger(nullptr);
    logger->log("nobody listens", ELL_ERROR);
    logger->setReceiver(&Receiver);
    // The receiver now answers false, and the line must be delivered all the same.
    Receiver.Absorb = false;
    logger->log("heard", ELL_ERROR);
    logger->setReceiver(nullptr);
    logger->log("not heard", ELL_ERROR);
    ASSERT_EQ(Receiver.Lines.size(), 1u);
    EXPECT_EQ(Receiver.Lines[0].text, "heard");
    logger->drop();
}

// A global logger is taken over by the device and given its receiver.
class DeviceLogger : public test::DeviceFixture
{
protected:
    void TearDown() override
    {
        DeviceFixture::TearDown();
        // Cleared even when an assertion ended the test early, so that no later test finds this
        // logger in the global pointer.
        os::Printer::Logger = nullptr;
    }
};

TEST_F(DeviceLogger, TheDeviceSharesTheGlobalLogger)
{
    RecordingReceiver first;
    RecordingReceiver second;
    CLogger* logger = new CLogger(nullptr);
    // Has to be set before create(), because the device picks up the global logger while it is
    // being made. The count of 2 below is the test's reference plus the device's.
    os::Printer::Logger = logger;
    ASSERT_NE(create(video::EDT_NULL, &first), nullptr);
    EXPECT_EQ(Device->getLogger(), logger);
    EXPECT_EQ(logger->getReferenceCount(), 2);

    // The engine log now reaches it: the device's version line came first.
    ASSERT_EQ(first.Events.size(), 1u);
    // The recorded event keeps a pointer to text that lived only during the call, so just the
    // level is compared.
    EXPECT_EQ(first.Events[0].logLevel, ELL_INFORMATION);
    logger->log("to the first", ELL_ERROR);
    ASSERT_EQ(first.Events.size(), 2u);
    Device->setEventReceiver(&second);
    logger->log("to the second", ELL_ERROR);
    EXPECT_EQ(first.Events.size(), 2u);
    EXPECT_EQ(second.Events.size(), 1u);

    // The device's drop destroys it now, and the global pointer goes with it.
    logger->drop();
    // Dropped here rather than in TearDown, so that the global pointer can be checked and both
    // receivers are still alive. dropDevice() nulls Device, which keeps TearDown from dropping it
    // twice.
    dropDevice();
    EXPECT_EQ(os::Printer::Logger, nullptr);
}

} // namespace
