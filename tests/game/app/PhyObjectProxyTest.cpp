/*
 * Checks how the two editor proxies show and edit the physics shape picked in the Physics
 * singleton. The fixture writes a small map to disk and loads it through Physics, so the proxies
 * work on real boxes and a real line. A test picks a shape by setting m_selectedBox or
 * m_selectedLine, then reads and writes properties by name and compares them with the shape
 * itself. The box proxy copies the selection into its attributes when bound, so the box must be
 * picked before boxProxy() is called.
 */
#include "app/PhyBoxObjectProxy.h"
#include "app/PhyLineObjectProxy.h"

#include "ObjectProxyFixture.h"

#include "ai/framework/CLinePhysics.h"
#include "ai/framework/Physics.h"
#include "common/base/SafeDelete.h"
#include "contentgen/PhysicsMap.h"

namespace {

using Texts = std::vector<std::wstring>;

// The order matters, as markedAt picks by position, but a position is not a bit number: Tyre at 1
// is category 4, Hurt at 5 is 64 and Roller at 9 is 4096.
const Texts BOX_TYPES = {L"Ground", L"Tyre",     L"Slide",           L"Solid",  L"Slide Down",
                         L"Hurt",   L"Cover",    L"Transfer",        L"Slide down fast", L"Roller"};
// Here too position and value differ: Slope at 2 is line type 4, Pure at 5 is 64.
const Texts LINE_TYPES = {L"Wall", L"Path", L"Slope", L"Slope_auto", L"Slope_manu", L"Pure"};

// Takes the names by value, so the shared lists stay unmarked. With LINE_TYPES and 2 the third
// entry becomes "*Slope". The index is not checked and must lie within the list.
Texts markedAt(Texts names, int marked)
{
    names[static_cast<size_t>(marked)] = L"*" + names[static_cast<size_t>(marked)];
    return names;
}

// A world of two ground boxes (a hurting one facing right and up, a moving
// one) and one sloped line.
class PhyProxy : public test::ObjectProxyTest
{
protected:
    // The asserts stop a test here if the map can't be written or loads with the wrong number of
    // boxes; the line is not counted among them.
    void SetUp() override
    {
        test::ObjectProxyTest::SetUp();
        contentgen::PhysicsMapData map;
        // Box 0 has direction bits 0x41, which is bit 0 (Right) plus bit 6 (Up), and damage 25.
        // The edit test starts from these values.
        map.Records = {contentgen::physicsRect(64, 0x41, 25, 0, 0, 40, 40),
                       contentgen::physicsRect(1024, 0, 0, 100, 0, 140, 40),
                       contentgen::physicsLine(4, {point(0, 100), point(200, 120)})};
        std::string error;
        const std::vector<std::uint8_t> bytes = contentgen::writePhysicsMap(map, &error);
        ASSERT_FALSE(bytes.empty()) << error;
        Saves->write("map.bin", std::string(bytes.begin(), bytes.end()));
        physics().Create(Saves->path("map.bin").c_str());
        ASSERT_EQ(physics().GetGroundBoxCount(), 2);
    }

    // The proxies go while the world they were bound to still exists. The singleton is then
    // deleted so that the next test loads its own world.
    void TearDown() override
    {
        for (ObjectProxy* proxy : Proxies)
            proxy->drop();
        SAFE_DELETE(Physics::Instance());
        test::ObjectProxyTest::TearDown();
    }

    // Coordinates are stored as unsigned 16-bit values, so a negative one would wrap: -1 becomes
    // 65535.
    static contentgen::PhysicsPoint point(int x, int y)
    {
        contentgen::PhysicsPoint p;
        p.X = static_cast<std::uint16_t>(x);
        p.Y = static_cast<std::uint16_t>(y);
        return p;
    }

    static Physics& physics() { return *Physics::GetSingleton(); }

    // SetPhyBox reads the selection at this moment; a box picked later does not fill the
    // attributes. The fixture keeps the pointer and drops it in TearDown, so a test must not drop
    // it.
    PhyBoxObjectProxy* boxProxy()
    {
        PhyBoxObjectProxy* proxy = new PhyBoxObjectProxy();
        proxy->SetPhyBox();
        Proxies.push_back(proxy);
        return proxy;
    }

