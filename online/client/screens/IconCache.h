#pragma once

// The service's game and trophy icons, kept in the file cache under a name
// made from a format and the icon's id.

namespace lumora {
class CGLImage;
}

// The service's pictures are 57 pixels (games) and 48 (trophies).
const int GAME_ICON_SIZE = 57;
const int TROPHY_ICON_SIZE = 48;

// The cached picture "<name>.png", or null.
lumora::CGLImage* cachedIcon(const char* format, int id);
// Caches the downloaded bytes and makes their picture.
lumora::CGLImage* iconOf(const unsigned char* bytes, int size, const char* format, int id);
// A picture whose bytes did not decode has no texture and counts as missing.
bool isLoaded(const lumora::CGLImage* icon);
