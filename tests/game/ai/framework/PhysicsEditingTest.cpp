// The debug editor's box and line tools on the physics map: a press picks
// the corner, box, line point or line under the pointer, a held button drags
// it (a corner only where the box stays a valid polygon, the changed box made
// again), and the editor's view draws them on the screen where the camera
// shows them.

#include "ai/framework/Physics.h"

#include "ai/framework/CLinePhysics.h"
#include "common/input/InputManager.h"
#include "common/input/Mouse.h"
#include "PhysicsMapSupport.h"
#include "contentgen/PhysicsMap.h"
#include "engine/video/RecordingVideoDriver.h"
#include "game/ai/framework/ActorTestSupport.h"
#include "game/common/input/InputTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using contentgen::PhysicsMapData;
using contentgen::PhysicsPoint;

using test::at;

class PhysicsEditing : public test::ActorFrameTest
{
protected:
    void SetUp() override
    {
        test::ActorFrameTest::SetUp();
        test::createStandardInputDevices();
        // Two world pixels to a screen pixel, the world's origin at the
        // screen's upper-left corner.
        Level.Centre = vuz::core::vector2df(480.0f, 320.0f);
        Level.Width = 960;
        Level.Height = 640;
        PhysicsMapData map;
        map.ValueCount = 5;
        // Box 0 of type 4 (Tyre), box 1 of type 64 (Hurt) carrying a stored
        // fifth value, and a line of three points.
        map.Records = {contentgen::physicsRect(4, 0x41, 7, 100, 100, 200, 160),
                       contentgen::physicsRect(64, 0x10, 9, 300, 100, 400, 200),
                       contentgen::physicsLine(16, {at(500, 400), at(600, 420), at(700, 380)})};
        map.Records[1].Values.push_back(77);
        std::string error;
        const std::vector<std::uint8_t> bytes = contentgen::writePhysicsMap(map, &error);
        ASSERT_TRUE(Physics::GetSingleton()->Create(Dir.write("map.bin", std::string(bytes.begin(), bytes.end())).c_str()));
    }

    void TearDown() override
    {
        SAFE_DELETE(Physics::Instance());
        SAFE_DELETE(InputManager::Instance());
        test::ActorFrameTest::TearDown();
    }

    Physics& physics() { return *Physics::GetSingleton(); }

    // One frame of the box (or line) tool with the pointer at the world
    // point and the button as given.
    void frame(int worldX, int worldY, bool down, bool line = false, unsigned char button = Mouse::TOUCH_BUTTON)
    {
        Mouse* mouse = Root::GetSingleton()->GetMouse();
        mouse->m_cursorX = worldX / 2;
        mouse->m_cursorY = worldY / 2;
        // Pressed once and held, as a mouse button is.
        if (down && !Held)
            mouse->PressButton(button);
        else if (!down && Held)
            mouse->ReleaseButton(button);
        Held = down;
        InputManager::GetSingleton()->Update();
        if (line)
            physics().UpdateDebugLine();
        else
            physics().UpdateDebugBox();
    }

    std::vector<std::pair<int, int>> corners(int box)
    {
        const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>(physics().GetGroundBox(box));
        std::vector<std::pair<int, int>> out;
        for (int i = 0; polygon && i < polygon->GetVertexCount(); ++i)
            out.emplace_back(static_cast<int>(polygon->GetVertex(i).x), static_cast<int>(polygon->GetVertex(i).y));
        std::sort(out.begin(), out.end());
        return out;
    }

    std::vector<std::pair<int, int>> points(int index)
    {
        std::vector<std::pair<int, int>> out;
        const Line2DInfo* line = Level.Lines.GetLine(index);
        for (auto p = line->points.begin(); p != line->points.end(); ++p)
            out.emplace_back(static_cast<int>(p->x), static_cast<int>(p->y));
        return out;
    }

    test::FakeLevel Level;
    bool Held = false;
};

