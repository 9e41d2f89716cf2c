/*
 * Parses sprite data into flat tables and paints from them: an animation is a run of timed frames,
 * a frame is a run of module placements, and a module is a rectangle of one image. Load fills the
 * tables and checks the numbers that point from one into another; the paint calls and queries rely
 * on that and check just the indices they are given. Painting narrows from animation frame to
 * frame to placed module to module, and ends in DrawRegion. The image is loaded apart from the
 * tables and may be shared.
 */
#include "client/graphics/CLumoraASprite.h"

#include "client/app/CLumora.h"
#include "client/graphics/CGLImage.h"
#include "client/graphics/CLumoraGraphics.h"
#include "client/resource/CLumoraMemoryStream.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Little-endian reads that fail, rather than run on, at the end of the file.
class SpriteReader
{
public:
    SpriteReader(const std::uint8_t* data, int size) : m_data(data), m_size(size), m_pos(0) {}

    // Comparing with the bytes left, instead of adding to m_pos, keeps a large count from
    // overflowing.
    bool Has(int count) const { return count >= 0 && count <= m_size - m_pos; }
    bool U8(int& out) { return Fixed(1, out); }
    bool U16(int& out) { return Fixed(2, out); }
    bool I16(int& out)
    {
        if (!Fixed(2, out))
            return false;
        // Widens the sign: the bytes FE FF are read as 65534 and become -2.
        out = static_cast<std::int16_t>(out);
        return true;
    }
    bool U32(unsigned& out)
    {
        int low = 0, high = 0;
        if (!Fixed(2, low) || !Fixed(2, high))
            return false;
        // The high half is shifted as unsigned, since a half of 0x8000 or more would overflow a
        // signed int.
        out = static_cast<unsigned>(low) | (static_cast<unsigned>(high) << 16);
        return true;
    }
    // The -1 at the end of the data equals no byte value, so a test for a zero byte fails there.
    int Peek() const { return Has(1) ? m_data[m_pos] : -1; }
    bool Bytes(std::vector<std::uint8_t>& out, int count)
    {
        if (!Has(count))
            return false;
        out.assign(m_data + m_pos, m_data + m_pos + count);
        m_pos += count;
        return true;
    }

private:
    bool Fixed(int count, int& out)
    {
        // A failed read leaves both `out` and the position as they were.
        if (!Has(count))
            return false;
        out = 0;
        // The lowest byte comes first: 34 12 gives 0x34 | 0x1200 = 0x1234.
        for (int i = 0; i < count; ++i)
            out |= m_data[m_pos + i] << (8 * i);
        m_pos += count;
        return true;
    }

    const std::uint8_t* m_data;
    int m_size;
    int m_pos;
};

// A table of `count` first entries and counts must stay inside `total`.
template <typename First, typename Count>
bool RangesFit(const std::vector<First>& firsts, const std::vector<Count>& counts, int total)
{
    // Both vectors must be equally long; Load fills them in pairs. With a total of 15, first 10
    // and count 5 fit and count 6 does not. An empty range may start at the total itself.
    for (std::size_t i = 0; i < firsts.size(); ++i)
        if (firsts[i] < 0 || firsts[i] + static_cast<int>(counts[i]) > total)
            return false;
    return true;
}

} // namespace

CLumoraASprite::CLumoraASprite()
    : m_currentPalette(0), m_image(nullptr), m_ownedImage(nullptr), m_ownsImage(false)
{
}

CLumoraASprite::CLumoraASprite(const char* name, const char* imageName, int unused, bool flip) : CLumoraASprite()
{
    Load(name, imageName, unused, flip);
}

CLumoraASprite::CLumoraASprite(const char* data, int offset, int size) : CLumoraASprite()
{
    Load(data, offset, size);
}

CLumoraASprite::~CLumoraASprite()
{
    DeleteOwnedImage();
}

// Deletes only what m_ownedImage holds. An image found through the application instance is kept in
// m_image alone, so it is not deleted here.
void CLumoraASprite::DeleteOwnedImage()
{
    if (m_ownsImage)
        delete m_ownedImage;
    // This comparison has to come before m_ownedImage is emptied; afterwards m_image would be left
    // pointing at the deleted image.
    if (m_image == m_ownedImage)
        m_image = nullptr;
    m_ownedImage = nullptr;
}

