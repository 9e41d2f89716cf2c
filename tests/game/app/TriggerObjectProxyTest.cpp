/*
 * Checks how a TriggerObjectProxy presents one trigger to an editor as named properties, and how
 * edits made through it reach that trigger. The fixture creates triggers and binds a proxy to
 * each. The tests then read and write properties by name and compare the trigger's own fields with
 * what the proxy answers. Choices come back as a list of texts with a star on the current one and
 * are set by index, while other properties travel as plain text. Binding fills the proxy's
 * attributes once, whereas the property getters read the trigger live, so a test that checks the
 * attributes must set the trigger's fields before binding.
 */
#include "app/TriggerObjectProxy.h"

#include "ObjectProxyFixture.h"

#include "ai/framework/triggers/CTreasureBox.h"
#include "ai/framework/triggers/CTriggerBoss.h"
#include "ai/framework/triggers/CTriggerCameraLock.h"
#include "ai/framework/triggers/CTriggerClimbUp.h"
#include "ai/framework/triggers/CTriggerSwing.h"
#include "ai/framework/triggers/CTriggerTransfer.h"

#include <climits>
#include <memory>

namespace {

using Texts = std::vector<std::wstring>;

// The order matters: an entry's position is the index the tests star, for instance 1 for
// CameraLock, 4 for Boss and 10 for TreasureBox.
const Texts TYPE_NAMES = {L"Climb",       L"CameraLock", L"Transfer", L"Swing",       L"Boss",
                          L"Super Jump",  L"Vehicle Exit", L"Check Point", L"Roll Up", L"Position",
                          L"TreasureBox", L"Level End",  L"Flying Cow"};

// The type names with the one at `marked` starred.
Texts typesMarkedAt(int marked)
{
    // Works on a copy, so the shared list stays unstarred for the tests that compare against it
    // directly. The index is not checked and must lie within the list.
    Texts names = TYPE_NAMES;
    names[static_cast<size_t>(marked)] = L"*" + names[static_cast<size_t>(marked)];
    return names;
}

// Keeps the triggers and proxies of one test alive together. Proxies refer to triggers by plain
// pointer, so the order of release in TearDown matters.
class TriggerProxy : public test::ObjectProxyTest
{
protected:
    // Hands back a plain pointer for the test to use while the fixture keeps ownership; tests must
    // not delete it.
    template <class Trigger, class... Args> Trigger* make(Args... args)
    {
        Trigger* trigger = new Trigger(args...);
        Triggers.emplace_back(trigger);
        return trigger;
    }

    // Binds a new proxy to the trigger, which may be null. The proxy's one reference belongs to
    // the fixture, so a test must not drop it.
    TriggerObjectProxy* proxyOf(CTrigger* trigger)
    {
        TriggerObjectProxy* proxy = new TriggerObjectProxy();
        proxy->SetTrigger(trigger);
        Proxies.push_back(proxy);
        return proxy;
    }

    void TearDown() override
    {
        // The proxies go first, while the triggers they point to still exist. Each starts with a
        // count of one, so a single drop releases it.
        for (TriggerObjectProxy* proxy : Proxies)
            proxy->drop();
        Triggers.clear();
        test::ObjectProxyTest::TearDown();
    }

    std::vector<std::unique_ptr<CTrigger>> Triggers;
    std::vector<TriggerObjectProxy*> Proxies;
};

// The count of one is what the single drop in TearDown relies on. The static type list carries no
// star, since it belongs to no particular trigger.
TEST_F(TriggerProxy, IsATriggerProxyCountedFromOne)
{
    TriggerObjectProxy* proxy = proxyOf(make<CTriggerSwing>());
    EXPECT_EQ(proxy->m_type, ObjectProxy::PROXY_TRIGGER);
    EXPECT_EQ(proxy->getReferenceCount(), 1);
    EXPECT_EQ(test::texts(TriggerObjectProxy::GetStringType()), TYPE_NAMES);
}

// The property holds width and height, not corners: 15 - 4 and 26 - 6 read as "11,20". As the
// upper left corner stays at 4,6 through every edit, each case starts from the same place although
// they share one trigger.
TEST_F(TriggerProxy, RectIsTheSizeAndSettingItMovesOnlyTheLowerRightCorner)
{
    CTrigger* trigger = make<CTriggerSwing>();
    trigger->m_rect = vuz::core::rect<int>(4, 6, 15, 26);
    TriggerObjectProxy* proxy = proxyOf(trigger);
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"Rect")), Texts{L"11,20"});

    // Covers the odd inputs: a negative size puts the lower right corner before the upper left,
    // and a missing height counts as 0. In the last case 4 + 2147483647 would overflow and stops
    // at INT_MAX, while 6 + INT_MIN fits and is kept exactly.
    const struct
    {
        const wchar_t* size;
        vuz::core::rect<int> rect;
    } cases[] = {
        {L"30,40", {4, 6, 34, 46}},
        {L"0,0", {4, 6, 4, 6}},
        {L"-5,7", {4, 6, -1, 13}},
        {L"12", {4, 6, 16, 6}},
        {L"2147483647,-2147483648", {4, 6, INT_MAX, INT_MIN + 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vuz::core::stringc(c.size).c_str());
        EXPECT_TRUE(proxy->SetStringProp(L"Rect", c.size, 0));
        EXPECT_EQ(trigger->m_rect, c.rect);
    }
}

