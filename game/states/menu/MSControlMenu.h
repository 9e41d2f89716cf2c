#pragma once

#include "states/menu/CMenuState.h"

class AnimObject2D;
class BackButton;
class ScrollBar;

// The controls page: the tilt sensitivity on a slider, and the on-screen
// pad's two schemes as buttons. Leaving it saves the scheme, the
// sensitivity and the reorientation flag.
class MSControlMenu : public CMenuState
{
public:
    static const char* m_szClassName;

    // Item ids.
    enum
    {
        ITEM_MOTION = 0,
        ITEM_CALIBRATE = 1,
        ITEM_SCHEME = 2,
        ITEM_COUNT = 3,
    };
    static constexpr int TITLE_TEXT = 70;
    // stick_buttons: the fixed and the floating stick's buttons, each
    // followed by its chosen look.
    static constexpr int FIXED_SCHEME_FRAME = 44;
    static constexpr int FIXED_SCHEME_CHOSEN_FRAME = 45;
    static constexpr int FLOATING_SCHEME_FRAME = 46;
    static constexpr int FLOATING_SCHEME_CHOSEN_FRAME = 47;

    MSControlMenu();

    const char* GetClassName() const override { return m_szClassName; }
    ~MSControlMenu() override;
    // The rows only label; nothing is chosen.
    void DoAction(int, int) override {}
    void Enter(bool back) override;
    void Exit() override;
    void Update() override;
    void Draw(const CMenuStateMachine* machine) const override;
    // The layout from Lua, on every entry.
    virtual void RefreshLua();

    // The scheme whose button holds the logic point; -1 for none.
    static int SchemeAt(int x, int y);

    CMenuStateMachine* m_pCurrentMenuStateMachine;
    // Owned.
    ScrollBar* m_pMotionBar;
    // 0 to 1: the motion setting plus 0.5.
    float m_fMotionValue;
    // The slider's value before this frame's update.
    int m_nLastBarValue;
    // The slider moved and has not been let go of since.
    bool m_bChanged;
    // Owned.
    BackButton* m_pBackButton;
    AnimObject2D* m_pStickSprite;
    // menu_resource, never drawn; owned.
    AnimObject2D* m_pMenuSprite;
    // Design units.
    int m_nTitleX;
    int m_nItemX;

private:
    // False when the finger rests on the scheme already in use: the frame's
    // update ends there.
    bool UpdateSchemeButtons();
};
