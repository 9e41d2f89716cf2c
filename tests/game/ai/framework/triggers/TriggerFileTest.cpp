/*
 * Checks how triggers are read from and written to XML, how they test boxes, points and distances,
 * and what is drawn for them in the editor. Reading tests put text into a numbered file, pass it
 * through CTriggerFile::Read and take ownership of the raw pointers it lists. Writing tests only
 * lend their triggers to CTriggerFile::Write, then inspect the file or read it back. These tests
 * share a fixture whose level supplies the names that stand for level indices in a file. The
 * overlap, point and distance tests use a bare trigger without that fixture, and the drawing test
 * hangs a recording driver on the engine's root, which it must take off again.
 */
#include "ai/framework/triggers/CTreasureBox.h"
#include "ai/framework/triggers/CTrigger.h"
#include "ai/framework/triggers/CTriggerBoss.h"
#include "ai/framework/triggers/CTriggerCameraLock.h"
#include "ai/framework/triggers/CTriggerCheckPoint.h"
#include "ai/framework/triggers/CTriggerClimbUp.h"
#include "ai/framework/triggers/CTriggerFile.h"
#include "ai/framework/triggers/CTriggerFlyingCow.h"
#include "ai/framework/triggers/CTriggerLevelEnd.h"
#include "ai/framework/triggers/CTriggerPosition.h"
#include "ai/framework/triggers/CTriggerRollUp.h"
#include "ai/framework/triggers/CTriggerSuperJump.h"
#include "ai/framework/triggers/CTriggerSwing.h"
#include "ai/framework/triggers/CTriggerTransfer.h"
#include "ai/framework/triggers/CTriggerVehicleExit.h"
#include "io/IFileSystem.h"
#include "io/IXMLWriter.h"
#include "video/CNullDriver.h"

#include "game/ai/framework/ActorTestSupport.h"
#include "game/ai/framework/triggers/TriggerTestSupport.h"
#include "common/text/TextForms.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using vuz::core::rect;
// Owns its triggers: they are deleted through the base class when the list goes out of scope.
typedef std::vector<std::unique_ptr<CTrigger>> Triggers;

// Trigger files read and written through the engine's file system, with a
// level whose table names the levels.
class TriggerFile : public test::ActorFrameTest
{
protected:
    vuz::io::IFileSystem* files() { return Device->getFileSystem(); }

    // Takes over the raw pointers that Read has put in the list. Call it once for a list, since a
    // second call would give the same triggers two owners and delete them twice.
    Triggers own(const vuz::core::array<CTrigger*>& list)
    {
        Triggers owned;
        for (unsigned i = 0; i < list.size(); ++i)
            owned.emplace_back(list[i]);
        return owned;
    }

    // The reader is dropped here because createXMLReader hands its reference to the caller. A
    // reader that can't be made fails the test without stopping it, because an ASSERT can't be
    // used in a function that returns a value.
    Triggers readFile(const std::string& path, int* maxId = nullptr)
    {
        vuz::io::IXMLReader* reader = files()->createXMLReader(path.c_str());
        EXPECT_NE(reader, nullptr) << path;
        vuz::core::array<CTrigger*> list;
        CTriggerFile::Read(reader, list, maxId);
        if (reader)
            reader->drop();
        return own(list);
    }

    // The counter gives each document a file name of its own, so a test can read several texts in
    // turn without overwriting one.
    Triggers readText(const std::string& xml, int* maxId = nullptr)
    {
        return readFile(Dir.write("triggers" + std::to_string(Files++) + ".xml", xml), maxId);
    }

    // One trigger of the Type holding the elements.
    std::unique_ptr<CTrigger> readOne(int type, const std::string& elements)
    {
        // Passing through readText means even a single trigger takes the whole path from file to
        // object. If none was built, the size check records a failure and the result is null, so
        // callers that go on to use the object depend on a Type the factory knows.
        Triggers read = readText("<Triggers><Trigger Type=\"" + std::to_string(type) + "\">\n" + elements +
                                 "\n</Trigger></Triggers>");
        EXPECT_EQ(read.size(), 1u);
        return read.empty() ? nullptr : std::move(read[0]);
    }

    // Borrows the triggers: the engine's array gets copies of the pointers, and the caller still
    // has to free the objects. The writer is dropped before the path is returned, so that the file
    // is finished and closed when the caller opens it.
    std::string write(const std::vector<CTrigger*>& list)
    {
        const std::string path = Dir.path("written" + std::to_string(Files++) + ".xml");
        vuz::io::IXMLWriter* writer = files()->createXMLWriter(path.c_str());
        EXPECT_NE(writer, nullptr);
        vuz::core::array<CTrigger*> triggers;
        for (CTrigger* trigger : list)
            triggers.push_back(trigger);
        CTriggerFile::Write(writer, triggers);
        if (writer)
            writer->drop();
        return path;
    }