// The rectangle is shifted by the truncated target less its own centre, and the centre is an
// integer division that rounds toward zero. For -11..0 the centre is -5, so moving it to 0 shifts
// by 5 and gives -6..5; subtracting half the width from the target would give -5..6 instead. In
// the last case 15.9 truncates to 15, which already is the centre, so nothing moves.
TEST_F(TriggerProxy, SetPositionCentresTheRectangleOnTheTruncatedPoint)
{
    CTrigger* trigger = make<CTriggerSwing>();
    TriggerObjectProxy* proxy = proxyOf(trigger);
    const struct
    {
        vuz::core::rect<int> from;
        vuz::core::vector3df to;
        vuz::core::rect<int> rect;
    } cases[] = {
        {{0, 0, 11, 20}, {100.7f, -50.2f, 0.0f}, {95, -60, 106, -40}},
        {{-11, -3, 0, 0}, {0.0f, 0.0f, 0.0f}, {-6, -2, 5, 1}},
        {{10, 10, 20, 20}, {15.9f, 15.0f, 3.0f}, {10, 10, 20, 20}},
    };
    for (const auto& c : cases) {
        trigger->m_rect = c.from;
        vuz::core::vector3df to = c.to;
        proxy->SetPosition(to);
        EXPECT_EQ(trigger->m_rect, c.rect);
        // The pin is 6 wide and 10 high and stands on the rectangle's upper left corner, so it has
        // to be recomputed with every move.
        EXPECT_EQ(trigger->m_pinRect, vuz::core::rect<int>(c.rect.UpperLeftCorner.X, c.rect.UpperLeftCorner.Y - 10,
                                                           c.rect.UpperLeftCorner.X + 6, c.rect.UpperLeftCorner.Y))
            << "the pin goes along";
    }
}

// The getter does not report where the trigger is: no rectangle is set here, and the answer comes
// from camera and finger alone, 123,45 for these numbers.
TEST_F(TriggerProxy, ThePositionIsTheWorldPointUnderTheMouse)
{
    Level->m_camera.m_x = 640.5f;
    Level->m_camera.m_y = 360.0f;
    fingerAt(10, 20);
    TriggerObjectProxy* proxy = proxyOf(make<CTriggerSwing>());
    // 2.25 camera pixels per logic pixel; the screen's corner at the camera
    // less half of 1080 x 720.
    EXPECT_EQ(proxy->GetPosition(), vuz::core::vector3df(640.5f - 540 + 22.5f, 360 - 360 + 45, 0.0f));
}

// A trigger of a kind the list does not know, like the counting one, leaves every entry unstarred.
// Writing the type reports success but changes nothing.
TEST_F(TriggerProxy, TheTypeListStarsTheKindOfTheFileTypeCode)
{
    EXPECT_EQ(test::texts(proxyOf(make<CTriggerCameraLock>())->GetStringProp(L"$Type")), typesMarkedAt(1));
    EXPECT_EQ(test::texts(proxyOf(make<CTriggerBoss>())->GetStringProp(L"$Type")), typesMarkedAt(4));
    EXPECT_EQ(test::texts(proxyOf(make<CTreasureBox>())->GetStringProp(L"$Type")), typesMarkedAt(10))
        << "a treasure box carries the boss tag, yet is no boss";
    EXPECT_EQ(test::texts(proxyOf(make<test::CountingTrigger>(false))->GetStringProp(L"$Type")), TYPE_NAMES);

    CTriggerCameraLock* lock = make<CTriggerCameraLock>();
    TriggerObjectProxy* proxy = proxyOf(lock);
    EXPECT_TRUE(proxy->SetStringProp(L"$Type", L"Boss", 4));
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"$Type")), typesMarkedAt(1)) << "a trigger's kind is fixed";
}

