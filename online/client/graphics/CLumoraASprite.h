#pragma once

// A sprite of the online client: modules (regions of one texture), frames
// made of placed and mirrored modules, and animations of frames, read from
// "<name>.bsprite"; its texture "<name>.gtx" is shared by name through the
// client's image registry. Files are untrusted: a file whose counts, indices
// or offsets run past it or its tables loads empty, and painting a frame or
// module that does not exist draws nothing.

#include <cstdint>
#include <vector>

namespace lumora {
class CLumoraGraphics;
class CLumoraImage;
class CGLImage;
} // namespace lumora

class CLumoraASprite
{
public:
    static constexpr int VERSION = 0x03DF;
    static constexpr unsigned FLAG_MODULE_SIZES = 0x10;
    static constexpr unsigned FLAG_MODULE_POSITIONS = 0x20;
    static constexpr unsigned FLAG_FMODULES_6_BYTES = 0x400;
    static constexpr unsigned FLAG_NO_FRAME_RECTS = 0x1000;
    static constexpr unsigned FLAG_COLLISION_RECTS = 0x2000;
    static constexpr int FMODULE_SIZE = 6;
    static constexpr int ANIMATION_SLOTS = 12;
    static constexpr int NAME_BUFFER = 256;

    CLumoraASprite();
    CLumoraASprite(const char* name, const char* imageName, int unused, bool flip);
    // Parses a sprite file already in memory: size bytes from data + offset.
    CLumoraASprite(const char* data, int offset, int size);
    ~CLumoraASprite();

    void Load(const char* name, const char* imageName, int unused, bool flip);
    // Reads "<name>.bsprite"; false (and an empty sprite) when it is missing
    // or broken.
    bool LoadSprite(const char* name);
    bool Load(const char* data, int offset, int size);
    // The texture "<name>.gtx", from the registry when a sprite loaded it
    // already, else loaded, owned and registered.
    void LoadImage(const char* name, int unused, bool flip);

    // A glyph box of a font picture, in pixels.
    struct Box
    {
        int x, y, width, height;
    };
    // Makes the sprite a font's in code: the boxes become its modules, and
    // frame 0 places them all at 0, 0 in order (the first 255: a frame holds
    // no more). The sprite owns the image.
    void MakeGlyphs(lumora::CGLImage* image, const std::vector<Box>& boxes);

    // True when the sprite holds no modules and no frames.
    bool IsEmpty() const { return m_modules.empty() && m_frameModuleCounts.empty(); }
    lumora::CLumoraImage* GetImage() const { return m_image; }

    void PaintFrame(lumora::CLumoraGraphics* g, int frame, int x, int y, int flags, int ox = 0, int oy = 0);
    void PaintFModule(lumora::CLumoraGraphics* g, int frame, int index, int x, int y, int flags, int ox = 0,
                      int oy = 0);
    void PaintModule(lumora::CLumoraGraphics* g, int module, int x, int y, int flags);
    void PaintAFrame(lumora::CLumoraGraphics* g, int animation, int aframe, int x, int y, int flags, int ox,
                     int oy);
    // Paints the slot's animation frame and moves the slot on by one tick;
    // the slot's current frame.
    int PaintAndUpdateCurrentAnimation(lumora::CLumoraGraphics* g, int slot, int x, int y, int flags, int ox,
                                       int oy);
    int PaintAndUpdateCurrentAnimation(lumora::CLumoraGraphics* g, int x, int y, int flags, int ox, int oy)
    {
        return PaintAndUpdateCurrentAnimation(g, 0, x, y, flags, ox, oy);
    }

    int GetModuleCount() const { return static_cast<int>(m_modules.size()); }
    int GetFrameCount() const { return static_cast<int>(m_frameModuleCounts.size()); }
    int GetAnimationCount() const { return static_cast<int>(m_animFrameCounts.size()); }
    int GetModuleWidth(int module) const;
    // The low 8 bits, as the fonts read them.
    int GetModuleHeight(int module) const;
    int GetFrameWidth(int frame) const;
    int GetFrameHeight(int frame) const;
    int GetFModules(int frame) const;
    int GetFrameModuleX(int frame, int index) const;
    int GetFrameModuleY(int frame, int index) const;
    int GetFrameModuleWidth(int frame, int index) const;
    int GetFrameModuleHeight(int frame, int index) const;
    int GetAFrames(int animation) const;
    int GetAnimFrame(int animation, int aframe) const;
    int GetAFrameTime(int animation, int aframe) const;
    int GetFrameCollisionLeft(int frame) const { return collision(frame, 0); }
    int GetFrameCollisionTop(int frame) const { return collision(frame, 1); }
    int GetFrameCollisionRight(int frame) const { return collision(frame, 2); }
    int GetFrameCollisionBottom(int frame) const { return collision(frame, 3); }
    // Rectangles as x, y, width, height with 8 fraction bits; all 0 for
    // something that does not exist.
    void GetFrameRect(int frame, int rect[4]) const;
    void GetAFrameRect(int animation, int aframe, int rect[4]) const;
    void GetFModuleRect(int frame, int index, int rect[4]) const;
    void GetModuleRect(int module, int rect[4]) const;

    void SetCurrentAnimation(int slot, int animation, bool loop);
    void SetCurrentAnimation(int animation, bool loop) { SetCurrentAnimation(0, animation, loop); }
    int GetCurrentAnimation(int slot = 0) const;
    int GetCurrentAnimationFrame(int slot = 0) const;
    bool IsAnimationDone(int slot = 0) const;
    void SetCurrentPalette(int palette) { m_currentPalette = palette; }
    int GetCurrentPalette() const { return m_currentPalette; }

    // kind < 0: the colours themselves; 0: none; 4: a new grey copy (alpha
    // kept); else a new plain copy. The caller frees a new array.
    static unsigned* GenPalette(int kind, unsigned* colours, int count);

    // Transform number of the renderer for drawing flags 0..7.
    static int FlagToTransform(int flags);

    CLumoraASprite(const CLumoraASprite&) = delete;
    CLumoraASprite& operator=(const CLumoraASprite&) = delete;

private:
    struct Player
    {
        int animation = 0;
        int frame = 0;
        int elapsed = 0;
        bool loop = false;
    };

    void Clear();
    void DeleteOwnedImage();
    // The first byte of frame module `index` of frame, or null.
    const std::uint8_t* FModuleRecord(int frame, int index) const;
    // The index of the animation frame, or -1.
    int AFrameIndex(int animation, int aframe) const;
    int collision(int frame, int side) const;

    struct Module
    {
        std::int16_t x, y;
        std::uint16_t width, height;
    };
    struct AnimFrame
    {
        int frame, time, x, y, flags;
    };

    std::vector<Module> m_modules;
    std::vector<std::uint8_t> m_frameModuleCounts;
    std::vector<std::int16_t> m_frameFirstModule;
    std::vector<std::int16_t> m_frameRects;
    std::vector<std::int8_t> m_frameCollisionRects;
    std::vector<std::uint8_t> m_frameModules;
    std::vector<std::uint8_t> m_animFrameCounts;
    std::vector<std::int16_t> m_animFirstFrame;
    std::vector<AnimFrame> m_animFrames;
    int m_currentPalette;
    lumora::CLumoraImage* m_image;
    lumora::CGLImage* m_ownedImage;
    Player m_players[ANIMATION_SLOTS];
    bool m_ownsImage;
};
