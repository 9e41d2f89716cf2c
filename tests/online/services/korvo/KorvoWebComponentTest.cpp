#include "services/korvo/KorvoWebComponent.h"

#include "services/korvo/CPhoneSocket.h"
#include "services/korvo/KorvoRequestText.h"
#include "services/korvo/KorvoSocket.h"

#include "online/services/KorvoSentText.h"
#include "online/services/KorvoStandin.h"
#include "online/services/RecordingObserver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using lumora::KorvoWebComponent;

namespace {

// The using declaration makes Send callable from the tests, which need it to pass a composed text
// together with its request id.
class PlainComponent : public KorvoWebComponent
{
public:
    using KorvoWebComponent::Send;
};

using Calls = std::vector<std::string>;

// What a fresh component tells its observer of one reply.
test::RecordingObserver heardOf(const char* reply)
{
    PlainComponent component;
    test::RecordingObserver observer;
    component.RegisterObserver(&observer);
    component.TakeReply(reply, static_cast<int>(std::strlen(reply)));
    // However malformed the reply, the component must end up idle, or its owner would wait for
    // ever.
    EXPECT_FALSE(component.IsBusy()) << reply;
    return observer;
}

} // namespace

TEST(KorvoEnvelope, ReadsWhichRequestAReplyAnswersAndHowItEnded)
{
    // Ids behind g are raised by 500, so g|3 is reported as 503, while those behind f stay as they
    // are. The text is all that follows the status, with inner bars and empty fields kept. A
    // failure with a missing or unreadable code still counts as a failure, with code 0. A null
    // text here means the text is not compared.
    struct Case {
        const char* reply;
        Calls expected;
        const char* text;
    } cases[] = {
        {"g|3|r|s|x", {"RequestSuccess 503"}, "x"},
        {"f|15|r|s", {"RequestSuccess 15"}, ""},
        {"f|15|r|s|a|b||c", {"RequestSuccess 15"}, "a|b||c"},
        {"f|60|r|e|47", {"RequestFailure 60 47"}, nullptr},
        {"f|60|r|e", {"RequestFailure 60 0"}, nullptr},
        {"f|60|r|e|zz", {"RequestFailure 60 0"}, nullptr},
        // A status that is neither success nor failure ends the request as a network error.
        {"f|15|r|x", {"NetworkError"}, nullptr},
        {"f|15|q|s", {"NetworkError"}, nullptr},
        {"h|15|r|s", {"NetworkError"}, nullptr},
        {"", {"NetworkError"}, nullptr},
        {"<html>", {"NetworkError"}, nullptr},
    };
    for (const Case& c : cases) {
        const test::RecordingObserver observer = heardOf(c.reply);
        EXPECT_EQ(c.expected, observer.calls) << c.reply;
        if (c.text) {
            EXPECT_EQ(c.text, observer.lastText) << c.reply;
            EXPECT_EQ(static_cast<int>(std::strlen(c.text)), observer.lastLength) << c.reply;
        }
    }
    // A letter other than f or g has no id range, and -1 says so.
    EXPECT_EQ(-1, KorvoWebComponent::GetFunctionID('x', 3));
}

