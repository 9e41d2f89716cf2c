#pragma once

#include "states/menu/CMenuState.h"

class AnimObject2D;
class BackButton;

// The information page of the main menu: the help pictures, the game's
// social page in the phone's browser, and the credits.
class MSInfoMenu : public CMenuState
{
public:
    static const char* m_szClassName;
    // Item ids.
    static constexpr int ITEM_HELP = 0;
    static constexpr int ITEM_SOCIAL_LINK = 1;
    static constexpr int ITEM_CREDITS = 2;
    static constexpr int ITEM_COUNT = 3;
    // The game's page on its social service.
    static constexpr const char* SOCIAL_LINK = "https://social.example.org/@wormjourney";
    // Whether the browser can be waited for; with the launch flag it shows
    // the waiting animation instead of the rows.
    static bool s_bSocialLinkOK;

    MSInfoMenu();

    const char* GetClassName() const override { return m_szClassName; }
    ~MSInfoMenu() override;
    void DoAction(int id, int flags) override;
    void Enter(bool back) override;
    void Exit() override {}
    void Update() override;
    void Draw(const CMenuStateMachine* machine) const override;

    // Owned.
    BackButton* m_pBackButton;
    AnimObject2D* m_pWaiting;
    // Set by nothing: the rows always show.
    bool m_bLaunchingBrowser;

private:
    bool IsWaiting() const;
};
