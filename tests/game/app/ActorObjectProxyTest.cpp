/*
 * Tests the editor's proxy for an actor, which shows the actor's record as named string and bool
 * properties and writes edits back. A plain field edit is held to the field's range, stored in the
 * record and followed by a rebuild through Init; flags and the class-wide kill score change the
 * actor without one. The fixture puts recording actors into the level and binds proxies to them,
 * so tests can compare the record, the live values and the records passed to Init. Place fields
 * get extra care, because an actor may stand somewhere other than where its record says.
 */
#include "app/ActorObjectProxy.h"

#include "ObjectProxyFixture.h"

#include "states/ActorRecordFields.h"
#include "states/GSLevel.h"

#include <algorithm>
#include <cstring>

namespace {

// An actor that keeps every record it was rebuilt from.
class RebuiltActor : public test::CountingActor
{
public:
    // Every field starts at -1, the value of an unset one, so an actor made here has no place
    // until a test gives it one.
    explicit RebuiltActor(short classId)
    {
        std::fill(std::begin(m_params), std::end(m_params), static_cast<short>(-1));
        m_params[RECORD_CLASS_ID] = classId;
        m_classId = classId;
    }
    bool Init(const short* record) override
    {
        // A copy of the record as handed over, since the actor's own fields go on changing with
        // later edits.
        Rebuilds.emplace_back(record, record + RECORD_FIELD_COUNT);
        ReadParams(record);
        return true;
    }
    std::vector<std::vector<short>> Rebuilds;
};

class ActorProxy : public test::ObjectProxyTest
{
protected:
    RebuiltActor* addClassActor(short classId)
    {
        RebuiltActor* actor = new RebuiltActor(classId);
        // The actor must be in the level's list, as the kill score edit reaches the other actors
        // of a class through the level.
        Level->m_actors.push_back(actor);
        return actor;
    }

    ActorObjectProxy* proxyOf(CActor* actor)
    {
        ActorObjectProxy* proxy = new ActorObjectProxy();
        proxy->SetMyAttributes(actor);
        Proxies.push_back(proxy);
        return proxy;
    }

    void TearDown() override
    {
        // The proxies point at the level's actors, so they are let go before the base class takes
        // its fixture down.
        for (ActorObjectProxy* proxy : Proxies)
            proxy->drop();
        test::ObjectProxyTest::TearDown();
    }

    std::vector<ActorObjectProxy*> Proxies;
};

bool has(const std::vector<std::string>& names, const char* name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(ActorProxy, IsAnActorProxyCountedFromOne)
{
    ActorObjectProxy* proxy = proxyOf(addClassActor(13));
    EXPECT_EQ(proxy->m_type, ObjectProxy::PROXY_ACTOR);
    // Binding to an actor takes no further reference, so the one drop in TearDown is enough to
    // free the proxy.
    EXPECT_EQ(proxy->getReferenceCount(), 1);
}

TEST_F(ActorProxy, PlayerCountReplacesTheLowBitsAndTheDifficultiesTheirBit)
{
    RebuiltActor* actor = addClassActor(13);
    actor->m_params[CActor::RECORD_EX_FLAGS] = 0x00F3;
    ActorObjectProxy* proxy = proxyOf(actor);

    const struct
    {
        const wchar_t* name;
        const wchar_t* value;
        int flags;
    } cases[] = {
        {L"Player Count", L"21", 0x00F5}, {L"Easy", L"0", 0x00E5},     {L"Hard", L"7", 0x00E5},
        {L"Normal", L"0", 0x00C5},       {L"Original", L"", 0x0045}, {L"Easy", L"-1", 0x0055},
        {L"Player Count", L"x", 0x0050},  {L"easy", L"1", 0x0050},
    };
    // Each case starts from the flags the one before left. From 0x00F3, a count of 21 (0x15) gives
    // just its low bits, 5, so 0x00F5. Easy is bit 0x10, Normal 0x20, Hard 0x40 and Original 0x80:
    // zero or empty text clears the bit, and any other number, -1 included, sets it. Text that is
    // no number counts as 0, and "easy" in lower case matches nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(vuz::core::stringc(c.name).c_str());
        EXPECT_TRUE(proxy->SetStringProp(c.name, c.value, 0));
        EXPECT_EQ(actor->m_params[CActor::RECORD_EX_FLAGS], c.flags);
    }
    EXPECT_TRUE(actor->Rebuilds.empty()) << "flags do not rebuild the actor";
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"Player Count")), std::vector<std::wstring>{L"0"});
    EXPECT_TRUE(proxy->GetBoolProp(L"Easy"));
    EXPECT_TRUE(proxy->GetBoolProp(L"Hard"));
    EXPECT_FALSE(proxy->GetBoolProp(L"Normal"));
    EXPECT_FALSE(proxy->GetBoolProp(L"Player Count"));
}

