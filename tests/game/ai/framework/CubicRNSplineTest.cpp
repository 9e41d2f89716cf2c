/*
 * Checks the geometry of a spline built from a flat array of x, y, z points: which nodes Create
 * makes, the positions and velocities between them, the arguments it refuses and the lines it
 * draws. Create has to come first, since it fixes the nodes, lengths and tangents that the queries
 * read. A place on the curve is given as a segment with its own t, as a share of total time, or as
 * a length along the curve, and the tests compare these forms with one another. Expected values
 * are worked out by hand from short, mostly straight splines.
 */
#include "ai/framework/CCubicRNSpline.h"

#include "common/runtime/Root.h"

#include "engine/video/TexturingNullDriver.h"
#include "game/GameFileSystemFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vuz::core::vector3df;

// The tolerance holds for each axis separately, not for the distance between the points.
void expectNear(const vector3df& actual, const vector3df& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.X, expected.X, tolerance);
    EXPECT_NEAR(actual.Y, expected.Y, tolerance);
    EXPECT_NEAR(actual.Z, expected.Z, tolerance);
}

// Here t runs from 0 to 1 within segment seg, not along the whole spline.
vector3df pos(const CCubicRNSpline& spline, float t, int seg)
{
    vector3df p;
    spline.GetPos(t, seg, p.X, p.Y, p.Z);
    return p;
}

// The result is the change of position per unit of the segment's t, so it grows with the segment's
// length; it is not a speed per second.
vector3df vel(const CCubicRNSpline& spline, float t, int seg)
{
    vector3df v;
    spline.GetVel(t, seg, v);
    return v;
}

TEST(CubicRNSpline, AGapLongerThanTheLongestSegmentIsCutIntoEqualPieces)
{
    const float points[] = {0, 0, 0, 100, 0, 0};
    CCubicRNSpline spline;
    // 100 px with at most 30 px a piece needs four pieces, as three would be 33.3 px each. That
    // makes five nodes, 25 px apart.
    spline.Create(2, points, nullptr, nullptr, 30.0f);
    ASSERT_EQ(spline.GetNodeNum(), 5);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        expectNear(spline.GetNode(k).position, vector3df(25.0f * static_cast<float>(k), 0, 0));
        EXPECT_FLOAT_EQ(spline.m_lengths[k], 25.0f * static_cast<float>(k));
        // The last node starts no segment, so its length and direction are not checked.
        if (k < 4) {
            EXPECT_FLOAT_EQ(spline.GetNode(k).length, 25.0f);
            expectNear(spline.GetNode(k).direction, vector3df(1, 0, 0));
        }
    }
    EXPECT_FLOAT_EQ(spline.GetTotalLength(), 100.0f);
    // No cut when the gap fits, or when cutting is off.
    CCubicRNSpline whole;
    // A gap exactly as long as the limit is left whole, and a limit of 0 turns cutting off.
    whole.Create(2, points, nullptr, nullptr, 100.0f);
    EXPECT_EQ(whole.GetNodeNum(), 2);
    whole.Create(2, points, nullptr, nullptr, 0.0f);
    EXPECT_EQ(whole.GetNodeNum(), 2);
}

