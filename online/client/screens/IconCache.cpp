/*
 * Turns an icon's id into a cache name through the caller's format, and loads or stores the
 * picture under it with LumoraState's file cache.
 */
#include "client/screens/IconCache.h"

#include "client/graphics/CGLImage.h"
#include "client/screens/LumoraState.h"

#include <cstdio>

lumora::CGLImage* cachedIcon(const char* format, int id)
{
    // The format must take exactly one int; a name over 31 characters is cut.
    char name[32];
    std::snprintf(name, sizeof name, format, id);
    return LumoraState::LoadPicFromLocal(name);
}

lumora::CGLImage* iconOf(const unsigned char* bytes, int size, const char* format, int id)
{
    char name[32];
    std::snprintf(name, sizeof name, format, id);
    LumoraState::SavePicToLocal(name, reinterpret_cast<const char*>(bytes), size);
    return new lumora::CGLImage(reinterpret_cast<char*>(const_cast<unsigned char*>(bytes)), size);
}

bool isLoaded(const lumora::CGLImage* icon) { return icon && icon->GLName() != 0; }
