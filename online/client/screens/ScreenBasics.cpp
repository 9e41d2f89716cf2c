/*
 * Small lookups shared by the screens; those that need the client or user object test it on each
 * call and fall back to 0 or "" while it is null.
 */
#include "client/screens/ScreenBasics.h"

#include "client/app/CLumora.h"
#include "client/screens/LumoraState.h"
#include "client/text/StringManager.h"

#include "services/korvo/KorvoUser.h"

int language() { return g_pLumoraInstance ? g_pLumoraInstance->GetLanguageIndex() : 0; }

int artLanguage() { return g_pLumoraInstance ? g_pLumoraInstance->getLang() : 0; }

const char* text(int id) { return lumora::GetString(id, language()); }

const char* ownName() { return LumoraState::m_gl_user ? LumoraState::m_gl_user->getUserName() : ""; }

bool inside(int x, int y, int left, int top, int width, int height)
{
    // The right and bottom edges lie outside: left 10 with width 5 takes x from 10 to 14.
    return x >= left && x < left + width && y >= top && y < top + height;
}
