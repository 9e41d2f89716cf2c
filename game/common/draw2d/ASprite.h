#pragma once

// One .bsprite file held in memory: image slots (the pixels live in texture
// files named by the sprite), modules cut from the images, frames placing
// modules and child frames, and animations stepping through frames.
//
// The file is loaded into one buffer and read in place: records are decoded
// from it by offset on each access, and only the descriptions are widened to
// wchar_t so that callers get them as wide strings.

#include "core/vuzString.h"
#include "core/vuzTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vuz {
namespace video {
class ITexture;
} // namespace video
} // namespace vuz

// The 64-byte file header: counts and byte offsets of the tables.
struct ASpriteData
{
    static constexpr vuz::u32 SIZE = 64;

    static ASpriteData Read(const std::uint8_t* bytes);

    vuz::s32 m_descLen = 0;
    vuz::s32 m_imageCount = 0;
    vuz::s32 m_moduleCount = 0;
    vuz::s32 m_rectCount = 0;
    vuz::s32 m_frameCount = 0;
    vuz::s32 m_fmoduleCount = 0;
    vuz::s32 m_animCount = 0;
    vuz::s32 m_aframeCount = 0;
    vuz::s32 m_imageOffset = 0;
    vuz::s32 m_moduleOffset = 0;
    vuz::s32 m_rectOffset = 0;
    vuz::s32 m_frameOffset = 0;
    vuz::s32 m_fmoduleOffset = 0;
    vuz::s32 m_animOffset = 0;
    vuz::s32 m_aframeOffset = 0;
    vuz::s32 m_descOffset = 0;
};

class ASprite
{
public:
    // The records of the file, decoded by value. SIZE is the record's size
    // in the file, DESC_AT where its description offset lies.
    struct Image
    {
        static constexpr vuz::u32 SIZE = 8;
        static Image Read(const std::uint8_t* bytes);
        vuz::s32 width, height;
    };

    struct Module
    {
        static constexpr vuz::u32 SIZE = 32;
        static constexpr int DESC_AT = 28;
        static Module Read(const std::uint8_t* bytes);
        vuz::s32 image;
        vuz::f32 uMin, vMin, uMax, vMax;
        // Sprite units.
        vuz::s16 sizeX, sizeY;
        vuz::s32 desc;
    };

    // Collision and attack rectangles, relative to the frame origin.
    struct ARect
    {
        static constexpr vuz::u32 SIZE = 16;
        static ARect Read(const std::uint8_t* bytes);
        vuz::s32 left, top, right, bottom;
    };

    struct Frame
    {
        static constexpr vuz::u32 SIZE = 28;
        static constexpr int DESC_AT = 24;
        static Frame Read(const std::uint8_t* bytes);
        vuz::s16 numFModules, numRects;
        // Stored in this order: left and right before top and bottom.
        vuz::s32 minX, maxX, minY, maxY;
        vuz::s16 startFModule, startRect;
        vuz::s32 desc;
    };

    // An item placed in a frame: a module, or a frame with FLAG_CHILD_FRAME.
    struct FModule
    {
        static constexpr vuz::u32 SIZE = 8;
        static FModule Read(const std::uint8_t* bytes);
        vuz::u16 index;
        vuz::s16 x, y;
        vuz::u8 flags;
    };

    struct Anim
    {
        static constexpr vuz::u32 SIZE = 12;
        static constexpr int DESC_AT = 8;
        static Anim Read(const std::uint8_t* bytes);
        vuz::s16 numFrames, startFrame;
        vuz::s32 desc;
    };

    // One step of an animation; time in animation ticks.
    struct AFrame
    {
        static constexpr vuz::u32 SIZE = 12;
        static AFrame Read(const std::uint8_t* bytes);
        vuz::u16 frame, time;
        vuz::s16 x, y;
        vuz::s32 flags;
    };

    // FModule flag: the index names a frame, placed recursively.
    static constexpr vuz::u8 FLAG_CHILD_FRAME = 0x10;
    // Deepest chain of child frames a file may hold: frames are painted by
    // recursion, so a longer chain would exhaust the stack.
    static constexpr int MAX_FRAME_NESTING = 256;

    ASprite();
    ~ASprite();

    // Reads a .bsprite file into an empty sprite; true. Every failure (a
    // missing or malformed file, a second load) is fatal.
    bool Load(const char* fileName);
    // Installs the loaded buffer; once per sprite.
    void SetPtr(void* data);

