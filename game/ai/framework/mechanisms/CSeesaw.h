#pragma once

#include "ai/framework/CActor.h"

// The seesaw and press plate. Least: what the hero's ground contact asks of
// a press plate, its needle shape that keeps a hero on the plate down at the
// plate's level.
class CSeesaw : public CActor
{
public:
    static const int MAX_PLAYERS = 4;

    CSeesaw();

    // True only for a press plate with the main player `index` upon it and
    // the shape being its needle.
    bool IsNeedleShape(b2Shape* shape, int index) const;

    bool m_bPressPlate;
    bool m_onPlate[MAX_PLAYERS];
    b2Shape* m_needleShape;
    ShapeProperties m_needleProperties;
};
