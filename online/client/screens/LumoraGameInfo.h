#pragma once

// One game of a player's game list, with its trophies once fetched: the
// trophy cabinet's cards and the friends comparison's rows.

struct TrophyInfo;

namespace lumora {
class CGLImage;
}

struct LumoraGameInfo
{
    static constexpr int NAME_SIZE = 64;

    char name[NAME_SIZE] = {};
    int productId = 0;
    // The game list's trophy figure for the game.
    int trophyFigure = 0;
    // Null until loaded. Owned.
    lumora::CGLImage* icon = nullptr;
    // Null until fetched. Owned (delete[]).
    TrophyInfo* trophies = nullptr;
    int trophyCount = 0;

    LumoraGameInfo() = default;
    ~LumoraGameInfo();
    LumoraGameInfo(const LumoraGameInfo&) = delete;
    LumoraGameInfo& operator=(const LumoraGameInfo&) = delete;

    // The name, cut to NAME_SIZE - 1 bytes; null empties it.
    void SetName(const char* text);
    // Takes the list, deleting the one it replaces.
    void SetTrophies(TrophyInfo* list, int count);
    // Takes the image, deleting the one it replaces.
    void SetIcon(lumora::CGLImage* image);
};

// The first record of the array with that product id, or null.
LumoraGameInfo* GetCommonGameInfo(LumoraGameInfo* games, int count, int productId);
// Whether the trophy array holds that id.
bool HasTheTrophy(const TrophyInfo* trophies, int count, int trophyId);
