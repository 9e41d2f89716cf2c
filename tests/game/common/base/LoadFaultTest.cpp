/*
 * Checks the record of load faults: a caller takes a mark before a load, and Since then names the
 * first fault recorded after that mark, or gives the caller's fallback if there is none. The
 * record is shared by the whole process, so each test resets it first.
 */
#include "common/base/LoadFault.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LoadFault, TheFirstFaultSinceTheMarkIsTheOneNamed)
{
    LoadFault::Reset();
    LoadFault::Record("data/before.png", "cut");
    const unsigned mark = LoadFault::Mark();
    EXPECT_EQ(LoadFault::Since(mark, "data/x.bsprite: could not be loaded"), "data/x.bsprite: could not be loaded")
        << "a fault from before the mark is not this load's";

    LoadFault::Record("data/2d/hero.png", "PNG FATAL ERROR: Read Error");
    LoadFault::Record("data/level/actors.bin", "actor not loaded: record 0, CLASS_ID 1");
    EXPECT_EQ(LoadFault::Since(mark, "-"), "data/2d/hero.png: PNG FATAL ERROR: Read Error");
    EXPECT_EQ(LoadFault::Since(LoadFault::Mark(), "-"), "-");

    LoadFault::Record(nullptr, "missing");
    // One less than the current mark takes in just the last record.
    EXPECT_EQ(LoadFault::Since(LoadFault::Mark() - 1, "-"), "(unnamed): missing");
}

// A load whose faults outrun the table still names one of its own, the
// oldest kept, never one from before its mark.
TEST(LoadFault, MoreFaultsThanKeptNameTheOldestKept)
{
    LoadFault::Reset();
    LoadFault::Record("data/before.png", "cut");
    const unsigned mark = LoadFault::Mark();
    // Three more than fit push out f0, f1 and f2, so f3 is the oldest left.
    for (unsigned i = 0; i < LoadFault::KEPT + 3; ++i)
        LoadFault::Record(("data/f" + std::to_string(i) + ".png").c_str(), "cut");
    EXPECT_EQ(LoadFault::Since(mark, "-"), "data/f3.png: cut");
}

} // namespace