// Deciding by the boss tag alone would treat the box as a CTriggerBoss and touch fields it does
// not have. So it binds no attributes, answers boss names with one empty string, and accepts
// writes to them without effect.
TEST_F(TriggerProxy, ATreasureBoxHasNoneOfTheBossesProperties)
{
    CTreasureBox* box = make<CTreasureBox>();
    TriggerObjectProxy* proxy = proxyOf(box);
    EXPECT_EQ(proxy->m_attributes.getAttributeCount(), 0u);
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"$Text ID")), Texts{L""});
    EXPECT_TRUE(proxy->SetStringProp(L"boss Id", L"7", 0));
    EXPECT_TRUE(proxy->SetStringProp(L"$Text ID", L"", 3));
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"boss Id")), Texts{L""});
}

// The direction is a bit mask, and the list can star one entry only. A mask of 3 (two bits) or 0
// therefore stars none, while 4 is bit 2 and stars Up.
TEST_F(TriggerProxy, TheLockDirectionMarksOnlyASingleBitAndTakesTheShiftedIndex)
{
    CTriggerCameraLock* lock = make<CTriggerCameraLock>();
    TriggerObjectProxy* proxy = proxyOf(lock);
    const struct
    {
        int direction;
        Texts shown;
    } marks[] = {
        {3, {L"Right", L"Left", L"Up", L"Down"}},
        {0, {L"Right", L"Left", L"Up", L"Down"}},
        {4, {L"Right", L"Left", L"*Up", L"Down"}},
        {8, {L"Right", L"Left", L"Up", L"*Down"}},
    };
    for (const auto& m : marks) {
        lock->SetLockDirection(static_cast<LOCK_CAMERA_DIRECTION>(m.direction));
        EXPECT_EQ(test::texts(proxy->GetStringProp(L"$Lock Direction")), m.shown) << m.direction;
    }

    // Setting stores 1 shifted left by the low byte of the index. So 259 acts as 3 and gives 8,
    // 256 acts as 0 and gives 1, and -1 acts as 255. Counts from 32 to 255 push the bit out and
    // give 0; a bare C++ shift by that much is undefined, so the proxy has to settle these cases
    // itself. Index 31 reaches the sign bit, hence INT_MIN.
    const struct
    {
        int index;
        int direction;
    } sets[] = {{0, 1}, {3, 8}, {1, 2}, {-1, 0}, {40, 0}, {32, 0}, {31, INT_MIN}, {256, 1}, {259, 8}};
    for (const auto& s : sets) {
        EXPECT_TRUE(proxy->SetStringProp(L"$Lock Direction", L"ignored", s.index));
        EXPECT_EQ(static_cast<int>(lock->GetLockDirection()), s.direction) << s.index;
    }
}

// Unlike the direction, the lock type is the list index itself, so 0 is Blocker and 1 is Locker,
// and an index outside those two leaves the last valid choice in place.
TEST_F(TriggerProxy, TheLockTypeIsTakenFromTheIndexInsideTheList)
{
    CTriggerCameraLock* lock = make<CTriggerCameraLock>();
    TriggerObjectProxy* proxy = proxyOf(lock);
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"$Lock Type")), (Texts{L"*Blocker", L"Locker"}));
    proxy->SetStringProp(L"$Lock Type", L"Blocker", 1);
    EXPECT_EQ(lock->GetLockType(), LOCK_CAMERA_LOCKER) << "the index counts, not the value";
    proxy->SetStringProp(L"$Lock Type", L"", 2);
    proxy->SetStringProp(L"$Lock Type", L"", -1);
    EXPECT_EQ(lock->GetLockType(), LOCK_CAMERA_LOCKER) << "outside the list: ignored";
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"$Lock Type")), (Texts{L"Blocker", L"*Locker"}));
    EXPECT_EQ(test::attributeNames(proxy->m_attributes), (std::vector<std::string>{"$Lock Type", "$Lock Direction"}));
}

