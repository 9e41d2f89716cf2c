/*
 * Shows a sequence of textures on texture layer 0 of its node, picking the frame from the elapsed
 * time. Each non-null entry of Textures carries a reference held by this animator, taken when it
 * is added and given back in clearTextures. The end time depends on the start, the frame time and
 * the number of textures, so updateEndTime runs after the list is filled. Names read without a
 * texture go to Kept, and serializeAttributes writes them back under their old numbers.
 */
#include "scene/animators/CSceneNodeAnimatorTexture.h"

#include "scene/ExpectedAttributeReader.h"
#include "scene/ISceneNode.h"
#include "video/ITexture.h"

#include <string>

namespace vuz {
namespace scene {

namespace {
std::string textureName(u32 number)
{
    return "Texture" + std::to_string(number);
}
} // namespace

CSceneNodeAnimatorTexture::CSceneNodeAnimatorTexture(const core::array<video::ITexture*>& textures,
                                                     s32 timePerFrame, bool loop, u32 startTime)
    : TimePerFrame(timePerFrame), StartTime(startTime), Loop(loop)
{
    for (u32 i = 0; i < textures.size(); ++i) {
        if (textures[i])
            textures[i]->grab();
        // A null entry is stored as well and takes up a frame of its own.
        Textures.push_back(textures[i]);
    }
    updateEndTime();
}

void CSceneNodeAnimatorTexture::updateEndTime()
{
    // A start of 1000 with 4 textures of 100 ms each ends at 1400.
    EndTime = StartTime + static_cast<u32>(TimePerFrame) * Textures.size();
}

CSceneNodeAnimatorTexture::~CSceneNodeAnimatorTexture()
{
    clearTextures();
}

void CSceneNodeAnimatorTexture::clearTextures()
{
    for (u32 i = 0; i < Textures.size(); ++i) {
        if (Textures[i])
            Textures[i]->drop();
    }
    // The pointers may be dangling after the drops, so the list is emptied to keep them from being
    // used or dropped again.
    Textures.clear();
}

void CSceneNodeAnimatorTexture::animateNode(ISceneNode* node, u32 timeMs)
{
    const u32 count = Textures.size();
    if (!node || count == 0)
        return;
    // Without a time per frame there are no steps: the first texture stays.
    u32 index = 0;
    // The test also keeps a zero from reaching the division below.
    if (TimePerFrame != 0) {
        // With 4 textures of 100 ms, 250 ms after the start shows index 2. At 450 ms a loop is
        // back at index 0, while a one-shot run holds index 3.
        if (!Loop && timeMs >= EndTime)
            index = count - 1;
        else
            index = ((timeMs - StartTime) / static_cast<u32>(TimePerFrame)) % count;
    }
    node->setMaterialTexture(0, Textures[index]);
}

void CSceneNodeAnimatorTexture::serializeAttributes(io::IAttributes* out,
                                                    io::SAttributeReadWriteOptions* options) const
{
    if (!out)
        return;
    out->addInt("TimePerFrame", TimePerFrame, false);
    out->addBool("Loop", Loop, false);
    // Textures held and names kept fill the numbers in the file's order.
    u32 number = 1;
    for (u32 held = 0;; ++number) {
        const std::string name = textureName(number);
        // With Texture2 kept and two textures held, the held ones are written as Texture1 and
        // Texture3, which restores the order read.
        if (Kept.find(name.c_str()))
            Kept.writeTexture(out, name.c_str(), nullptr);
        else if (held < Textures.size())
            out->addTexture(name.c_str(), Textures[held++], false);
        else
            break;
    }
    // The loop stopped at the first free number, so the editor's empty slot follows the last
    // entry.
    if (options && (options->Flags & io::ATTRIBUTE_FLAGS_EDITOR) != 0)
        out->addTexture(textureName(number).c_str(), nullptr, false);
}

void CSceneNodeAnimatorTexture::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
    if (!in)
        return;
    const ExpectedAttributeReader read(in);
    read.expectInt("TimePerFrame", TimePerFrame);
    read.expectBool("Loop", Loop);
    clearTextures();
    Kept.clear();
    for (u32 number = 1;; ++number) {
        const std::string name = textureName(number);
        if (!read.exists(name.c_str()))
            break;
        if (video::ITexture* texture = read.texture(name.c_str())) {
            texture->grab();
            Textures.push_back(texture);
        } else {
            Kept.keepMissingTexture(in, name.c_str());
        }
    }
    // The start stays; a one-shot run read now ends after the textures read.
    updateEndTime();
}

ISceneNodeAnimator* CSceneNodeAnimatorTexture::createClone()
{
    CSceneNodeAnimatorTexture* copy = new CSceneNodeAnimatorTexture(Textures, TimePerFrame, Loop, StartTime);
    // The constructor takes references for the clone's textures but is not given the kept names;
    // without this copy the clone would lose them when saved.
    copy->Kept = Kept;
    return copy;
}

} // namespace scene
} // namespace vuz
