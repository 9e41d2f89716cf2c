/*
 * Gives the lava its class id and an empty auto-aim mask.
 */
#include "ai/ending/scenery/CLava.h"

CLava::CLava()
{
    m_classId = CLASS_ID;
    CLava::Init();
}

CLava::~CLava()
{
    CLava::Release();
}

bool CLava::Init()
{
    m_autoAimMask = 0;
    return true;
}

bool CLava::Release()
{
    return true;
}
