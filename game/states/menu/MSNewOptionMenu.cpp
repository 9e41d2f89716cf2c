/*
 * Shows a two-row options page whose sound row pushes MSOptionMenu onto the machine that
 * MenuPageOwner supplies.
 */
#include "states/menu/MSNewOptionMenu.h"

#include "common/text/LangMgr.h"
#include "states/CMenuStateMachine.h"
#include "states/menu/MSOptionMenu.h"
#include "states/menu/MenuLayout.h"
#include "states/menu/MenuPageOwner.h"

const char* MSNewOptionMenu::m_szClassName = "MSNewOptionMenu";

namespace {
// These are fixed texts, while the title comes from the string table, so the rows read the same in
// every language.
const wchar_t* const OPTION_ITEM_TEXTS[MSNewOptionMenu::ITEM_COUNT] = {L"SOUND", L"LANGUAGES"};
} // namespace

MSNewOptionMenu::MSNewOptionMenu() {}

MSNewOptionMenu::~MSNewOptionMenu() {}

void MSNewOptionMenu::Enter(bool)
{
    // The rows are created once and refilled on later visits; a failed creation leaves the page
    // before m_pItems is written.
    if (!m_pItems && CreateItems(ITEM_COUNT) != 0)
        return;
    m_pTitle = LangMgr::GetString(LangMgr::TEXT_MENU, TITLE_TEXT);
    for (int i = 0; i < ITEM_COUNT; ++i) {
        m_pItems[i].id = i;
        m_pItems[i].text = OPTION_ITEM_TEXTS[i];
        m_pItems[i].flags = 0;
    }
    m_nMaxVisible = MM_NEWOPTION_MAX_VISIBLE;
    ResetVisibleWindow();
}

void MSNewOptionMenu::DoAction(int id, int)
{
    CMenuStateMachine* machine = MenuPageOwner::Machine();
    if (id == ITEM_SOUND && machine)
        machine->PushState(new MSOptionMenu());
}

void MSNewOptionMenu::Draw(const CMenuStateMachine*) const
{
    MenuPageOwner::BeginDraw();
    DrawAllMenuItems(MM_NEWOPTION_TITLE_X, MM_NEWOPTION_TITLE_Y, MM_NEWOPTION_ITEM_X, MM_NEWOPTION_ITEM_Y,
                     MM_NEWOPTION_ITEM_VGAP, MenuPageOwner::ItemSprite(m_bActionPending != 0),
                     MenuPageOwner::TitleAlign());
    // A null button is passed because this page has no back button of its own.
    MenuPageOwner::EndDraw(nullptr);
}
