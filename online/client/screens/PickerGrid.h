#pragma once

// A paged grid of picture cells in two rows, swiped sideways or turned with
// arrow buttons, with a row of page dots. A tapped cell flies to the landing
// place at the top left of the screen, where the current choice is shown,
// and then grows back into the grid. The avatar and country pickers of the
// profile screen fill in the cells, the taps and the pictures.

#include "client/input/_TouchRect.h"
#include "client/input/_event.h"

class CLumoraASprite;

namespace lumora {
class CLumoraGraphics;
} // namespace lumora

class PickerGrid
{
public:
    // Where the current choice is shown and a picked cell lands.
    static constexpr int LANDING_X = 28;
    static constexpr int LANDING_Y = 18;
    // Arrow buttons, pressed only while the grid rests on a page.
    static constexpr int LEFT_ARROW_X = 25;
    static constexpr int RIGHT_ARROW_X = 433;
    static constexpr int ARROW_Y = 145;
    static constexpr int ARROW_WIDTH = 20;
    static constexpr int ARROW_HEIGHT = 40;
    // A finger that moved by this much or less in a frame counts as still.
    static constexpr int STILL_SPEED = 2;
    // The snap's speed when the finger left the grid still.
    static constexpr int SNAP_SPEED = 20;
    static constexpr float GROW_STEP = 0.1f;
    static constexpr int DOT_STEP = 15;
    static constexpr int DOT_FRAME = 12;
    static constexpr int CURRENT_DOT_FRAME = 13;

    struct Layout
    {
        int items = 0;
        int cell = 0;
        int gap = 0;
        int perPage = 1;
        int pages = 1;
        int left = 0;
        int top = 0;
        int visibleWidth = 0;
        int pageWidth = 0;
        int dotsX = 0;
        int dotsY = 0;
        float restScale = 1.0f;
        float landingScale = 1.0f;
    };

    PickerGrid();
    virtual ~PickerGrid() = default;

    // Page 0, scroll 0, no drag, nothing picked. The selection stays.
    void SetUp(const Layout& layout);
    // True when the picker took the event.
    bool HandleEvent(lumora::_event event);
    // Once per frame: the drag's speed, the snap to the page, the flight and
    // the growing back of a picked cell.
    void Update();

    virtual int CellX(int i) const = 0;
    virtual int CellY(int i) const = 0;

    const Layout& GetLayout() const { return m_layout; }
    int GetScroll() const { return m_scroll; }
    int GetPage() const { return m_page; }
    int GetSelection() const { return m_selection; }
    void SetSelection(int selection) { m_selection = selection; }
    int GetPicked() const { return m_picked; }
    void ClearPicked() { m_picked = -1; }
    bool IsDragging() const { return m_dragging; }
    bool IsFlying() const { return m_flying; }
    bool IsGrowing() const { return m_growing; }
    float GetPickScale() const { return m_pickScale; }
    float GetFlyX() const { return m_flyX; }
    float GetFlyY() const { return m_flyY; }
    int GetSpeed() const { return m_speed; }
    // The grid lies still on a page: the arrows work.
    bool IsResting() const { return m_layout.pageWidth > 0 && m_scroll % m_layout.pageWidth == 0; }

    PickerGrid(const PickerGrid&) = delete;
    PickerGrid& operator=(const PickerGrid&) = delete;

protected:
    // The rectangle in which a press starts a drag.
    virtual lumora::_TouchRect DragArea() const = 0;
    // Every event, before the grid looks at it.
    virtual void SeeEvent(const lumora::_event&) {}
    // A press that started a drag.
    virtual void DragStarted(int, int) {}
    // A drag step of more than a pixel.
    virtual void DragMoved() {}
    // Before a held drag step moves the grid.
    virtual void BeforeDragStep() {}
    // Once per frame while dragging, after the speed was measured.
    virtual void DragFrame() {}
    // A release that ended a drag which moved the grid.
    virtual void DragEndedMoving() {}
    // A release that ended a drag without moving the grid.
    virtual void Tap(int x, int y) = 0;
    // Whether the arrows' presses are kept from the screen's menu.
    virtual bool ArrowsTakePress() const = 0;
    // The picked cell i landed: the selection it makes.
    virtual void Landed(int i) = 0;
    // The column of x and its cell's row pitch for the flight's start.
    int ColumnOf(int x) const;
    // Cell i of column c flies to the landing place, starting at row y.
    void Fly(int i, int c, int startY);
    // Frame 12 per page, 13 for the current one.
    void PaintDots(lumora::CLumoraGraphics* g, CLumoraASprite* sprite) const;
    // Frames 4 / 5 and 6 / 7.
    void PaintArrows(lumora::CLumoraGraphics* g, CLumoraASprite* sprite) const;
    void StopDrag() { m_dragging = false; }

    Layout m_layout;
    int m_scroll;
    int m_lastScroll;
    int m_selection;
    int m_totalWidth;
    int m_dragX;
    bool m_dragging;
    bool m_moved;
    int m_page;
    int m_stillFrames;
    int m_speed;
    float m_flyX;
    float m_flyY;
    float m_flyDistanceX;
    float m_flyDistanceY;
    bool m_flying;
    int m_picked;
    float m_pickScale;
    bool m_growing;
    bool m_leftArrowPressed;
    bool m_rightArrowPressed;

private:
    bool HandleArrows(const lumora::_event& event);
    void Release();
    void Snap();
    void StepFlight();
};
