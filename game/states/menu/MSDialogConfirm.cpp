/*
 * Wraps a dialog box as a page and turns its answer into a call of DoAction. InitDialog must make
 * the box first: without it Enter and Update do nothing. Update polls the box, a derived page's
 * DoAction handles the yes, and OnBack pops the page. Exit deletes the box, so InitDialog is
 * needed again before the page can show it once more.
 */
#include "states/menu/MSDialogConfirm.h"

#include "common/base/LoadFault.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/text/LangMgr.h"
#include "states/GSIGMMenu.h"
#include "states/GSMainMenu.h"
#include "states/tqDialogBox.h"

const char* MSDialogConfirm::m_szClassName = "MSDialogConfirm";

namespace {
const float UNUSED_SCALE_1 = 0.8f;
const float UNUSED_SCALE_2 = 1.0f;
} // namespace

MSDialogConfirm::MSDialogConfirm() : m_pDialog(nullptr) {}

MSDialogConfirm::~MSDialogConfirm()
{
    SAFE_DELETE(m_pDialog);
}

int MSDialogConfirm::InitDialog(const wchar_t* title, const wchar_t* text, unsigned type, int align)
{
    // A later call reuses the box and gives it new texts and a new type, but keeps its first
    // alignment.
    if (!m_pDialog) {
        m_pDialog = new tqDialogBox();
        if (!LangMgr::IsJapanese())
            m_pDialog->SetScale(tqDialogBox::PAGE_TEXT_SCALE, UNUSED_SCALE_1, UNUSED_SCALE_2);
        m_pDialog->SetAlign(align);
    }
    const unsigned faultMark = LoadFault::Mark();
    if (!m_pDialog->Init(title, text, type, tqDialogBox::BUTTONS_SIDE_BY_SIDE)) {
        SetResourceErrorOfLoad(faultMark, "the dialog's sprite");
        return 0;
    }
    return 1;
}

void MSDialogConfirm::Enter(bool)
{
    if (m_pDialog)
        m_pDialog->Show();
}

void MSDialogConfirm::Exit()
{
    SAFE_DELETE(m_pDialog);
}

void MSDialogConfirm::Update()
{
    if (IsResourceError() || !m_pDialog)
        return;
    const int result = m_pDialog->Update();
    // 0 means there is no answer yet.
    if (result != 0)
        DoAction(result, -1);
}

void MSDialogConfirm::Draw(const CMenuStateMachine*) const
{
    if (IsResourceError())
        return;
    // In the pause menu the dimmed level is drawn first, so that the box lies on top of it.
    if (g_gsIGMMenu) {
        g_gsIGMMenu->DrawLevelDimmed();
        GFX_EndUIRender();
    }
    if (m_pDialog)
        m_pDialog->Draw();
}

void MSDialogConfirm::DoAction(int result, int)
{
    if (result != RESULT_YES)
        OnBack();
}

void MSDialogConfirm::OnBack()
{
    if (g_gsMainMenu)
        g_gsMainMenu->PopState();
    else if (g_gsIGMMenu)
        g_gsIGMMenu->PopState();
}
