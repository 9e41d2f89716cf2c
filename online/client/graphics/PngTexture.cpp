/*
 * Turns PNG bytes in memory into a square pixel block ready for GL. Decode drives the rest:
 * ReadSize refuses bad or huge pictures from the header before any decoding, SDL_image decodes,
 * SideFor picks the square, and a blit both converts the pixels and places them. copyRows then
 * moves the result into the object's own vector, so no SDL surface outlives the call.
 */
#include "client/graphics/PngTexture.h"

#include <GLES/gl.h>
#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstring>

namespace lumora {

namespace {

const std::uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// Signature, chunk length and type, width and height.
const int PNG_SIZE_END = 24;

// The bytes are widened before shifting, since a first byte of 0x80 or more would not fit a signed
// int. 00 00 01 2C reads as 300.
std::uint32_t readU32BE(const std::uint8_t* bytes)
{
    return (static_cast<std::uint32_t>(bytes[0]) << 24) | (static_cast<std::uint32_t>(bytes[1]) << 16)
           | (static_cast<std::uint32_t>(bytes[2]) << 8) | bytes[3];
}

SDL_Surface* decode(const std::uint8_t* data, int size)
{
    SDL_RWops* reader = SDL_RWFromConstMem(data, size);
    if (!reader)
        return nullptr;
    SDL_Surface* picture = IMG_LoadPNG_RW(reader);
    // The loader does not close the reader, so it is closed here whether or not decoding worked.
    SDL_RWclose(reader);
    return picture;
}

// The side x side surface the picture goes into, transparent black.
SDL_Surface* createTarget(int side, bool alpha)
{
    // On a little-endian machine these masks put the bytes in memory as R, G, B, A, the order
    // GL_RGBA expects.
    if (alpha)
        return SDL_CreateRGBSurface(SDL_SWSURFACE, side, side, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
    return SDL_CreateRGBSurface(SDL_SWSURFACE, side, side, 24, 0x000000FF, 0x0000FF00, 0x00FF0000, 0);
}

void copyRows(SDL_Surface* surface, int bytesPerPixel, std::vector<std::uint8_t>& out)
{
    const std::size_t row = static_cast<std::size_t>(surface->w) * bytesPerPixel;
    out.assign(row * surface->h, 0);
    if (SDL_MUSTLOCK(surface))
        SDL_LockSurface(surface);
    // The pixel pointer is read after locking, as it need not be valid before. Rows are copied
    // singly because SDL may pad them up to the pitch.
    const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y)
        std::memcpy(out.data() + row * y, pixels + static_cast<std::size_t>(surface->pitch) * y, row);
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
}

} // namespace

bool PngTexture::ReadSize(const std::uint8_t* data, int size, int& width, int& height)
{
    width = height = 0;
    // The length is tested first, so the comparisons and reads up to byte 23 stay inside the data.
    if (!data || size < PNG_SIZE_END || std::memcmp(data, PNG_SIGNATURE, sizeof PNG_SIGNATURE) != 0
        || std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    const std::uint32_t w = readU32BE(data + 16);
    const std::uint32_t h = readU32BE(data + 20);
    // Compared while unsigned, so values too big for an int are refused before the casts.
    if (w == 0 || h == 0 || w > MAX_PICTURE_SIDE || h > MAX_PICTURE_SIDE)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// A 300 x 200 picture goes 64, 128, 256, 512 and gets 512.
int PngTexture::SideFor(int width, int height)
{
    int side = MIN_SIDE;
    while (side < width || side < height)
        side *= 2;
    return side;
}

bool PngTexture::Decode(const std::uint8_t* data, int size)
{
    *this = PngTexture();
    int width = 0, height = 0;
    if (!ReadSize(data, size, width, height))
        return false;
    SDL_Surface* picture = decode(data, size);
    if (!picture)
        return false;
    // The decoder's own size counts; the header only turned giants away.
    if (picture->w <= 0 || picture->h <= 0 || picture->w > MAX_PICTURE_SIDE || picture->h > MAX_PICTURE_SIDE) {
        SDL_FreeSurface(picture);
        return false;
    }
    const int s = SideFor(picture->w, picture->h);
    // A picture that is not true colour is converted to 32 bits.
    const bool alpha = picture->format->BytesPerPixel != 3;
    SDL_Surface* target = createTarget(s, alpha);
    if (!target) {
        SDL_FreeSurface(picture);
        return false;
    }
    if (picture->format->BytesPerPixel == 4)
        SDL_SetAlpha(picture, 0, 0); // so that the blit copies alpha
    // Puts the picture against the bottom edge: 200 rows in a side of 512 start at row 312, and
    // the area above and to the right stays zero.
    SDL_Rect place = {0, static_cast<Sint16>(s - picture->h), 0, 0};
    SDL_BlitSurface(picture, nullptr, target, &place);

    side = s;
    pictureWidth = picture->w;
    pictureHeight = picture->h;
    format = alpha ? GL_RGBA : GL_RGB;
    bytesPerPixel = alpha ? 4 : 3;
    copyRows(target, bytesPerPixel, pixels);
    SDL_FreeSurface(target);
    SDL_FreeSurface(picture);
    return true;
}

} // namespace lumora
