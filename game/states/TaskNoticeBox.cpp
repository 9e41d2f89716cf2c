/*
 * Makes the one-button notice box that several tasks share, ready to draw.
 */
#include "states/TaskNoticeBox.h"

#include "common/text/Font.h"
#include "common/text/LangMgr.h"
#include "states/tqDialogBox.h"

namespace {
// In SetScale's order; Japanese keeps the defaults.
const float BOX_SCALE_1 = 1.2f;
const float BOX_SCALE_2 = 0.8f;
const float BOX_SCALE_3 = 1.0f;
} // namespace

tqDialogBox* MakeTaskNoticeBox(const wchar_t* text)
{
    tqDialogBox* box = new tqDialogBox();
    // Scale and alignment are set before Init hands the box its text; an empty first string leaves
    // only the message.
    if (!LangMgr::IsJapanese()) {
        box->SetScale(BOX_SCALE_1, BOX_SCALE_2, BOX_SCALE_3);
        box->SetAlign(Font::ALIGN_CENTER);
    }
    box->Init(L"", text, tqDialogBox::TYPE_ACKNOWLEDGE, tqDialogBox::BUTTONS_SIDE_BY_SIDE);
    box->Show();
    return box;
}
