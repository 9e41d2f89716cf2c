#pragma once

#include "states/tqDialogBox.h"

// The hint panel a level shows when a boss appears: a dark translucent panel
// with a white slanted border, a title, one text (or two beside each other
// in the side layout) and a blinking prompt. Its texts come from the
// language table by boss id.
class tqBossHintDialog : public tqDialogBox
{
public:
    tqBossHintDialog();
    ~tqBossHintDialog() override;

    // Loads the boss's texts in the current layout; false, keeping the
    // texts, for an id without hints. The same id again loads nothing.
    bool SetBossID(int id);
    // Fetches the texts again; the next Draw grows the panel once.
    void Refresh();
    // Draws whether shown or not: the level calls it while the hint is up.
    void Draw();
    // The width the title and the texts are wrapped to in this layout.
    int WrapWidth() const;

    // Milliseconds before the prompt may blink; the level writes it.
    vuz::s32 m_promptDelay;
    // The level's record of the hint on show: the level's alone.
    void* m_pHintOwner;
    vuz::s32 m_bossID;
    bool m_relayout;
    // The texts and panel keep to the left of the screen.
    bool m_sideLayout;

private:
    void DrawPanel();
    // The prompt line's height in the layout.
    int DrawTexts(int titleRows);
    void DrawPrompt(int lineHeight);
};
