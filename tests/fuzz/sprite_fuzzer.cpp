// Any bytes as a sprite file: loading ends in a sprite or in the loader's
// refusal, never in a failed check, a crash or a read outside the file, and
// everything a loaded sprite offers (records, references, descriptions,
// names, the animation table) can be read without a check failing.

#include "GameFuzz.h"

#include "common/draw2d/ASprite.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <vector>

namespace {

std::string s_spritePath;

[[noreturn]] void broken()
{
    __builtin_trap();
}

void readString(const wchar_t* text)
{
    if (!text || std::wcslen(text) > (1u << 20))
        broken();
}

// Nesting depth of a frame through its child frames; a cycle would recurse
// until the stack ends.
int frameDepth(ASprite& sprite, int frame, std::vector<int>& depth)
{
    if (depth[frame] > 0)
        return depth[frame];
    const ASprite::Frame record = sprite.GetFrame(frame);
    int deepest = 1;
    for (int i = 0; i < record.numFModules; ++i) {
        const ASprite::FModule item = sprite.GetFModule(record.startFModule + i);
        if (item.flags & ASprite::FLAG_CHILD_FRAME)
            deepest = std::max(deepest, frameDepth(sprite, item.index, depth) + 1);
        else
            sprite.GetModule(item.index);
    }
    for (int r = 0; r < record.numRects; ++r)
        sprite.GetRect(record.startRect + r);
    return depth[frame] = deepest;
}

void readEverything(ASprite& sprite)
{
    if (!std::isfinite(sprite.m_dimScaleX) || sprite.m_dimScaleX <= 0 || sprite.m_dimScaleY != sprite.m_dimScaleX)
        broken();
    for (int i = 0; i < sprite.GetNumberOfImages(); ++i) {
        sprite.GetImage(i);
        if (sprite.GetTexNameById(i).size() > 512 || sprite.GetTex(i))
            broken();
    }
    for (int m = 0; m < sprite.GetNumberOfModules(); ++m) {
        const ASprite::Module module = sprite.GetModule(m);
        if (sprite.GetNumberOfImages() > 0 && (module.image < 0 || module.image >= sprite.GetNumberOfImages()))
            broken();
        readString(sprite.GetModuleDesc(m));
    }

    std::vector<int> depth(sprite.GetNumberOfFrames(), 0);
    for (int f = 0; f < sprite.GetNumberOfFrames(); ++f) {
        if (frameDepth(sprite, f, depth) > ASprite::MAX_FRAME_NESTING)
            broken();
        const wchar_t* desc = sprite.GetFrameDesc(f);
        readString(desc);
        const int found = sprite.GetFrameIdx(desc);
        if (found < 0 || found > f || std::wcscmp(sprite.GetFrameDesc(found), desc) != 0)
            broken();
    }

    for (int a = 0; a < sprite.GetNumberOfAnims(); ++a) {
        const ASprite::Anim anim = sprite.GetAnim(a);
        for (int s = 0; s < anim.numFrames; ++s)
            sprite.GetFrame(sprite.GetAFrame(anim.startFrame + s).frame);
        readString(sprite.GetAnimDesc(a));
    }
    sprite.SetHashTable();
    for (int a = 0; a < sprite.GetNumberOfAnims(); ++a) {
        const int found = sprite.GetAnimIdx(sprite.GetAnimDesc(a));
        if (found < a || std::wcscmp(sprite.GetAnimDesc(found), sprite.GetAnimDesc(a)) != 0)
            broken();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // In a folder, so that the image names are built from a folder part.
    const std::string folder = fuzz::startGame("sprite_fuzzer") + "2d/";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        fuzz::setUpFailed("cannot make", folder);
    s_spritePath = folder + "sprite.bsprite";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::writeFile(s_spritePath, data, size);
    // A malformed file is refused, with the resource error, and leaves the
    // sprite empty.
    ASprite sprite;
    if (sprite.Load(s_spritePath.c_str()))
        readEverything(sprite);
    return 0;
}
