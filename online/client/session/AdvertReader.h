#pragma once

// Reads the advert reply's XML: the fields of its first "item" element, each
// cut to its room.

#include "client/app/CLumora.h"

class AdvertReader
{
public:
    static constexpr int ITEM_ROOM = 1024;
    static constexpr int TEXT_ROOM = 128;
    static constexpr int FILE_TYPE_ROOM = 10;
    // Numbers are read from at most nine characters.
    static constexpr int NUMBER_ROOM = 10;

    // Copies the text between the first "<tag" and the first "</tag" after
    // its '>' into `out` without a terminator, at most room - 1 characters. A
    // missing opening tag, or a closing tag missing or before the opening
    // tag's end, copies nothing. The caller clears `out`.
    static void getXMLContent(char* out, const char* xml, const char* tag, int room);
    // Every field of the record from the first item of the text, its texts
    // cut between characters. An item is cut to its room, between
    // characters: a text whose closing tag that cut took (a title of a
    // thousand bytes) keeps its start. A title cut either way ends in "..".
    static void Fill(CLumora::Advert& advert, const char* xml);
};