void CLumoraASprite::Clear()
{
    m_modules.clear();
    m_frameModuleCounts.clear();
    m_frameFirstModule.clear();
    m_frameRects.clear();
    m_frameCollisionRects.clear();
    m_frameModules.clear();
    m_animFrameCounts.clear();
    m_animFirstFrame.clear();
    m_animFrames.clear();
}

// Without an image name the sprite's own name serves for both files. The result of LoadSprite is
// not looked at, so the image is loaded even when the tables stay empty.
void CLumoraASprite::Load(const char* name, const char* imageName, int unused, bool flip)
{
    DeleteOwnedImage();
    LoadSprite(name);
    LoadImage(imageName ? imageName : name, unused, flip);
}

bool CLumoraASprite::LoadSprite(const char* name)
{
    char fileName[NAME_BUFFER];
    std::snprintf(fileName, sizeof fileName, "%s.bsprite", name);
    lumora::CLumoraMemoryStream stream(fileName);
    const bool loaded = Load(stream.GetBuffer(), 0, stream.GetLength());
    // The tables hold copies of what was parsed, so nothing points into the stream's buffer once
    // it closes.
    stream.Close();
    return loaded;
}

// `size` is the end of the data counted from `data`, not a length from `offset`: offset 100 and
// size 300 leave 200 bytes to parse. The sections have no index, so they must be read in file
// order. `ok` carries the first failure through the remaining steps, and the tables end up either
// complete or empty.
bool CLumoraASprite::Load(const char* data, int offset, int size)
{
    Clear();
    if (!data || offset < 0 || size < offset)
        return false;
    SpriteReader in(reinterpret_cast<const std::uint8_t*>(data) + offset, size - offset);
    int version = 0, count = 0;
    unsigned flags = 0;
    // The painter needs module places and sizes and 6-byte frame modules.
    const unsigned needed = FLAG_MODULE_SIZES | FLAG_MODULE_POSITIONS | FLAG_FMODULES_6_BYTES;
    bool ok = in.U16(version) && in.U32(flags) && (flags & needed) == needed && in.U16(count);
    for (int m = 0; ok && m < count; ++m) {
        int x = 0, y = 0, w = 0, h = 0;
        // In other versions a zero byte ahead of a module is skipped; x holds it only until the
        // next line overwrites it. Peek looks without moving, so a different byte remains the
        // start of the module.
        if (version != VERSION && in.Peek() == 0)
            in.U8(x);
        ok = in.I16(x) && in.I16(y) && in.U16(w) && in.U16(h);
        // A module whose read failed is added too, but `ok` is then false and the Clear at the end
        // drops it.
        m_modules.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                             static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h)});
    }
    int frameModules = 0;
    ok = ok && in.U16(frameModules) && in.Bytes(m_frameModules, frameModules * FMODULE_SIZE);
    int frames = 0;
    ok = ok && in.U16(frames);
    for (int f = 0; ok && f < frames; ++f) {
        int n = 0, ignored = 0, first = 0;
        ok = in.U8(n) && in.U8(ignored) && in.I16(first);
        m_frameModuleCounts.push_back(static_cast<std::uint8_t>(n));
        m_frameFirstModule.push_back(static_cast<std::int16_t>(first));
    }
    // Four values for each frame, the third and fourth being width and height. When the flag
    // leaves them out, the table stays empty and the frame size queries give 0.
    for (int i = 0; ok && !(flags & FLAG_NO_FRAME_RECTS) && i < frames * 4; ++i) {
        int v = 0;
        ok = version == VERSION ? in.U8(v) : in.I16(v);
        // A one-byte value is signed: 0xF0 is read as 240 and stored as -16. Other versions store
        // two bytes, which I16 has already widened.
        m_frameRects.push_back(static_cast<std::int16_t>(version == VERSION ? static_cast<std::int8_t>(v) : v));
    }
    for (int i = 0; ok && (flags & FLAG_COLLISION_RECTS) && i < frames * 4; ++i) {
        int v = 0;
        ok = in.U8(v);
        m_frameCollisionRects.push_back(static_cast<std::int8_t>(v));
    }
    int aframes = 0;
    ok = ok && in.U16(aframes);
    for (int i = 0; ok && i < aframes; ++i) {
        AnimFrame a{};
        ok = in.U8(a.frame) && in.U8(a.time) && in.I16(a.x) && in.I16(a.y) && in.U8(a.flags);
        // An animation frame must name a frame of this sprite, whose count is known by now.
        ok = ok && a.frame < frames;
        m_animFrames.push_back(a);
    }
    int animations = 0;
    ok = ok && in.U16(animations);
    for (int i = 0; ok && i < animations; ++i) {
        int n = 0, ignored = 0, first = 0;
        ok = in.U8(n) && in.U8(ignored) && in.I16(first);
        m_animFrameCounts.push_back(static_cast<std::uint8_t>(n));
        m_animFirstFrame.push_back(static_cast<std::int16_t>(first));
    }
    // These ranges let FModuleRecord and AFrameIndex add an index to a first entry without
    // checking the sum again.
    ok = ok && RangesFit(m_frameFirstModule, m_frameModuleCounts, frameModules)
        && RangesFit(m_animFirstFrame, m_animFrameCounts, aframes);
    for (int i = 0; ok && i < frameModules; ++i) {
        const std::uint8_t* record = &m_frameModules[static_cast<std::size_t>(i) * FMODULE_SIZE];
        // The module number has 10 bits: byte 0 holds the low eight, and the top two bits of byte
        // 5 become bits 8 and 9. With 5 and 0x40 that is 5 | 0x100 = 261. PaintFModule and
        // GetFModuleRect index m_modules with this number unchecked, so it is tested here.
        ok = (record[0] | ((record[5] & 0xC0) << 2)) < count;
    }
    if (!ok)
        Clear();
    return ok;
}

