/*
 * Rewrites a timestamp in the day and month order of a language. Format settles the language, lets
 * readValues split the text into six numbers, and prints them with one of three patterns. No state
 * is kept between calls.
 */
#include "client/text/MessageDate.h"

#include "client/app/CLumora.h"

#include "services/korvo/KVApi.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

const int VALUE_COUNT = 6;
// Digits beyond these say nothing more to a 16-bit value.
const int TOKEN_ROOM = 24;

bool isSeparator(char c) { return c == '-' || c == ':' || c == ' ' || c == '/'; }

// Year, month, day, hour, minute, second; missing ones stay 0.
void readValues(const char* time, int16_t* values)
{
    const char* at = time;
    for (int i = 0; i < VALUE_COUNT; ++i) {
        while (*at == ' ')
            ++at;
        if (!*at)
            return;
        char token[TOKEN_ROOM];
        int length = 0;
        while (at[length] && !isSeparator(at[length]))
            ++length;
        // An overlong token is cut to 23 characters plus the NUL, while the reader still moves on
        // by the full length, so the cut digits are not taken for the next value.
        const int kept = length < TOKEN_ROOM - 1 ? length : TOKEN_ROOM - 1;
        std::memcpy(token, at, static_cast<size_t>(kept));
        token[kept] = '\0';
        // Kept: the value wraps to 16 bits as the service's clients read it.
        values[i] = static_cast<int16_t>(lumora::KV_API_ATOI(token));
        // Steps over one separator only; further blanks are skipped at the start of the next
        // round.
        at += length;
        if (*at)
            ++at;
    }
}

// Kept: negative values get the "0" as well.
const char* lead(int value) { return value < 10 ? "0" : ""; }

} // namespace

void MessageDate::Format(const char* time, char* out, int size, int language)
{
    if (!time || !time[0] || !out || size <= 0)
        return;
    // Without a running client the index falls back to 0, a month-first language.
    if (language == -1)
        language = g_pLumoraInstance ? g_pLumoraInstance->GetLanguageIndex() : 0;
    // Zeroed because readValues stops where the text ends: "2009-03" prints as "03/00/2009
    // 00:00:00" in English.
    int16_t v[VALUE_COUNT] = {};
    readValues(time, v);
    const int year = v[0], month = v[1], day = v[2], hour = v[3], minute = v[4], second = v[5];
    const size_t room = static_cast<size_t>(size);
    if (language >= 0 && language <= LAST_ENGLISH) {
        std::snprintf(out, room, "%s%d/%s%d/%s%d %s%d:%s%d:%s%d", lead(month), month, lead(day), day, lead(year), year,
                      lead(hour), hour, lead(minute), minute, lead(second), second);
    } else if (language == GERMAN) {
        // "2009-03-07 08:05:09" comes out here as "07.03.2009 08:05:09".
        std::snprintf(out, room, "%s%d.%s%d.%s%d %s%d:%s%d:%s%d", lead(day), day, lead(month), month, lead(year), year,
                      lead(hour), hour, lead(minute), minute, lead(second), second);
    } else if (language >= FIRST_ROMANCE && language <= LAST_ROMANCE) {
        std::snprintf(out, room, "%s%d/%s%d/%s%d %s%d:%s%d:%s%d", lead(day), day, lead(month), month, lead(year), year,
                      lead(hour), hour, lead(minute), minute, lead(second), second);
    }
}