    // Needs no binding step: the line proxy looks up the selected line at each call, so it may be
    // made before a line is picked.
    PhyLineObjectProxy* lineProxy()
    {
        PhyLineObjectProxy* proxy = new PhyLineObjectProxy();
        Proxies.push_back(proxy);
        return proxy;
    }

    // Needs a valid m_selectedBox. The cast from the untyped user data is unchecked and relies on
    // ground boxes carrying ShapeProperties.
    const ShapeProperties& selectedBoxProperties()
    {
        return *static_cast<const ShapeProperties*>(physics().GetGroundBox(physics().m_selectedBox)->GetUserData());
    }

    std::vector<ObjectProxy*> Proxies;
};

// Up_Right is a bit of its own (bit 7), so it stays false although Up and Right are both set. As
// text, a direction reads as one empty string; its value comes through the attributes or
// GetBoolProp.
TEST_F(PhyProxy, TheBoxProxyShowsTheSelectedBoxsDirectionsTypeAndDamage)
{
    physics().m_selectedBox = 0;
    PhyBoxObjectProxy* proxy = boxProxy();
    EXPECT_EQ(proxy->m_type, ObjectProxy::PROXY_PHY_BOX);
    EXPECT_EQ(test::attributeNames(proxy->m_attributes),
              (std::vector<std::string>{"Right", "Down_Right", "Down", "Down_Left", "Left", "Up_Left", "Up", "Up_Right",
                                        "Param"}));
    EXPECT_TRUE(proxy->m_attributes.getAttributeAsBool("Right"));
    EXPECT_TRUE(proxy->m_attributes.getAttributeAsBool("Up"));
    EXPECT_FALSE(proxy->m_attributes.getAttributeAsBool("Up_Right"));
    EXPECT_EQ(proxy->m_attributes.getAttributeAsInt("Param"), 25);
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"$Type")), markedAt(BOX_TYPES, 5));
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"Param")), Texts{L"25"});
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"Rect")), Texts{L""});
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"Right")), Texts{L""});
}

// Category 1024 has no entry in the type list, so the names come back without a star.
TEST_F(PhyProxy, AMovingBoxMarksNoType)
{
    physics().m_selectedBox = 1;
    EXPECT_EQ(test::texts(boxProxy()->GetStringProp(L"$Type")), BOX_TYPES);
}

// SetStringProp returns true even when there is nothing to edit, so its result does not tell
// whether a value changed; the categories are checked for that.
TEST_F(PhyProxy, WithoutASelectionTheBoxProxyShowsNothingAndChangesNothing)
{
    PhyBoxObjectProxy* proxy = boxProxy();
    EXPECT_EQ(proxy->m_attributes.getAttributeCount(), 0u);
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"$Type")), BOX_TYPES);
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"Param")), Texts{L""});
    EXPECT_TRUE(proxy->SetStringProp(L"$Type", L"Tyre", 0));
    EXPECT_TRUE(proxy->SetStringProp(L"Param", L"3", 0));
    EXPECT_FALSE(proxy->GetBoolProp(L"Right"));
    EXPECT_EQ(physics().GetGroundBox(0)->GetFilterData().categoryBits, 64);
    EXPECT_EQ(physics().GetGroundBox(1)->GetFilterData().categoryBits, 1024);
    EXPECT_EQ(proxy->GetPosition(), vuz::core::vector3df(0.0f, 0.0f, 0.0f));
}