TEST_F(ActorProxy, ShowsTheFieldsOfItsClassAndNeverTheFlagsOrTheTriggerIds)
{
    RebuiltActor* dog = addClassActor(13);
    dog->m_params[CActor::RECORD_RIGHT_END] = 640;
    const std::vector<std::string> dogNames = test::attributeNames(proxyOf(dog)->m_attributes);
    const std::vector<std::string> ravenNames = test::attributeNames(proxyOf(addClassActor(14))->m_attributes);

    for (const char* name : {"CLASS_ID", "ID", "POSX", "POSY", "FLAGS", "FRAME_ID", "HP_ID", "LEVEL", "POSZ", "KILLSCORE",
                             "SEESAW_ANGLE", "MUSIC_CAT_LEVEL"}) {
        EXPECT_TRUE(has(dogNames, name)) << name;
        EXPECT_TRUE(has(ravenNames, name)) << name;
    }
    EXPECT_TRUE(has(dogNames, "LEFT_END"));
    EXPECT_TRUE(has(dogNames, "RIGHT_END"));
    EXPECT_FALSE(has(ravenNames, "LEFT_END"));
    EXPECT_FALSE(has(ravenNames, "RIGHT_END"));
    EXPECT_TRUE(has(ravenNames, "RAVEN_PECK"));
    EXPECT_FALSE(has(dogNames, "RAVEN_PECK"));
    for (const auto* names : {&dogNames, &ravenNames}) {
        EXPECT_FALSE(has(*names, "EX_FLAGS"));
        EXPECT_FALSE(has(*names, "BANDED_TRIGGERS"));
    }
    // The twelve common names checked above plus LEFT_END and RIGHT_END, so no other field can
    // slip in unnoticed.
    EXPECT_EQ(dogNames.size(), 14u);
    EXPECT_EQ(proxyOf(dog)->m_attributes.getAttributeAsInt("RIGHT_END"), 640);
}