// Names match by exact case: "Param" and "rect" are unknown although "param" and "Rect" exist.
// Setting an unknown name still returns true, so the return value does not tell whether anything
// was stored. "Easy" is only read here, not written.
TEST_F(TriggerProxy, NamesOutsideTheTriggersKindGiveOneEmptyStringAndChangeNothing)
{
    CTriggerSwing* swing = make<CTriggerSwing>();
    swing->m_param = 3;
    TriggerObjectProxy* proxy = proxyOf(swing);
    for (const wchar_t* name : {L"", L"speed", L"$Lock Type", L"Climb From Left Side", L"Param", L"rect", L"Easy"}) {
        SCOPED_TRACE(vuz::core::stringc(name).c_str());
        EXPECT_EQ(test::texts(proxy->GetStringProp(name)), Texts{L""});
        if (std::wstring(name) != L"Easy") {
            EXPECT_TRUE(proxy->SetStringProp(name, L"9", 1));
        }
    }
    EXPECT_EQ(swing->m_param, 3);
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"param")), Texts{L"3"});
    proxy->SetStringProp(L"param", L"-12", 0);
    EXPECT_EQ(swing->m_param, -12);
}

// One integer packs both: the low hex digit holds the player count and the bits above it the
// difficulties. Writing 21, which is 0x15, leaves 5 in the low digit and turns 0xF3 into 0xF5.
// Clearing Normal then removes 0x20, giving 0xD5, with the count and the other difficulties
// untouched.
TEST_F(TriggerProxy, TheSysFlagCarriesThePlayerCountAndTheDifficulties)
{
    CTriggerSwing* swing = make<CTriggerSwing>();
    swing->SetTriggerSysFlag(0x00F3);
    TriggerObjectProxy* proxy = proxyOf(swing);
    proxy->SetStringProp(L"Player Count", L"21", 0);
    EXPECT_EQ(swing->GetTriggerSysFlag(), 0x00F5);
    proxy->SetStringProp(L"Normal", L"0", 0);
    EXPECT_EQ(swing->GetTriggerSysFlag(), 0x00D5);
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"Player Count")), Texts{L"5"});
    EXPECT_FALSE(proxy->GetBoolProp(L"Normal"));
    EXPECT_TRUE(proxy->GetBoolProp(L"Original"));
    swing->m_id = 42;
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"ID")), Texts{L"42"});
}

// The flag is read through GetBoolProp, and its text stays empty even when set. Written text is
// taken as a number, and any non-zero one counts as true, as "-4" shows.
TEST_F(TriggerProxy, AClimbsSideIsAFlagWithoutText)
{
    CTriggerClimbUp* climb = make<CTriggerClimbUp>();
    climb->m_bClimbDir = true;
    TriggerObjectProxy* proxy = proxyOf(climb);
    EXPECT_TRUE(proxy->m_attributes.getAttributeAsBool("Climb From Left Side"));
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"Climb From Left Side")), Texts{L""});
    EXPECT_TRUE(proxy->GetBoolProp(L"Climb From Left Side"));
    proxy->SetStringProp(L"Climb From Left Side", L"0", 0);
    EXPECT_FALSE(climb->m_bClimbDir);
    EXPECT_FALSE(proxy->GetBoolProp(L"Climb From Left Side")) << "read from the trigger, not as bound";
    proxy->SetStringProp(L"Climb From Left Side", L"-4", 0);
    EXPECT_TRUE(climb->m_bClimbDir);
    EXPECT_TRUE(proxy->GetBoolProp(L"Climb From Left Side"));
    EXPECT_FALSE(proxy->GetBoolProp(L"Is Warning")) << "another kind's flag";
}

// The length limit covers the "Level " prefix but not the star. The long name is cut to 31
// characters with its prefix, 32 with the star.
TEST_F(TriggerProxy, TheTransferListsEveryLevelWithinItsEntryLength)
{
    useTable({L"first", L"a level name far too long for the entry of the list", L"third"});
    CTriggerTransfer* transfer = make<CTriggerTransfer>();
    transfer->m_levelIdx = 1;
    TriggerObjectProxy* proxy = proxyOf(transfer);
    const Texts levels = test::texts(proxy->GetStringProp(L"$Level ID"));
    EXPECT_EQ(levels, (Texts{L"Level first", L"*Level a level name far too long", L"Level third"}));
    EXPECT_EQ(levels[1].size(), 1u + TriggerObjectProxy::LEVEL_ENTRY_LENGTH);

    proxy->SetStringProp(L"$Level ID", L"", 2);
    EXPECT_EQ(transfer->m_levelIdx, 2);
    // With three levels in the table, 3 is the first index past the end.
    for (int outside : {3, -1, 1000}) {
        proxy->SetStringProp(L"$Level ID", L"", outside);
        EXPECT_EQ(transfer->m_levelIdx, 2) << "a level outside the table is ignored: " << outside;
    }
}

