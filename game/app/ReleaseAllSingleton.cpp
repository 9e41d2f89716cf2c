/*
 * Takes down the game's managers one after another, starting with sound and ending with Root and
 * the media player.
 */
#include "app/ReleaseAllSingleton.h"

#include "ai/framework/Physics.h"
#include "common/base/SafeDelete.h"
#include "common/draw2d/ASpriteManager.h"
#include "common/draw2d/TextureCache.h"
#include "common/files/BinaryPackageManager.h"
#include "common/input/InputManager.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "common/sound/InGameMediaPlayer.h"
#include "common/text/FontManager.h"

// To be called once no more frames are run: the frame trace and the physics proxies use Root and
// Physics without checking that they exist.
void ReleaseAllSingleton()
{
    SAFE_DELETE(CSoundManager::Instance());
    SAFE_DELETE(InputManager::Instance());
    SAFE_DELETE(ASpriteManager::Instance());
    SAFE_DELETE(FontManager::Instance());
    SAFE_DELETE(Physics::Instance());
    SAFE_DELETE(BinaryPackageManager::Instance());
    SAFE_DELETE(TextureCache::Instance());
    SAFE_DELETE(Root::Instance());
    SAFE_DELETE(InGameMediaPlayer::Instance());
}
