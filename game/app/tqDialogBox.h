#pragma once

#include "core/rect.h"
#include "core/vuzString.h"
#include "core/vuzTypes.h"

class AnimObject2D;

// What a dialog answers.
enum E_DIALOGBOX : vuz::s32 {
    DIALOGBOX_NONE = 0,
    DIALOGBOX_OK = 1,
    DIALOGBOX_CANCEL = 2,
    DIALOGBOX_YES = 3,
    DIALOGBOX_NO = 4,
};

// The game's modal message box: a title, a wrapped message and up to three
// buttons. Positions are design coordinates.
class tqDialogBox
{
public:
    tqDialogBox();
    virtual ~tqDialogBox();

    // Frees the menu sprite object; the dialog may be set up again afterwards.
    void Release();

    vuz::u32 m_type;
    vuz::s32 m_selected;
    vuz::s32 m_btnNum;
    bool m_show;
    vuz::core::rect<int> m_boxRect;
    vuz::core::rect<float> m_btnRect[3];
    vuz::s32 m_btnX;
    vuz::s32 m_btnY[3];
    float m_textScale;
    // Stored by SetScale; nothing reads them.
    float m_unusedScales[2];
    vuz::core::stringw m_title;
    vuz::core::stringw m_text;
    vuz::core::stringw m_text2;
    // Borrowed: a language-table string or the caller's.
    const wchar_t* m_btnLabel[3];
    E_DIALOGBOX m_btnAction[3];
    AnimObject2D* m_pMenuSprite;
    // -1 idle, 0 a finger on the selected button, 1 to 30 the confirmation.
    vuz::s32 m_touchCounter;
    vuz::s32 m_align;
    bool m_autoResize;
    vuz::s32 m_maxWidth;
    vuz::s32 m_maxHeight;
    vuz::s32 m_centerX;
    vuz::s32 m_centerY;
    // 0: left and right move the selection; otherwise up and down.
    vuz::s32 m_btnLayout;
};

// The shell's help dialog, released at shut-down; nothing shows it.
extern tqDialogBox g_HelpDialog;