// Two equal points cannot lose one, as a spline needs two nodes. The second is moved by 0.1 in X
// instead, which keeps the segment's length above zero.
TEST(CubicRNSpline, RepeatedPointsAreDroppedWhileTwoNodesRemain)
{
    const struct
    {
        const char* what;
        std::vector<float> points;
        std::vector<vector3df> nodes;
    } cases[] = {
        {"a repeated second point", {5, 5, 5, 5, 5, 5, 50, 5, 5}, {{5, 5, 5}, {50, 5, 5}}},
        {"two equal points", {0, 7, 0, 0, 7, 0}, {{0, 7, 0}, {0.1f, 7, 0}}},
        {"a repeat in the middle", {0, 0, 0, 10, 0, 0, 10, 0, 0, 10, 10, 0}, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CCubicRNSpline spline;
        spline.Create(static_cast<int>(c.points.size() / 3), c.points.data(), nullptr, nullptr, 0.0f);
        ASSERT_EQ(spline.GetNodeNum(), static_cast<int>(c.nodes.size()));
        for (std::size_t k = 0; k < c.nodes.size(); ++k)
            expectNear(spline.GetNode(static_cast<int>(k)).position, c.nodes[k], 1e-6f);
        // The curve runs from node to node.
        for (int j = 0; j + 1 < spline.GetNodeNum(); ++j) {
            // Both ends of each segment must hit their nodes, so neighbouring segments join
            // without a gap.
            expectNear(pos(spline, 0.0f, j), spline.GetNode(j).position);
            expectNear(pos(spline, 1.0f, j), spline.GetNode(j + 1).position);
        }
    }
    const float twice[] = {0, 7, 0, 0, 7, 0};
    CCubicRNSpline spline;
    spline.Create(2, twice, nullptr, nullptr, 0.0f);
    EXPECT_FLOAT_EQ(spline.GetTotalLength(), 0.1f);
}

TEST(CubicRNSpline, AStraightSplineStartsAndEndsAtTwiceItsLengthPerUnitOfT)
{
    const float points[] = {10, 20, 30, 10, 60, 30};
    CCubicRNSpline spline;
    spline.Create(2, points, nullptr, nullptr, 0.0f);
    // With no tangents given, an end node gets the segment's direction doubled. The segment is 40
    // long, so the velocity there is 40 x 2 = 80.
    expectNear(spline.GetNode(0).tangent, vector3df(0, 2, 0));
    expectNear(spline.GetNode(1).tangent, vector3df(0, 2, 0));
    expectNear(vel(spline, 0.0f, 0), vector3df(0, 80, 0));
    expectNear(vel(spline, 1.0f, 0), vector3df(0, 80, 0));
    expectNear(pos(spline, 0.5f, 0), vector3df(10, 40, 30));

    float p[3];
    float v[3];
    spline.GetPosAndVelByLength(0.0f, p[0], p[1], p[2], v[0], v[1], v[2]);
    expectNear(vector3df(p[0], p[1], p[2]), vector3df(10, 20, 30));
    expectNear(vector3df(v[0], v[1], v[2]), vector3df(0, 80, 0));
    // The full length is a valid argument and gives the last node, whereas a total time of 1 is
    // refused.
    spline.GetPosAndVelByLength(spline.GetTotalLength(), p[0], p[1], p[2], v[0], v[1], v[2]);
    expectNear(vector3df(p[0], p[1], p[2]), vector3df(10, 60, 30));
}

TEST(CubicRNSpline, GivenEndTangentsAreDoubledAndInnerNodesTurnSmoothly)
{
    // The segments are 30 long along X and 40 long along Y. The given start tangent points along
    // -Y, away from the first segment, so a tangent taken from the points could not pass for it.
    const float points[] = {0, 0, 0, 30, 0, 0, 30, 40, 0};
    const vector3df start(0, -1, 0);
    const vector3df end(1, 0, 0);
    CCubicRNSpline spline;
    spline.Create(3, points, &start, &end, 0.0f);
    // T0 = length x tangent: 30 x 2 x (0, -1, 0) at the start, 40 x 2 x end.
    expectNear(vel(spline, 0.0f, 0), vector3df(0, -60, 0));
    expectNear(vel(spline, 1.0f, 1), vector3df(80, 0, 0));
    // The inner node's tangent halves the corner, and both segments leave
    // it along that tangent, each scaled by its own length.
    const float h = 0.70710677f;
    // The directions (1, 0, 0) and (0, 1, 0) add up to (1, 1, 0), which has h on both axes once
    // normalized. Inner tangents have length 1 and are not doubled like those at the ends.
    expectNear(spline.GetNode(1).tangent, vector3df(h, h, 0), 1e-5f);
    expectNear(vel(spline, 1.0f, 0), vector3df(30 * h, 30 * h, 0));
    expectNear(vel(spline, 0.0f, 1), vector3df(40 * h, 40 * h, 0));
    expectNear(pos(spline, 1.0f, 0), pos(spline, 0.0f, 1));
}

TEST(CubicRNSpline, TimeSharesSegmentsEquallyAndLengthMovesLinearlyWithin)
{
    const float points[] = {0, 0, 0, 100, 0, 0};
    CCubicRNSpline spline;
    spline.Create(2, points, nullptr, nullptr, 30.0f);
    vector3df at;
    // Cutting gives four segments, so a time of 0.5 is 0.5 x 4 = 2, the start of segment 2 at x =
    // 50. A time of 0.625 gives 2.5, halfway through the same segment.
    spline.GetPosByTotalTime(0.5f, at);
    expectNear(at, vector3df(50, 0, 0));
    spline.GetPosByTotalTime(0.625f, at);
    expectNear(at, pos(spline, 0.5f, 2));

    // Between inner nodes of a straight line the curve is the line itself.
    float p[3];
    float v[3];
    // Length 60 lies in segment 2, which runs from 50 to 75, at t = 10 / 25 = 0.4. Both its nodes
    // are inner ones with unit tangents, so the velocity is the segment's length, 25.
    spline.GetPosAndVelByLength(60.0f, p[0], p[1], p[2], v[0], v[1], v[2]);
    expectNear(vector3df(p[0], p[1], p[2]), vector3df(60, 0, 0));
    expectNear(vector3df(v[0], v[1], v[2]), vector3df(25, 0, 0));
    spline.GetPosAndVelByLength(50.0f, p[0], p[1], p[2], v[0], v[1], v[2]);
    expectNear(vector3df(p[0], p[1], p[2]), vector3df(50, 0, 0));
}

// Each death statement runs in a child process, so the refused Create calls leave this spline
// untouched. The expected texts are regular expressions, which is why the parentheses of
// GetTotalLength() are escaped.
TEST(CubicRNSpline, ArgumentsOutOfRangeStopTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const float points[] = {0, 0, 0, 100, 0, 0};
    CCubicRNSpline spline;
    EXPECT_DEATH(spline.GetP(0.5f, spline.m_coefX[0]), "m_hasCreated");
    EXPECT_DEATH(spline.Create(1, points, nullptr, nullptr, 0.0f), "numNode <= MAX_NODE_NUM && numNode >=2");
    EXPECT_DEATH(spline.Create(65, points, nullptr, nullptr, 0.0f), "numNode <= MAX_NODE_NUM && numNode >=2");
    EXPECT_DEATH(spline.Create(2, nullptr, nullptr, nullptr, 0.0f), "points");
    // 100 px in pieces of at most 1 px make 101 nodes.
    EXPECT_DEATH(spline.Create(2, points, nullptr, nullptr, 1.0f), "m_nodeNum <= MAX_NODE_NUM");

    spline.Create(2, points, nullptr, nullptr, 30.0f);
    // A t slightly beyond the segment's end is accepted, up to 1.1.
    EXPECT_NO_FATAL_FAILURE(pos(spline, 1.1f, 0));
    EXPECT_DEATH(pos(spline, 1.2f, 0), "t >=0 && t <= 1.1f");
    EXPECT_DEATH(vel(spline, -0.1f, 0), "t >=0 && t <= 1.1f");
    // Five nodes make segments 0 to 3, so 4 is the first index out of range.
    EXPECT_DEATH(pos(spline, 0.5f, 4), "segIndex >=0 && segIndex < m_nodeNum -1");
    EXPECT_DEATH(vel(spline, 0.5f, -1), "segIndex >=0 && segIndex < m_nodeNum -1");
    vector3df at;
    // A time of 1 times four segments gives index 4, one past the last, so total time has to stay
    // below 1.
    EXPECT_DEATH(spline.GetPosByTotalTime(1.0f, at), "segIndex >=0 && segIndex < m_nodeNum -1");
    float x, y, z, vx, vy, vz;
    EXPECT_DEATH(spline.GetPosAndVelByLength(100.5f, x, y, z, vx, vy, vz), "l >=0 && l <= GetTotalLength\\(\\)");
    EXPECT_DEATH(spline.GetPosAndVelByLength(-1.0f, x, y, z, vx, vy, vz), "l >=0 && l <= GetTotalLength\\(\\)");
}

// Keeps the 3D lines it is asked to draw.
class LineDriver : public test::TexturingNullDriver
{
public:
    using TexturingNullDriver::TexturingNullDriver;
    // Nothing is drawn; the packed colour is kept so that a test can compare it as one number.
    void draw3DLine(const vector3df& start, const vector3df& end, vuz::video::SColor color) override
    {
        Lines.push_back({start, end, color.color});
    }

    struct Line
    {
        vector3df start;
        vector3df end;
        vuz::u32 color;
    };
    std::vector<Line> Lines;
};

class CubicRNSplineDrawing : public test::GameFileSystemFixture
{
};

TEST_F(CubicRNSplineDrawing, TheCurveIsDrawnAsNinetyNineWhiteLinesOnceCreated)
{
    LineDriver* driver = new LineDriver(Device->getFileSystem());
    // Render3d is given no driver, so the recording one is put into Root, where the spline's lines
    // reach it.
    Root::GetSingleton()->m_driver = driver;
    const float points[] = {0, 0, 0, 100, 0, 0, 100, 100, 0};
    CCubicRNSpline spline;
    spline.Render3d();
    EXPECT_TRUE(driver->Lines.empty()) << "nothing before Create";

    spline.Create(3, points, nullptr, nullptr, 0.0f);
    spline.Render3d();
    ASSERT_EQ(driver->Lines.size(), 99u);
    for (const LineDriver::Line& line : driver->Lines)
        EXPECT_EQ(line.color, 0xFFFFFFFFu);
    expectNear(driver->Lines.front().start, vector3df(0, 0, 0));
    // Each line starts where the one before ended, so the 99 lines form one unbroken path.
    for (std::size_t i = 1; i < driver->Lines.size(); ++i)
        expectNear(driver->Lines[i].start, driver->Lines[i - 1].end, 1e-4f);
    vector3df last;
    // The path stops at 0.99, short of the last node, in keeping with the refusal of a total time
    // of 1.
    spline.GetPosByTotalTime(0.99f, last);
    expectNear(driver->Lines.back().end, last, 1e-3f);

    // Root's pointer is cleared before the driver is dropped, so Root is not left pointing at a
    // released object.
    Root::GetSingleton()->m_driver = nullptr;
    driver->drop();
}

} // namespace