// Builds a sprite of one frame, number 0, in which placement m shows module m, so a glyph can be
// painted by its box number. There are no frame rectangles and no animations. The sprite takes
// over `image`, which must not be the one it already owns, since that is deleted first.
void CLumoraASprite::MakeGlyphs(lumora::CGLImage* image, const std::vector<Box>& boxes)
{
    Clear();
    DeleteOwnedImage();
    m_ownedImage = image;
    m_image = image;
    m_ownsImage = true;
    // A frame's module count is stored in one byte, so of 300 boxes the first 255 are used.
    const int count = std::min<int>(static_cast<int>(boxes.size()), UINT8_MAX);
    for (int m = 0; m < count; ++m) {
        const Box& box = boxes[static_cast<std::size_t>(m)];
        m_modules.push_back({static_cast<std::int16_t>(box.x), static_cast<std::int16_t>(box.y),
                             static_cast<std::uint16_t>(box.width), static_cast<std::uint16_t>(box.height)});
        // The module's number (below 256: no high bits), at 0, 0, unflipped.
        const std::uint8_t record[FMODULE_SIZE] = {static_cast<std::uint8_t>(m), 0, 0, 0, 0, 0};
        m_frameModules.insert(m_frameModules.end(), record, record + FMODULE_SIZE);
    }
    m_frameModuleCounts.push_back(static_cast<std::uint8_t>(count));
    m_frameFirstModule.push_back(0);
}

void CLumoraASprite::LoadImage(const char* name, int, bool flip)
{
    m_ownsImage = true;
    char fileName[NAME_BUFFER];
    std::snprintf(fileName, sizeof fileName, "%s.gtx", name ? name : "");
    if (g_pLumoraInstance) {
        // A shared image is taken as it is, so `flip` has no effect on it.
        if (lumora::CLumoraImage* shared = g_pLumoraInstance->GetImageByName(fileName)) {
            m_image = shared;
            return;
        }
    }
    lumora::CLumoraMemoryStream stream(fileName);
    m_ownedImage = new lumora::CGLImage(stream, flip);
    stream.Close();
    m_image = m_ownedImage;
    if (g_pLumoraInstance)
        g_pLumoraInstance->RegisterImage(fileName, m_ownedImage);
}

