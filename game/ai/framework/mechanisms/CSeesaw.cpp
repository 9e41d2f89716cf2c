#include "ai/framework/mechanisms/CSeesaw.h"

CSeesaw::CSeesaw() : m_bPressPlate(false), m_onPlate(), m_needleShape(nullptr), m_needleProperties()
{
    m_type = TQ_MESSAGE_TAG_SEESAW;
    m_classId = 84;
}

bool CSeesaw::IsNeedleShape(b2Shape* shape, int index) const
{
    if (!m_bPressPlate || index < 0 || index >= MAX_PLAYERS || !m_onPlate[index])
        return false;
    return shape && shape == m_needleShape;
}
