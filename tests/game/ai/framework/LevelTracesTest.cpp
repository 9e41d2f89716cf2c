// Each world adds its own play-trace lines; the run trace calls them in the
// order added and names no world. A world's trace prints nothing in a level
// without its actors, so every frame of every other level stays as it was.

#include "ActorTestSupport.h"

#include "ai/bungee/BungeeTrace.h"
#include "ai/elect/ElectTrace.h"
#include "ai/ending/EndingTrace.h"
#include "ai/framework/LevelTraces.h"
#include "ai/intestine/IntestineTrace.h"
#include "ai/lab/LabTrace.h"
#include "ai/planet/PlanetTrace.h"
#include "ai/space/SpaceTrace.h"
#include "ai/thorn/ThornTrace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Seen
{
    char trace;
    const IActorLevel* level;
    int frame;
};

std::vector<Seen>& Calls()
{
    static std::vector<Seen> calls;
    return calls;
}

void TraceA(IActorLevel& level, int frame) { Calls().push_back({'a', &level, frame}); }
void TraceB(IActorLevel& level, int frame) { Calls().push_back({'b', &level, frame}); }

} // namespace

TEST(LevelTraces, RunInTheOrderAddedOnceEachWithTheLevelAndFrame)
{
    LevelTraces::Add(TraceB);
    LevelTraces::Add(TraceA);
    LevelTraces::Add(TraceB);
    LevelTraces::Add(nullptr);
    test::FakeLevel level;
    Calls().clear();
    LevelTraces::TraceAll(level, 7);
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_EQ(Calls()[0].trace, 'b');
    EXPECT_EQ(Calls()[1].trace, 'a');
    for (const Seen& seen : Calls()) {
        EXPECT_EQ(seen.level, &level);
        EXPECT_EQ(seen.frame, 7);
    }
}

TEST(LevelTraces, EveryWorldsTraceIsSilentInALevelWithoutItsActors)
{
    const struct
    {
        const char* world;
        void (*add)();
    } worlds[] = {
        {"lab", AddLabTrace},       {"bungee", AddBungeeTrace}, {"intestine", AddIntestineTrace},
        {"planet", AddPlanetTrace}, {"thorn", AddThornTrace},   {"ending", AddEndingTrace},
        {"space", AddSpaceTrace},   {"elect", AddElectTrace},
    };
    test::FakeLevel level;
    for (const auto& world : worlds) {
        world.add();
        testing::internal::CaptureStderr();
        LevelTraces::TraceAll(level, 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << world.world;
    }
}