// The two destination fields appear as one "x,y" text and are written back together. The smallest
// int is the longest time text, at 11 characters, and must not be cut.
TEST_F(TriggerProxy, TheTransfersPositionAndTimeAreText)
{
    CTriggerTransfer* transfer = make<CTriggerTransfer>();
    transfer->m_destX = 5;
    transfer->m_destY = 6;
    transfer->m_time = 1500;
    TriggerObjectProxy* proxy = proxyOf(transfer);
    EXPECT_EQ(proxy->m_attributes.getAttributeAsPosition2d("Transfer Position"), vuz::core::position2di(5, 6));
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"Transfer Position")), Texts{L"5,6"});
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"Trigger Time")), Texts{L"1500"});
    proxy->SetStringProp(L"Transfer Position", L"12,-7", 0);
    proxy->SetStringProp(L"Trigger Time", L"-2147483648", 0);
    EXPECT_EQ(transfer->m_destX, 12);
    EXPECT_EQ(transfer->m_destY, -7);
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"Trigger Time")), Texts{L"-2147483648"}) << "shown whole";
}

// The attribute names are compared in order, so adding or moving a boss property changes this
// list. The text choice goes by index and ignores its value, while the other edits use the value
// and ignore the index.
TEST_F(TriggerProxy, TheBossesValuesFlagsAndText)
{
    CTriggerBoss* boss = make<CTriggerBoss>();
    boss->m_textId = 2;
    TriggerObjectProxy* proxy = proxyOf(boss);
    EXPECT_EQ(test::attributeNames(proxy->m_attributes),
              (std::vector<std::string>{"boss Id", "delay time", "Is Warning", "$Text ID", "Trigger Type", "Reactivate",
                                        "multiPlayerTrigger"}));
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"$Text ID")),
              (Texts{L"waring", L"cow launched", L"*very cool", L"mindrook won the race", L"finish him", L"go.go..go..."}));

    const struct
    {
        const wchar_t* name;
        const wchar_t* value;
        int index;
    } edits[] = {{L"boss Id", L"77", 0},   {L"delay time", L"300", 0}, {L"Is Warning", L"1", 0}, {L"$Text ID", L"", 5},
                 {L"$Text ID", L"", 6},    {L"Trigger Type", L"3", 0}, {L"Reactivate", L"2", 0},  {L"multiPlayerTrigger", L"1", 0}};
    for (const auto& e : edits)
        EXPECT_TRUE(proxy->SetStringProp(e.name, e.value, e.index));
    EXPECT_EQ(boss->m_bossId, 77);
    EXPECT_EQ(boss->m_delayTime, 300);
    EXPECT_TRUE(boss->m_bWarning);
    EXPECT_EQ(boss->m_textId, 5) << "a text outside the six is ignored";
    EXPECT_EQ(boss->m_type, 3);
    EXPECT_TRUE(boss->m_bReactivate);
    EXPECT_TRUE(boss->m_bMultiPlayer);
    // The flag rows read the boss as it is now.
    for (const wchar_t* flag : {L"Is Warning", L"Reactivate", L"multiPlayerTrigger"})
        EXPECT_TRUE(proxy->GetBoolProp(flag)) << vuz::core::stringc(flag).c_str();
    EXPECT_FALSE(proxy->m_attributes.getAttributeAsBool("Is Warning")) << "the attributes stay as bound";
    EXPECT_FALSE(proxy->GetBoolProp(L"Climb From Left Side"));
    // Reactivate and multiPlayerTrigger also answer as text, unlike Is Warning. The "2" written
    // above comes back as "1", because only true or false is stored.
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"Reactivate")), Texts{L"1"});
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"Is Warning")), Texts{L""});
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"boss Id")), Texts{L"77"});
    proxy->SetStringProp(L"multiPlayerTrigger", L"0", 0);
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"multiPlayerTrigger")), Texts{L"0"});
    EXPECT_FALSE(proxy->GetBoolProp(L"multiPlayerTrigger"));
}

// A proxy bound to null must still take every kind of call: reads give one empty string or false,
// a write reports success, and moving it does nothing.
TEST_F(TriggerProxy, WithoutATriggerEveryAnswerIsNeutral)
{
    TriggerObjectProxy* proxy = proxyOf(nullptr);
    EXPECT_EQ(proxy->m_attributes.getAttributeCount(), 0u);
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"$Type")), Texts{L""});
    EXPECT_TRUE(proxy->SetStringProp(L"Rect", L"1,1", 0));
    vuz::core::vector3df to(1.0f, 1.0f, 0.0f);
    proxy->SetPosition(to);
    EXPECT_FALSE(proxy->GetBoolProp(L"Easy"));
}

} // namespace
