/*
 * Chooses the texture in a node's slot 0 from a list by elapsed time, and holds a reference on
 * each non-null entry from construction to destruction.
 */
#include "scene/CSceneNodeAnimatorTexture.h"
#include "video/ITexture.h"
#include "scene/ISceneNode.h"

namespace vuz {
namespace scene {

CSceneNodeAnimatorTexture::CSceneNodeAnimatorTexture(const core::array<video::ITexture*>& textures, s32 timePerFrame,
                                                     bool loop, u32 now)
    : Textures(textures), TimePerFrame(timePerFrame), Loop(loop), StartTime(now)
{
    for (u32 i = 0; i < Textures.size(); ++i) {
        if (Textures[i])
            Textures[i]->grab();
    }
}

CSceneNodeAnimatorTexture::~CSceneNodeAnimatorTexture()
{
    for (u32 i = 0; i < Textures.size(); ++i) {
        if (Textures[i])
            Textures[i]->drop();
    }
}

void CSceneNodeAnimatorTexture::animateNode(ISceneNode* node, u32 timeMs)
{
    // An empty list would make the modulo divide by zero and count - 1 wrap; a negative frame time
    // would become huge in the unsigned cast.
    if (!node || Textures.empty() || TimePerFrame <= 0)
        return;
    const u32 frame = (timeMs - StartTime) / static_cast<u32>(TimePerFrame);
    const u32 count = Textures.size();
    // With 3 textures at 100 ms each, 450 ms gives frame 4: index 1 in a loop, the last index 2
    // without.
    const u32 index = Loop ? frame % count : (frame < count ? frame : count - 1);
    node->setMaterialTexture(0, Textures[index]);
}

ISceneNodeAnimator* CSceneNodeAnimatorTexture::createClone()
{
    // The clone's constructor takes its own references, which its destructor gives back.
    return new CSceneNodeAnimatorTexture(Textures, TimePerFrame, Loop, StartTime);
}

} // namespace scene
} // namespace vuz
