#pragma once

// One .bsprite file held in memory: image slots (the pixels live in texture
// files named by the sprite), modules cut from the images, frames placing
// modules and child frames, and animations stepping through frames.
//
// The file is loaded into one buffer and read in place: records are decoded
// from it by offset on each access, and only the descriptions are widened to
// wchar_t so that callers get them as wide strings.

#include "core/rect.h"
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

class RenderFX;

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

    // Transform flags of every paint and rectangle query, applied in this
    // order about the item's origin (screen y grows downward).
    static constexpr int FLAG_MIRROR_X = 0x01;
    static constexpr int FLAG_MIRROR_Y = 0x02;
    // A quarter turn clockwise: (x, y) becomes (-y, x).
    static constexpr int FLAG_TURN = 0x04;
    static constexpr int TRANSFORM_FLAGS = FLAG_MIRROR_X | FLAG_MIRROR_Y | FLAG_TURN;

    // FModule flag: the index names a frame, placed recursively.
    static constexpr vuz::u8 FLAG_CHILD_FRAME = 0x10;
    // Deepest chain of child frames a file may hold: frames are painted by
    // recursion, so a longer chain would exhaust the stack.
    static constexpr int MAX_FRAME_NESTING = 256;
    // Longest name of an image in description 0's list.
    static constexpr int MAX_IMAGE_NAME = 255;
    // The largest file loaded: every table as long as the 16-bit indices
    // that reach its records allow (modules, frames, their items and
    // rectangles, animation steps: some 7 MiB) with room for descriptions.
    // The largest sprite made is some 57 KB.
    static constexpr vuz::s64 MOST_FILE_BYTES = 16 << 20;

    ASprite();
    ~ASprite();
    // Sprites alive in the process, registered or not: what stays loaded.
    static int LiveCount();

    // Reads a .bsprite file into an empty sprite; true. A file that is
    // missing, empty or malformed is refused: false, with its fault recorded
    // (LoadFault) and the resource error set, as the game's data is damaged.
    // A second load is fatal.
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

    // Painting, through Graphics into the current 2D pass. Positions are in
    // the pass's coordinates; a null fx paints with g_rfx. The two pointer
    // arguments are not used. A sprite without images paints nothing, and an
    // index outside its table is fatal.
    //
    // One quad with its top-left screen corner at (x, y).
    void PaintModule(int module, float x, float y, int flags, void* unused1 = nullptr, void* unused2 = nullptr,
                     const RenderFX* fx = nullptr);
    // Item `item` of the frame, the frame's origin at (x, y).
    void PaintFModule(int frame, int item, float x, float y, int flags, void* unused1 = nullptr,
                      void* unused2 = nullptr, const RenderFX* fx = nullptr);
    // Every item of the frame in record order: later items cover earlier ones.
    void PaintFrame(int frame, float x, float y, int flags, void* unused1 = nullptr, void* unused2 = nullptr,
                    const RenderFX* fx = nullptr);
    // Step `aframe` (0-based within the animation) of the animation.
    void PaintAFrame(int anim, int aframe, float x, float y, int flags, void* unused1 = nullptr,
                     void* unused2 = nullptr, const RenderFX* fx = nullptr);

    // Which texture modules are painted with. By default each module takes
    // its own image's; a chosen slot or a forced texture replaces it for
    // every module. The choice belongs to the shared sprite, so it changes
    // the drawing of every holder.
    int GetTexIdByName(const vuz::core::stringc& name) const;
    bool SetCurTexIdByName(const vuz::core::stringc& name);
    bool SetCurTexIdById(int id);
    void EnableAutoManage();
    bool SetCurTexForce(vuz::video::ITexture* tex);
    vuz::video::ITexture* GetCurTexPrt() const { return m_curTex; }
    int GetCurTexId() const { return m_curTexId; }

    int GetNumberOfFModules(int frame) const;
    int GetNumberOfAFrames(int anim) const;
    int GetImageWidth(int image) const;
    int GetImageHeight(int image) const;
    // Sprite units, unscaled.
    int GetModuleWidth(int module) const;
    int GetModuleHeight(int module) const;
    void GetModuleRect(int module, int& w, int& h) const;

    // Steps are addressed within their animation; a step outside it is fatal.
    int GetFrameFromAFrame(int anim, int aframe) const;
    // In animation ticks.
    int GetAFrameTime(int anim, int aframe) const;
    int GetAnimDuration(int anim) const;
    // The step whose time span holds `time` (ticks), with its flags; the last
    // step past the end. An animation without steps gives -1 and leaves flags.
    int GetAFrame(int anim, int time, unsigned& flags) const;

    // Collision and attack rectangles and bounding boxes, transformed by the
    // flags. A frame, animation or step out of range is fatal; a rectangle
    // index out of range gives false and leaves the output alone.
    int GetFrameRectCount(int frame) const;
    int GetAnimFrameRectCount(int anim, int aframe) const;
    bool GetFrameRect(vuz::core::rect<int>& out, int frame, int r, int flags) const;
    bool GetAnimFrameRect(vuz::core::rect<int>& out, int anim, int aframe, int r, int flags) const;
    bool GetFrameBoundingRect(vuz::core::rect<int>& out, int frame, int flags) const;
    vuz::core::rect<int> GetFrameBoundingRect(int frame, int flags) const;
    bool GetAnimFrameBoundingRect(vuz::core::rect<int>& out, int anim, int aframe, int flags) const;
    vuz::core::rect<int> GetAnimFrameBoundingRect(int anim, int aframe, int flags) const;
    static void TransformRectByFlags(vuz::core::rect<int>& r, int flags);

    // Where PaintFModule and PaintAFrame would put an item's top-left,
    // truncated to whole units of the pass; attach points of the actors.
    void GetModulePosInFrame(int& outX, int& outY, int frame, int item, int x, int y, int flags,
                             const RenderFX* fx) const;
    void GetModulePosInAFrame(int& outX, int& outY, int anim, int aframe, int item, int x, int y, int flags,
                              const RenderFX* fx) const;
    int GetModuleIndexInFrame(int frame, int item) const;
    // Swaps a module item's module in the loaded data, for every holder;
    // returns the old one.
    int ChangeModuleInFrame(int frame, int item, int newModule);

    void SetDefaultScale(float x, float y);
    static int GetTransformFromFlags(unsigned flags);
    // The flags an item with its own flags is painted with under the
    // caller's: the item's transform first, then the caller's.
    static int ComposeFlags(int own, int caller);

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

    // The file in a buffer with room for its descriptions widened; null, with
    // the fault reported, when it cannot be read whole, is empty, too large
    // or malformed. The file's own buffer is gone on return.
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

    // The texture the next module of that image is painted with.
    void SelectTexture(int image);
    // The record of step `aframe` of the animation; fatal outside it.
    AFrame StepOfAnim(int anim, int aframe) const;
    // The item's record; fatal when the frame has no such item.
    FModule ItemOfFrame(int frame, int item) const;
    // Where an item is painted from, in sprite units from the frame origin
    // under the caller's flags: a child frame's origin, or a module's
    // top-left corner. False for a module of no area, which paints nothing.
    bool ItemOrigin(const FModule& item, int flags, float& ox, float& oy) const;
    void PaintItem(const FModule& item, float x, float y, int flags, const RenderFX* fx);
    // Sprite units to the pass's units for positions, by this fx.
    float PositionScaleX(const RenderFX* fx) const;
    float PositionScaleY(const RenderFX* fx) const;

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
