#include "ai/framework/CGeneralEffect.h"

#include <gtest/gtest.h>

// Effects remember the latest requests fired at them, so that what gameplay
// fired can be seen; a long level must not make that memory grow without end.
TEST(EffectRequests, OnlyTheLatestPlaysAreKept)
{
    CGeneralEffect smoke(CEffect::TQ_EFFECT_SMOKE, 0, 0);
    for (int i = 0; i < 1000; ++i)
        smoke.Play(static_cast<float>(i), 0.0f, 0.0f, 0);

    const std::vector<CEffect::PlayRequest>& kept = smoke.GetRequests();
    ASSERT_EQ(kept.size(), 16u);
    EXPECT_EQ(kept.front().x, 984.0f);
    EXPECT_EQ(kept.back().x, 999.0f);
}
