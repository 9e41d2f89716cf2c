/*
 * Runs a page of four difficulty rows and a back button. Enter fills the rows and makes the
 * button, Update offers taps to the button before the base class handles the rows, and DoAction
 * stores the chosen id as the difficulty and starts a new game. Exit frees the button, so the next
 * entry makes another, while rows that still exist are refilled.
 */
#include "states/menu/MSDifficultySelectMenu.h"

#include "common/base/SafeDelete.h"
#include "common/draw2d/Colors.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "common/text/Font.h"
#include "common/text/FontManager.h"
#include "common/text/LangMgr.h"
#include "states/BackButton.h"
#include "states/GSMainMenu.h"
#include "states/Game.h"
#include "states/GameSounds.h"
#include "states/MenuText.h"
#include "states/menu/MenuLayout.h"

const char* MSDifficultySelectMenu::m_szClassName = "MSDifficultySelectMenu";

MSDifficultySelectMenu::MSDifficultySelectMenu() : m_pBackButton(nullptr)
{
    m_nMaxVisible = ITEM_MAX;
    m_nFirstVisible = 0;
    m_nLastVisible = ITEM_MAX - 1;
}

MSDifficultySelectMenu::~MSDifficultySelectMenu()
{
    SAFE_DELETE(m_pBackButton);
}

void MSDifficultySelectMenu::Enter(bool)
{
    m_nFirstVisible = 0;
    m_nLastVisible = ITEM_MAX - 1;
    m_nCursor = 0;
    m_nSelected = -1;
    // Without rows the loop below has nothing to write to, so a failed CreateItems ends the entry
    // before the button and title are set.
    if (!m_pItems && CreateItems(ITEM_MAX) != 0)
        return;
    if (!m_pBackButton) {
        m_pBackButton = new BackButton();
        m_pBackButton->Initialize();
    }
    m_pTitle = MenuText(TITLE_TEXT);
    for (int i = 0; i < ITEM_MAX; ++i) {
        // The id must stay equal to the row's index, because DoAction saves its id as the
        // difficulty: row 2 shows text 46 and stands for difficulty 2.
        m_pItems[i].id = i;
        m_pItems[i].text = MenuText(FIRST_ITEM_TEXT + i);
        m_pItems[i].flags = 0;
    }
}

void MSDifficultySelectMenu::Exit()
{
    SAFE_DELETE(m_pBackButton);
}

void MSDifficultySelectMenu::Update()
{
    // A tap on the back button while a row slides out is ignored.
    if (!m_bActionPending && m_pBackButton)
        m_pBackButton->ClickIfTapped(Root::GetSingleton()->GetMouse());
    if (m_pBackButton)
        m_pBackButton->Update();
    CMenuState::Update();
}

void MSDifficultySelectMenu::Draw(const CMenuStateMachine*) const
{
    GFX_StartUIRender();
    if (g_gsMainMenu)
        g_gsMainMenu->DrawBackGround(true);
    Font* font = FontManager::GetSingleton()->GetFont(FontManager::FONT_MENU);
    DrawAllMenuItems(MM_DIFFICULTY_TITLE_X, MM_DIFFICULTY_TITLE_Y, MM_DIFFICULTY_ITEM_X, MM_DIFFICULTY_ITEM_Y,
                     MM_DIFFICULTY_ITEM_VGAP, g_gsMainMenu ? g_gsMainMenu->m_pMenuResourceA : nullptr,
                     Font::ALIGN_LEFT, font);
    if (m_pBackButton)
        m_pBackButton->Draw(false);
    // The font comes from the shared FontManager, so it is handed back in opaque white for
    // whatever draws with it next.
    if (font)
        font->SetFontColor(OPAQUE_WHITE);
    GFX_EndUIRender();
}

void MSDifficultySelectMenu::DoAction(int id, int)
{
    Game::SaveGameDifficulty(id);
    new_game();
}

void MSDifficultySelectMenu::OnBack()
{
    if (CSoundManager* sound = CSoundManager::GetSingleton()) {
        sound->PlaySound(BROWSE_SOUND, 0, true);
        sound->PlaySound(BACK_SOUND, 0, true);
    }
    if (g_gsMainMenu)
        g_gsMainMenu->PopState();
}
