#pragma once

// A screen base for screens of the game itself, built without a handler.
// Nothing builds one; the bridge asks it for the shared login component.

#include "client/screens/LumoraState.h"

class CMyLumoraState : public LumoraState
{
public:
    CMyLumoraState() : LumoraState(nullptr, true) {}

    // The shared login component, null while no screen lives.
    static lumora::KorvoLogin* GetLoginObj() { return m_gl_login; }
};