TEST_F(ActorProxy, TheClassTableShowsEachFieldForItsClassesOnly)
{
    const struct
    {
        // Indexes into the record. Some rows use the same two classes crosswise, such as fields 13
        // and 20 with 47 and 49, so that two swapped fields would fail.
        int field;
        // -1 leaves out the positive check, for fields tested just for being hidden.
        int shownFor;
        int notFor;
    } cases[] = {
        {8, 1, 13},    {22, 1, 14},    {10, 110, 14},  {12, 14, 13},  {13, 47, 49},   {20, 49, 47},   {21, 63, 1},
        {23, 115, 110}, {24, 74, 115}, {25, 110, 69},  {27, 69, 74},  {29, 101, 102}, {34, 142, 72},  {35, 135, 134},
        {36, 67, 66},  {37, 77, 78},   {44, 103, 102}, {45, 102, 103}, {46, 59, 60},  {54, 108, 109}, {56, 121, 120},
        {61, 120, 121}, {62, 113, 114}, {63, 119, 120}, {64, 125, 116}, {65, 116, 117}, {5, -1, 13},   {67, -1, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        if (c.shownFor >= 0) {
            EXPECT_TRUE(ActorObjectProxy::IsFieldShown(c.field, c.shownFor));
        }
        EXPECT_FALSE(ActorObjectProxy::IsFieldShown(c.field, c.notFor));
    }
}

TEST_F(ActorProxy, ARecordEditIsHeldInTheFieldsRangeAndRebuildsTheActorFromItsRecord)
{
    RebuiltActor* actor = addClassActor(13);
    ActorObjectProxy* proxy = proxyOf(actor);

    // Shown as the actor reads the field: positions unsigned.
    const struct
    {
        const wchar_t* name;
        const wchar_t* value;
        int field;
        // What the signed 16-bit record holds. A position of 40000 is stored as 40000 - 65536 =
        // -25536 and still shown as 40000; 65535 is stored as -1. Other fields are held to -32768
        // and 32767. Text is read up to its first non-digit, so "12abc" gives 12 and "abc" gives
        // 0.
        short stored;
        const wchar_t* shown;
    } cases[] = {
        {L"LEFT_END", L"120", 10, 120, L"120"},
        {L"POSX", L"40000", 2, -25536, L"40000"},
        {L"KILLSCORE", L"70000", 16, 32767, L"32767"},
        {L"MUSIC_CAT_LEVEL", L"-3", 66, -3, L"-3"},
        {L"RAVEN_PECK", L"9", 12, 9, L"9"},
        {L"LEVEL", L"-40000", 9, -32768, L"-32768"},
        // Positions are unsigned: held at 0 and 65535.
        {L"POSY", L"70000", 3, -1, L"65535"},
        {L"POSX", L"-5", 2, 0, L"0"},
        {L"HP_ID", L"12abc", 7, 12, L"12"},
        {L"ID", L"abc", 1, 0, L"0"},
    };
    // RAVEN_PECK is among the cases although class 13 does not show it: hiding a field from the
    // attributes does not stop it from being set by name.
    for (const auto& c : cases) {
        SCOPED_TRACE(vuz::core::stringc(c.name).c_str());
        const size_t before = actor->Rebuilds.size();
        EXPECT_TRUE(proxy->SetStringProp(c.name, c.value, 0));
        EXPECT_EQ(actor->m_params[c.field], c.stored);
        // Exactly one rebuild for each edit; the record passed to it must already hold the new
        // value.
        ASSERT_EQ(actor->Rebuilds.size(), before + 1);
        EXPECT_EQ(actor->Rebuilds.back()[static_cast<size_t>(c.field)], c.stored) << "rebuilt from the edited record";
        EXPECT_EQ(test::texts(proxy->GetStringProp(c.name)), std::vector<std::wstring>{c.shown});
    }
    EXPECT_EQ(test::attributeNames(proxy->m_attributes).size(), 14u) << "the attributes stay as bound";
    // The attributes are a snapshot taken when the proxy was bound: LEFT_END still reads -1 there,
    // though the record was changed to 120 above. Current values come from GetStringProp.
    EXPECT_EQ(proxy->m_attributes.getAttributeAsInt("LEFT_END"), -1);
}

// Dragged in the editor, then edited: it is rebuilt where it was left, not
// back at the place its record gave it; a typed place wins, and a record
// without a place gets none.
TEST_F(ActorProxy, AnEditedActorIsRebuiltWhereItStands)
{
    RebuiltActor* placed = addClassActor(13);
    placed->m_params[CActor::RECORD_POSX] = 100;
    placed->m_params[CActor::RECORD_POSY] = 200;
    // Moved away from the (100, 200) of its record. The edit of LEFT_END below must carry this
    // place into the rebuild, cut to whole pixels: (350, 410).
    placed->SetPosition(350.7f, 410.2f, 0.0f);
    ActorObjectProxy* proxy = proxyOf(placed);
    EXPECT_TRUE(proxy->SetStringProp(L"LEFT_END", L"30", 0));
    ASSERT_EQ(placed->Rebuilds.size(), 1u);
    EXPECT_EQ(placed->Rebuilds[0][CActor::RECORD_POSX], 350);
    EXPECT_EQ(placed->Rebuilds[0][CActor::RECORD_POSY], 410);
    EXPECT_TRUE(proxy->SetStringProp(L"POSY", L"90", 0));
    EXPECT_EQ(placed->Rebuilds.back()[CActor::RECORD_POSY], 90);
    // The typed POSY replaces just that coordinate; POSX keeps the place the actor had.
    EXPECT_EQ(placed->Rebuilds.back()[CActor::RECORD_POSX], 350);

    RebuiltActor* unplaced = addClassActor(14);
    unplaced->SetPosition(20.0f, 30.0f, 0.0f);
    EXPECT_TRUE(proxyOf(unplaced)->SetStringProp(L"ID", L"4", 0));
    ASSERT_EQ(unplaced->Rebuilds.size(), 1u);
    // -1 in the record means no place, and standing at (20, 30) must not turn into one through an
    // unrelated edit.
    EXPECT_EQ(unplaced->Rebuilds[0][CActor::RECORD_POSX], -1);
    EXPECT_EQ(unplaced->Rebuilds[0][CActor::RECORD_POSY], -1);
}

// Dragged, the actor's POSX and POSY rows read where it stands, as a save
// writes it and as the actor reads it back; entered as shown, it stays.
TEST_F(ActorProxy, ThePlaceFieldsShowWhereTheActorStandsAsASaveWritesIt)
{
    RebuiltActor* placed = addClassActor(13);
    placed->m_params[CActor::RECORD_POSX] = 100;
    placed->m_params[CActor::RECORD_POSY] = 200;
    ActorObjectProxy* proxy = proxyOf(placed);
    const struct
    {
        // The places cover a dropped fraction, a value above 32767 that would turn negative if
        // read as signed, and both ends of the range: -3 is held at 0 and 70000 at 65535.
        float x, y;
        const wchar_t* shownX;
        const wchar_t* shownY;
    } places[] = {
        {350.7f, 410.2f, L"350", L"410"},
        {40000.5f, 0.0f, L"40000", L"0"},
        {-3.0f, 70000.0f, L"0", L"65535"},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(vuz::core::stringc(p.shownX).c_str());
        placed->SetPosition(p.x, p.y, 0.0f);
        EXPECT_EQ(test::texts(proxy->GetStringProp(L"POSX")), std::vector<std::wstring>{p.shownX});
        EXPECT_EQ(test::texts(proxy->GetStringProp(L"POSY")), std::vector<std::wstring>{p.shownY});
        for (int field : {CActor::RECORD_POSX, CActor::RECORD_POSY}) {
            // The saved field is a signed short, so 40000 comes back as -25536; the cast restores
            // the number the row shows.
            const int saved = static_cast<unsigned short>(GSLevel::SavedActorField(*placed, field));
            EXPECT_EQ(test::texts(proxy->GetStringProp(ActorRecords::ActorParamName[field])),
                      std::vector<std::wstring>{vuz::core::stringw(saved).c_str()})
                << "what a save writes";
        }
    }
    placed->SetPosition(350.7f, 410.2f, 0.0f);
    EXPECT_TRUE(proxy->SetStringProp(L"POSX", L"350", 0));
    // The rebuild takes the position from the record, so the actor loses its fractions, less than
    // a pixel, but does not jump back to (100, 200).
    EXPECT_EQ(placed->m_pos, vuz::core::vector3df(350.0f, 410.0f, 0.0f)) << "entered as shown: it stays";
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"HP_ID")), std::vector<std::wstring>{L"-1"}) << "held as it is";

    // A record without a place shows the field as the record holds it.
    RebuiltActor* unplaced = addClassActor(14);
    unplaced->SetPosition(20.0f, 30.0f, 0.0f);
    // The record's -1 read as an unsigned position, not the 20 where the actor stands.
    EXPECT_EQ(test::texts(proxyOf(unplaced)->GetStringProp(L"POSX")), std::vector<std::wstring>{L"65535"});
}

