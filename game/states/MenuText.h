#pragma once

#include "common/text/LangMgr.h"

// A string of the menu table, as the language table holds it.
inline const wchar_t* MenuText(int id)
{
    return LangMgr::GetString(LangMgr::TEXT_MENU, id);
}

// Menu strings that more than one screen shows.
const int STRING_YES = 7;
const int STRING_NO = 8;
