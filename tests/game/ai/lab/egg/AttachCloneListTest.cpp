/*
 * Drives AttachCloneList through the life of its copies: a template is taken from the
 * attached-actor pool, launches copy it at a point in a given state, and Upkeep, InActivateAll or
 * Release hand the copies back. The checks read both ends, the list's own count and order and the
 * flags left on the pooled actors, because a copy can leave the list and still be active. A
 * template has to be taken before a launch can give a copy.
 */
#include "ai/framework/AttachActorStateInit.h"
#include "ai/framework/CAttachActor.h"
#include "ai/lab/egg/AttachCloneList.h"

#include "game/ai/framework/AttachActorTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The level's camera looks at (1000, 500).
const vuz::core::vector2df IN_VIEW(1000.0f, 500.0f);
const vuz::core::vector2df OUT_OF_VIEW(9000.0f, 500.0f);

class CloneList : public test::AttachActorTest
{
protected:
    // Three copies launched: the first out of view, the second deactivated,
    // the third in view.
    std::vector<CAttachActor*> launchThree(AttachCloneList& list)
    {
        CAttachActor* model = list.TakeTemplate(&Owner, 0);
        EXPECT_TRUE(model->Load(SPRITE, true));
        std::vector<CAttachActor*> copies;
        for (const vuz::core::vector2df& at : {OUT_OF_VIEW, IN_VIEW, IN_VIEW})
            copies.push_back(list.Launch(at, AttachActorStateInit::GetSingletonPtr()));
        // Gives the upkeep a copy that is inactive though in view, so its return cannot be put
        // down to the view.
        copies[1]->InActivate();
        return copies;
    }

    // Owner of the template and so of its copies; as a fixture member it outlives the lists local
    // to the tests.
    test::TaggedActor Owner;
};

TEST_F(CloneList, CopiesTakeTheTemplatesOwnerAndStartAtTheirLaunchPointInTheirState)
{
    AttachCloneList list(false);
    CAttachActor* model = list.TakeTemplate(&Owner, -1);
    ASSERT_TRUE(model->Load(SPRITE, true));
    EXPECT_EQ(list.GetTemplate(), model);
    EXPECT_EQ(model->m_autoAimMask, -1);
    CAttachActor* copy = list.Launch(IN_VIEW, AttachActorStateInit::GetSingletonPtr());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, model);
    EXPECT_EQ(copy->m_owner, &Owner);
    EXPECT_EQ(copy->m_autoAimMask, -1);
    EXPECT_TRUE(copy->m_bActive);
    EXPECT_TRUE(copy->m_bInUse);
    EXPECT_FLOAT_EQ(copy->m_pos.X, IN_VIEW.X);
    EXPECT_EQ(copy->GetCurrentState(), AttachActorStateInit::GetSingletonPtr());
    // A list built with false launches copies without a body; the test that passes true is the
    // counterpart.
    EXPECT_EQ(copy->m_body, nullptr);
    EXPECT_EQ(list.Count(), 1);
    // Nothing to copy, or no state to run: nothing launched.
    EXPECT_EQ(list.Launch(IN_VIEW, nullptr), nullptr);
    AttachCloneList empty(false);
    EXPECT_EQ(empty.Launch(IN_VIEW, AttachActorStateInit::GetSingletonPtr()), nullptr);
    // Both refused launches leave the list as it was, with the one earlier copy.
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(CloneList, TheUpkeepReturnsCopiesFromTheLastAsItsPolicySaysKeepingTheOrderOfTheRest)
{
    struct Case
    {
        AttachCloneList::UpkeepPolicy policy;
        // Launch indices of the copies that stay, in list order: {0, 2} means that the first and
        // third copies end up at places 0 and 1.
        std::vector<int> kept;
        bool outOfViewStillActive;
    };
    const Case cases[] = {
        {AttachCloneList::UPKEEP_INACTIVATE_OUT_OF_VIEW, {2}, false},
        {AttachCloneList::UPKEEP_RELEASE_OUT_OF_VIEW, {2}, true},
        {AttachCloneList::UPKEEP_ONLY_INACTIVE, {0, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.policy);
        AttachCloneList list(false);
        const std::vector<CAttachActor*> copies = launchThree(list);
        list.Upkeep(Level.Centre.X, Level.Centre.Y, c.policy);
        ASSERT_EQ(list.Count(), static_cast<int>(c.kept.size()));
        for (size_t i = 0; i < c.kept.size(); ++i)
            EXPECT_EQ(list.At(static_cast<int>(i)), copies[static_cast<size_t>(c.kept[i])]);
        EXPECT_FALSE(copies[1]->m_bInUse);
        // Leaving the list and being deactivated are separate: UPKEEP_RELEASE_OUT_OF_VIEW drops
        // copy 0 and leaves it active, while UPKEEP_INACTIVATE_OUT_OF_VIEW drops it and clears
        // m_bActive.
        EXPECT_EQ(copies[0]->m_bActive, c.outOfViewStillActive);
        EXPECT_TRUE(copies[2]->m_bInUse);
        list.Release();
    }
}

TEST_F(CloneList, CopiesWithBodiesLoseThemWhenTheyGoBack)
{
    AttachCloneList list(true);
    const std::vector<CAttachActor*> copies = launchThree(list);
    // The second copy, already deactivated by launchThree(), still has its body here; the loss is
    // tied to going back.
    for (CAttachActor* copy : copies)
        EXPECT_NE(copy->m_body, nullptr);
    list.InActivateAll();
    EXPECT_EQ(list.Count(), 0);
    for (CAttachActor* copy : copies) {
        EXPECT_FALSE(copy->m_bActive);
        EXPECT_FALSE(copy->m_bInUse);
        EXPECT_EQ(copy->m_body, nullptr);
    }
}

TEST_F(CloneList, ReleasingGivesTheTemplateAndEveryCopyBack)
{
    AttachCloneList list(false);
    const std::vector<CAttachActor*> copies = launchThree(list);
    // Kept aside because Release() clears the list's own pointer.
    CAttachActor* model = list.GetTemplate();
    list.Release();
    EXPECT_EQ(list.GetTemplate(), nullptr);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(model->m_bInUse);
    for (CAttachActor* copy : copies)
        EXPECT_FALSE(copy->m_bInUse);
    // A list that outlives the pool only forgets.
    AttachCloneList late(false);
    late.TakeTemplate(&Owner, 0);
    // The checks on pooled actors stand above this line, since their pool is gone after it.
    SAFE_DELETE(CAttachActorManager::Instance());
    late.Release();
    EXPECT_EQ(late.GetTemplate(), nullptr);
}

} // namespace
