#include "ai/framework/CSpaceHUDObject.h"

namespace {
const int HUD_ANIMATION = 0;
const int FOREVER = -1;
} // namespace

bool CSpaceHUDObject::Init()
{
    if (!m_pSprite || GetNumAnimations() <= HUD_ANIMATION)
        return false;
    SetAnimation(HUD_ANIMATION, FOREVER, true);
    m_playing = true;
    m_visible = true;
    return true;
}

void CSpaceHUDObject::Release()
{
    Unload();
    m_pSprite.reset();
}
