#pragma once

#include "core/position2d.h"
#include "core/rect.h"
#include "core/vector2d.h"
#include "core/vuzArray.h"
#include "core/vuzList.h"

class CActor;
struct TQ_MESSAGE_PACK;

// One point of a line, in level pixels, with its place in the map's line.
struct Point2DInfo
{
    int index;
    float x;
    float y;
};

// A polyline of the level's physics map. Its type is one LINE_TYPE bit whose
// meaning belongs to the actors that use it.
struct Line2DInfo
{
    vuz::core::list<Point2DInfo> points;
    int type;
};

// An actor's current segment: two neighbouring points of its line, second
// after first in the line's order.
struct Point2DPairInfo
{
    vuz::core::list<Point2DInfo>::Iterator first;
    vuz::core::list<Point2DInfo>::Iterator second;
};

// A registered actor and the line it travels on (null before the first
// successful search).
struct ActorInfo
{
    CActor* actor;
    Line2DInfo* line;
    Point2DPairInfo* segment;
    bool locked;
};

// The level's lines, which the physics map fills, and the actors that travel
// along them. Each frame a locked actor is told how far its key point is from
// its line, or that it has left it.
class CLinePhysics
{
public:
    CLinePhysics() {}
    ~CLinePhysics() { Release(); }

    // A new empty line, not yet one of the level's; AddLine makes it one and
    // the line physics then owns it.
    Line2DInfo* CreateLine(int type);
    void AddPoint(float x, float y, int index, Line2DInfo* line);
    void AddLine(Line2DInfo* line);

    // Null outside 0 .. GetLineInfoPoolSize() - 1.
    Line2DInfo* GetLine(int index) const;
    int GetLineInfoPoolSize() const { return static_cast<int>(m_lines.size()); }
    // Actors on a deleted line are unlocked and forget it.
    void DelLine(int index);
    void releaseLines();
    // Everything goes, at the end of the level.
    void Release();

    // Registers the actor (once) and sets whether it is followed; when lockNow
    // or follow is set the result is whether it got locked.
    bool AddActor(CActor* actor, bool lockNow, bool follow);
    void RemoveActor(CActor* actor);
    // With no line the nearest line under the actor in the camera's view.
    bool LockActorToLine(CActor* actor, Line2DInfo* line = nullptr);
    bool UnlockActorToLine(CActor* actor);
    bool IsActorLocked(CActor* actor) const;
    // An actor riding the lines while in play: registered, followed and
    // locked to the nearest line under it; and taken off them again.
    void RideLines(CActor* actor)
    {
        AddActor(actor, true, true);
        LockActorToLine(actor, nullptr);
    }
    void LeaveLines(CActor* actor)
    {
        UnlockActorToLine(actor);
        RemoveActor(actor);
    }
    int GetActorCount() const { return static_cast<int>(m_actors.size()); }

    // Unit vector along the actor's segment; zero when it has none, is not
    // locked or the segment is vertical.
    vuz::core::vector2df GetCurLineDirection(CActor* actor) const;
    // Where moving the actor's key point by s along its line leads (s < 0
    // goes backwards); pos is the actor position to set. Reaching a corner
    // steps the actor's segment on, whether or not the caller moves it.
    bool GetPosition(vuz::core::position2df& pos, vuz::core::vector2df& dir, CActor* actor, float s,
                     bool crossCorners, bool* stepped);

    // Once per frame, after the physics world's step.
    void Update();

    CLinePhysics(const CLinePhysics&) = delete;
    CLinePhysics& operator=(const CLinePhysics&) = delete;

private:
    ActorInfo* FindActor(CActor* actor) const;
    bool FindNearestLine(ActorInfo* info, Line2DInfo* only) const;
    // Fills pack and returns true when the actor is to be told something.
    bool UpdateActor(ActorInfo* info, TQ_MESSAGE_PACK& pack);
    void ForgetLine(const Line2DInfo* line);

    vuz::core::array<ActorInfo*> m_actors;
    vuz::core::array<Line2DInfo*> m_lines;
};

namespace linephys {

// How far the line from a to b lies below q at q.x (negative: above q);
// false for a vertical segment or when the line's height there falls outside
// the segment's.
bool VerticalDistance(const Point2DInfo& a, const Point2DInfo& b, const vuz::core::position2df& q, float& distance);
// Whether the segment from a to b touches the rectangle (edges included).
bool SegmentTouchesRect(const Point2DInfo& a, const Point2DInfo& b, const vuz::core::rectf& box);

} // namespace linephys