    // The attribute of the first element of that name in the file.
    std::wstring attributeIn(const std::string& path, const wchar_t* element, const wchar_t* attribute)
    {
        vuz::io::IXMLReader* reader = files()->createXMLReader(path.c_str());
        std::wstring value;
        // Stops at the first element of that name, at whatever depth. A missing element and a
        // missing attribute both give an empty string, so a test for an empty result can't tell
        // them apart.
        while (reader && reader->read()) {
            if (reader->getNodeType() == vuz::io::XN_ELEMENT && std::wstring(reader->getNodeName()) == element) {
                value = reader->getAttributeValueSafe(attribute);
                break;
            }
        }
        if (reader)
            reader->drop();
        return value;
    }

    // Starts with the names menu, newScrapvale and junkyard at indices 0, 1 and 2. The transfer
    // tests below depend on that order.
    test::TriggerLevel World;
    // Shared by readText, write and the tests that name files themselves, so names with the same
    // stem don't repeat within a test.
    int Files = 0;
};

TEST_F(TriggerFile, TheBoxAndFlagElementsGiveTheRectangleIdAndFlags)
{
    struct Case
    {
        const char* name;
        std::string xml;
        // Runs parallel to ids, with one entry for each trigger that is built, in file order.
        // Triggers of an unknown Type have no entry.
        std::vector<rect<int>> rects;
        std::vector<int> ids;
        // The largest id met on a box inside a trigger that was built, even if a later box
        // replaced it: boxes with ids 8 and 5 leave the trigger with 5 but give 8 here. The box
        // with id 40 outside a trigger doesn't count, which leaves 6.
        int maxId;
    } cases[] = {
        {"two numbers", "<Trigger Type=\"65536\"><Box data=\"10,20\" id=\"3\"/></Trigger>", {{10, 20, 0, 0}}, {3}, 3},
        {"no attributes", "<Trigger Type=\"65536\"><Box/></Trigger>", {{0, 0, 0, 0}}, {0}, 0},
        {"no box", "<Trigger Type=\"65536\"><Flag flag=\"0\"/></Trigger>", {{0, 0, 0, 0}}, {0}, 0},
        {"a field that is no number ends the rectangle",
         "<Trigger Type=\"65536\"><Box data=\"-5,x,7,8\" id=\"1\"/></Trigger>", {{-5, 0, 0, 0}}, {1}, 1},
        {"the second box wins, the larger id counts",
         "<Trigger Type=\"65536\"><Box data=\"1,1,2,2\" id=\"8\"/><Box data=\"3,3,4,4\" id=\"5\"/></Trigger>",
         {{3, 3, 4, 4}}, {5}, 8},
        {"an unknown Type builds nothing, the file reads on",
         "<Trigger Type=\"12345\"><Box data=\"1,2,3,4\" id=\"9\"/></Trigger>"
         "<Trigger Type=\"8388608\"><Box data=\"1,2,3,4\" id=\"10\"/></Trigger>"
         "<Trigger Type=\"256\"><Box data=\"5,6,7,8\" id=\"2\"/></Trigger>",
         {{1, 2, 3, 4}, {5, 6, 7, 8}}, {10, 2}, 10},
        {"elements outside a trigger are passed over",
         "<Box data=\"9,9,9,9\" id=\"40\"/><Trigger Type=\"512\"/><Other><Trigger Type=\"1024\">"
         "<Box data=\"1,2,3,4\" id=\"6\"/></Trigger></Other>",
         {{0, 0, 0, 0}, {1, 2, 3, 4}}, {0, 6}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at a value no case expects, so a Read that never set it would fail even where the
        // expected maximum is 0.
        int maxId = -1;
        const Triggers read = readText("<Triggers>" + c.xml + "</Triggers>", &maxId);
        // Has to stop the test on a mismatch, because the loop uses the index of a read trigger to
        // look into the expected lists.
        ASSERT_EQ(read.size(), c.rects.size());
        // The pin expected for a box is 6 wide and 10 high and stands on its top-left corner: a
        // box at (10, 20) gives (10, 10, 16, 20).
        for (size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i]->m_rect, c.rects[i]);
            EXPECT_EQ(read[i]->m_id, c.ids[i]);
            // The editor's pin follows the box.
            EXPECT_EQ(read[i]->m_pinRect, rect<int>(c.rects[i].UpperLeftCorner.X, c.rects[i].UpperLeftCorner.Y - 10,
                                                    c.rects[i].UpperLeftCorner.X + 6, c.rects[i].UpperLeftCorner.Y));
        }
        EXPECT_EQ(maxId, c.maxId);
    }
    EXPECT_EQ(CTrigger::CreateByType(12345), nullptr);
}