// Null for a frame or index out of range, which callers must test. The pointer leads into
// m_frameModules and is good only until the tables change. A frame starting at module 10 finds its
// index 2 in record 12.
const std::uint8_t* CLumoraASprite::FModuleRecord(int frame, int index) const
{
    if (frame < 0 || frame >= GetFrameCount() || index < 0 || index >= m_frameModuleCounts[frame])
        return nullptr;
    return &m_frameModules[static_cast<std::size_t>(m_frameFirstModule[frame] + index) * FMODULE_SIZE];
}

// Turns a position within an animation into one in the shared m_animFrames table, or -1 if there
// is none: an animation starting at 8 has its frame 3 at 11.
int CLumoraASprite::AFrameIndex(int animation, int aframe) const
{
    if (animation < 0 || animation >= GetAnimationCount() || aframe < 0 || aframe >= m_animFrameCounts[animation])
        return -1;
    return m_animFirstFrame[animation] + aframe;
}

int CLumoraASprite::FlagToTransform(int flags)
{
    static const int kTransform[8] = {0, 2, 1, 3, 5, 7, 4, 6};
    // Only the low three bits choose: flags 0x09 become 1 and give transform 2.
    return kTransform[flags & 0x07];
}

void CLumoraASprite::PaintFrame(lumora::CLumoraGraphics* g, int frame, int x, int y, int flags, int ox, int oy)
{
    const int count = GetFModules(frame);
    for (int i = 0; i < count; ++i)
        PaintFModule(g, frame, i, x, y, flags, ox, oy);
}

void CLumoraASprite::PaintFModule(lumora::CLumoraGraphics* g, int frame, int index, int x, int y, int flags, int,
                                  int)
{
    const std::uint8_t* record = FModuleRecord(frame, index);
    if (!record)
        return;
    const int module = record[0] | ((record[5] & 0xC0) << 2);
    // With x 100, an offset of 10 and a width of 20, the module covers 110 to 130; mirrored it
    // starts at 100 - 10 - 20 = 70 and covers 70 to 90.
    const int fx = static_cast<std::int16_t>(record[1] | (record[2] << 8));
    const int fy = static_cast<std::int16_t>(record[3] | (record[4] << 8));
    // Mirroring flips the module's place about (x, y).
    const int px = (flags & lumora::CLumoraGraphics::FLAG_MIRROR_X) ? x - fx - GetModuleWidth(module) : x + fx;
    // The stored height is used because GetModuleHeight keeps only 8 bits: a height of 300 would
    // come back as 44 and misplace the mirrored module.
    const int py = (flags & lumora::CLumoraGraphics::FLAG_MIRROR_Y) ? y - fy - m_modules[module].height : y + fy;
    // With XOR, a mirrored module in a mirrored frame turns back to unmirrored. The mask keeps the
    // module number bits of byte 5 out of the flags.
    PaintModule(g, module, px, py, flags ^ (record[5] & 0x0F));
}

void CLumoraASprite::PaintModule(lumora::CLumoraGraphics* g, int module, int x, int y, int flags)
{
    if (!g || module < 0 || module >= GetModuleCount())
        return;
    const Module& m = m_modules[module];
    if (m.width == 0 || m.height == 0)
        return;
    g->DrawRegion(m_image, m.x, m.y, m.width, m.height, FlagToTransform(flags), x, y, m_currentPalette);
}

void CLumoraASprite::PaintAFrame(lumora::CLumoraGraphics* g, int animation, int aframe, int x, int y, int flags,
                                 int ox, int oy)
{
    const int index = AFrameIndex(animation, aframe);
    if (index < 0)
        return;
    const AnimFrame& a = m_animFrames[index];
    // The sign is reversed because the sum is subtracted from x below: with x 100, ox 0 and a.x 5
    // the frame lands at 105, or at 95 when mirrored. The caller's flags decide this, not those of
    // the animation frame.
    ox += (flags & lumora::CLumoraGraphics::FLAG_MIRROR_X) ? a.x : -a.x;
    oy += (flags & lumora::CLumoraGraphics::FLAG_MIRROR_Y) ? a.y : -a.y;
    // ox and oy are already worked into the position; PaintFModule ignores the ones passed on, so
    // they do not count twice.
    PaintFrame(g, a.frame, x - ox, y - oy, flags ^ (a.flags & 0x0F), ox, oy);
}

