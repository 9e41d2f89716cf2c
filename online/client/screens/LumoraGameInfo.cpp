/*
 * Keeps one game's record, which owns its icon and trophy list, and searches arrays of games and
 * trophies from front to back.
 */
#include "client/screens/LumoraGameInfo.h"

#include "client/graphics/CGLImage.h"
#include "client/screens/TrophyInfo.h"

#include <cstring>

LumoraGameInfo::~LumoraGameInfo()
{
    delete icon;
    delete[] trophies;
}

void LumoraGameInfo::SetName(const char* text)
{
    // Clearing the whole buffer leaves the '\0' that ends the copied text.
    std::memset(name, 0, sizeof name);
    // Copied by length: strncpy's cut is reported as a truncation wherever this is inlined.
    if (text)
        std::memcpy(name, text, strnlen(text, sizeof name - 1));
}

void LumoraGameInfo::SetTrophies(TrophyInfo* list, int count)
{
    // Setting the same list again, say with a new count, must not delete it.
    if (list != trophies)
        delete[] trophies;
    trophies = list;
    // A null list forces the count to 0, so the two fields agree.
    trophyCount = list ? count : 0;
}

void LumoraGameInfo::SetIcon(lumora::CGLImage* image)
{
    if (image != icon)
        delete icon;
    icon = image;
}

LumoraGameInfo* GetCommonGameInfo(LumoraGameInfo* games, int count, int productId)
{
    for (int i = 0; games && i < count; ++i) {
        if (games[i].productId == productId)
            return &games[i];
    }
    return nullptr;
}

bool HasTheTrophy(const TrophyInfo* trophies, int count, int trophyId)
{
    for (int i = 0; trophies && i < count; ++i) {
        if (trophies[i].id == trophyId)
            return true;
    }
    return false;
}