    vuz::core::stringc GetSpriteName() const { return m_fileName; }
    vuz::core::stringc GetTexNameById(int id) const;

    wchar_t* GetModuleDesc(int moduleIdx);
    wchar_t* GetFrameDesc(int frameIdx);
    wchar_t* GetAnimDesc(int animIdx);

    // Animation lookup by name, through a table that SetHashTable builds.
    static int HashDesc(const wchar_t* text, int seed);
    void SetHashTable();
    int GetAnimIdx(const wchar_t* name);
    int GetFrameIdx(const wchar_t* name);
    int GetModuleIdx(const wchar_t* name);

    int GetNumberOfImages() const { return m_header.m_imageCount; }
    int GetNumberOfModules() const { return m_header.m_moduleCount; }
    int GetNumberOfFrames() const { return m_header.m_frameCount; }
    int GetNumberOfAnims() const { return m_header.m_animCount; }

    // Records by absolute table index; an index outside the table is fatal.
    Image GetImage(int image) const;
    Module GetModule(int module) const;
    ARect GetRect(int rect) const;
    Frame GetFrame(int frame) const;
    FModule GetFModule(int fmodule) const;
    Anim GetAnim(int anim) const;
    AFrame GetAFrame(int af) const;

    // Fills an empty image slot with the texture of that name; false when
    // no texture could be loaded (the slot stays empty).
    bool MapTex(int id, const vuz::core::stringc& name);
    // Null outside the slots.
    vuz::video::ITexture* GetTex(int id) const;

    vuz::s32 m_designWidth;
    vuz::s32 m_designHeight;
    vuz::f32 m_dimScaleX;
    vuz::f32 m_dimScaleY;
    vuz::f32 m_defaultScaleX;
    vuz::f32 m_defaultScaleY;

    ASprite(const ASprite&) = delete;
    ASprite& operator=(const ASprite&) = delete;

private:
    // anim -1: an empty entry.
    struct HashEntry
    {
        int hash1, hash2, anim;
    };

    bool IsAnimNamed(const HashEntry& entry, int hash1, int hash2, const wchar_t* name);

    // The file in a buffer with room for its descriptions widened; null when
    // it cannot be read whole or is empty, or, with a fault reported, when it
    // is malformed. The file's own buffer is gone on return.
    static std::uint8_t* ReadFile(const char* fileName, char* fault, std::size_t faultSize);
    // False, with the fault, unless every table, range and reference of the
    // file lies inside it, so that no later access leaves the loaded buffer.
    static bool CheckFile(const std::uint8_t* bytes, std::uint32_t length, char* fault, std::size_t faultSize);
    void WidenDescriptions();
    void MoveDescOffsets();
    void BuildImageNames(const char* fileName);
    void ReadDesignSize();
    // Where a record's desc offset points once the descriptions are widened.
    vuz::s32 WidenedDescOffset(vuz::s32 desc) const;
    wchar_t* DescAt(vuz::s32 offset) const;
    const std::uint8_t* Record(vuz::s32 tableOffset, int index, vuz::u32 size) const;

    // The loaded file and its widened descriptions; owned.
    std::uint8_t* m_data;
    // The header of m_data, decoded once.
    ASpriteData m_header;

    std::vector<std::vector<HashEntry>> m_hashTable;
    vuz::s32 m_defHashDivider;
    vuz::s32 m_hashDivider;

    // Texture selection of the painter; shared by every holder of the sprite.
    vuz::video::ITexture* m_forcedTex;
    bool m_autoManage;
    vuz::s32 m_curTexId;
    vuz::video::ITexture* m_curTex;

    // One per image slot; the textures are borrowed from the driver.
    std::vector<vuz::core::stringc> m_texNameBuffer;
    std::vector<vuz::video::ITexture*> m_texPtrBuffer;
    vuz::core::stringc m_fileName;
};

// Path helpers of the sprite module.

// Characters up to and including the last '/' or '\\'; 0 without one.
int GetPathLength(const char* path);
// Either output may be null.
void SeperateFileName(const char* path, vuz::core::stringc* dir, vuz::core::stringc* name);
// name when it is absolute, else name inside the folder dir.
vuz::core::stringc MergeFileName(const char* dir, const char* name);
// Scans the low bytes of text with the format; always 0, so callers preset
// what they scan into.
int simple_wscanf(const wchar_t* text, int len, const wchar_t* format, ...);
