#include "states/UInterface.h"

#include "common/draw2d/Graphics.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "core/SColor.h"
#include "core/rect.h"

bool UInterface::ms_bDrawLoadingOver = false;
int UInterface::ms_hintTextId = -1;

namespace {
const vuz::video::SColor LOADING_BACKGROUND(0xFF000000);
const vuz::video::SColor LOADING_BAR_FRAME(0xFF404040);
const vuz::video::SColor LOADING_BAR(0xFFE0E0E0);
const int BAR_HALF_WIDTH = 400;
const int BAR_TOP = 600;
const int BAR_HEIGHT = 24;
} // namespace

bool UInterface::Load()
{
    return true;
}

void UInterface::RefreshLua() {}

bool UInterface::InitLoading()
{
    ms_bDrawLoadingOver = false;
    return true;
}

void UInterface::UpdateLoading() {}

void UInterface::DrawLoading(float progress)
{
    Graphics* graphics = Root::GetSingleton()->m_graphics;
    if (!graphics)
        return;
    if (progress < 0.0f)
        progress = 0.0f;
    if (progress > 1.0f)
        progress = 1.0f;
    const int left = SCREEN_WIDTH / 2 - BAR_HALF_WIDTH;
    const int right = SCREEN_WIDTH / 2 + BAR_HALF_WIDTH;
    const int filled = left + static_cast<int>(progress * (right - left));
    graphics->StartUIRender();
    graphics->Fill2DRect(vuz::core::rect<int>(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT), LOADING_BACKGROUND, 0.0f, false);
    graphics->Fill2DRect(vuz::core::rect<int>(left - 4, BAR_TOP - 4, right + 4, BAR_TOP + BAR_HEIGHT + 4),
                         LOADING_BAR_FRAME, 0.0f, false);
    graphics->Fill2DRect(vuz::core::rect<int>(left, BAR_TOP, filled, BAR_TOP + BAR_HEIGHT), LOADING_BAR, 0.0f, false);
    graphics->EndUIRender();
    ms_bDrawLoadingOver = true;
}

void UInterface::ReleaseLoading() {}

bool UInterface::UpdateQelDie(float)
{
    return true;
}

void UInterface::DrawQelDie() {}
