#include "client/screens/LumoraStateDisconnect.h"

#include "client/app/CLumora.h"
#include "client/screens/LumoraStateLogin.h"
#include "client/screens/ScreenIds.h"
#include "client/text/StringManager.h"
#include "client/ui/CLumoraMessageBox.h"

#include "services/chat/KorvoChat.h"

LumoraStateDisconnect::LumoraStateDisconnect(LumoraStateHandler* handler, LumoraState* covered)
    : LumoraState(handler, true), m_covered(covered)
{
    const int language = g_pLumoraInstance ? g_pLumoraInstance->GetLanguageIndex() : 0;
    // The rooms' own notes of lines not delivered go with the chat screen,
    // so the box says so itself.
    const bool undelivered = m_bChatLost && m_gl_chat && m_gl_chat->HasUnechoedLines();
    const int text = m_bLoginFromOtherPlace ? STRING_SIGNED_IN_ELSEWHERE
                     : undelivered           ? STRING_CHAT_LOST_UNDELIVERED
                     : m_bChatLost           ? STRING_CHAT_LOST
                                             : STRING_DISCONNECTED;
    m_bLoginFromOtherPlace = false;
    m_messageBox = new CLumoraMessageBox(lumora::GetString(STRING_ERROR_TITLE, language),
                                         lumora::GetString(text, language));
}

void LumoraStateDisconnect::HandleEvent(lumora::_event event)
{
    if (event.type != lumora::_event::TYPE_RELEASE || !m_handler)
        return;
    // The sign-in page lies at the bottom while this screen is shown; the
    // walk stops at the bottom all the same.
    for (LumoraState* top = m_handler->GetCurState(); top && top->State() != STATE_LOGIN;
         top = m_handler->GetCurState()) {
        if (!m_handler->PopLumoraState(false))
            break;
    }
    // The dropped session is signed out where the service still hears it,
    // without waiting and without a word, and the count of failures starts
    // again for the next session.
    SignOutInBackground();
    if (m_gl_chat)
        m_gl_chat->Logout();
    m_iKeepFailedCount = 0;
    LumoraState* top = m_handler->GetCurState();
    if (top && top->State() == STATE_LOGIN)
        static_cast<LumoraStateLogin*>(top)->ShowAfterDrop();
}

void LumoraStateDisconnect::Paint()
{
    // The covered screen is painted only while it is still on the stack.
    if (m_covered && g_pLumoraInstance) {
        for (int slot = 1; slot <= g_pLumoraInstance->GetStackTop(); ++slot) {
            if (g_pLumoraInstance->GetStackSlot(slot) == m_covered) {
                m_covered->Paint();
                break;
            }
        }
    }
    m_messageBox->Repaint(m_handler);
}
