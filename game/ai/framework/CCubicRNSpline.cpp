/*
 * Builds a piecewise cubic curve through a list of points and evaluates it. Create lays out the
 * nodes with the help of JoinNode, which measures and splits the gaps; MakeTangents then gives
 * each node a tangent, and CreateBy2Node turns each pair of neighbours into coefficients per axis.
 * Sampling by time or by length first picks a segment and a local parameter, then evaluates that
 * segment's polynomial. Create has to come first, because GetP and GetV assert m_hasCreated.
 */
#include "ai/framework/CCubicRNSpline.h"

#include "common/base/GameAssert.h"
#include "common/runtime/Root.h"
#include "core/SColor.h"
#include "video/IVideoDriver.h"

using vuz::core::vector3df;

namespace {

// A chord between equal points.
const float MIN_CHORD = 0.1f;
// t may overshoot the segment's end by this much.
const float T_OVERSHOOT_LIMIT = 1.1f;
const int DEBUG_LINES = 99;
const float DEBUG_STEP = 0.01f;

bool SamePoint(const vector3df& a, const vector3df& b)
{
    return a.X == b.X && a.Y == b.Y && a.Z == b.Z;
}

} // namespace

CCubicRNSpline::CCubicRNSpline()
    : m_nodes(), m_coefX(), m_coefY(), m_coefZ(), m_lengths(), m_nodeNum(0), m_hasCreated(false)
{
}

void CCubicRNSpline::Create(int numNode, const float* points, const vector3df* startTangent,
                            const vector3df* endTangent, float maxSegLength)
{
    GAME_ASSERT_TEXT_AT(numNode <= MAX_NODE_NUM && numNode >= 2, "numNode <= MAX_NODE_NUM && numNode >=2", __LINE__);
    GAME_ASSERT(points);
    m_nodeNum = numNode;
    m_lengths[0] = 0.0f;
    int b = 0;
    // p counts the input points and b the nodes written; they drift apart when a point is dropped
    // or a gap is split.
    for (int p = 0; p < numNode; ++p) {
        const vector3df point(points[3 * p], points[3 * p + 1], points[3 * p + 2]);
        m_nodes[b].position = point;
        // Compared with the last node kept, so a run of equal points collapses into one. On a drop
        // b stays, and the next point overwrites this slot.
        if (b > 0 && SamePoint(point, m_nodes[b - 1].position)) {
            // A repeated point is dropped while two nodes remain.
            if (m_nodeNum > 2) {
                --m_nodeNum;
                continue;
            }
            // A curve needs two nodes, so the last possible duplicate is moved along X instead,
            // which gives its segment a length and a direction.
            m_nodes[b].position.X += MIN_CHORD;
        }
        // After a split the point itself sits in the last of the new nodes, so b moves on by the
        // number added.
        if (b > 0)
            b += JoinNode(b, maxSegLength);
        ++b;
    }
    MakeTangents(startTangent, endTangent);
    for (int j = 0; j < m_nodeNum - 1; ++j) {
        const Node& from = m_nodes[j];
        const Node& to = m_nodes[j + 1];
        // Both tangents are scaled by this segment's length. Neighbouring segments share the
        // tangent's direction at their common node, but the velocity per unit of t differs when
        // their lengths do.
        CreateBy2Node(from.position, to.position, from.tangent * from.length, to.tangent * from.length, m_coefX[j],
                      m_coefY[j], m_coefZ[j]);
    }
    m_hasCreated = true;
}