TEST_F(PhysicsEditing, APressPicksTheCornerElseTheBoxUnderThePointerElseNothing)
{
    const struct
    {
        int x, y;
        int box, corner, mode;
    } cases[] = {
        {108, 94, 0, -1, Physics::EDIT_BOX_CORNER}, // within 10 of (100, 100)
        {150, 130, 0, -1, Physics::EDIT_BOX},
        {350, 150, 1, -1, Physics::EDIT_BOX},
        {250, 130, -1, -1, Physics::EDIT_NONE},
        {420, 100, -1, -1, Physics::EDIT_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        frame(c.x, c.y, true);
        EXPECT_EQ(physics().m_selectedBox, c.box);
        EXPECT_EQ(physics().m_editMode, c.mode);
        if (c.mode == Physics::EDIT_BOX_CORNER) {
            const b2Vec2 corner =
                static_cast<const b2PolygonShape*>(physics().GetGroundBox(0))->GetVertex(physics().m_selectedVertex);
            EXPECT_EQ(corner.x, 100.0f);
            EXPECT_EQ(corner.y, 100.0f);
        }
        EXPECT_EQ(physics().GetGrabX(), static_cast<float>(c.x));
        EXPECT_EQ(physics().GetGrabY(), static_cast<float>(c.y));
        frame(c.x, c.y, false);
        EXPECT_EQ(physics().m_editMode, Physics::EDIT_NONE);
        EXPECT_EQ(physics().m_selectedBox, c.box) << "the pick stays after the release";
    }
    // The right button picks without dragging.
    frame(350, 150, true, false, 2);
    EXPECT_EQ(physics().m_selectedBox, 1);
    EXPECT_EQ(physics().m_editMode, Physics::EDIT_NONE);
}

TEST_F(PhysicsEditing, ADraggedBoxIsMadeAgainWhereTheButtonLeavesItWithAllItHad)
{
    frame(320, 120, true);
    ASSERT_EQ(physics().m_selectedBox, 1);
    // Saving waits while it is dragged.
    EXPECT_FALSE(physics().SaveEditorData(Dir.root().c_str()));
    frame(330, 100, true);
    frame(340, 90, true);
    frame(340, 90, false);
    ASSERT_EQ(physics().GetGroundBoxCount(), 2);
    EXPECT_EQ(corners(1), (std::vector<std::pair<int, int>>{{320, 70}, {320, 170}, {420, 70}, {420, 170}}));
    EXPECT_EQ(corners(0), (std::vector<std::pair<int, int>>{{100, 100}, {100, 160}, {200, 100}, {200, 160}}));
    const b2Shape* moved = physics().GetGroundBox(1);
    EXPECT_TRUE(moved->IsSensor());
    EXPECT_EQ(moved->GetFilterData().categoryBits, 64);
    const ShapeProperties* properties = static_cast<const ShapeProperties*>(moved->GetUserData());
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->m_direction, 0x10);
    EXPECT_EQ(properties->m_damage, 9);
    const vuz::core::array<std::int16_t>& values = physics().GetProperties();
    ASSERT_EQ(values.size(), 10u);
    EXPECT_EQ(values[9], 77) << "its stored values went along";

    // A box moved to the front of the list keeps its own values there.
    frame(150, 130, true);
    frame(150, 140, true);
    frame(150, 140, false);
    EXPECT_EQ(physics().m_selectedBox, 1) << "made again last";
    EXPECT_EQ(physics().GetGroundBox(1)->GetFilterData().categoryBits, 4);
    EXPECT_EQ(physics().GetProperties()[4], 77);
    EXPECT_EQ(physics().GetProperties()[7], 4);
    EXPECT_TRUE(physics().SaveEditorData(Dir.root().c_str()));
}

TEST_F(PhysicsEditing, ACornerMovesOnlyWhereTheBoxStaysConvex)
{
    frame(200, 160, true);
    ASSERT_EQ(physics().m_editMode, Physics::EDIT_BOX_CORNER);
    frame(230, 190, true);
    EXPECT_EQ(corners(1), (std::vector<std::pair<int, int>>{{100, 100}, {100, 160}, {200, 100}, {230, 190}}));
    // Pulled inside the box, the polygon would be concave: the corner stays.
    frame(150, 120, true);
    EXPECT_EQ(corners(1), (std::vector<std::pair<int, int>>{{100, 100}, {100, 160}, {200, 100}, {230, 190}}));
    // Still the same corner that is dragged on.
    frame(240, 200, true);
    EXPECT_EQ(corners(1), (std::vector<std::pair<int, int>>{{100, 100}, {100, 160}, {200, 100}, {240, 200}}));
    frame(240, 200, false);
    // Off the map's coordinates the corner stops at its edge.
    frame(100, 100, true);
    frame(-50, -30, true);
    frame(-50, -30, false);
    const std::vector<std::pair<int, int>> held = corners(1);
    EXPECT_EQ(held.front(), std::make_pair(0, 0));
}

TEST_F(PhysicsEditing, ALinePointIsDraggedAndALineIsPickedAlongItsLength)
{
    frame(605, 415, true, true);
    EXPECT_EQ(physics().m_selectedLine, 0);
    EXPECT_EQ(physics().m_selectedPoint, 1);
    frame(610, 450, true, true);
    frame(610, 450, false, true);
    EXPECT_EQ(points(0), (std::vector<std::pair<int, int>>{{500, 400}, {610, 450}, {700, 380}}));

    frame(550, 428, true, true);
    EXPECT_EQ(physics().m_selectedLine, 0) << "near the first segment";
    EXPECT_EQ(physics().m_selectedPoint, -1);
    frame(580, 470, true, true);
    frame(580, 470, false, true);
    EXPECT_EQ(points(0), (std::vector<std::pair<int, int>>{{500, 400}, {610, 450}, {700, 380}})) << "a line is not bent";
    frame(550, 480, true, true);
    EXPECT_EQ(physics().m_selectedLine, -1);
}

TEST_F(PhysicsEditing, TheViewDrawsBoxesInTheirTypesColoursAndTheSelectionMarked)
{
    test::RecordingVideoDriver* driver = new test::RecordingVideoDriver();
    Root::GetSingleton()->m_driver = driver;
    frame(108, 94, true);
    physics().Draw();
    const std::vector<test::DriverCall> lines = driver->callsOf("line");
    ASSERT_EQ(lines.size(), 8u);
    // The selected box white, the other in its type's colour, on the screen.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(lines[i].leftUp.color, 0xFFFFFFFFu) << i;
    for (size_t i = 4; i < 8; ++i)
        EXPECT_NE(lines[i].leftUp.color, 0xFFFFFFFFu) << i;
    int leftmost = 1000;
    for (size_t i = 0; i < 4; ++i)
        leftmost = std::min({leftmost, lines[i].start.X, lines[i].end.X});
    EXPECT_EQ(leftmost, 50);
    const std::vector<test::DriverCall> marks = driver->callsOf("rectangle");
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_TRUE(marks[0].dest.isPointInside(vuz::core::position2d<vuz::s32>(50, 50))) << "the grabbed corner";

    driver->Calls.clear();
    physics().DrawLine();
    EXPECT_EQ(driver->callsOf("line").size(), 2u);
    Root::GetSingleton()->m_driver = nullptr;
    driver->drop();
}

} // namespace
