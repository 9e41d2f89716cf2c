/*
 * Checks the state the component base keeps for a service: the last observer registered, the
 * number set through SetGGI and its own copy of the user id. CountingComponent supplies Update so
 * that the base can be created and tested alone.
 */
#include "services/korvo/KorvoComponent.h"

#include "HeapUsage.h"
#include "online/services/RecordingObserver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CountingComponent : public lumora::KorvoComponent
{
public:
    void Update() override { ++updates; }
    int updates = 0;
};

} // namespace

TEST(KorvoComponentBase, HoldsTheObserverGameIdAndACopyOfTheUserId)
{
    CountingComponent component;
    EXPECT_EQ(nullptr, component.GetObserver());
    EXPECT_EQ(nullptr, component.GetUID());
    EXPECT_EQ(0u, component.GetGGI());

    test::RecordingObserver first;
    test::RecordingObserver second;
    component.RegisterObserver(&first);
    component.RegisterObserver(&second);
    EXPECT_EQ(&second, component.GetObserver());

    component.SetGGI(42);
    EXPECT_EQ(42u, component.GetGGI());

    // The buffer is changed after the call, so 77 can only come from a copy. A null id afterwards
    // leaves that copy in place.
    char uid[] = "77";
    component.SetUID(uid);
    uid[0] = '9';
    EXPECT_STREQ("77", component.GetUID());
    component.SetUID(nullptr);
    EXPECT_STREQ("77", component.GetUID());
}

TEST(KorvoComponentBase, ReplacingTheUserIdFreesTheOldCopy)
{
    CountingComponent component;
    const std::string uid(200, 'u');
    component.SetUID(uid.c_str());
    // Measured once the first copy exists. Keeping 1000 old copies of 201 bytes would add about
    // 201000 bytes, far above the 4096 allowed.
    const long long before = test::heapBytesInUse();
    for (int i = 0; i < 1000; ++i)
        component.SetUID(uid.c_str());
    EXPECT_LT(test::heapBytesInUse() - before, 4096);
}
