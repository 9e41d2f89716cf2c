/*
 * Runs a four-page dialog that shows the page number. Enter fetches the title and calls ShowPage,
 * which makes the dialog if there is none and sets it up with the current page. Update turns pages
 * through OnMenuLeft and OnMenuRight, then asks the dialog for an answer, which reaches OnBack
 * through DoAction. Exit deletes the dialog but keeps m_nPage, so a re-entry opens the page last
 * shown.
 */
#include "states/menu/MSHowToPlayMenu.h"

#include "common/base/LoadFault.h"
#include "common/base/SafeDelete.h"
#include "common/input/Keyboard.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/text/Font.h"
#include "common/text/LangMgr.h"
#include "states/GSIGMMenu.h"
#include "states/GSMainMenu.h"
#include "states/tqDialogBox.h"

const char* MSHowToPlayMenu::m_szClassName = "MSHowToPlayMenu";

namespace {
const float UNUSED_SCALE = 1.0f;
const int TEXT_ALIGN = 1;
const int PAGE_TEXT_SIZE = 16;
} // namespace

MSHowToPlayMenu::MSHowToPlayMenu() : m_nPage(0), m_pDialog(nullptr) {}

MSHowToPlayMenu::~MSHowToPlayMenu() { SAFE_DELETE(m_pDialog); }

bool MSHowToPlayMenu::ShowPage()
{
    if (!m_pDialog) {
        // Scale and alignment are set once, when the dialog is made; a page turn just runs Init
        // and Show again.
        m_pDialog = new tqDialogBox();
        if (!LangMgr::IsJapanese())
            m_pDialog->SetScale(tqDialogBox::PAGE_TEXT_SCALE, UNUSED_SCALE, UNUSED_SCALE);
        m_pDialog->SetAlign(TEXT_ALIGN);
    }
    // The page's place among the four, as "2 / 4".
    wchar_t text[PAGE_TEXT_SIZE];
    Font::Vswprintf(text, PAGE_TEXT_SIZE, L"%d / %d", m_nPage + 1, PAGE_COUNT);
    const unsigned faultMark = LoadFault::Mark();
    if (!m_pDialog->Init(m_pTitle, text, tqDialogBox::TYPE_ACKNOWLEDGE, tqDialogBox::BUTTONS_STACKED)) {
        SetResourceErrorOfLoad(faultMark, "the dialog's sprite");
        return false;
    }
    m_pDialog->Show();
    return true;
}

void MSHowToPlayMenu::Enter(bool)
{
    m_pTitle = LangMgr::GetString(LangMgr::TEXT_MENU, TITLE_TEXT);
    ShowPage();
}

void MSHowToPlayMenu::Exit() { SAFE_DELETE(m_pDialog); }

void MSHowToPlayMenu::OnMenuLeft()
{
    // Adding PAGE_COUNT keeps the sum from going negative: from page 0, (0 + 4 - 1) % 4 gives 3.
    m_nPage = (m_nPage + PAGE_COUNT - 1) % PAGE_COUNT;
    ShowPage();
}

void MSHowToPlayMenu::OnMenuRight()
{
    m_nPage = (m_nPage + 1) % PAGE_COUNT;
    ShowPage();
}

void MSHowToPlayMenu::Update()
{
    if (IsResourceError() || !m_pDialog)
        return;
    const Keyboard* keys = Root::GetSingleton()->GetKeyBoard();
    // Leaving is tested first and returns, so neither a page turn nor a dialog update follows the
    // pop.
    if (keys && keys->WasKeyPressed(LEAVE_KEYS)) {
        OnBack();
        return;
    }
    if (keys && keys->WasKeyPressed(GAME_KEY_LEFT))
        OnMenuLeft();
    else if (keys && keys->WasKeyPressed(GAME_KEY_RIGHT))
        OnMenuRight();
    const int result = m_pDialog->Update();
    // A result of 0 means no answer yet; which answer came makes no difference, since DoAction
    // ignores its arguments.
    if (result != 0)
        DoAction(result, -1);
}

void MSHowToPlayMenu::Draw(const CMenuStateMachine*) const
{
    if (!IsResourceError() && m_pDialog)
        m_pDialog->Draw();
}

void MSHowToPlayMenu::DoAction(int, int) { OnBack(); }

void MSHowToPlayMenu::OnBack()
{
    if (g_gsMainMenu)
        g_gsMainMenu->PopState();
    else if (g_gsIGMMenu)
        g_gsIGMMenu->PopState();
}