TEST_F(ActorProxy, UnknownNamesAreAnsweredWithOneEmptyStringAndChangeNothing)
{
    RebuiltActor* actor = addClassActor(13);
    ActorObjectProxy* proxy = proxyOf(actor);
    short before[CActor::RECORD_FIELD_COUNT];
    std::memcpy(before, actor->m_params, sizeof before);
    // Near misses beside plain unknowns: wrong case, a trailing space, a field that is kept
    // hidden, and the kill score's label without its colon.
    for (const wchar_t* name : {L"", L"posx", L"BANDED_TRIGGERS", L"Rect", L"$Type", L"POSX ", L"Kill Me U Got Score"}) {
        SCOPED_TRACE(vuz::core::stringc(name).c_str());
        // True does not mean that something was changed: an unknown name is answered the same way
        // as an edit that worked.
        EXPECT_TRUE(proxy->SetStringProp(name, L"5", 3));
        EXPECT_EQ(test::texts(proxy->GetStringProp(name)), std::vector<std::wstring>{L""});
    }
    EXPECT_EQ(std::memcmp(before, actor->m_params, sizeof before), 0);
    EXPECT_TRUE(actor->Rebuilds.empty());
}

TEST_F(ActorProxy, TheKillScoreGoesToEveryActorOfTheClassHeldInTheRecordsRange)
{
    RebuiltActor* first = addClassActor(13);
    RebuiltActor* other = addClassActor(14);
    RebuiltActor* second = addClassActor(13);
    other->m_killScore = 5;
    other->m_params[CActor::RECORD_KILLSCORE] = 5;
    ActorObjectProxy* proxy = proxyOf(first);

    EXPECT_TRUE(proxy->SetStringProp(L"Kill Me U Got Score:", L"70000", 0));
    // An edit through the first actor's proxy reaches the second as well. The record and the live
    // score change together and without a rebuild, and 70000 is held to the record's 32767 in
    // both.
    for (RebuiltActor* actor : {first, second}) {
        EXPECT_EQ(actor->m_params[CActor::RECORD_KILLSCORE], 32767);
        EXPECT_EQ(actor->m_killScore, 32767) << "played as it will be saved";
        EXPECT_TRUE(actor->Rebuilds.empty());
    }
    EXPECT_EQ(other->m_params[CActor::RECORD_KILLSCORE], 5);
    EXPECT_EQ(other->m_killScore, 5);
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"Kill Me U Got Score:")), std::vector<std::wstring>{L"32767"});

    // The actors of a class are found through the current level, so without one even the proxy's
    // own actor keeps its score.
    Game::RegisterCurrentLevel(nullptr);
    EXPECT_TRUE(proxy->SetStringProp(L"Kill Me U Got Score:", L"12", 0));
    EXPECT_EQ(first->m_killScore, 32767) << "no level: nothing";
}

