#pragma once

// One trophy of a game as the service lists it, and the parser of its trophy
// lists ("id^name^description^value^text" records separated by "|"), shared
// by the sign-in chain, the menu, the friends and the trophy screens.

namespace lumora {
class CGLImage;
}

struct TrophyInfo
{
    int id = 0;
    int value = 0;
    // Loaded later; null until then. Owned.
    lumora::CGLImage* icon = nullptr;
    char* name = nullptr;
    char* description = nullptr;
    // The record's fifth field: kept, never shown.
    char* text = nullptr;

    TrophyInfo() = default;
    ~TrophyInfo();
    TrophyInfo(const TrophyInfo&) = delete;
    TrophyInfo& operator=(const TrophyInfo&) = delete;

    // A record is split whole; only a text longer than FIELD_ROOM - 1 bytes
    // is cut, between characters, alone.
    static constexpr int FIELD_ROOM = 128;
};

// A new array (delete[]) of one trophy per record among the first `length`
// bytes of the text, and its count; null and 0 for a null or empty text.
TrophyInfo* processTrophyList(const char* text, int length, int& count);