// Time is counted in calls, so call this once per tick for each slot. It paints before it
// advances, and the result is the frame for the next call. A frame with time 3 is painted three
// times; time 0 acts like 1.
int CLumoraASprite::PaintAndUpdateCurrentAnimation(lumora::CLumoraGraphics* g, int slot, int x, int y, int flags,
                                                   int ox, int oy)
{
    if (slot < 0 || slot >= ANIMATION_SLOTS)
        return 0;
    Player& p = m_players[slot];
    PaintAFrame(g, p.animation, p.frame, x, y, flags, ox, oy);
    // Without a valid animation frame nothing was painted, and the counters stay still.
    if (AFrameIndex(p.animation, p.frame) < 0)
        return p.frame;
    p.elapsed += 1;
    if (p.elapsed >= GetAFrameTime(p.animation, p.frame)) {
        // On the last frame without looping neither branch runs: the frame stays and `elapsed`
        // keeps growing, which is how IsAnimationDone sees the end.
        if (p.frame + 1 < GetAFrames(p.animation)) {
            ++p.frame;
            p.elapsed = 0;
        } else if (p.loop) {
            p.frame = 0;
            p.elapsed = 0;
        }
    }
    return p.frame;
}

int CLumoraASprite::GetModuleWidth(int module) const
{
    return module >= 0 && module < GetModuleCount() ? m_modules[module].width : 0;
}

int CLumoraASprite::GetModuleHeight(int module) const
{
    return module >= 0 && module < GetModuleCount() ? (m_modules[module].height & 0xFF) : 0;
}

int CLumoraASprite::GetFrameWidth(int frame) const
{
    if (frame < 0 || static_cast<std::size_t>(frame) * 4 + 3 >= m_frameRects.size())
        return 0;
    // The mask undoes the sign given on loading: a byte of 200 is stored as -56 and comes back as
    // 200.
    return m_frameRects[frame * 4 + 2] & 0xFF;
}

int CLumoraASprite::GetFrameHeight(int frame) const
{
    if (frame < 0 || static_cast<std::size_t>(frame) * 4 + 3 >= m_frameRects.size())
        return 0;
    return m_frameRects[frame * 4 + 3] & 0xFF;
}

int CLumoraASprite::GetFModules(int frame) const
{
    return frame >= 0 && frame < GetFrameCount() ? m_frameModuleCounts[frame] : 0;
}

int CLumoraASprite::GetFrameModuleX(int frame, int index) const
{
    const std::uint8_t* r = FModuleRecord(frame, index);
    return r ? static_cast<std::int16_t>(r[1] | (r[2] << 8)) : 0;
}

int CLumoraASprite::GetFrameModuleY(int frame, int index) const
{
    const std::uint8_t* r = FModuleRecord(frame, index);
    return r ? static_cast<std::int16_t>(r[3] | (r[4] << 8)) : 0;
}

// Kept: the size queries name the module by the number's low 8 bits only.
int CLumoraASprite::GetFrameModuleWidth(int frame, int index) const
{
    const std::uint8_t* r = FModuleRecord(frame, index);
    return r ? GetModuleWidth(r[0]) : 0;
}

int CLumoraASprite::GetFrameModuleHeight(int frame, int index) const
{
    const std::uint8_t* r = FModuleRecord(frame, index);
    return r ? GetModuleHeight(r[0]) : 0;
}

int CLumoraASprite::GetAFrames(int animation) const
{
    return animation >= 0 && animation < GetAnimationCount() ? m_animFrameCounts[animation] : 0;
}

int CLumoraASprite::GetAnimFrame(int animation, int aframe) const
{
    const int index = AFrameIndex(animation, aframe);
    // The 0 for a missing animation frame is also a real frame number, so callers cannot tell the
    // two apart by it.
    return index < 0 ? 0 : m_animFrames[index].frame;
}

int CLumoraASprite::GetAFrameTime(int animation, int aframe) const
{
    const int index = AFrameIndex(animation, aframe);
    return index < 0 ? 0 : m_animFrames[index].time;
}

int CLumoraASprite::collision(int frame, int side) const
{
    if (frame < 0 || static_cast<std::size_t>(frame) * 4 + 3 >= m_frameCollisionRects.size())
        return 0;
    // `side` is not checked and must be 0 to 3, since each frame has four values.
    return m_frameCollisionRects[frame * 4 + side];
}

