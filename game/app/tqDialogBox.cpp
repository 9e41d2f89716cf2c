/*
 * Puts a message box into its empty, hidden starting state and frees the menu sprite, the one
 * object it deletes itself.
 */
#include "app/tqDialogBox.h"

#include "common/base/SafeDelete.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/runtime/GameGlobals.h"

tqDialogBox g_HelpDialog;

tqDialogBox::tqDialogBox()
    : m_type(0), m_selected(0), m_btnNum(0), m_show(false), m_boxRect(0, 0, 0, 0), m_btnX(0), m_btnY(),
      m_textScale(1.0f), m_unusedScales{0.6f, 0.8f}, m_btnLabel{L"", L"", L""},
      m_btnAction{DIALOGBOX_OK, DIALOGBOX_OK, DIALOGBOX_OK}, m_pMenuSprite(nullptr), m_touchCounter(0), m_align(1),
      m_autoResize(true), m_maxWidth(800), m_maxHeight(160), m_centerX(SCREEN_WIDTH / 2),
      m_centerY(SCREEN_HEIGHT / 2), m_btnLayout(0)
{
    // The initialiser list leaves the button rectangles out, so they are zeroed here.
    for (vuz::core::rect<float>& r : m_btnRect)
        r = vuz::core::rect<float>(0.0f, 0.0f, 0.0f, 0.0f);
}

tqDialogBox::~tqDialogBox()
{
    // Release is not virtual, so calling it from the destructor is a plain call.
    Release();
}

void tqDialogBox::Release()
{
    SAFE_DELETE(m_pMenuSprite);
}
