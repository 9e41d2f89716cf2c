#pragma once

#include "states/menu/CMenuState.h"

class AnimObject2D;
class BackButton;

// The settings page, over the main menu's backdrop or the dimmed level: the
// banner notifications' switch, and rows to the sound, controls and language
// pages. Leaving it saves the banner flag.
class MSNewSettingMenu : public CMenuState
{
public:
    static const char* m_szClassName;

    // Item ids.
    enum
    {
        ITEM_SOUND = 0,
        ITEM_CONTROL = 1,
        ITEM_LANGUAGE = 2,
        ITEM_COUNT = 3,
        ITEM_BANNER = 3,
    };
    static constexpr int TITLE_TEXT = 71;
    static constexpr int BANNER_TEXT = 85;
    static constexpr int BANNER_ON_TEXT = 89;
    static constexpr int BANNER_OFF_TEXT = 90;
    // menu_resource frames of the switch, released and pressed.
    static constexpr int TOGGLE_FRAME = 12;
    static constexpr int TOGGLE_PRESSED_FRAME = 13;
    // Frames the switch stays busy after a tap: pressed while the counter is
    // at least TOGGLE_PRESSED_FROM, its state's text hidden above
    // TOGGLE_TEXT_UNTIL.
    static constexpr int TOGGLE_BUSY = 9;
    static constexpr int TOGGLE_PRESSED_FROM = 8;
    static constexpr int TOGGLE_TEXT_UNTIL = 6;

    MSNewSettingMenu();

    const char* GetClassName() const override { return m_szClassName; }
    ~MSNewSettingMenu() override;
    void DoAction(int id, int flags) override;
    void Enter(bool back) override;
    void Exit() override;
    void Update() override;
    void Draw(const CMenuStateMachine* machine) const override;
    // The layout from Lua, on every entry.
    virtual void RefreshLua();

    // Owned.
    BackButton* m_pBackButton;
    // One item, created once; owned.
    TMenuItem* m_pBannerItem;
    // menu_resource; owned.
    AnimObject2D* m_pToggleSprite;
    // Design units.
    int m_nToggleX;
    // TOGGLE_BUSY after a tap, down to -1 when idle.
    int m_nToggleCounter;

private:
    // The switch's touch column, logic x.
    bool InToggleColumn(int x) const;
};
