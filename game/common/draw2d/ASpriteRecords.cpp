// The records of a loaded sprite, decoded from the file's bytes where its
// tables lie.

#include "common/base/GameAssert.h"
#include "common/draw2d/ASprite.h"
#include "io/LittleEndian.h"

#include <cstring>

// A macro, so that __LINE__ gives the line of the getter that checks its index. The text is passed
// apart from the condition because the two differ: the reported wording says m_data where the code
// tests m_header.
#define SPRITE_ASSERT(expr, text) GAME_ASSERT_TEXT_AT(expr, text, __LINE__)

using vuz::io::readLE16;
using vuz::io::readLE32;
using vuz::io::readLE32s;

namespace {

// The bits are read unsigned and then taken as signed: the bytes FE FF give 0xFFFE, which becomes
// -2.
vuz::s16 readS16(const std::uint8_t* bytes)
{
    return static_cast<vuz::s16>(readLE16(bytes));
}

// Takes over the bit pattern instead of converting the number: the bytes 00 00 80 3F give
// 0x3F800000, which is 1.0f. Copying with memcpy avoids reading the integer through a float
// pointer, which the language does not allow.
vuz::f32 readF32(const std::uint8_t* bytes)
{
    const vuz::u32 bits = readLE32(bytes);
    vuz::f32 value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

// Needs 64 readable bytes, sixteen values of four bytes each. No length is passed in, so the
// caller has to have checked it.
ASpriteData ASpriteData::Read(const std::uint8_t* bytes)
{
    ASpriteData h;
    // The order of this list is the file's layout: entry i is read from byte 4 * i, so
    // m_imageOffset, entry 8, comes from byte 32. Moving an entry changes which bytes its field
    // receives.
    vuz::s32* fields[16] = {&h.m_descLen,      &h.m_imageCount,   &h.m_moduleCount,  &h.m_rectCount,
                            &h.m_frameCount,   &h.m_fmoduleCount, &h.m_animCount,    &h.m_aframeCount,
                            &h.m_imageOffset,  &h.m_moduleOffset, &h.m_rectOffset,   &h.m_frameOffset,
                            &h.m_fmoduleOffset, &h.m_animOffset,  &h.m_aframeOffset, &h.m_descOffset};
    for (int i = 0; i < 16; ++i)
        *fields[i] = readLE32s(bytes + 4 * i);
    return h;
}

ASprite::Image ASprite::Image::Read(const std::uint8_t* bytes)
{
    return Image{readLE32s(bytes), readLE32s(bytes + 4)};
}

// Bytes 0 to 3 are reserved.
ASprite::Module ASprite::Module::Read(const std::uint8_t* bytes)
{
    // The values are given by position, so they must follow the order in which the struct declares
    // its members. The same holds for the other Read functions that return a braced record.
    return Module{readLE32s(bytes + 4),  readF32(bytes + 8),   readF32(bytes + 12),  readF32(bytes + 16),
                  readF32(bytes + 20),   readS16(bytes + 24), readS16(bytes + 26), readLE32s(bytes + DESC_AT)};
}

ASprite::ARect ASprite::ARect::Read(const std::uint8_t* bytes)
{
    return ARect{readLE32s(bytes), readLE32s(bytes + 4), readLE32s(bytes + 8), readLE32s(bytes + 12)};
}

ASprite::Frame ASprite::Frame::Read(const std::uint8_t* bytes)
{
    return Frame{readS16(bytes),        readS16(bytes + 2),   readLE32s(bytes + 4), readLE32s(bytes + 8),
                 readLE32s(bytes + 12), readLE32s(bytes + 16), readS16(bytes + 20), readS16(bytes + 22),
                 readLE32s(bytes + DESC_AT)};
}

// Byte 6 is reserved.
ASprite::FModule ASprite::FModule::Read(const std::uint8_t* bytes)
{
    // The first field is unsigned and the next two are signed, so the bytes FF FF mean 65535 in
    // the first and -1 in the others.
    return FModule{readLE16(bytes), readS16(bytes + 2), readS16(bytes + 4), bytes[7]};
}

// Bytes 4 to 7 are reserved.
ASprite::Anim ASprite::Anim::Read(const std::uint8_t* bytes)
{
    return Anim{readS16(bytes), readS16(bytes + 2), readLE32s(bytes + DESC_AT)};
}

ASprite::AFrame ASprite::AFrame::Read(const std::uint8_t* bytes)
{
    return AFrame{readLE16(bytes), readLE16(bytes + 2), readS16(bytes + 4), readS16(bytes + 6), readLE32s(bytes + 8)};
}

// Finds a record by plain arithmetic: in a table at offset 64 with records of 8 bytes, record 3
// starts at 64 + 3 * 8 = 88. The index is not checked here; a negative one would become a huge
// offset, so the getters test the range first.
const std::uint8_t* ASprite::Record(vuz::s32 tableOffset, int index, vuz::u32 size) const
{
    return m_data + tableOffset + static_cast<std::size_t>(index) * size;
}

ASprite::Image ASprite::GetImage(int image) const
{
    // With 4 images the valid indices are 0 to 3. The record is decoded anew on each call and
    // returned by value, so changing the result does not touch the sprite's bytes.
    SPRITE_ASSERT(image >= 0 && image < m_header.m_imageCount, "image >= 0 && image < m_data->m_imageCount");
    return Image::Read(Record(m_header.m_imageOffset, image, Image::SIZE));
}

ASprite::Module ASprite::GetModule(int module) const
{
    SPRITE_ASSERT(module >= 0 && module < m_header.m_moduleCount, "module >= 0 && module < m_data->m_moduleCount");
    return Module::Read(Record(m_header.m_moduleOffset, module, Module::SIZE));
}

ASprite::ARect ASprite::GetRect(int rect) const
{
    SPRITE_ASSERT(rect >= 0 && rect < m_header.m_rectCount, "rect >= 0 && rect < m_data->m_rectCount");
    return ARect::Read(Record(m_header.m_rectOffset, rect, ARect::SIZE));
}

ASprite::Frame ASprite::GetFrame(int frame) const
{
    SPRITE_ASSERT(frame >= 0 && frame < m_header.m_frameCount, "frame >= 0 && frame < m_data->m_frameCount");
    return Frame::Read(Record(m_header.m_frameOffset, frame, Frame::SIZE));
}

ASprite::FModule ASprite::GetFModule(int fmodule) const
{
    // The index counts through the whole sprite's table, not from the start of one frame, as the
    // limit is the header's total.
    SPRITE_ASSERT(fmodule >= 0 && fmodule < m_header.m_fmoduleCount,
                  "fmodule >= 0 && fmodule < m_data->m_fmoduleCount");
    return FModule::Read(Record(m_header.m_fmoduleOffset, fmodule, FModule::SIZE));
}

ASprite::Anim ASprite::GetAnim(int anim) const
{
    SPRITE_ASSERT(anim >= 0 && anim < m_header.m_animCount, "anim >= 0 && anim < m_data->m_animCount");
    return Anim::Read(Record(m_header.m_animOffset, anim, Anim::SIZE));
}

ASprite::AFrame ASprite::GetAFrame(int af) const
{
    // Here too the index runs over the table of the whole sprite; it is not a step number within
    // one animation.
    SPRITE_ASSERT(af >= 0 && af < m_header.m_aframeCount, "af >= 0 && af < m_data->m_aframeCount");
    return AFrame::Read(Record(m_header.m_aframeOffset, af, AFrame::SIZE));
}
