/*
 * Interpolates a closed loop of points with cubic Hermite segments, one segment per unit of a
 * running parameter. animateNode derives the parameter from the elapsed time; its whole part picks
 * the segment through segmentOf, its fraction gives the place within it, and wrapped supplies the
 * neighbours across the ends of the list. Points are saved under names numbered from 1 and read
 * back until the first absent number.
 */
#include "scene/animators/CSceneNodeAnimatorFollowSpline.h"

#include "scene/ExpectedAttributeReader.h"
#include "scene/ISceneNode.h"

#include <cmath>
#include <string>

namespace vuz {
namespace scene {

namespace {
constexpr f32 ZERO_POINT = 0.000001f;

bool isZeroPoint(const core::vector3df& p)
{
    return std::fabs(p.X) <= ZERO_POINT && std::fabs(p.Y) <= ZERO_POINT && std::fabs(p.Z) <= ZERO_POINT;
}

std::string pointName(u32 number)
{
    return "Point" + std::to_string(number);
}

bool forEditor(const io::SAttributeReadWriteOptions* options)
{
    return options && (options->Flags & io::ATTRIBUTE_FLAGS_EDITOR) != 0;
}

// The segment of parameter u among n points: the whole part taken as a
// signed number, then modulo n as an unsigned one. Parameters past the
// signed range wrap by n directly instead of overflowing the conversion.
u32 segmentOf(f64 whole, u32 n)
{
    // With 5 points, a whole part of 7 gives segment 2.
    if (whole >= -2147483648.0 && whole <= 2147483647.0)
        return static_cast<u32>(static_cast<s32>(whole)) % n;
    // fmod keeps the sign of the whole part, so a negative remainder is lifted by n: -2 with 5
    // points becomes 3.
    const f64 wrapped = std::fmod(whole, static_cast<f64>(n));
    return static_cast<u32>(wrapped < 0.0 ? wrapped + n : wrapped) % n;
}
} // namespace

CSceneNodeAnimatorFollowSpline::CSceneNodeAnimatorFollowSpline(u32 startTime,
                                                               const core::array<core::vector3df>& points, f32 speed,
                                                               f32 tightness)
    : Points(points), Speed(speed), Tightness(tightness), StartTime(startTime)
{}

const core::vector3df& CSceneNodeAnimatorFollowSpline::wrapped(s32 i) const
{
    const s32 n = static_cast<s32>(Points.size());
    // One correction is enough, as animateNode asks only for i - 1 to i + 2 with i in range and at
    // least two points. With 2 points and i = 1, index 3 becomes 1.
    if (i < 0)
        i += n;
    else if (i >= n)
        i -= n;
    return Points[static_cast<u32>(i)];
}

void CSceneNodeAnimatorFollowSpline::animateNode(ISceneNode* node, u32 timeMs)
{
    const u32 n = Points.size();
    if (!node || n == 0)
        return;
    // A single point has no segment, and wrapped could not bring i + 2 back into a list of one.
    if (n == 1) {
        node->setPosition(Points[0]);
        return;
    }
    // At a speed of 2, 1250 ms gives 2.5: in a list of four or more, halfway in the parameter from
    // the third point to the fourth.
    const f32 u = static_cast<f32>(timeMs - StartTime) * Speed * 0.001f;
    // An infinite or NaN parameter has no segment, so the node stays where it is.
    if (!std::isfinite(u))
        return;
    const f32 whole = std::floor(u);
    const s32 i = static_cast<s32>(segmentOf(whole, n));
    const f32 s = u - whole;

    const core::vector3df& p0 = wrapped(i - 1);
    const core::vector3df& p1 = wrapped(i);
    const core::vector3df& p2 = wrapped(i + 1);
    const core::vector3df& p3 = wrapped(i + 2);

    const f32 s2 = s * s;
    const f32 s3 = s2 * s;
    // At s = 0 only h1 is 1 and the node is at p1; at s = 1 only h2 is 1 and it is at p2, so the
    // segments join at the points. At s = 0.5 the four weights are 0.5, 0.5, 0.125 and -0.125.
    const f32 h1 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const f32 h2 = -2.0f * s3 + 3.0f * s2;
    const f32 h3 = s3 - 2.0f * s2 + s;
    const f32 h4 = s3 - s2;
    // The tangent at a point follows the line between its two neighbours, so adjoining segments
    // share it and the path has no kink. A tightness of 0.5 gives a Catmull-Rom spline, and 0
    // gives straight lines.
    const core::vector3df t1 = (p2 - p0) * Tightness;
    const core::vector3df t2 = (p3 - p1) * Tightness;
    node->setPosition(p1 * h1 + p2 * h2 + t1 * h3 + t2 * h4);
}

void CSceneNodeAnimatorFollowSpline::serializeAttributes(io::IAttributes* out,
                                                         io::SAttributeReadWriteOptions* options) const
{
    if (!out)
        return;
    out->addFloat("Speed", Speed, false);
    out->addFloat("Tightness", Tightness, false);
    // Declared outside the loop because the spare point below takes the number after the last one.
    u32 number = 1;
    for (; number <= Points.size(); ++number)
        out->addVector3d(pointName(number).c_str(), Points[number - 1], false);
    if (forEditor(options))
        out->addVector3d(pointName(number).c_str(), core::vector3df(0.0f, 0.0f, 0.0f), false);
}

void CSceneNodeAnimatorFollowSpline::deserializeAttributes(io::IAttributes* in,
                                                           io::SAttributeReadWriteOptions* options)
{
    if (!in)
        return;
    const ExpectedAttributeReader read(in);
    read.expectFloat("Speed", Speed);
    read.expectFloat("Tightness", Tightness);

    Points.clear();
    for (u32 number = 1;; ++number) {
        const std::string name = pointName(number);
        // A gap ends the list: with Point1, Point2 and Point4 present, only the first two are
        // read.
        if (!read.exists(name.c_str()))
            break;
        core::vector3df point(0.0f, 0.0f, 0.0f);
        // A point that is not one stays out of the spline.
        if (read.readVector(name.c_str(), point))
            Points.push_back(point);
    }
    if (forEditor(options)) {
        dropSparePoint();
        dropSparePoint();
    }
}

void CSceneNodeAnimatorFollowSpline::dropSparePoint()
{
    if (Points.size() > 2 && isZeroPoint(Points.getLast()))
        Points.erase(Points.size() - 1);
}

ISceneNodeAnimator* CSceneNodeAnimatorFollowSpline::createClone()
{
    return new CSceneNodeAnimatorFollowSpline(StartTime, Points, Speed, Tightness);
}

} // namespace scene
} // namespace vuz
