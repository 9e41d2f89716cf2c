#pragma once

// The profile's country grid: 83 flags of the flag sprite, eight to a page.
// The selection is the country's index in the country table (1..83).

#include "client/screens/PickerGrid.h"

class LumoraState;

class CountryPicker : public PickerGrid
{
public:
    static constexpr int CELL = 78;
    static constexpr int GAP = 18;
    static constexpr int PER_PAGE = 8;
    static constexpr int PAGES = 11;
    static constexpr int LEFT = 57;
    static constexpr int TOP = 101;
    static constexpr int VISIBLE_WIDTH = 366;
    static constexpr int PAGE_WIDTH = 438;
    static constexpr int DOTS_X = 160;
    static constexpr int DOTS_Y = 255;

    CountryPicker() = default;

    // The grid on page 0 with the country already chosen.
    void SetUpGrid(int country);
    int CellX(int i) const override;
    int CellY(int i) const override;
    // The picker view but the screen's title, menu and boxes.
    void Paint(LumoraState& screen) const;

protected:
    lumora::_TouchRect DragArea() const override;
    void Tap(int x, int y) override;
    // The screen's menu sees the arrows' presses too.
    bool ArrowsTakePress() const override { return false; }
    void Landed(int i) override { m_selection = i + 1; }
};
