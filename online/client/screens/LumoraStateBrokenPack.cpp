#include "client/screens/LumoraStateBrokenPack.h"

#include "client/app/CLumora.h"
#include "client/text/StringManager.h"
#include "client/ui/CLumoraMessageBox.h"

LumoraStateBrokenPack::LumoraStateBrokenPack(LumoraStateHandler* handler, const std::string& fault)
    : LumoraState(handler, true)
{
    // The title only from a whole table: the damaged pack may be the texts'.
    const int language = g_pLumoraInstance ? g_pLumoraInstance->GetLanguageIndex() : 0;
    const bool texts = g_pLumoraInstance && g_pLumoraInstance->GetStringManager()->IsComplete(language);
    m_messageBox =
        new CLumoraMessageBox(texts ? lumora::GetString(STRING_ERROR_TITLE, language) : nullptr, fault.c_str());
}

void LumoraStateBrokenPack::HandleEvent(lumora::_event event)
{
    // The empty stack ends the client on the next frame.
    if (event.type == lumora::_event::TYPE_RELEASE && m_handler)
        m_handler->PopLumoraState(false);
}

void LumoraStateBrokenPack::Paint()
{
    if (m_handler)
        m_handler->ClearScreen();
    m_messageBox->Repaint(m_handler);
}
