#pragma once

#include "core/vuzArray.h"
#include "core/vuzList.h"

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

// The level's lines, which the physics map fills; actors travel along them.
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
    void DelLine(int index);
    void releaseLines();
    // Everything goes, at the end of the level.
    void Release();

    CLinePhysics(const CLinePhysics&) = delete;
    CLinePhysics& operator=(const CLinePhysics&) = delete;

private:
    vuz::core::array<Line2DInfo*> m_lines;
};
