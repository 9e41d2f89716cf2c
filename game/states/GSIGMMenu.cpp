/*
 * Holds a running level paused under a stack of menu pages. Enter loads four sprites, pushes the
 * pause page and silences the sounds; Exit undoes this. Update advances the sprites and then the
 * current page, while Draw hands over to the page alone, which can call DrawLevelDimmed for the
 * picture behind it. A failed load leaves no page, and both Update and Draw then return at once.
 */
#include "states/GSIGMMenu.h"

#include "common/base/LoadFault.h"
#include "common/base/SafeDelete.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/draw2d/Graphics.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "common/sound/CSoundManager.h"
#include "states/GSLevel.h"
#include "states/GSMainMenu.h"
#include "states/Game.h"
#include "states/LoopCounts.h"
#include "states/menu/MSIGMMenu.h"

GSIGMMenu* g_gsIGMMenu = nullptr;

namespace {

const int HINT_ANIM_A = 0;
const int HINT_ANIM_B = 1;
const int ITEM_ANIM = 3;
// Design pixels: the hint icons sit this far in from the bottom corners.
const int HINT_ICON_SIDE = 96;
const int HINT_ICON_BOTTOM = 54;

// A playing sprite at a place; false when its file cannot be had.
bool LoadPlayingAt(AnimObject2D*& object, const char* file, int anim, int loops, float x, float y)
{
    // The pointer is overwritten without a delete, so it must not own a sprite on entry. It is set
    // before the load so that a sprite whose file fails still belongs to the caller and is freed
    // by DeleteSprites.
    object = new AnimObject2D();
    if (!object->TryLoad(file, true))
        return false;
    object->SetAnimation(anim, loops, true);
    object->m_pos.set(x, y, 0.0f);
    object->m_playing = true;
    return true;
}

} // namespace

GSIGMMenu::GSIGMMenu()
    : GameState(GSManager::GS_IGM_MENU), m_pHintIconA(nullptr), m_pHintIconB(nullptr), m_pItemSpriteA(nullptr),
      m_pItemSpriteB(nullptr)
{
    g_gsIGMMenu = this;
}

GSIGMMenu::~GSIGMMenu()
{
    // Covers a state destroyed without Exit; after Exit the pointers are null and this does
    // nothing.
    DeleteSprites();
    g_gsIGMMenu = nullptr;
}

void GSIGMMenu::Enter()
{
    GSMainMenu::RefreshLua();
    // Taken before the loads, so that the error can name the file refused since this mark.
    const unsigned faultMark = LoadFault::Mark();
    if (!LoadBackGround()) {
        SetResourceErrorOfLoad(faultMark, "the pause menu's sprites");
        return;
    }
    // The page comes after the sprites, since the pages paint them.
    PushState(new MSIGMMenu());
    CSoundManager::GetSingleton()->PauseSoundALl();
}

void GSIGMMenu::Exit()
{
    DeleteSprites();
    ClearAllState();
    CSoundManager::GetSingleton()->ResumeSoundAll();
}

void GSIGMMenu::Update()
{
    if (IsResourceError())
        return;
    const UniqueTimer* timer = Root::GetSingleton()->m_timer;
    const float ms = timer ? static_cast<float>(timer->GetIntervalTime()) : 0.0f;
    for (AnimObject2D* sprite : {m_pHintIconA, m_pHintIconB, m_pItemSpriteA, m_pItemSpriteB})
        if (sprite)
            sprite->Update(ms);
    UpdateCurrentMenuState();
}

void GSIGMMenu::Draw() const
{
    if (IsResourceError())
        return;
    DrawCurrentMenuState();
}

bool GSIGMMenu::LoadBackGround()
{
    const float bottom = static_cast<float>(SCREEN_HEIGHT - HINT_ICON_BOTTOM);
    // The chain stops at the first failure: if the second sprite fails, the third and fourth are
    // never created and stay null.
    return LoadPlayingAt(m_pHintIconA, HINT_SPRITE_FILE, HINT_ANIM_A, Loops::ONCE,
                         static_cast<float>(SCREEN_WIDTH - HINT_ICON_SIDE), bottom)
           && LoadPlayingAt(m_pHintIconB, HINT_SPRITE_FILE, HINT_ANIM_B, Loops::ONCE,
                            static_cast<float>(HINT_ICON_SIDE), bottom)
           && LoadPlayingAt(m_pItemSpriteA, ITEM_SPRITE_FILE, ITEM_ANIM, Loops::FOREVER, 0.0f, 0.0f)
           && LoadPlayingAt(m_pItemSpriteB, ITEM_SPRITE_FILE, ITEM_ANIM, Loops::FOREVER, 0.0f, 0.0f);
}

void GSIGMMenu::DrawBackGround() const
{
    if (Graphics* graphics = Root::GetSingleton()->m_graphics)
        graphics->Fill2DRect(vuz::core::rect<int>(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT), vuz::video::SColor(DIM_COLOR),
                             0.0f, false);
}

void GSIGMMenu::DrawLevelDimmed() const
{
    // There may be no current level; the dimming is then drawn alone.
    if (const GSLevel* level = Game::GetCurLevel())
        level->Draw();
    GFX_StartUIRender();
    DrawBackGround();
}

void GSIGMMenu::DeleteSprites()
{
    SAFE_DELETE(m_pHintIconA);
    SAFE_DELETE(m_pHintIconB);
    SAFE_DELETE(m_pItemSpriteA);
    SAFE_DELETE(m_pItemSpriteB);
}
