#pragma once

#include "common/text/Font.h"
#include "core/vuzTypes.h"
#include "states/menu/TMenuItem.h"

class AnimObject2D;
class CMenuStateMachine;

// The 8 letter colours of the menu rows, ARGB.
extern const vuz::u32 menu_colors[8];
// The width of every second letter of a row measured with alternate scaling,
// relative to the font's scale; the main menu reads it from "user_interface".
extern float SCALE_BETWEEN_CHARS;

// The base of every menu page: a list of text rows shown in a vertical window
// of at most m_nMaxVisible rows, with a title, a highlight beside each row,
// letters in many colours and a highlighted row whose letters wave. A tap on
// a row chooses it: the row slides off to the right for half a second, then
// DoAction runs.
//
// Layout is in the 1280 x 720 design space; touches arrive in the 480 x 320
// logic screen.
class CMenuState
{
public:
    static const char* m_szClassName;

    CMenuState();

    virtual const char* GetClassName() const { return m_szClassName; }
    virtual ~CMenuState();
    // The chosen item's id and flags.
    virtual void DoAction(int id, int flags);
    // back: the page above was popped.
    virtual void Enter(bool back);
    virtual void Exit();
    virtual void Update();
    virtual void Draw(const CMenuStateMachine* machine) const;
    virtual void OnMenuUp();
    virtual void OnMenuDown();
    virtual void OnBack();
    virtual void OnMenuLeft();
    virtual void OnMenuRight();
    virtual void ProcessOnlineError(int error, bool& handled, bool& leave);

    // count zero-filled items with their letter colours; any earlier items
    // go. 0, or -1 when there is no item array (count not above 0).
    int CreateItems(int count);
    // Walks from item `from` in the direction of pos's sign and gives the
    // |pos|-th item that is not hidden, counting `from` itself; at the end of
    // the list the last such item met, or `from` when none was.
    int GetVisibleItem(int from, int pos) const;
    // Items not hidden from a to b, both included.
    int GetVisibleItemsBetween(int a, int b) const;
    void SetLockIcon(AnimObject2D* icon, int frame);
    // The window from the first item not hidden, the cursor on it, nothing
    // selected: what a page does in Enter once its items are filled.
    void ResetVisibleWindow();

    // The row's width in the menu font.
    int GetOneMenuItemWidth(const wchar_t* text) const;
    // The row's letters from x, each in its colour when colourful, waving
    // when wave is set.
    void DrawOneMenuItem(TMenuItem* item, int x, int y, int align, bool wave, bool colourful, float scale) const;
    void DrawMenuTitle(Font* font, int x, int y, Font::FontAlign align) const;
    // The title and the window's rows, each with the highlight sprite's frame
    // beside it (5 for the selected row, 4 for the others) and its hit
    // rectangle set; the chosen row slides right. font null: the menu font.
    void DrawAllMenuItems(int titleX, int titleY, int itemX, int itemY, int gap, AnimObject2D* highlight,
                          Font::FontAlign align, Font* font = nullptr) const;
    // The same, the row of menu text 277 showing linkSprite's frame 0 instead
    // of its text.
    void DrawAllMenuItems(int titleX, int titleY, int itemX, int itemY, int gap, AnimObject2D* highlight,
                          AnimObject2D* linkSprite, Font::FontAlign align, Font* font = nullptr) const;

    // The highlighted item: the hovered one, or the one being chosen while
    // an action is pending; -1 for none.
    int m_nSelected;
    int m_nMaxVisible;
    // The window's first and last item, both included.
    int m_nFirstVisible;
    int m_nLastVisible;
    int m_nCursor;
    int m_nItems;
    TMenuItem* m_pItems;
    // A language-table string, not owned; null for none.
    const wchar_t* m_pTitle;
    // 1 while a chosen item slides out.
    int m_bActionPending;
    // 0 to 1 over the slide.
    float m_fActionProgress;
    // ms towards the next wave step, ms per step.
    int m_nWaveTimer;
    int m_nWavePeriod;
    // -4 to 4.
    int m_nWaveOffset;
    // 1 up, 0 down.
    int m_nWaveDir;
    bool m_bPlayChooseSound;
    bool m_bAlternateScale;
    bool m_bWaveVertical;
    bool m_bQuickChoose;
    // Kept, never drawn.
    AnimObject2D* m_pLockIcon;
    int m_nLockIconFrame;

    CMenuState(const CMenuState&) = delete;
    CMenuState& operator=(const CMenuState&) = delete;

private:
    // Rows a window holds: a page without a limit shows all its items.
    int WindowRows() const;
    bool IsShownItem(int i) const;
    // The shown item of the window under the design point; -1 for none.
    int ItemAt(float x, float y) const;
    void UpdateWave(unsigned interval);
    // The slide of a chosen item; its action once it is over.
    void UpdatePendingAction(unsigned interval);
    void UpdateTouch();
    void DrawRows(int titleX, int titleY, int itemX, int itemY, int gap, AnimObject2D* highlight,
                  AnimObject2D* linkSprite, Font::FontAlign align, Font* font) const;
};
