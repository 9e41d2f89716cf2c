#pragma once

#include "core/rect.h"
#include "core/vuzString.h"
#include "core/vuzTypes.h"

class AnimObject2D;
class Font;

// What a dialog answers.
enum E_DIALOGBOX : vuz::s32 {
    DIALOGBOX_NONE = 0,
    DIALOGBOX_OK = 1,
    DIALOGBOX_CANCEL = 2,
    DIALOGBOX_YES = 3,
    DIALOGBOX_NO = 4,
};

// The game's modal message box: a title, a wrapped message and up to three
// buttons, chosen with the game keys or by touch, drawn in a UI pass of its
// own over whatever was drawn before, on opaque panels of its own so that no
// picture or text behind shows through its words. Positions are design
// coordinates.
//
// Construct, Init, Show; each frame Update then Draw, acting on a non-zero
// answer; an answer hides the dialog.
class tqDialogBox
{
public:
    // Dialog types: the buttons Init sets up.
    enum DialogType : vuz::u32 {
        // OK.
        TYPE_ACKNOWLEDGE = 1,
        // OK, cancel.
        TYPE_OK_CANCEL = 2,
        // Yes, no, cancel.
        TYPE_YES_NO_CANCEL = 4,
        // Yes, no; the back keys do nothing.
        TYPE_YES_NO_ONLY = 5,
        // Yes, no.
        TYPE_YES_NO = 7,
    };

    static constexpr int MAX_BUTTONS = 3;
    static constexpr const char* MENU_SPRITE_FILE = "data/2d/menu_resource.bsprite";
    // Frames of the menu sprite.
    static constexpr int BUTTON_FRAME = 12;
    static constexpr int BUTTON_SELECTED_FRAME = 13;
    // Button layouts of Init.
    static constexpr int BUTTONS_SIDE_BY_SIDE = 0;
    static constexpr int BUTTONS_STACKED = 1;
    // The text scale of the menu pages' dialogs in the languages other than
    // Japanese.
    static constexpr float PAGE_TEXT_SCALE = 1.2f;
    // A button's label colour word at rest, alpha first.
    static constexpr vuz::u32 RESTING_COLOR = 0xFFFFFFFF;
    // A chosen button blinks while its choice is confirmed: shown when the
    // counter mod BLINK_PERIOD is above BLINK_SHOWN_ABOVE.
    static constexpr int BLINK_PERIOD = 10;
    static constexpr int BLINK_SHOWN_ABOVE = 7;

    tqDialogBox();
    virtual ~tqDialogBox();

    // Loads the menu sprite on first use, sets up the buttons of the type and
    // lays out the panel; false only when the sprite cannot be had.
    // buttonLayout 0: left and right move the selection, else up and down.
    virtual bool Init(const wchar_t* title, const wchar_t* text, unsigned int type, int buttonLayout);
    // The two-text form of the boss hint; no sprite, always true.
    virtual bool Init(const wchar_t* title, const wchar_t* text, const wchar_t* text2, unsigned int type,
                      int buttonLayout);
    // Kept within 0 to MAX_BUTTONS.
    virtual void SetBtnNum(int n);
    // Ignored for an index outside the buttons; a null label shows "NNN".
    // The label is borrowed.
    virtual void SetBtn(const wchar_t* label, int index, E_DIALOGBOX action);

    // Copy the texts and compute the button rows and the panel.
    void SetText(const wchar_t* text);
    void SetText(const wchar_t* title, const wchar_t* text, const wchar_t* text2);

    void Show();
    void Hide();
    bool IsShow() const { return m_show; }
    static bool IsAnyDialogOnTop() { return m_nDlgOnTopNum > 0; }

    // One frame of keys and touch; 0 while nothing is decided.
    E_DIALOGBOX Update();
    // Hides the dialog and answers with the selected button's action.
    E_DIALOGBOX UpdateAction();
    // In a UI pass of its own: call outside any pass. Nothing while hidden.
    void Draw();