int CCubicRNSpline::JoinNode(int b, float maxSegLength)
{
    Node& prev = m_nodes[b - 1];
    // Copied because a split overwrites node b with the first cut position.
    const vector3df end = m_nodes[b].position;
    const vector3df chord = end - prev.position;
    float u = chord.getLength();
    // At very large coordinates the MIN_CHORD shift can vanish in rounding; this keeps the
    // division below from dividing by zero.
    if (u == 0.0f)
        u = MIN_CHORD;
    const vector3df direction = chord / u;
    prev.length = u;
    prev.direction = direction;
    m_lengths[b] = m_lengths[b - 1] + u;
    if (!(maxSegLength > 0.0f) || !(u > maxSegLength))
        return 0;

    // A gap of 25 with a limit of 10 gives 3 pieces of about 8.33. An exact multiple gets one
    // piece more than needed: 20 with a limit of 10 also gives 3.
    const int n = static_cast<int>(u / maxSegLength + 1.0f);
    m_nodeNum += n - 1;
    // Checked before the loop below writes the extra nodes into the fixed arrays.
    GAME_ASSERT_TEXT_AT(m_nodeNum <= MAX_NODE_NUM, "m_nodeNum <= MAX_NODE_NUM", __LINE__);
    const vector3df start = prev.position;
    const float piece = u / static_cast<float>(n);
    for (int i = 1; i <= n; ++i) {
        Node& before = m_nodes[b - 2 + i];
        before.length = piece;
        before.direction = direction;
        m_lengths[b - 1 + i] = m_lengths[b - 2 + i] + piece;
        // The last piece ends exactly on the point.
        const float along = u * static_cast<float>(i) / static_cast<float>(n);
        m_nodes[b - 1 + i].position = i == n ? end : start + direction * along;
    }
    return n - 1;
}

void CCubicRNSpline::MakeTangents(const vector3df* startTangent, const vector3df* endTangent)
{
    const int last = m_nodeNum - 1;
    m_nodes[0].tangent = (startTangent ? *startTangent : m_nodes[0].direction) * 2.0f;
    // The last node has no chord of its own, so the one arriving from the node before it is used.
    m_nodes[last].tangent = (endTangent ? *endTangent : m_nodes[last - 1].direction) * 2.0f;
    for (int k = 1; k < last; ++k) {
        // The two unit directions add up to their bisector: (1,0,0) and (0,1,0) give about
        // (0.71,0.71,0) once normalised.
        vector3df sum = m_nodes[k - 1].direction + m_nodes[k].direction;
        const float length = sum.getLength();
        // Where the path turns straight back the sum can be zero; the tangent then stays zero
        // instead of being divided by zero.
        if (length != 0.0f)
            sum /= length;
        m_nodes[k].tangent = sum;
    }
}

void CCubicRNSpline::CreateBy2Node(const vector3df& p0, const vector3df& p1, const vector3df& t0,
                                   const vector3df& t1, float* coefX, float* coefY, float* coefZ)
{
    const float p0s[3] = {p0.X, p0.Y, p0.Z};
    const float p1s[3] = {p1.X, p1.Y, p1.Z};
    const float t0s[3] = {t0.X, t0.Y, t0.Z};
    const float t1s[3] = {t1.X, t1.Y, t1.Z};
    float* coefs[3] = {coefX, coefY, coefZ};
    for (int axis = 0; axis < 3; ++axis) {
        float* c = coefs[axis];
        // The four coefficients satisfy the end conditions: t = 0 yields p0 with slope t0, and t =
        // 1 yields p1 with slope t1.
        c[0] = 2.0f * p0s[axis] - 2.0f * p1s[axis] + t0s[axis] + t1s[axis];
        c[1] = 3.0f * p1s[axis] - 3.0f * p0s[axis] - 2.0f * t0s[axis] - t1s[axis];
        c[2] = t0s[axis];
        c[3] = p0s[axis];
    }
}

float CCubicRNSpline::GetP(float t, const float* coef) const
{
    GAME_ASSERT_TEXT_AT(m_hasCreated, "m_hasCreated", __LINE__);
    GAME_ASSERT_TEXT_AT(t >= 0 && t <= T_OVERSHOOT_LIMIT, "t >=0 && t <= 1.1f", __LINE__);
    return ((coef[0] * t + coef[1]) * t + coef[2]) * t + coef[3];
}