TEST(KorvoEnvelope, AReplyIdNoRequestHasIsAMalformedReply)
{
    // Cut to 32 bits, 5555555555 would become 1260588259 and pass for a real id, so the range has
    // to be judged on the wide value. The g offset counts too: -501 plus 500 is -1, the value that
    // stands for no request, and 2147483147 plus 500 is exactly the largest int.
    struct Case {
        const char* reply;
        Calls expected;
    } cases[] = {
        {"g|3333333333", {"NetworkError"}},
        {"g|5555555555", {"NetworkError"}},
        {"g|3333333333|r|s|x", {"NetworkError"}},
        {"f|5555555555|r|e|3", {"NetworkError"}},
        {"g|99999999999999999999999999|r|s", {"NetworkError"}},
        {"f|-1|r|s", {"NetworkError"}},
        {"g|-501|r|s", {"NetworkError"}},
        // The last ids that still fit the int, and the first past it.
        {"g|2147483147|r|s|x", {"RequestSuccess 2147483647"}},
        {"g|2147483148|r|s|x", {"NetworkError"}},
        {"f|2147483647|r|e|4", {"RequestFailure 2147483647 4"}},
        {"f|2147483648|r|e|4", {"NetworkError"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, heardOf(c.reply).calls) << c.reply;
    EXPECT_EQ(-1, KorvoWebComponent::GetFunctionID('g', 2147483148LL));
    // Adding 500 to the largest long long would itself overflow, so the range check cannot wait
    // until after the addition.
    EXPECT_EQ(-1, KorvoWebComponent::GetFunctionID('g', LLONG_MAX));
    EXPECT_EQ(-1, KorvoWebComponent::GetFunctionID('f', LLONG_MIN));
}

TEST(KorvoEnvelope, ReadsTheServiceAddressFromTheConfigurationFile)
{
    // A loopback address: the component starts resolving its host at once.
    test::KorvoServiceFolder folder("GGI:  42\nKorvoURL: http://127.0.0.9/korvo/api.php\nKVPHPVerNo: 1.0\n");
    // Constructed after the folder, so that the configuration is already there to be read.
    PlainComponent component;
    // The two spaces after the colon in the file are skipped.
    EXPECT_EQ(42u, component.GetGGI());
    // The address is split at the first slash after the host, and the scheme belongs to neither
    // part; the full URL stays available as well.
    EXPECT_STREQ("127.0.0.9", component.GetHost());
    EXPECT_STREQ("/korvo/api.php", component.GetPath());
    EXPECT_STREQ("1.0", component.GetVersion());
    EXPECT_STREQ("http://127.0.0.9/korvo/api.php", component.GetServiceURL());
}

TEST(KorvoEnvelope, GetAddsTheFinalBarAndPostSendsTheTextUnchanged)
{
    test::KorvoServiceFolder folder(test::offlineConfig());
    PlainComponent component;
    ASSERT_EQ(1, component.SendByGet("f|99|i|42|u|7"));
    EXPECT_EQ("f|99|i|42|u|7|", test::sentText(component));
    EXPECT_EQ(99, component.GetRequestId());
    EXPECT_TRUE(component.IsBusy());
    // A GET carries the request text encoded in the query parameter b, so just the start of the
    // line is compared here and the text itself is checked through sentText.
    const std::string start = "GET http://127.0.0.9/korvo/api.php?b=";
    EXPECT_EQ(start, std::string(component.GetHttp()->GetRequestData()).substr(0, start.size()));
    // Sent while the GET is still under way: the POST is accepted and its text takes the place of
    // the earlier one.
    ASSERT_EQ(1, component.SendByPost("f|66|i|42|u|7"));
    EXPECT_EQ("f|66|i|42|u|7", test::sentText(component));
    EXPECT_TRUE(test::sentByPost(component));
    component.Cancel();
    EXPECT_FALSE(component.IsBusy());
    // The id -1 marks an idle component, which is why no reply may be read as having that id.
    EXPECT_EQ(-1, component.GetRequestId());
}

TEST(KorvoEnvelope, TextsTooLongForTheirBuffersAreRefusedBeforeSending)
{
    test::KorvoServiceFolder folder(test::offlineConfig());
    PlainComponent component;
    test::RecordingObserver observer;
    component.RegisterObserver(&observer);
    // The text fits its 1024 bytes but its encoding does not fit the query.
    const std::string text = "f|63|i|42|u|" + std::string(900, 'a');
    EXPECT_EQ(0, component.SendByGet(text.c_str()));
    // At 2012 characters this one is already too long as plain text, before it is encoded.
    const std::string huge = "f|64|i|42|u|" + std::string(2000, 'a');
    EXPECT_EQ(0, component.SendByGet(huge.c_str()));
    lumora::KorvoRequestText composed;
    // The composed text would take 1113 characters. The composer remembers that it did not fit,
    // and Send refuses it under the id passed beside it instead of sending a shortened request.
    composed.Add("f|%d|i|%d|u|%s|", 65, 42, std::string(1100, 'b').c_str());
    EXPECT_FALSE(composed.Fits());
    EXPECT_EQ(0, component.Send(65, composed));
    EXPECT_EQ((Calls{"RequestFailure 63 -100", "RequestFailure 64 -100", "RequestFailure 65 -100"}), observer.calls);
    EXPECT_FALSE(component.IsBusy());
    // An idle socket shows that the refusal came before the connection was touched.
    EXPECT_EQ(lumora::KorvoSocket::XSOCKET_STATE_IDLE, component.GetHttp()->GetSocket()->GetState());
}

TEST(KorvoEnvelope, APostIsRefusedWhenTheVersionOverrunsTheRoomItsBodyKeeps)
{
    test::KorvoServiceFolder folder("GGI: 42\nKorvoURL: http://127.0.0.9/korvo/api.php\nKVPHPVerNo: " +
                                    std::string(27, '9') + "\n");
    PlainComponent component;
    test::RecordingObserver observer;
    component.RegisterObserver(&observer);
    // The request text itself is short; the 27-character version alone makes the body too long,
    // and the refusal looks the same as for an oversized text.
    EXPECT_EQ(0, component.SendByPost("f|66|i|42|u|7|k|a|d|b|"));
    EXPECT_EQ(Calls{"RequestFailure 66 -100"}, observer.calls);
    // A GET carries the version in its request line and has no such room.
    EXPECT_EQ(1, component.SendByGet("f|61|i|42|u|7|"));
    component.Cancel();
}

TEST(KorvoEnvelope, WithoutAServiceAddressARequestEndsInANetworkError)
{
    for (const char* config : {"GGI: 42\n", ""}) {
        test::KorvoServiceFolder folder(config);
        PlainComponent component;
        test::RecordingObserver observer;
        component.RegisterObserver(&observer);
        // The send is accepted and nothing is reported yet. The error comes from the next Update,
        // so a caller is not called back in the middle of its own send.
        EXPECT_EQ(1, component.SendByGet("f|61|i|42|u|7|"));
        EXPECT_TRUE(observer.calls.empty());
        component.Update();
        EXPECT_EQ(Calls{"NetworkError"}, observer.calls) << config;
        // A second Update must not report the same error again.
        component.Update();
        EXPECT_EQ(Calls{"NetworkError"}, observer.calls) << config;
    }
}

TEST(KorvoEnvelope, AReplyGoesToTheObserverRegisteredLast)
{
    test::KorvoServiceFolder folder(test::offlineConfig());
    PlainComponent component;
    test::RecordingObserver first;
    test::RecordingObserver second;
    component.RegisterObserver(&first);
    component.SendByGet("f|61|i|42|u|7|");
    // A second screen covers the first before the reply arrives.
    component.RegisterObserver(&second);
    // The length 10 counts the characters of the reply without its terminator. The component has
    // one observer at a time, and it is looked up when the reply arrives, not when the request is
    // sent.
    component.TakeReply("f|61|r|s|x", 10);
    EXPECT_TRUE(first.calls.empty());
    EXPECT_EQ(Calls{"RequestSuccess 61"}, second.calls);
}

TEST(KorvoEnvelope, AComponentDestroyedMidRequestLeavesItsThreadsNothingToTouch)
{
    test::KorvoServiceFolder folder(test::offlineConfig());
    const int components = 20;
    // Sized once and never grown, so the addresses given to the components stay valid, and each
    // observer outlives its component.
    std::vector<test::RecordingObserver> observers(components);
    std::vector<Calls> heardWhileAlive(components);
    for (int i = 0; i < components; ++i) {
        PlainComponent component;
        component.RegisterObserver(&observers[i]);
        ASSERT_EQ(1, component.SendByGet("f|61|i|42|u|7|")) << i;
        EXPECT_TRUE(component.IsBusy()) << i << ": destroyed while its request is under way";
        // From zero to three updates are run before destruction, so the twenty components are torn
        // down at four different stages of a request, five at each.
        for (int step = 0; step < i % 4; ++step)
            component.Update();
        // An update may already have reported something, so the comparison is with what was heard
        // up to the destruction and not with an empty list.
        heardWhileAlive[i] = observers[i].calls;
    }
    // The detached threads finish on their own: the test waits until they
    // have, within a deadline of real time generous for a busy machine (the
    // sleep is how often it looks).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (lumora::CPhoneSocket::ThreadsUnderWay() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The observers are read again after this point, when no thread is left that could still be
    // writing to them.
    ASSERT_EQ(lumora::CPhoneSocket::ThreadsUnderWay(), 0) << "the threads never ended";
    for (int i = 0; i < components; ++i)
        EXPECT_EQ(heardWhileAlive[i], observers[i].calls) << i << ": nothing reaches a destroyed component's observer";

    // The service is still usable afterwards.
    PlainComponent component;
    test::RecordingObserver observer;
    component.RegisterObserver(&observer);
    EXPECT_EQ(1, component.SendByGet("f|61|i|42|u|7|"));
    component.TakeReply("f|61|r|s|x", 10);
    EXPECT_EQ(Calls{"RequestSuccess 61"}, observer.calls);
}

// A reply that names another request than the one in flight answers nothing
// the caller waits for: the request fails as a network error. Without a
// request in flight a reply still answers the id it names.
TEST(KorvoEnvelope, AReplyNamingAnotherRequestFailsTheOneInFlight)
{
    test::KorvoServiceFolder folder(test::offlineConfig());
    // The letter counts as well as the number: g|15 means 515 and does not answer request 15. A
    // failure under the wrong id is also turned into a network error, so its code 47 never reaches
    // a caller that asked something else. The row without a request shows that the check applies
    // just while one is in flight.
    const struct {
        const char* request;
        const char* reply;
        Calls expected;
    } cases[] = {
        {"f|15|i|42|u|bob|p|pw|", "f|16|r|s", {"NetworkError"}},
        {"f|15|i|42|u|bob|p|pw|", "g|15|r|s", {"NetworkError"}},
        {"f|61|i|42|u|7|", "g|61|r|s|x", {"NetworkError"}},
        {"f|61|i|42|u|7|", "f|62|r|e|47", {"NetworkError"}},
        {"f|61|i|42|u|7|", "f|61|r|s|x", {"RequestSuccess 61"}},
        {"f|61|i|42|u|7|", "f|61|r|e|47", {"RequestFailure 61 47"}},
        {nullptr, "f|16|r|s", {"RequestSuccess 16"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.request ? c.request : "(none)") + " answered by " + c.reply);
        PlainComponent component;
        test::RecordingObserver observer;
        component.RegisterObserver(&observer);
        if (c.request) {
            ASSERT_EQ(1, component.SendByGet(c.request));
        }
        component.TakeReply(c.reply, static_cast<int>(std::strlen(c.reply)));
        EXPECT_EQ(c.expected, observer.calls);
        // A mismatched reply ends the request too; the component does not go on waiting for the
        // right one.
        EXPECT_FALSE(component.IsBusy());
    }
}

TEST(StandinEnvelope, ASignInAnsweredUnderAnotherEnvelopeEndsInANetworkError)
{
    // Each value pairs a request id with the envelope to answer it under: 15:f|16 changes the
    // number, 15:g|15 just the letter.
    for (const char* envelope : {"15:f|16", "15:g|15"}) {
        SCOPED_TRACE(envelope);
        test::KorvoServiceFolder folder;
        test::KorvoStandin standin(folder.path(""));
        ASSERT_TRUE(standin.start({"--envelope", envelope}));
        PlainComponent component;
        test::RecordingObserver observer;
        component.RegisterObserver(&observer);
        ASSERT_EQ(1, component.SendByGet("f|15|i|42|u|bob|p|pw|"));
        // The reply now comes over a real connection, so the component has to be updated until it
        // is idle again.
        ASSERT_TRUE(test::pumpUntil(component, [&] { return !component.IsBusy(); }));
        EXPECT_EQ(Calls{"NetworkError"}, observer.calls);
        EXPECT_EQ(std::vector<int>{15}, standin.requestIds());
    }
}
