#include "client/text/GameIconReply.h"

#include "client/text/Base64.h"
#include "services/korvo/KVApi.h"

#include <cstring>

namespace lumora {

namespace {
// The characters around the picture: "X|" before it, "|Y|" after it.
const int PICTURE_START = 2;
const int FRAMING = 5;
} // namespace

bool ReadGameIconReply(const char* text, int length, unsigned char*& bytes, int& size)
{
    bytes = nullptr;
    size = 0;
    if (!text || length <= 0 || !text[0])
        return false;
    // Only the text up to its end counts, whatever length was claimed.
    length = static_cast<int>(strnlen(text, static_cast<size_t>(length)));
    char shortField[GAME_ICON_SHORT_SIZE];
    getValue(text, shortField, 3, '|', sizeof shortField);
    const int pictureLength = length - static_cast<int>(std::strlen(shortField)) - FRAMING;
    // A reply shorter than its framing, or one whose picture would run past
    // its end, has no icon.
    if (pictureLength <= 0 || PICTURE_START + pictureLength > length)
        return false;
    base64_decode(text + PICTURE_START, pictureLength, bytes, size);
    if (!bytes || size <= 0) {
        delete[] bytes;
        bytes = nullptr;
        size = 0;
        return false;
    }
    return true;
}

} // namespace lumora
