#include "client/screens/LumoraStateChatInvitation.h"

#include "client/app/CLumora.h"

LumoraStateChatInvitation::LumoraStateChatInvitation(LumoraStateHandler* handler, LumoraState* beneath)
    : LumoraState(handler, true), m_lastState(beneath)
{
}

LumoraStateChatInvitation::~LumoraStateChatInvitation()
{
    if (g_pLumoraInstance && g_pLumoraInstance->GetPendingInvitation() == this)
        g_pLumoraInstance->SetPendingInvitation(nullptr);
}

bool LumoraStateChatInvitation::PushInvitation(const char* room, const char*, const char*, const char*)
{
    m_rooms.insert(m_rooms.begin(), room ? room : "");
    return true;
}
