#include "ai/framework/CLinePhysics.h"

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

void CLinePhysics::DelLine(int index)
{
    if (index < 0 || index >= GetLineInfoPoolSize())
        return;
    delete m_lines[static_cast<vuz::u32>(index)];
    m_lines.erase(static_cast<vuz::u32>(index));
}

void CLinePhysics::releaseLines()
{
    for (vuz::u32 i = 0; i < m_lines.size(); ++i)
        delete m_lines[i];
    m_lines.clear();
}

void CLinePhysics::Release() { releaseLines(); }