TEST_F(PhyProxy, BoxEditsReachTheSelectedBox)
{
    physics().m_selectedBox = 0;
    PhyBoxObjectProxy* proxy = boxProxy();
    // Each row gives the box's whole state after its edit, and edits add up, so the order of rows
    // matters. Down_Right turns 0x41 into 0x43, clearing Right leaves 0x42, and Up_Right adds 0x80
    // for 0xC2. Param is limited to -32768 to 65535 and then kept as a signed 16-bit number: 70000
    // becomes 65535 and reads -1, 40000 reads 40000 - 65536 = -25536, and -40000 stops at -32768.
    const struct
    {
        const wchar_t* name;
        const wchar_t* value;
        int type;
        int direction;
        int damage;
    } edits[] = {
        {L"$Type", L"Tyre", 4, 0x41, 25},       {L"$Type", L"tyre", 4, 0x41, 25},   {L"$Type", L"Roller", 4096, 0x41, 25},
        {L"Down_Right", L"1", 4096, 0x43, 25},  {L"Right", L"0", 4096, 0x42, 25},   {L"Up_Right", L"7", 4096, 0xC2, 25},
        {L"Param", L"-9", 4096, 0xC2, -9},      {L"Param", L"70000", 4096, 0xC2, -1}, {L"Rect", L"1,2", 4096, 0xC2, -1},
        {L"up", L"1", 4096, 0xC2, -1},        {L"Param", L"65535", 4096, 0xC2, -1}, {L"Param", L"40000", 4096, 0xC2, -25536},
        {L"Param", L"-40000", 4096, 0xC2, -32768},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(vuz::core::stringc(e.name).c_str());
        EXPECT_TRUE(proxy->SetStringProp(e.name, e.value, 0));
        EXPECT_EQ(physics().GetGroundBox(0)->GetFilterData().categoryBits, e.type);
        EXPECT_EQ(selectedBoxProperties().m_direction, e.direction);
        EXPECT_EQ(selectedBoxProperties().m_damage, e.damage);
        // The flags read back as the box holds them now, not as bound.
        for (int bit = 0; bit < PhyBoxObjectProxy::DIRECTION_COUNT; ++bit)
            EXPECT_EQ(proxy->GetBoolProp(PhyBoxObjectProxy::DIRECTION_LIST[bit]), (e.direction & (1 << bit)) != 0)
                << PhyBoxObjectProxy::DIRECTION_LIST[bit];
    }
    EXPECT_EQ(physics().GetGroundBox(1)->GetFilterData().categoryBits, 1024) << "only the selected box";
    EXPECT_EQ(proxy->m_attributes.getAttributeAsInt("Param"), 25) << "the attributes stay as bound";
}

TEST_F(PhyProxy, TheLineProxyShowsAndSetsTheSelectedLinesType)
{
    PhyLineObjectProxy* proxy = lineProxy();
    EXPECT_EQ(proxy->m_type, ObjectProxy::PROXY_PHY_LINE);
    EXPECT_EQ(proxy->m_attributes.getAttributeCount(), 0u);
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"$Type")), LINE_TYPES) << "no line selected";
    EXPECT_TRUE(proxy->SetStringProp(L"$Type", L"Pure", 0));
    EXPECT_EQ(Level->GetLinePhysics()->GetLine(0)->type, 4);

    // The same proxy, made before this selection, now shows and edits the line.
    physics().m_selectedLine = 0;
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"$Type")), markedAt(LINE_TYPES, 2));
    EXPECT_TRUE(proxy->SetStringProp(L"$Type", L"Pure", 0));
    EXPECT_EQ(Level->GetLinePhysics()->GetLine(0)->type, 64);
    EXPECT_TRUE(proxy->SetStringProp(L"$Type", L"Ground", 0));
    EXPECT_EQ(Level->GetLinePhysics()->GetLine(0)->type, 64) << "not a line type";
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"$Type")), markedAt(LINE_TYPES, 5));
    EXPECT_EQ(test::texts(proxy->GetStringProp(L"Rect")), Texts{L""});
    EXPECT_TRUE(proxy->SetStringProp(L"Rect", L"5,5", 0));
}

// The position comes from the grab point and not from a shape: the line proxy reports it with no
// line selected, and SetPosition leaves it unchanged. Both coordinates are exact in a float, so
// they can be compared for equality.
TEST_F(PhyProxy, BothProxiesStandWhereTheEditorGrabbedTheSelection)
{
    physics().m_selectedBox = 0;
    physics().SetGrabPoint(120.75f, -8.5f);
    PhyBoxObjectProxy* box = boxProxy();
    PhyLineObjectProxy* line = lineProxy();
    EXPECT_EQ(box->GetPosition(), vuz::core::vector3df(120.75f, -8.5f, 0.0f));
    EXPECT_EQ(line->GetPosition(), vuz::core::vector3df(120.75f, -8.5f, 0.0f));
    vuz::core::vector3df elsewhere(1.0f, 2.0f, 3.0f);
    box->SetPosition(elsewhere);
    line->SetPosition(elsewhere);
    EXPECT_EQ(box->GetPosition(), vuz::core::vector3df(120.75f, -8.5f, 0.0f));
    EXPECT_TRUE(box->GetBoolProp(L"Right")) << "the selected box faces right";
    EXPECT_FALSE(box->GetBoolProp(L"Param")) << "no direction";
}

} // namespace
