#pragma once

#include "states/menu/CMenuState.h"

class BackButton;
class Card;
class Font;
class LevelSelectMenuTouchEventListener;

// The level-selection page: the sixteen main levels as a row of tilted
// picture cards in the 3D scene. A drag or a tap on a side card brings a card
// to the middle; a tap on the unlocked middle card starts its level.
class MSLevelSelectMenu : public CMenuState
{
public:
    static constexpr int CARD_COUNT = 16;
    // Hidden corner taps in a row that toggle g_bUnlockAllLevel.
    static constexpr int UNLOCK_TAPS = 21;
    static constexpr int TITLE_TEXT = 111;
    static constexpr int BEST_TIME_TEXT = 112;
    static constexpr int NO_TIME_TEXT = 116;
    static constexpr const char* BROWSE_SOUND = "SFX/BROWSELEVEL";
    static constexpr const char* UNLOCK_SOUND = "SFX/GROOVY1";

    MSLevelSelectMenu();
    ~MSLevelSelectMenu() override;

    void Enter(bool back) override;
    void Exit() override;
    void Update() override;
    void Draw(const CMenuStateMachine* machine) const override;

    // Logic touch pixels.
    void OnClick(int x, int y);
    // Slots to move: positive rightward, negative leftward.
    void OnDrag(int n);
    void OnDragLeftward(int n);
    void OnDragRightward(int n);
    // The next update starts that level.
    void EnterLevel(int levelId);

    // Level-table index where the card's main level starts (card 0's for an
    // index outside 0 to 15); -1 when the table has no such main level.
    int GetLevelIDByIndex(int index) const;
    bool AreAllCardsReady() const;
    // The card in that slot; -1 for none.
    int GetCardInSlot(int slot) const;
    // The best-time line for a time in ms, 0 meaning none.
    static void FormatBestTime(int timeMs, wchar_t* out, int size);

    Card* m_pCards[CARD_COUNT];
    BackButton* m_pBackButton;
    Font* m_pTitleFont;
    Font* m_pLevelNameFont;
    Font* m_pTimeFont;
    LevelSelectMenuTouchEventListener* m_pTouchListener;
    int m_nChosenLevelId;
    int m_nCornerTaps;

    // Cleared by Enter, set by Exit: taps on cards are ignored while set.
    static bool sEnterMenuExit;

private:
    // Every card's target is its slot plus shift; all start moving.
    void ShiftCards(int shift);
    void UpdateCheat();
    void DrawTexts() const;
    void SetUpCardCamera() const;
};
