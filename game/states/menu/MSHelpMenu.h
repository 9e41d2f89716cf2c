#pragma once

#include "states/menu/CMenuState.h"

class AnimObject2D;
class BackButton;

namespace vuz {
namespace video {
class ITexture;
} // namespace video
} // namespace vuz

// The help page: the tutorial pictures one at a time, turned with the
// arrows beside the back button.
class MSHelpMenu : public CMenuState
{
public:
    static const char* m_szClassName;
    static constexpr int PAGE_COUNT = 7;
    // The pictures by page; there is no picture 02 among them.
    static const char* const k_TUTORAL_NAME[PAGE_COUNT];
    // Frames of the menu sprite.
    static constexpr int ARROW_PRESSED_FRAME = 1;
    static constexpr int NEXT_FRAME = 36;
    static constexpr int PREVIOUS_FRAME = 37;

    MSHelpMenu();

    const char* GetClassName() const override { return m_szClassName; }
    // Lets the driver forget the picture shown.
    ~MSHelpMenu() override;
    // Takes the page's picture the first time; the page survives re-entries.
    // Without an owner the program stops.
    void Enter(bool back) override;
    void Exit() override {}
    void Update() override;
    // A picture the driver could not read is left out.
    void Draw(const CMenuStateMachine* machine) const override;

    // Owned.
    AnimObject2D* m_pArrows;
    // 0 to PAGE_COUNT - 1.
    int m_nPage;
    // The driver's; null until entered or when the file is missing.
    vuz::video::ITexture* m_pPicture;
    // Owned.
    BackButton* m_pBackButton;
    const CMenuStateMachine* m_pCurrentMenuStateMachine;

private:
    // Swaps the picture for the page's and plays the turn's sound.
    void TurnTo(int page);
};