float CCubicRNSpline::GetV(float t, const float* coef) const
{
    GAME_ASSERT_TEXT_AT(m_hasCreated, "m_hasCreated", __LINE__);
    GAME_ASSERT_TEXT_AT(t >= 0 && t <= T_OVERSHOOT_LIMIT, "t >=0 && t <= 1.1f", __LINE__);
    return (3.0f * coef[0] * t + 2.0f * coef[1]) * t + coef[2];
}

void CCubicRNSpline::GetPos(float t, int segIndex, float& x, float& y, float& z) const
{
    GAME_ASSERT_TEXT_AT(segIndex >= 0 && segIndex < m_nodeNum - 1, "segIndex >=0 && segIndex < m_nodeNum -1", __LINE__);
    x = GetP(t, m_coefX[segIndex]);
    y = GetP(t, m_coefY[segIndex]);
    z = GetP(t, m_coefZ[segIndex]);
}

void CCubicRNSpline::GetVel(float t, int segIndex, float& x, float& y, float& z) const
{
    GAME_ASSERT_TEXT_AT(segIndex >= 0 && segIndex < m_nodeNum - 1, "segIndex >=0 && segIndex < m_nodeNum -1", __LINE__);
    x = GetV(t, m_coefX[segIndex]);
    y = GetV(t, m_coefY[segIndex]);
    z = GetV(t, m_coefZ[segIndex]);
}

void CCubicRNSpline::GetVel(float t, int segIndex, vector3df& v) const
{
    GetVel(t, segIndex, v.X, v.Y, v.Z);
}

void CCubicRNSpline::GetPosByTotalTime(float time, vector3df& pos) const
{
    const int segments = m_nodeNum - 1;
    const float share = 1.0f / static_cast<float>(segments);
    // With 5 nodes there are 4 segments with a share of 0.25 each; time 0.6 falls in segment 2
    // with t = 4 * (0.6 - 0.5) = 0.4. Time 1 would give segment 4, which GetPos rejects.
    const int seg = static_cast<int>(time / share);
    const float t = static_cast<float>(segments) * (time - share * static_cast<float>(seg));
    GetPos(t, seg, pos.X, pos.Y, pos.Z);
}

void CCubicRNSpline::GetPosAndVelByLength(float l, float& x, float& y, float& z, float& vx, float& vy,
                                          float& vz) const
{
    GAME_ASSERT_TEXT_AT(l >= 0 && l <= GetTotalLength(), "l >=0 && l <= GetTotalLength()", __LINE__);
    int i = 1;
    // Finds the first node at or beyond l, stopping at the last node. With m_lengths 0, 10, 30 and
    // l = 15 this is node 2, so segment 1 is used at t = 5 / 20 = 0.25.
    while (i < m_nodeNum - 1 && m_lengths[i] < l)
        ++i;
    const int seg = i - 1;
    float t = (l - m_lengths[seg]) / m_nodes[seg].length;
    // The summed lengths and the segment's own length round differently, so t can land slightly
    // outside 0 to 1.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    GetPos(t, seg, x, y, z);
    GetVel(t, seg, vx, vy, vz);
}

void CCubicRNSpline::Render3d()
{
    vuz::video::IVideoDriver* driver = Root::GetSingleton()->m_driver;
    if (!m_hasCreated || !driver)
        return;
    const vuz::video::SColor white(255, 255, 255, 255);
    // The last line runs from 0.98 to 0.99, which keeps every sample below time 1.
    for (int k = 0; k < DEBUG_LINES; ++k) {
        const float time = static_cast<float>(k) * DEBUG_STEP;
        vector3df from;
        vector3df to;
        GetPosByTotalTime(time, from);
        GetPosByTotalTime(time + DEBUG_STEP, to);
        driver->draw3DLine(from, to, white);
    }
}