TEST_F(ActorProxy, ThePositionIsTheActorsTruncatedAndCannotBeSet)
{
    RebuiltActor* actor = addClassActor(13);
    actor->m_pos = vuz::core::vector3df(10.9f, -3.7f, 8.0f);
    ActorObjectProxy* proxy = proxyOf(actor);
    // Truncation goes towards zero, so -3.7 becomes -3 and not -4, and the depth of 8 is reported
    // as 0.
    EXPECT_EQ(proxy->GetPosition(), vuz::core::vector3df(10.0f, -3.0f, 0.0f));
    vuz::core::vector3df elsewhere(99.0f, 99.0f, 0.0f);
    proxy->SetPosition(elsewhere);
    EXPECT_EQ(actor->m_pos, vuz::core::vector3df(10.9f, -3.7f, 8.0f));
}

TEST_F(ActorProxy, WithoutAnActorEveryAnswerIsNeutral)
{
    // Binding to null is allowed and gives an empty attribute list; the calls below must then
    // answer without touching an actor.
    ActorObjectProxy* proxy = proxyOf(nullptr);
    EXPECT_EQ(proxy->m_attributes.getAttributeCount(), 0u);
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"POSX")), std::vector<std::wstring>{L""});
    // Still true with no actor to change, as for an unknown name.
    EXPECT_TRUE(proxy->SetStringProp(L"POSX", L"1", 0));
    EXPECT_FALSE(proxy->GetBoolProp(L"Easy"));
    EXPECT_EQ(proxy->GetPosition(), vuz::core::vector3df(0.0f, 0.0f, 0.0f));
}

} // namespace