// A document of another kind, whole, is refused rather than read as a
// level without triggers; a trigger file of none, or triggers without the
// root, still read.
TEST_F(TriggerFile, ADocumentWithNeitherTheRootNorATriggerIsRefused)
{
    const struct
    {
        const char* xml;
        // What Read returns. It is about the kind of document and not the number of triggers: an
        // empty root is accepted, and so is a Trigger element of unknown Type that builds nothing.
        // Names are matched by case, so a lower-case root is refused.
        bool read;
        size_t triggers;
    } cases[] = {
        {"<Triggers/>", true, 0},
        {"<Triggers>\n<!-- all deleted -->\n</Triggers>", true, 0},
        {"<Trigger Type=\"256\"/>", true, 1},
        {"<Other><Trigger Type=\"12345\"/></Other>", true, 0},
        {"<Bonuses>\n<Bonus><CLASS_ID data=\"1\"/></Bonus>\n</Bonuses>", false, 0},
        {"<Actors>\n<Actor><CLASS_ID data=\"1\"/></Actor>\n</Actors>", false, 0},
        {"<triggers/>", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        vuz::io::IXMLReader* reader = files()->createXMLReader(Dir.write("kind" + std::to_string(Files++) + ".xml",
                                                                         "<?xml version=\"1.0\"?>\n" +
                                                                             std::string(c.xml))
                                                                   .c_str());
        ASSERT_NE(reader, nullptr);
        vuz::core::array<CTrigger*> list;
        // Made anew for each case, so that a message from a refused document can't carry over into
        // the next one, where an empty message is expected.
        CTriggerFile::Faults faults;
        EXPECT_EQ(CTriggerFile::Read(reader, list, nullptr, &faults), c.read);
        reader->drop();
        // Takes ownership for refused documents too, so that triggers listed in spite of the
        // refusal would be counted and freed.
        const Triggers read = own(list);
        EXPECT_EQ(read.size(), c.triggers);
        EXPECT_EQ(std::string(faults.document),
                  c.read ? "" : "not a trigger file: no <Triggers> root and no <Trigger> element");
    }
}

// Each kind gets a box and nothing else, so what the checks see are the values set at
// construction, untouched by the reader.
TEST_F(TriggerFile, AKindWithoutItsOwnElementsKeepsItsDefaults)
{
    const std::string box = "<Box data=\"1,2,3,4\" id=\"1\"/>";
    struct Case
    {
        int type;
        // Separate from the Type number in the file: 262144 and 8388608 both carry the boss tag
        // but build different classes.
        TQ_MESSAGE_TAG tag;
        // Receives the base class and casts down. A cast to a reference throws if the factory
        // built the wrong class, which fails the test; kinds with no value to check compare a
        // pointer cast with null instead.
        std::function<void(const CTrigger&)> check;
    } cases[] = {
        {256, TQ_MESSAGE_TAG_CLIMB_UP,
         [](const CTrigger& t) { EXPECT_TRUE(dynamic_cast<const CTriggerClimbUp&>(t).m_bClimbDir); }},
        {512, TQ_MESSAGE_TAG_CAMERA_LOCK,
         [](const CTrigger& t) {
             const auto& lock = dynamic_cast<const CTriggerCameraLock&>(t);
             EXPECT_EQ(lock.GetLockDirection(), LOCK_CAMERA_NONE);
             EXPECT_EQ(lock.GetLockType(), LOCK_CAMERA_BLOCKER);
         }},
        {1024, TQ_MESSAGE_TAG_ROLL_UP,
         [](const CTrigger& t) { EXPECT_EQ(dynamic_cast<const CTriggerRollUp&>(t).m_speed, 0); }},
        {8192, TQ_MESSAGE_TAG_SWING,
         [](const CTrigger& t) { EXPECT_EQ(dynamic_cast<const CTriggerSwing&>(t).m_param, 0); }},
        {65536, TQ_MESSAGE_TAG_LEVEL_END,
         [](const CTrigger& t) { EXPECT_NE(dynamic_cast<const CTriggerLevelEnd*>(&t), nullptr); }},
        {131072, TQ_MESSAGE_TAG_TRANSFER,
         [](const CTrigger& t) {
             const auto& transfer = dynamic_cast<const CTriggerTransfer&>(t);
             // These defaults hold only while there is no transferparam element. Once one is
             // present, its missing attributes give index 1, destination 0,0 and time 0 instead,
             // as the transfer cases further down show.
             EXPECT_EQ(transfer.m_levelIdx, 0);
             EXPECT_EQ(transfer.m_time, 1000);
             EXPECT_EQ(transfer.m_destX, -1);
             EXPECT_EQ(transfer.m_destY, -1);
             EXPECT_FALSE(transfer.m_bAnyone);
         }},
        {262144, TQ_MESSAGE_TAG_BOSS,
         [](const CTrigger& t) {
             const auto& boss = dynamic_cast<const CTriggerBoss&>(t);
             EXPECT_EQ(boss.m_bossId, -1);
             EXPECT_FALSE(boss.m_bWarning);
             EXPECT_EQ(boss.m_textId, 0);
             EXPECT_EQ(boss.m_type, 0);
             EXPECT_FALSE(boss.m_bReactivate);
             EXPECT_EQ(boss.m_delayTime, 0);
             EXPECT_FALSE(boss.m_bMultiPlayer);
             EXPECT_FALSE(boss.m_bTriggered);
         }},
        {524288, TQ_MESSAGE_TAG_CHECK_POINT_TRIGGER,
         [](const CTrigger& t) { EXPECT_EQ(dynamic_cast<const CTriggerCheckPoint&>(t).m_index, 0); }},
        {1048576, TQ_MESSAGE_TAG_SUPER_JUMP,
         [](const CTrigger& t) { EXPECT_EQ(dynamic_cast<const CTriggerSuperJump&>(t).m_speed, 0); }},
        {2097152, TQ_MESSAGE_TAG_VEHICLE_EXIT,
         [](const CTrigger& t) { EXPECT_NE(dynamic_cast<const CTriggerVehicleExit*>(&t), nullptr); }},
        {4194304, TQ_MESSAGE_TAG_POSITION,
         [](const CTrigger& t) { EXPECT_NE(dynamic_cast<const CTriggerPosition*>(&t), nullptr); }},
        {16777216, TQ_MESSAGE_TAG_FLYING_COW,
         [](const CTrigger& t) { EXPECT_FALSE(dynamic_cast<const CTriggerFlyingCow&>(t).m_bTriggered); }},
        // The box carries the boss tag under a Type of its own.
        {8388608, TQ_MESSAGE_TAG_BOSS,
         [](const CTrigger& t) {
             const auto& box = dynamic_cast<const CTreasureBox&>(t);
             EXPECT_EQ(box.m_treasureCount, 0);
             EXPECT_FALSE(box.m_bHitLatch);
             EXPECT_TRUE(box.m_treasures.empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::unique_ptr<CTrigger> trigger = readOne(c.type, box);
        ASSERT_NE(trigger, nullptr);
        EXPECT_EQ(trigger->m_tag, c.tag);
        // Asks the object for its Type again, which is the number it would have to be written
        // under to come back as the same class.
        EXPECT_EQ(trigger->GetFileType(), c.type);
        EXPECT_EQ(trigger->m_sub, -1);
        EXPECT_EQ(trigger->m_sysFlag, 0);
        EXPECT_TRUE(trigger->m_bActive);
        EXPECT_TRUE(trigger->m_bResettable);
        c.check(*trigger);
    }
}

TEST_F(TriggerFile, EveryKindWrittenReadsBackEqual)
{
    // Stamps the fields common to all kinds. The rectangle is derived from the id, so two triggers
    // that swapped places would be noticed: id 1 gives (-40, 20, 301, 4000) and id 2 gives (-80,
    // 20, 302, 4000).
    auto base = [](CTrigger* t, int id) {
        t->m_rect = rect<int>(-40 * id, 20, 300 + id, 4000);
        t->m_id = id;
        t->m_sysFlag = 0x11;
        return t;
    };
    // The typed pointers serve twice: to set the values here, and further down to name the class
    // to cast to. Ownership passes to originals once the whole list is built.
    auto* climb = new CTriggerClimbUp();
    climb->m_bClimbDir = false;
    auto* lock = new CTriggerCameraLock();
    lock->SetLockDirection(LOCK_CAMERA_LEFT);
    lock->SetLockType(LOCK_CAMERA_LOCKER);
    auto* blocker = new CTriggerCameraLock();
    // The lock type is left alone, so this one shows that the default blocker survives the trip as
    // well.
    blocker->SetLockDirection(LOCK_CAMERA_DOWN);
    // Two edges at once have no word: no lock element is written.
    auto* twoEdges = new CTriggerCameraLock();
    // The combination is no enumerator of its own, hence the cast. With no lock element written,
    // the locker type set on the next line is lost too, and index 3 is expected back with no
    // direction and as a blocker.
    twoEdges->SetLockDirection(static_cast<LOCK_CAMERA_DIRECTION>(LOCK_CAMERA_LEFT | LOCK_CAMERA_UP));
    twoEdges->SetLockType(LOCK_CAMERA_LOCKER);
    auto* roll = new CTriggerRollUp();
    roll->m_speed = -900;
    auto* swing = new CTriggerSwing();
    swing->m_param = 1;
    auto* transfer = new CTriggerTransfer();
    transfer->m_levelIdx = 2;
    transfer->m_destX = 300;
    transfer->m_destY = -5;
    transfer->m_time = 2500;
    auto* never = new CTriggerTransfer();
    // A special time value has to survive as it is, since the reader has no other sign of it.
    never->m_time = CTriggerTransfer::NEVER;
    auto* boss = new CTriggerBoss();
    boss->m_bossId = 12;
    boss->m_bWarning = true;
    boss->m_textId = 3;
    boss->m_type = 2;
    boss->m_bReactivate = true;
    boss->m_delayTime = 1500;
    boss->m_bMultiPlayer = true;
    auto* checkPoint = new CTriggerCheckPoint();
    checkPoint->m_index = 5;
    auto* jump = new CTriggerSuperJump();
    jump->m_speed = -1200;
    auto* cow = new CTriggerFlyingCow();
    cow->m_bTriggered = true;
    // The order matters: the checks at the end address the triggers by their position in this
    // list, so a new kind is best appended, or the indices there have to be moved.
    std::vector<CTrigger*> written = {climb, lock, blocker, twoEdges, roll, swing, new CTriggerLevelEnd(), transfer,
                                      never, boss, checkPoint, jump, new CTriggerVehicleExit(), new CTriggerPosition(),
                                      cow, new CTreasureBox()};
    // Declared before the writing and alive to the end of the test, because the file is written
    // from these objects and the comparison reads them again.
    Triggers originals;
    for (size_t i = 0; i < written.size(); ++i)
        originals.emplace_back(base(written[i], static_cast<int>(i) + 1));

    const Triggers read = readFile(write(written));
    ASSERT_EQ(read.size(), originals.size());
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        const CTrigger& a = *originals[i];
        const CTrigger& b = *read[i];
        // Applied to references, typeid gives the class of the object itself and not CTrigger, so
        // this compares the concrete kinds.
        EXPECT_EQ(typeid(a), typeid(b));
        EXPECT_EQ(b.m_tag, a.m_tag);
        EXPECT_EQ(b.m_rect, a.m_rect);
        EXPECT_EQ(b.m_id, a.m_id);
        EXPECT_EQ(b.GetTriggerSysFlag(), 0x11);
    }
    // The second argument only lends its type and is never followed. That is why the one lock
    // pointer can serve for indices 1, 2 and 3, and transfer for both 7 and 8.
    auto as = [&](size_t i, auto* kind) { return dynamic_cast<decltype(kind)>(read[i].get()); };
    EXPECT_FALSE(as(0, climb)->m_bClimbDir);
    EXPECT_EQ(as(1, lock)->GetLockDirection(), LOCK_CAMERA_LEFT);
    EXPECT_EQ(as(1, lock)->GetLockType(), LOCK_CAMERA_LOCKER);
    EXPECT_EQ(as(2, lock)->GetLockDirection(), LOCK_CAMERA_DOWN);
    EXPECT_EQ(as(2, lock)->GetLockType(), LOCK_CAMERA_BLOCKER);
    EXPECT_EQ(as(3, lock)->GetLockDirection(), LOCK_CAMERA_NONE);
    EXPECT_EQ(as(3, lock)->GetLockType(), LOCK_CAMERA_BLOCKER);
    EXPECT_EQ(as(4, roll)->m_speed, -900);
    EXPECT_EQ(as(5, swing)->m_param, 1);
    EXPECT_EQ(as(7, transfer)->m_levelIdx, 2);
    EXPECT_EQ(as(7, transfer)->m_destX, 300);
    EXPECT_EQ(as(7, transfer)->m_destY, -5);
    EXPECT_EQ(as(7, transfer)->m_time, 2500);
    EXPECT_EQ(as(8, transfer)->m_time, CTriggerTransfer::NEVER);
    const CTriggerBoss* readBoss = as(9, boss);
    EXPECT_EQ(readBoss->m_bossId, 12);
    EXPECT_TRUE(readBoss->m_bWarning);
    EXPECT_EQ(readBoss->m_textId, 3);
    EXPECT_EQ(readBoss->m_type, 2);
    EXPECT_TRUE(readBoss->m_bReactivate);
    EXPECT_EQ(readBoss->m_delayTime, 1500);
    EXPECT_TRUE(readBoss->m_bMultiPlayer);
    EXPECT_EQ(as(10, checkPoint)->m_index, 5);
    EXPECT_EQ(as(11, jump)->m_speed, -1200);
    EXPECT_TRUE(as(14, cow)->m_bTriggered);
}

TEST_F(TriggerFile, ATreasureBoxIsWrittenUnderItsOwnTypeNotItsTag)
{
    // Lives on the stack, which works because write doesn't take ownership. The triggers read back
    // are separate objects.
    CTreasureBox box;
    box.m_rect = rect<int>(10, 20, 30, 40);
    const std::string path = write({&box});
    // The box shares its tag with the boss trigger. Had the Type been derived from the tag, the
    // file would say 262144 and the box would come back as a boss.
    EXPECT_EQ(attributeIn(path, L"Trigger", L"Type"), L"8388608");
    const Triggers read = readFile(path);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_NE(dynamic_cast<const CTreasureBox*>(read[0].get()), nullptr);
    EXPECT_EQ(read[0]->m_rect, box.m_rect);
}

TEST_F(TriggerFile, BadOwnElementsLeaveOrMendTheValues)
{
    // Returns direction and type as plain numbers, so that both can be compared at once. They are
    // copied out before the trigger is freed at the end of the call.
    auto lock = [&](const std::string& elements) {
        std::unique_ptr<CTrigger> t = readOne(512, elements);
        const auto& l = dynamic_cast<const CTriggerCameraLock&>(*t);
        return std::make_pair(static_cast<int>(l.GetLockDirection()), static_cast<int>(l.GetLockType()));
    };
    // The second element holds two unknown words and changes nothing, so up (4) and locker (1)
    // remain from the first.
    EXPECT_EQ(lock("<lock dir=\"up\" type=\"locker\"/><lock dir=\"sideways\" type=\"stuck\"/>"), std::make_pair(4, 1));
    // Words are matched by case, so "Down" is unknown and right (1) stays. The missing and the
    // empty type both leave the default blocker (0).
    EXPECT_EQ(lock("<lock dir=\"right\"/><lock dir=\"Down\" type=\"\"/>"), std::make_pair(1, 0));

    auto bossId = [&](const std::string& elements) {
        // The temporary trigger lives until the end of the statement, long enough for the id to be
        // copied out.
        return dynamic_cast<const CTriggerBoss&>(*readOne(262144, elements)).m_bossId;
    };
    EXPECT_EQ(bossId("<bossid data=\"abc\" type=\"2\"/>"), -1);
    // An element without a number doesn't put the default back: the 7 from the element before it
    // stays.
    EXPECT_EQ(bossId("<bossid data=\"7\"/><bossid data=\"\"/>"), 7);
    EXPECT_EQ(bossId("<bossid/>"), -1);
    // Beyond the type saturates rather than wrapping.
    EXPECT_EQ(bossId("<bossid data=\"99999999999\"/>"), 2147483647);

    // A name the level doesn't know and a missing name both give index 1, while junkyard is found
    // at 2. Fractions are cut toward zero, 12.9 to 12 and -3.7 to -3, and coordinates too large
    // for an int stop at its limits.
    struct Transfer
    {
        std::string element;
        int levelIdx, x, y, time;
    } transfers[] = {
        {"<transferparam id=\"atlantis\" x=\"12.9\" y=\"-3.7\" time=\"5\"/>", 1, 12, -3, 5},
        {"<transferparam id=\"junkyard\"/>", 2, 0, 0, 0},
        {"<transferparam x=\"99999999999\" y=\"-99999999999.5\"/>", 1, 2147483647, -2147483647 - 1, 0},
    };
    for (const Transfer& c : transfers) {
        SCOPED_TRACE(c.element);
        // Holds the trigger for the whole pass, as the reference below points into it.
        const std::unique_ptr<CTrigger> t = readOne(131072, c.element);
        const auto& transfer = dynamic_cast<const CTriggerTransfer&>(*t);
        EXPECT_EQ(transfer.m_levelIdx, c.levelIdx);
        EXPECT_EQ(transfer.m_destX, c.x);
        EXPECT_EQ(transfer.m_destY, c.y);
        EXPECT_EQ(transfer.m_time, c.time);
    }

    // Only the word "true" climbs from the left.
    for (const char* word : {"TRUE", "1", ""}) {
        // The default is true, so false here means the element was read and did change the value.
        // Unlike an unknown lock word, an unknown word is not ignored.
        const std::unique_ptr<CTrigger> climb = readOne(256, std::string("<climbdir data=\"") + word + "\"/>");
        EXPECT_FALSE(dynamic_cast<const CTriggerClimbUp&>(*climb).m_bClimbDir) << word;
    }
}

TEST_F(TriggerFile, ALevelNameIsWrittenAtMost31CharactersLong)
{
    const std::wstring longName = L"a_level_name_of_forty_characters_long_xx";
    ASSERT_EQ(longName.size(), 40u);
    // Lands at index 3, after the three names the level starts with, which is the index the
    // transfer uses below.
    World.LevelNames.push_back(longName);
    CTriggerTransfer transfer;
    transfer.m_levelIdx = 3;
    CTriggerTransfer unknown;
    unknown.m_levelIdx = 99;

    // The first 31 of the 40 characters stay and the last 9 are cut, so a name this long no longer
    // matches its own entry in the table when read back.
    EXPECT_EQ(attributeIn(write({&transfer}), L"transferparam", L"id"), longName.substr(0, 31));
    // An index outside the table writes no name, which reads back as index 1.
    const Triggers read = readFile(write({&unknown}));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(dynamic_cast<const CTriggerTransfer&>(*read[0]).m_levelIdx, 1);
}

TEST_F(TriggerFile, TheEditorsPinStaysWithinTheNumberRangeAtItsEdges)
{
    const int most = 2147483647;
    // Written as a subtraction because 2147483648 doesn't fit an int, so its negation wouldn't be
    // an int constant.
    const int least = -2147483647 - 1;
    // The corner sits at the largest x and the smallest y, where the pin's x + 6 and y - 10 would
    // both overflow. Each stops at the limit instead, which leaves a pin without width or height.
    const std::unique_ptr<CTrigger> edge = readOne(65536, "<Box data=\"2147483647,-2147483648,2147483647,0\" id=\"1\"/>");
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->m_pinRect, rect<int>(most, least, most, least));
    const struct
    {
        int x, y;
        // A pin placed by hand is centred on the point, reaching 5 to each side and 3 up and down.
        // At a limit only the side that would overflow is held back, so the pin is 5 wide or 3
        // high there instead of 10 or 6.
        rect<int> pin;
    } cases[] = {
        {most, least, {most - 5, least, most, least + 3}},
        {least, most, {least, most - 3, least + 5, most}},
        {0, 0, {-5, -3, 5, 3}},
    };
    for (const auto& c : cases) {
        edge->debug_SetLinkerPinPos(c.x, c.y);
        EXPECT_EQ(edge->m_pinRect, c.pin) << c.x << "," << c.y;
    }
}

TEST_F(TriggerFile, RectangleTextRoundTrips)
{
    // The last rectangle has its bottom above its top. It must come back with the same numbers, so
    // neither direction may put the corners in order.
    for (const rect<int>& r : {rect<int>(0, 0, 0, 0), rect<int>(-10, 20, -3, 2147483647), rect<int>(1, -2, 3, -4)}) {
        const vuz::core::stringw text = rectToString(r);
        EXPECT_EQ(stringToRect(text.c_str()), r) << text.c_str();
    }
    EXPECT_EQ(std::wstring(rectToString(rect<int>(10, -20, 30, 40)).c_str()), L"10,-20,30,40");
    // A null text is accepted and counts as an empty rectangle at the origin.
    EXPECT_EQ(stringToRect(nullptr), rect<int>(0, 0, 0, 0));
}

TEST(TriggerBox, BoxesOverlapOnlyWithAnArea)
{
    CTriggerPosition trigger;
    // The cases come up to each side of this area in turn. On the left, a box ending at x = 101
    // overlaps by one unit and collides, while one ending at 100 only touches and doesn't.
    trigger.m_rect = rect<int>(100, 200, 300, 400);
    struct Case
    {
        rect<int> box;
        bool collides;
    } cases[] = {
        {{50, 250, 101, 260}, true},  {{299, 250, 350, 260}, true}, {{150, 150, 160, 201}, true},
        {{150, 399, 160, 450}, true}, {{50, 250, 100, 260}, false}, {{300, 250, 350, 260}, false},
        {{150, 150, 160, 200}, false}, {{150, 400, 160, 450}, false}, {{0, 0, 1000, 1000}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(trigger.IsColWithTrigger(c.box), c.collides)
            << c.box.UpperLeftCorner.X << "," << c.box.UpperLeftCorner.Y << "," << c.box.LowerRightCorner.X << ","
            << c.box.LowerRightCorner.Y;
}

TEST(TriggerBox, PointsOnTheEdgesAreInside)
{
    CTriggerPosition trigger;
    // Unlike the overlap of boxes, the far edges belong to the area. The results fit coordinates
    // whose fraction is dropped first: 300.9 counts as 300 and is inside, 301 is not, and 99.5
    // counts as 99 and is outside.
    trigger.m_rect = rect<int>(100, 200, 300, 400);
    struct Case
    {
        float x, y;
        bool inside;
    } cases[] = {
        {100, 200, true},   {300, 400, true},   {300.9f, 400.9f, true}, {200, 300, true},
        {99.5f, 300, false}, {301, 300, false}, {200, 199, false},      {200, 401, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(trigger.IsColWithTrigger(vuz::core::vector3df(c.x, c.y, 0.0f)), c.inside) << c.x << "," << c.y;
}

TEST(TriggerBox, DistanceTestsReachTheirBoundsOnlyWhenInactive)
{
    CTriggerPosition trigger;
    // Chosen for its odd sum of x: (-1 + 2) / 2 is 0.5, which becomes 0.
    trigger.m_rect = rect<int>(-1, 0, 2, 10);
    // Centre (0, 5): halves truncate toward zero.
    EXPECT_EQ(trigger.GetCenterX(), 0);
    EXPECT_EQ(trigger.GetCenterY(), 5);
    struct Case
    {
        float x, y;
        // Near means at most 768 away in x and 512 in y, limits included. From the centre (0, 5),
        // y = 517 and y = -507 are both exactly 512 away, while 517.5 is just too far.
        bool near;
    } cases[] = {
        {768, 517, true}, {-768, -507, true}, {768.5f, 5, false}, {0, 517.5f, false},
    };
    for (const Case& c : cases) {
        // Each point is tried in both states. An inactive trigger may be activated only when near,
        // and its deactivation test holds at any distance; an active one is never up for
        // activation and may be deactivated only when far. The two calls in a row also rely on
        // CheckActivate not changing the state itself.
        trigger.SetActive(false);
        EXPECT_EQ(trigger.CheckActivate(c.x, c.y), c.near) << c.x << "," << c.y;
        EXPECT_TRUE(trigger.CheckInActivate(c.x, c.y));
        trigger.SetActive(true);
        EXPECT_FALSE(trigger.CheckActivate(c.x, c.y));
        EXPECT_EQ(trigger.CheckInActivate(c.x, c.y), !c.near) << c.x << "," << c.y;
    }
    trigger.SetActive(false);
    trigger.Reset();
    EXPECT_TRUE(trigger.m_bActive);
}

// A driver that keeps the lines and rectangles drawn.
class TriggerOutlineDriver : public vuz::video::CNullDriver
{
public:
    // The screen is given as portrait, 320 x 480, while the 2D positions expected below are for a
    // landscape view of 480 x 320.
    TriggerOutlineDriver() : CNullDriver(nullptr, {320, 480}) {}

    struct Line3D
    {
        vuz::core::vector3df from, to;
        vuz::u32 color;
    };
    // Used for lines as well as rectangles. For a line the first corner is its start and the
    // second its end, so the corners needn't be in order.
    struct Shape2D
    {
        rect<int> area;
        vuz::u32 color;
    };

    void draw3DLine(const vuz::core::vector3df& from, const vuz::core::vector3df& to, vuz::video::SColor color) override
    {
        Lines3D.push_back({from, to, color.color});
    }
    void draw2DLine(const vuz::core::position2d<vuz::s32>& from, const vuz::core::position2d<vuz::s32>& to,
                    vuz::video::SColor color) override
    {
        Lines2D.push_back({rect<int>(from.X, from.Y, to.X, to.Y), color.color});
    }
    // The clip rectangle is not recorded. Overriding this overload hides the others of the same
    // name, which the using declaration below brings back.
    void draw2DRectangle(vuz::video::SColor color, const rect<vuz::s32>& area, const rect<vuz::s32>*) override
    {
        Rects2D.push_back({area, color.color});
    }
    using CNullDriver::draw2DRectangle;

    // The lists only grow and are never cleared, so a check after several draws sees the shapes of
    // all of them.
    std::vector<Line3D> Lines3D;
    std::vector<Shape2D> Lines2D;
    std::vector<Shape2D> Rects2D;
};

TEST_F(TriggerFile, TheEditorDrawsTheOutlineAndThePinWhereTheCameraShowsThem)
{
    CTriggerPosition trigger;
    trigger.m_rect = rect<int>(100, 200, 300, 400);
    trigger.debug_SetLinkerPinPos(150, 250);
    EXPECT_EQ(trigger.m_pinRect, rect<int>(145, 247, 155, 253));
    // No driver: nothing to draw with.
    trigger.Draw(true);

    TriggerOutlineDriver* driver = new TriggerOutlineDriver();
    // The root gets a plain pointer, and the test keeps the one reference to the driver.
    Root::GetSingleton()->m_driver = driver;
    World.Centre = vuz::core::vector2df(600.0f, 500.0f);
    World.Width = 960;
    World.Height = 640;
    trigger.Draw(false);
    ASSERT_EQ(driver->Lines3D.size(), 6u);
    EXPECT_TRUE(driver->Lines2D.empty());
    // Each starts beyond the far end of the expected range of -400 to -200, so that the first line
    // drawn replaces it.
    float lowest = 0.0f, highest = -1000.0f;
    bool verticalCentre = false, horizontalCentre = false;
    for (const TriggerOutlineDriver::Line3D& line : driver->Lines3D) {
        EXPECT_EQ(line.color, vuz::video::SColor(0xFF, 0xFF, 0, 0).color) << "opaque red";
        lowest = std::min({lowest, line.from.Y, line.to.Y});
        highest = std::max({highest, line.from.Y, line.to.Y});
        // One matching line is enough. The centre lines lie at x = (100 + 300) / 2 = 200 and y =
        // -(200 + 400) / 2 = -300.
        verticalCentre |= line.from.X == 200.0f && line.to.X == 200.0f;
        horizontalCentre |= line.from.Y == -300.0f && line.to.Y == -300.0f;
    }
    // y grows upwards in the 3D view.
    EXPECT_EQ(lowest, -400.0f);
    EXPECT_EQ(highest, -200.0f);
    EXPECT_TRUE(verticalCentre);
    EXPECT_TRUE(horizontalCentre);

    // The camera's top-left corner is (120, 180), and the 960 x 640 world
    // pixels it shows fill the 480 x 320 screen: two to a screen pixel.
    trigger.m_bSelected = true;
    trigger.Draw(true);
    ASSERT_EQ(driver->Lines2D.size(), 1u);
    // Runs from the trigger's top-left corner to the pin's centre: (100, 200) becomes ((100 - 120)
    // / 2, (200 - 180) / 2) = (-10, 10), and (150, 250) becomes (15, 35).
    EXPECT_EQ(driver->Lines2D[0].area, rect<int>(-10, 10, 15, 35));
    EXPECT_EQ(driver->Lines2D[0].color, vuz::video::SColor(0xB4, 0xFF, 0xFF, 0).color) << "yellow";
    ASSERT_EQ(driver->Rects2D.size(), 1u);
    // The pin (145, 247, 155, 253) converted in the same way, with the halves dropped: (145 - 120)
    // / 2 = 12.5 gives 12, and (253 - 180) / 2 = 36.5 gives 36.
    EXPECT_EQ(driver->Rects2D[0].area, rect<int>(12, 33, 17, 36));
    EXPECT_EQ(driver->Rects2D[0].color, driver->Lines2D[0].color);
    trigger.m_bSelected = false;
    trigger.Draw(true);
    // Looks at the last line because the one from the selected draw is still in the list. Without
    // the selection the colour is opaque white.
    EXPECT_EQ(driver->Lines2D.back().color, 0xFFFFFFFFu);

    // Taken off the root before the drop below frees the driver, so that nothing run after this
    // test finds a dangling pointer there.
    Root::GetSingleton()->m_driver = nullptr;
    driver->drop();
}

} // namespace
