#pragma once

#include "states/menu/CMenuState.h"

class AnimObject2D;
class BackButton;
class ScrollBar;

// The sound page: the music and effects volumes on two sliders. Inside the
// pause menu a moved music slider lets the paused sounds play for a moment.
// A run of taps in the top-left corner switches the hero's immortality and,
// inside the pause menu, frees the camera with the hero carried along.
// Leaving it saves both volumes.
class MSOptionMenu : public CMenuState
{
public:
    static const char* m_szClassName;

    static constexpr int ITEM_MAX = 5;
    // Item ids.
    enum
    {
        ITEM_MUSIC = 0,
        ITEM_EFFECTS = 1,
        ITEM_EMPTY = 2,
        ITEM_LANGUAGE = 3,
        ITEM_LAST = 4,
    };
    static constexpr int TITLE_TEXT = 22;
    static constexpr int TEXT_CAPACITY = 64;
    // Releases in the corner that switch the debug option.
    static constexpr int CORNER_TAPS = 21;
    // Frames the music is heard after the music slider last moved, plus one.
    static constexpr int MUSIC_PREVIEW_FRAMES = 30;

    MSOptionMenu();

    const char* GetClassName() const override { return m_szClassName; }
    ~MSOptionMenu() override;
    // Only the hidden language row acts.
    void DoAction(int id, int flags) override;
    void Enter(bool back) override;
    void Exit() override;
    void Update() override;
    void Draw(const CMenuStateMachine* machine) const override;
    void OnBack() override;
    void OnMenuLeft() override;
    void OnMenuRight() override;

    // The item's text, written into its buffer.
    const wchar_t* UpdateOptionText(int item);

    wchar_t m_itemTexts[ITEM_MAX][TEXT_CAPACITY];
    CMenuStateMachine* m_pCurrentMenuStateMachine;
    // Owned.
    BackButton* m_pBackButton;
    ScrollBar* m_pMusicBar;
    ScrollBar* m_pEffectsBar;
    // The sliders' values before this frame's update.
    int m_nLastMusicValue;
    int m_nLastEffectsValue;
    // Loaded and let go of, never drawn; owned.
    AnimObject2D* m_pStickSprite;
    // 1 while an effects change waits to be heard, below 0 while the music
    // is heard in the pause menu, else 0.
    int m_nPreviewCounter;
    int m_nCornerTaps;

private:
    // The hidden row's language step, forward or back.
    void ChangeLanguage(bool next);
    void UpdateMusicPreview();
    void UpdateCornerTaps();
};
