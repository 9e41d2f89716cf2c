/*
 * Maps a language code to the client's index by an exact, case-sensitive search, in which "EN"
 * yields 0 and never 1.
 */
#include "client/text/ServerLanguage.h"

#include <cstring>

const char* const LANG_FOR_SERVER[6] = {"EN", "EN", "DE", "FR", "IT", "ES"};

int getLangIndexFromServer(const char* code)
{
    if (!code)
        return 0;
    for (int i = 0; i < 6; ++i)
        if (std::strcmp(LANG_FOR_SERVER[i], code) == 0)
            return i;
    return 0;
}
