/*
 * Attaches actors to polylines and tells them each frame how they stand to their line. Locking
 * searches the lines in view for the segment vertically nearest to the actor and stores it in the
 * actor's record. Update then moves that stored segment along with the actor's key point and posts
 * a line message, while GetPosition walks the same segment to work out a move. Records own their
 * segment objects and m_lines owns the lines, so deleting a line must first clear the records that
 * refer to it.
 */
#include "ai/framework/CLinePhysics.h"

#include "ai/framework/CActor.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LineType.h"
#include "ai/framework/TQMessagePack.h"
#include "core/vuzMath.h"

#include <algorithm>
#include <cmath>

namespace {

using vuz::core::position2df;
using vuz::core::vector2df;
typedef vuz::core::list<Point2DInfo>::Iterator PointIt;

// Nearer than this in x counts as on a segment's end point.
const float END_SNAP = 0.01f;
// A vertical speed above this is not rising; a distance below it is on the line.
const float STILL = 0.01f;
// Start value of the nearest-line search, and so its limit: a line this far away or farther is not
// taken.
const float NO_LINE_YET = 1000000.0f;
// Message sub of an actor that has left its line.
const int SUB_LEFT_LINE = 2;
const int PARAM2_ON_LINE = 1;
const int PARAM2_ABOVE_LINE = 2;

position2df At(const Point2DInfo& p) { return position2df(p.x, p.y); }

bool WithinX(const Point2DInfo& a, const Point2DInfo& b, float x)
{
    return x >= std::min(a.x, b.x) && x <= std::max(a.x, b.x);
}

// Outside 0..127 a map's type is no LINE_TYPE; the actor gets its bits only.
LINE_TYPE KeyPointType(const Line2DInfo* line) { return static_cast<LINE_TYPE>(line->type & 0x7f); }

// The types that actors tell apart by message sub; others report 0.
int SubOfType(int type)
{
    return type == LINE_TYPE_4 || type == LINE_TYPE_8 || type == LINE_TYPE_16 || type == LINE_TYPE_32
                   || type == LINE_TYPE_64
               ? type
               : 0;
}

// The sign tells on which side of the line through a and b the point lies, and 0 means on it. For
// a (0, 0), b (10, 0) and the point (5, 3) the result is 10 * 3 - 0 * 5 = 30.
float Cross(const Point2DInfo& a, const Point2DInfo& b, float x, float y)
{
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

bool IsLast(const Line2DInfo* line, PointIt it)
{
    PointIt next = it;
    ++next;
    return next == line->points.end();
}

bool IsFirst(const Line2DInfo* line, PointIt it) { return it == line->points.begin(); }

// One step of the segment towards the first point (back) or beyond the
// second (on); false at the line's end.
bool StepSegment(const Line2DInfo* line, Point2DPairInfo* segment, bool back)
{
    // The end test comes before either iterator moves, so a refused step leaves the segment as it
    // was.
    if (back) {
        if (IsFirst(line, segment->first))
            return false;
        // Second must take the old first before first steps back, or the two would no longer be
        // neighbours. The pair (1, 2) becomes (0, 1).
        segment->second = segment->first;
        --segment->first;
    } else {
        if (IsLast(line, segment->second))
            return false;
        segment->first = segment->second;
        ++segment->second;
    }
    return true;
}

TQ_MESSAGE_PACK LineMessage(int sub, int param1, int param2)
{
    TQ_MESSAGE_PACK pack;
    pack.tag = TQ_MESSAGE_TAG_LINE;
    pack.sub = sub;
    pack.param1 = param1;
    pack.param2 = param2;
    pack.sender = nullptr;
    return pack;
}

} // namespace

namespace linephys {

bool VerticalDistance(const Point2DInfo& a, const Point2DInfo& b, const position2df& q, float& distance)
{
    // A vertical segment has no single height at q.X, and the division below would be by zero.
    if (a.x == b.x)
        return false;
    float y;
    // Close to an end point its own y is used, so that rounding in the interpolation cannot push
    // the height just outside the segment's range and fail the test below.
    if (a.y == b.y || std::fabs(q.X - a.x) < END_SNAP) {
        y = a.y;
    } else if (std::fabs(q.X - b.x) < END_SNAP) {
        y = b.y;
    } else {
        // For a (0, 0), b (10, 20) and q (5, 4) the height is 0 + 5 * 20 / 10 = 10 and the
        // distance 10 - 4 = 6.
        y = a.y + (q.X - a.x) * (b.y - a.y) / (b.x - a.x);
        if (y < std::min(a.y, b.y) || y > std::max(a.y, b.y))
            return false;
    }
    distance = y - q.Y;
    return true;
}

bool SegmentTouchesRect(const Point2DInfo& a, const Point2DInfo& b, const vuz::core::rectf& box)
{
    const float left = box.UpperLeftCorner.X, top = box.UpperLeftCorner.Y;
    const float right = box.LowerRightCorner.X, bottom = box.LowerRightCorner.Y;
    auto inside = [&](const Point2DInfo& p) { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; };
    if (inside(a) || inside(b))
        return true;
    if (!(std::min(a.x, b.x) < right && std::max(a.x, b.x) > left && std::min(a.y, b.y) < bottom
          && std::max(a.y, b.y) > top))
        return false;
    // Once the bounds overlap, the segment misses the box only when all four corners lie strictly
    // on one side of its line. A corner exactly on the line gives 0 and counts as touching.
    const float c[4] = {Cross(a, b, left, top), Cross(a, b, right, top), Cross(a, b, right, bottom),
                        Cross(a, b, left, bottom)};
    const bool allLeft = c[0] > 0 && c[1] > 0 && c[2] > 0 && c[3] > 0;
    const bool allRight = c[0] < 0 && c[1] < 0 && c[2] < 0 && c[3] < 0;
    return !allLeft && !allRight;
}

} // namespace linephys

Line2DInfo* CLinePhysics::CreateLine(int type)
{
    Line2DInfo* line = new Line2DInfo();
    line->type = type;
    return line;
}

void CLinePhysics::AddPoint(float x, float y, int index, Line2DInfo* line)
{
    if (!line)
        return;
    Point2DInfo point;
    point.index = index;
    point.x = x;
    point.y = y;
    // Points are kept in the order of the calls; the index is stored with the point but does not
    // sort it.
    line->points.push_back(point);
}

void CLinePhysics::AddLine(Line2DInfo* line)
{
    if (line)
        m_lines.push_back(line);
}

Line2DInfo* CLinePhysics::GetLine(int index) const
{
    if (index < 0 || index >= GetLineInfoPoolSize())
        return nullptr;
    return m_lines[static_cast<vuz::u32>(index)];
}

// A record must never keep a deleted line: the map is reloaded while actors
// stay registered.
void CLinePhysics::ForgetLine(const Line2DInfo* line)
{
    for (vuz::u32 i = 0; i < m_actors.size(); ++i) {
        ActorInfo* info = m_actors[i];
        // A null line matches every record, which is how releaseLines clears them all.
        if (line && info->line != line)
            continue;
        info->line = nullptr;
        info->locked = false;
        // The iterators point into the line's own list and must go with it; the segment object
        // itself stays for the next lock to reuse.
        if (info->segment)
            *info->segment = Point2DPairInfo();
    }
}

void CLinePhysics::DelLine(int index)
{
    if (index < 0 || index >= GetLineInfoPoolSize())
        return;
    Line2DInfo* line = m_lines[static_cast<vuz::u32>(index)];
    ForgetLine(line);
    delete line;
    m_lines.erase(static_cast<vuz::u32>(index));
}

void CLinePhysics::releaseLines()
{
    ForgetLine(nullptr);
    for (vuz::u32 i = 0; i < m_lines.size(); ++i)
        delete m_lines[i];
    m_lines.clear();
}

void CLinePhysics::Release()
{
    // The records go first, so releaseLines finds none left to clear.
    for (vuz::u32 i = 0; i < m_actors.size(); ++i) {
        delete m_actors[i]->segment;
        delete m_actors[i];
    }
    m_actors.clear();
    releaseLines();
}

ActorInfo* CLinePhysics::FindActor(CActor* actor) const
{
    for (vuz::u32 i = 0; actor && i < m_actors.size(); ++i) {
        if (m_actors[i]->actor == actor)
            return m_actors[i];
    }
    return nullptr;
}

bool CLinePhysics::AddActor(CActor* actor, bool lockNow, bool follow)
{
    if (!actor)
        return false;
    ActorInfo* info = FindActor(actor);
    if (!info) {
        info = new ActorInfo{actor, nullptr, nullptr, false};
        m_actors.push_back(info);
    } else {
        // A repeated registration reuses the record and forgets its line, so an actor has one
        // record however often it is added.
        info->line = nullptr;
        info->locked = false;
    }
    actor->m_bOnLinePhysics = follow;
    // With neither flag set, true only means that the actor is registered.
    if (lockNow || follow)
        return LockActorToLine(actor, nullptr);
    return true;
}

void CLinePhysics::RemoveActor(CActor* actor)
{
    for (vuz::u32 i = 0; actor && i < m_actors.size(); ++i) {
        if (m_actors[i]->actor != actor)
            continue;
        delete m_actors[i]->segment;
        delete m_actors[i];
        m_actors.erase(i);
        return;
    }
}

// Lines in map order, segments in line order; on equal distances the first
// found is kept. A given line is searched alone.
bool CLinePhysics::FindNearestLine(ActorInfo* info, Line2DInfo* only) const
{
    const IActorLevel* level = IActorLevel::Current();
    if (!level)
        return false;
    const vuz::core::rectf camera = level->GetCameraRect();
    // The search measures from the actor's world position, while UpdateActor and GetPosition use
    // the key point, which takes the type of a line already chosen.
    const vector2df pos = info->actor->GetWorldPos();
    const position2df q(pos.X, pos.Y);

    float best = NO_LINE_YET;
    Line2DInfo* bestLine = nullptr;
    Point2DPairInfo bestSegment;
    for (vuz::u32 l = 0; l < m_lines.size(); ++l) {
        Line2DInfo* line = m_lines[l];
        if (only && line != only)
            continue;
        bool seen = false;
        // One segment in view lets the whole line take part, its segments outside the camera
        // included.
        for (PointIt a = line->points.begin(); !seen && a != line->points.end() && !IsLast(line, a); ++a) {
            PointIt b = a;
            seen = linephys::SegmentTouchesRect(*a, *++b, camera);
        }
        if (!seen)
            continue;
        for (PointIt a = line->points.begin(); a != line->points.end() && !IsLast(line, a); ++a) {
            PointIt b = a;
            ++b;
            float d;
            if (!WithinX(*a, *b, q.X) || !linephys::VerticalDistance(*a, *b, q, d) || std::fabs(d) >= best)
                continue;
            best = std::fabs(d);
            bestLine = line;
            bestSegment.first = a;
            bestSegment.second = b;
        }
    }
    // A failed search leaves the record's line and segment as they were.
    if (!bestLine)
        return false;
    info->line = bestLine;
    if (!info->segment)
        info->segment = new Point2DPairInfo();
    *info->segment = bestSegment;
    return true;
}

bool CLinePhysics::LockActorToLine(CActor* actor, Line2DInfo* line)
{
    ActorInfo* info = FindActor(actor);
    if (!info)
        return false;
    // Cleared first, so that each failure below leaves the actor unlocked.
    info->locked = false;
    if (!FindNearestLine(info, line))
        return false;
    const vuz::core::rect<int> box = actor->GetActorColBoxInWorld();
    const vuz::core::rectf area(static_cast<float>(box.UpperLeftCorner.X), static_cast<float>(box.UpperLeftCorner.Y),
                                static_cast<float>(box.LowerRightCorner.X), static_cast<float>(box.LowerRightCorner.Y));
    // The nearest line may still be far off, so the actor's collision box has to touch the segment
    // found. If it does not, the record keeps that line and segment without being locked, which is
    // why readers must test locked and not just the pointers.
    if (!linephys::SegmentTouchesRect(*info->segment->first, *info->segment->second, area))
        return false;
    info->locked = true;
    return true;
}

bool CLinePhysics::UnlockActorToLine(CActor* actor)
{
    ActorInfo* info = FindActor(actor);
    if (!info)
        return false;
    info->locked = false;
    return true;
}

bool CLinePhysics::IsActorLocked(CActor* actor) const
{
    const ActorInfo* info = FindActor(actor);
    return info && info->locked;
}

vector2df CLinePhysics::GetCurLineDirection(CActor* actor) const
{
    const ActorInfo* info = FindActor(actor);
    if (!info || !info->locked || !info->line || !info->segment)
        return vector2df(0.0f, 0.0f);
    const Point2DInfo& a = *info->segment->first;
    const Point2DInfo& b = *info->segment->second;
    if (a.x == b.x)
        return vector2df(0.0f, 0.0f);
    // Runs from first to second in the line's point order, whichever way the actor is moving.
    return vector2df(b.x - a.x, b.y - a.y).normalize();
}

bool CLinePhysics::GetPosition(position2df& pos, vector2df& dir, CActor* actor, float s, bool crossCorners,
                               bool* stepped)
{
    ActorInfo* info = FindActor(actor);
    if (!info || !info->locked || !info->line || !info->segment) {
        pos = position2df(0.0f, 0.0f);
        dir = vector2df(0.0f, 0.0f);
        return false;
    }
    const LINE_TYPE type = KeyPointType(info->line);
    // The key point walks on from each corner it reaches; the actor itself
    // stays where it is.
    position2df k = actor->GetKeyPoint(type);
    // The signed distance still to walk. With s = 30 and 10 left to the corner, 20 remain from
    // there; with s = -30 going back over the same length, -20 remain.
    float rest = s;
    for (;;) {
        const bool forward = rest >= 0.0f;
        // A copy, because StepSegment moves the iterators while this corner is still needed.
        const Point2DInfo t = forward ? *info->segment->second : *info->segment->first;
        const vector2df toT(t.x - k.X, t.y - k.Y);
        const float length = toT.getLength();
        const float along = std::fabs(rest);
        if (along <= length) {
            // At length 0 the key point already sits on the target, and dividing by the length
            // must be avoided.
            if (length > 0.0f)
                k = position2df(k.X + toT.X / length * along, k.Y + toT.Y / length * along);
            break;
        }
        // At the end of the line the call fails and leaves dir unset. With crossCorners pos
        // receives the line's end point as it is, not converted to an actor position; without it
        // pos is untouched too.
        if (!StepSegment(info->line, info->segment, !forward)) {
            if (crossCorners)
                pos = At(t);
            return false;
        }
        k = At(t);
        // Here the move ends on the corner and what is left of s is dropped, although the segment
        // has already stepped on.
        if (!crossCorners) {
            if (stepped)
                *stepped = true;
            break;
        }
        rest = forward ? rest - length : rest + length;
    }
    // Read after the walk, so it belongs to the segment the key point ended on.
    dir = GetCurLineDirection(actor);
    pos = actor->ConvertKeyPoint2ActorPoint(type, k);
    return true;
}

bool CLinePhysics::UpdateActor(ActorInfo* info, TQ_MESSAGE_PACK& pack)
{
    CActor* actor = info->actor;
    // An actor that is no longer followed loses its line without a message.
    if (!actor->m_bOnLinePhysics) {
        info->line = nullptr;
        info->locked = false;
        return false;
    }
    // A lock gained here is measured and reported in the same frame; a failed one is tried again
    // on the next, without a message.
    if (!info->locked && !LockActorToLine(actor, nullptr))
        return false;

    const position2df k = actor->GetKeyPoint(KeyPointType(info->line));
    Point2DPairInfo* segment = info->segment;
    bool onLine = true;
    if (!WithinX(*segment->first, *segment->second, k.X)) {
        // The segment moves at most one step per call, towards the end nearer in x. On a segment
        // from x 100 to 200, a key point at 210 is 110 from the first point and 10 from the
        // second, so it steps on.
        const bool back = std::fabs(k.X - segment->first->x) < std::fabs(k.X - segment->second->x);
        onLine = StepSegment(info->line, segment, back);
    }
    float d = 0.0f;
    if (onLine)
        onLine = linephys::VerticalDistance(*segment->first, *segment->second, k, d);
    if (!onLine) {
        // Only the lock is dropped; while the actor is followed, the next update searches for a
        // line afresh.
        info->locked = false;
        pack = LineMessage(SUB_LEFT_LINE, 0, 0);
        return true;
    }
    // Y grows downwards, so a negative speed is rising. An actor exactly on the line (d = 0) with
    // a vertical speed of -2 is reported as above it, which lets a jump leave the line.
    const bool resting = actor->GetV().Y > -STILL && d < STILL;
    pack = LineMessage(SubOfType(info->line->type), vuz::core::truncateSaturated<int>(d),
                       resting ? PARAM2_ON_LINE : PARAM2_ABOVE_LINE);
    return true;
}

void CLinePhysics::Update()
{
    // A receiver may unregister actors; the record is not touched after the
    // message, and the index stays within the array.
    for (vuz::u32 i = 0; i < m_actors.size(); ++i) {
        ActorInfo* info = m_actors[i];
        TQ_MESSAGE_PACK pack;
        if (UpdateActor(info, pack))
            info->actor->ReceiveMsg(pack);
    }
}