    // The width the message's rows are wrapped to, in the menu font at
    // scale 1.
    static int MessageWrapWidth();

    // Only the first scale is used: the text's when the layout is measured.
    void SetScale(float textScale, float unused1, float unused2);
    void SetAlign(int align) { m_align = align; }
    void SetAutoResize(bool autoResize) { m_autoResize = autoResize; }
    void SetCenterPos(int x, int y);
    void SetMaxWidthHeight(int w, int h);
    void SetButtonLayout(int layout) { m_btnLayout = layout; }

    // Frees the menu sprite object; the dialog may be set up again afterwards.
    void Release();

    vuz::u32 m_type;
    vuz::s32 m_selected;
    vuz::s32 m_btnNum;
    bool m_show;
    // Only the boss hint draws it.
    vuz::core::rect<int> m_boxRect;
    // Touch rectangles, written by Draw.
    vuz::core::rect<float> m_btnRect[MAX_BUTTONS];
    // Written by Draw: where the message's rows were drawn, the panel under
    // the message and the buttons, and the one under the title (empty when
    // there is nothing to put on it).
    vuz::core::rect<int> m_messageRect;
    vuz::core::rect<int> m_panelRect;
    vuz::core::rect<int> m_titlePanelRect;
    vuz::s32 m_btnX;
    vuz::s32 m_btnY[MAX_BUTTONS];
    float m_textScale;
    // Stored by SetScale; nothing reads them.
    float m_unusedScales[2];
    vuz::core::stringw m_title;
    vuz::core::stringw m_text;
    vuz::core::stringw m_text2;
    // Borrowed: a language-table string or the caller's.
    const wchar_t* m_btnLabel[MAX_BUTTONS];
    E_DIALOGBOX m_btnAction[MAX_BUTTONS];
    AnimObject2D* m_pMenuSprite;
    // -1 idle, 0 a finger on the selected button, 2 to 30 the confirmation
    // after a release on it.
    vuz::s32 m_touchCounter;
    // A finger went down since the dialog showed: one held from before, as
    // the dialog opened over play, neither selects nor answers.
    bool m_freshTouch;
    // Stored by their setters; nothing reads them.
    vuz::s32 m_align;
    bool m_autoResize;
    vuz::s32 m_maxWidth;
    vuz::s32 m_maxHeight;
    vuz::s32 m_centerX;
    vuz::s32 m_centerY;
    // 0: left and right move the selection; otherwise up and down.
    vuz::s32 m_btnLayout;

    // How many dialogs are shown.
    static vuz::s32 m_nDlgOnTopNum;

    tqDialogBox(const tqDialogBox&) = delete;
    tqDialogBox& operator=(const tqDialogBox&) = delete;

protected:
    // Colour word of the titles, alpha first.
    static constexpr vuz::u32 TITLE_COLOR = 0xFF00FFFF;
    // Passed with no colour indices: unused.
    static constexpr vuz::u32 COLOR_INDEX_COUNT = 16;

    // A string of the menu table; null when the language lacks it.
    static const wchar_t* MenuString(int id);
    // The font manager's font of that type once loaded; null otherwise.
    static Font* LoadedFont(int type);

private:
    // The first button whose touch rectangle holds the design point; -1.
    int ButtonAt(float x, float y) const;
    // Whether button i shows its selected picture this frame.
    bool ShowsSelected(int i) const;
    // Lays out the title's and the message's panels, starting a message too
    // long to end above the buttons higher, and moving them down below one
    // that still reaches them; returns how far they move.
    int LayOutPanels(int titleX, int titleY, int titleAlign);
    void LayOutTitlePanel(int titleX, int titleY, int titleAlign);
    // Where the message goes; returns how far the buttons move.
    int LayOutMessage();
    static void DrawPanel(const vuz::core::rect<int>& r);
    // The menu sprite the game has loaded now, in place of one released
    // since.
    void TakeCurrentMenuSprite();
    void DrawButtons(int shift);
};
