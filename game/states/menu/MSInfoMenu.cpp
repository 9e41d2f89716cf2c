/*
 * Runs a page of three rows: help, the social link and the credits. Enter fills the rows from
 * ITEMS and makes the back button and a waiting animation; DoAction pushes the help or credits
 * page onto the main menu's machine, or hands the link to the browser. Update and Draw both ask
 * IsWaiting, and when it holds they run and paint the animation in place of the rows and button.
 */
#include "states/menu/MSInfoMenu.h"

#include "common/base/DebugPrint.h"
#include "common/base/GameAssert.h"
#include "common/base/SafeDelete.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/draw2d/RenderFX.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/text/Font.h"
#include "common/text/FontManager.h"
#include "common/text/LangMgr.h"
#include "pdl.h"
#include "states/BackButton.h"
#include "states/GSMainMenu.h"
#include "states/LoopCounts.h"
#include "states/MSCreditsMenu.h"
#include "states/menu/MSHelpMenu.h"
#include "states/menu/MenuPageLayout.h"

const char* MSInfoMenu::m_szClassName = "MSInfoMenu";
bool MSInfoMenu::s_bSocialLinkOK = true;

namespace {

const int TITLE_TEXT = 276;
// In display order, with each row's id beside its text, so rows can be reordered without touching
// DoAction: the second row shows text 277 and carries ITEM_SOCIAL_LINK.
const struct
{
    int id;
    int text;
} ITEMS[MSInfoMenu::ITEM_COUNT] = {
    {MSInfoMenu::ITEM_HELP, 278}, {MSInfoMenu::ITEM_SOCIAL_LINK, 277}, {MSInfoMenu::ITEM_CREDITS, 279}};

// Design units.
const int ITEM_X = 791;
const int ITEM_Y = 200;
const int ITEM_GAP = 100;

const char* const WAITING_FILE = "data/2d/new_loading_b.bsprite";
const float WAITING_X = 360.0f;
const float WAITING_Y = 170.0f;
// 1.6 in 16.16 fixed point.
const vuz::u32 WAITING_SCALE = 104857;

} // namespace

MSInfoMenu::MSInfoMenu() : m_pBackButton(nullptr), m_pWaiting(nullptr), m_bLaunchingBrowser(false) {}

MSInfoMenu::~MSInfoMenu()
{
    SAFE_DELETE(m_pBackButton);
    SAFE_DELETE(m_pWaiting);
}

void MSInfoMenu::Enter(bool)
{
    const int err = CreateItems(ITEM_COUNT);
    // The loop below writes to m_pItems without a test of its own, so it rests on this check.
    GAME_ASSERT_TEXT_AT(err == 0, "err == 0 && \"Create MSInfoMenu items error.\"", __LINE__);
    m_pTitle = LangMgr::GetString(LangMgr::TEXT_MENU, TITLE_TEXT);
    for (int i = 0; i < ITEM_COUNT; ++i) {
        m_pItems[i].id = ITEMS[i].id;
        m_pItems[i].text = LangMgr::GetString(LangMgr::TEXT_MENU, ITEMS[i].text);
        m_pItems[i].flags = 0;
    }
    m_nMaxVisible = ITEM_COUNT;
    ResetVisibleWindow();
    if (!m_pBackButton) {
        m_pBackButton = new BackButton();
        m_pBackButton->Initialize();
    }
    if (!m_pWaiting) {
        m_pWaiting = new AnimObject2D();
        // The object is kept even when the file cannot be loaded, so later entries do not try
        // again; just a loaded one gets its animation, place and scale.
        if (m_pWaiting->TryLoad(WAITING_FILE, true)) {
            m_pWaiting->SetAnimation(0, Loops::FOREVER, true);
            m_pWaiting->m_playing = true;
            m_pWaiting->m_pos.set(WAITING_X, WAITING_Y, 0.0f);
            m_pWaiting->GetRenderFX()->m_scaleX = WAITING_SCALE;
            m_pWaiting->GetRenderFX()->m_scaleY = WAITING_SCALE;
        }
    }
    m_bLaunchingBrowser = false;
}

// Both flags are needed, so clearing s_bSocialLinkOK is enough to bring the rows back while a
// launch is flagged.
bool MSInfoMenu::IsWaiting() const { return s_bSocialLinkOK && m_bLaunchingBrowser; }

void MSInfoMenu::DoAction(int id, int)
{
    switch (id) {
    case ITEM_HELP:
        debug_printf("Item Help selected.\n");
        if (g_gsMainMenu)
            g_gsMainMenu->PushState(new MSHelpMenu());
        m_nSelected = 0;
        break;
    case ITEM_SOCIAL_LINK:
        // Whether the phone opened it or not, the page stays as it is.
        PDL_LaunchBrowser(SOCIAL_LINK);
        // No page is pushed here, so the selection goes back to -1, the value MSIGMMenu also sets
        // on entry.
        m_nSelected = -1;
        break;
    case ITEM_CREDITS:
        debug_printf("Item About selected.\n");
        if (g_gsMainMenu)
            g_gsMainMenu->PushState(new MSCreditsMenu());
        m_nSelected = 0;
        break;
    default:
        break;
    }
}

void MSInfoMenu::Update()
{
    if (IsWaiting()) {
        if (m_pWaiting)
            m_pWaiting->Update(static_cast<float>(FrameIntervalTime()));
        // Returning here keeps the rows and the back button from taking taps while they are not
        // painted.
        return;
    }
    // The base update runs first, so m_bActionPending is up to date when the back button is
    // offered the tap.
    CMenuState::Update();
    if (!m_pBackButton)
        return;
    m_pBackButton->Update();
    if (!m_bActionPending)
        m_pBackButton->ClickIfTapped(Root::GetSingleton()->GetMouse());
}

void MSInfoMenu::Draw(const CMenuStateMachine*) const
{
    GSMainMenu* menu = g_gsMainMenu;
    // The background and sprites come from the main menu, so without it nothing is drawn. The
    // return stands before GFX_StartUIRender, so no render is left open.
    if (!menu)
        return;
    // Placed by its distance from the bottom edge of the screen, ahead of DrawBackGround; this
    // method does not paint it itself.
    if (menu->m_pBottomLeftFigure)
        menu->m_pBottomLeftFigure->m_pos.set(static_cast<float>(GSMainMenu::FIGURE_SIDE),
                                             static_cast<float>(SCREEN_HEIGHT - GSMainMenu::FIGURE_BOTTOM), 0.0f);
    Font* font = FontManager::GetSingleton()->GetFont(FontManager::FONT_MENU);
    // The font is shared, so its scale is noted before the rows are drawn and put back at the end.
    // The 1.0 for a missing font is not used afterwards.
    const float scale = font ? font->GetScale() : 1.0f;
    GFX_StartUIRender();
    menu->DrawBackGround(true);
    if (menu->m_pTopRightFigure)
        menu->m_pTopRightFigure->Draw();
    if (IsWaiting()) {
        if (m_pWaiting)
            m_pWaiting->Draw();
    } else {
        DrawAllMenuItems(TITLE_X, TITLE_Y, ITEM_X, ITEM_Y, ITEM_GAP,
                         m_bActionPending ? menu->m_pHighlightChoosing : menu->m_pHighlight, menu->m_pBirdLogo,
                         Font::ALIGN_LEFT, font);
        if (m_pBackButton)
            m_pBackButton->Draw(false);
    }
    GFX_EndUIRender();
    if (font)
        font->SetScale(scale);
}