// Rectangles are given in 256ths of a pixel, so 12 becomes 3072. A frame without a stored
// rectangle gives four zeros.
void CLumoraASprite::GetFrameRect(int frame, int rect[4]) const
{
    const bool has = frame >= 0 && static_cast<std::size_t>(frame) * 4 + 3 < m_frameRects.size();
    for (int i = 0; i < 4; ++i)
        rect[i] = has ? m_frameRects[frame * 4 + i] * 256 : 0;
}

void CLumoraASprite::GetAFrameRect(int animation, int aframe, int rect[4]) const
{
    const int index = AFrameIndex(animation, aframe);
    // The -1 makes GetFrameRect fill in zeros, so `rect` is set even when the animation frame does
    // not exist.
    GetFrameRect(index < 0 ? -1 : m_animFrames[index].frame, rect);
    if (index >= 0) {
        rect[0] -= m_animFrames[index].x * 256;
        rect[1] -= m_animFrames[index].y * 256;
    }
}

void CLumoraASprite::GetFModuleRect(int frame, int index, int rect[4]) const
{
    const std::uint8_t* r = FModuleRecord(frame, index);
    // All 10 bits of the module number count here, unlike in GetFrameModuleWidth. A missing record
    // gives -1, which makes the width and height 0.
    const int module = r ? (r[0] | ((r[5] & 0xC0) << 2)) : -1;
    rect[0] = GetFrameModuleX(frame, index) * 256;
    rect[1] = GetFrameModuleY(frame, index) * 256;
    rect[2] = GetModuleWidth(module) * 256;
    rect[3] = module < 0 ? 0 : m_modules[module].height * 256;
}

void CLumoraASprite::GetModuleRect(int module, int rect[4]) const
{
    const bool has = module >= 0 && module < GetModuleCount();
    rect[0] = rect[1] = 0;
    rect[2] = has ? m_modules[module].width * 256 : 0;
    rect[3] = has ? m_modules[module].height * 256 : 0;
}

void CLumoraASprite::SetCurrentAnimation(int slot, int animation, bool loop)
{
    if (slot < 0 || slot >= ANIMATION_SLOTS)
        return;
    // Starts over at the first frame even if the same animation is already playing. The number is
    // not checked here; one that does not exist paints nothing.
    m_players[slot] = Player{animation, 0, 0, loop};
}

int CLumoraASprite::GetCurrentAnimation(int slot) const
{
    return slot >= 0 && slot < ANIMATION_SLOTS ? m_players[slot].animation : 0;
}

int CLumoraASprite::GetCurrentAnimationFrame(int slot) const
{
    return slot >= 0 && slot < ANIMATION_SLOTS ? m_players[slot].frame : 0;
}

// A looping animation is never done. Otherwise the last frame must have been painted for its full
// time. An animation that does not exist has no frames and no time, so it counts as done at once.
bool CLumoraASprite::IsAnimationDone(int slot) const
{
    if (slot < 0 || slot >= ANIMATION_SLOTS)
        return true;
    const Player& p = m_players[slot];
    if (p.loop)
        return false;
    return p.frame >= GetAFrames(p.animation) - 1 && p.elapsed >= GetAFrameTime(p.animation, p.frame);
}

// A negative kind hands back the caller's own array, while a copy is a new array the caller must
// release with delete[]. Take care to tell the two apart before releasing. Kind 0, a null array or
// an empty one gives null.
unsigned* CLumoraASprite::GenPalette(int kind, unsigned* colours, int count)
{
    if (kind < 0)
        return colours;
    if (kind == 0 || !colours || count <= 0)
        return nullptr;
    unsigned* out = new unsigned[count];
    for (int i = 0; i < count; ++i) {
        const unsigned c = colours[i];
        if (kind == 4) {
            // Grey is the plain mean of the three colour bytes, and the top byte is kept:
            // 0xFF306090 gives (48 + 96 + 144) / 3 = 96 and so 0xFF606060.
            const unsigned grey = (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3;
            out[i] = (c & 0xFF000000u) | (grey << 16) | (grey << 8) | grey;
        } else {
            out[i] = c;
        }
    }
    return out;
}
