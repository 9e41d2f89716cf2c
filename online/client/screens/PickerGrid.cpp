/*
 * Scrolls a row of pages by touch and animates a picked item. Events only change state: a drag
 * moves m_scroll, and a release or an arrow chooses m_page. Update, run once a frame, measures the
 * drag's speed while the finger is down and afterwards lets Snap bring the scroll to the chosen
 * page. A touch that did not move goes to Tap, while Fly starts a flight that Update steps to its
 * landing, followed by the item's growth back to its resting scale.
 */
#include "client/screens/PickerGrid.h"

#include "client/graphics/CLumoraASprite.h"
#include "client/graphics/CLumoraGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const int MENU_SPRITE_LEFT_ARROW = 4;
const int MENU_SPRITE_LEFT_ARROW_PRESSED = 5;
const int MENU_SPRITE_RIGHT_ARROW = 6;
const int MENU_SPRITE_RIGHT_ARROW_PRESSED = 7;

bool inside(const lumora::_TouchRect& rect, const lumora::_event& event)
{
    lumora::_TouchPoint point = {static_cast<decltype(lumora::_TouchPoint::x)>(event.x),
                                 static_cast<decltype(lumora::_TouchPoint::y)>(event.y)};
    return rect.Contain(point);
}

const lumora::_TouchRect LEFT_ARROW =
    lumora::_TouchRect::Of(PickerGrid::LEFT_ARROW_X, PickerGrid::ARROW_Y, PickerGrid::ARROW_WIDTH, PickerGrid::ARROW_HEIGHT);
const lumora::_TouchRect RIGHT_ARROW =
    lumora::_TouchRect::Of(PickerGrid::RIGHT_ARROW_X, PickerGrid::ARROW_Y, PickerGrid::ARROW_WIDTH, PickerGrid::ARROW_HEIGHT);

} // namespace

PickerGrid::PickerGrid()
    : m_scroll(0), m_lastScroll(0), m_selection(0), m_totalWidth(0), m_dragX(0), m_dragging(false), m_moved(false),
      m_page(0), m_stillFrames(0), m_speed(0), m_flyX(0), m_flyY(0), m_flyDistanceX(0), m_flyDistanceY(0),
      m_flying(false), m_picked(-1), m_pickScale(0), m_growing(false), m_leftArrowPressed(false),
      m_rightArrowPressed(false)
{
}

// Starts again at the first page with nothing picked. At least one page is kept, so pages - 1, the
// upper bound when a page is clamped, is never negative.
void PickerGrid::SetUp(const Layout& layout)
{
    m_layout = layout;
    if (m_layout.pages < 1)
        m_layout.pages = 1;
    if (m_layout.perPage < 1)
        m_layout.perPage = 1;
    m_totalWidth = m_layout.pages * m_layout.pageWidth;
    m_scroll = 0;
    m_lastScroll = 0;
    m_page = 0;
    m_dragX = 0;
    m_dragging = false;
    m_moved = false;
    m_stillFrames = 0;
    m_speed = 0;
    m_flying = false;
    m_growing = false;
    m_picked = -1;
    m_pickScale = m_layout.restScale;
    m_leftArrowPressed = false;
    m_rightArrowPressed = false;
}

// A gap belongs to the column on its left: with left 20, cell 60 and gap 10, x 85 gives 65 / 70 =
// 0 and x 95 gives 75 / 70 = 1. The scroll is not counted, and the result is not limited to the
// columns that exist.
int PickerGrid::ColumnOf(int x) const
{
    const int pitch = m_layout.cell + m_layout.gap;
    return pitch > 0 ? (x - m_layout.left) / pitch : 0;
}

bool PickerGrid::HandleEvent(lumora::_event event)
{
    SeeEvent(event);
    if (HandleArrows(event))
        return true;
    switch (event.type) {
    case lumora::_event::TYPE_PRESS:
        if (!inside(DragArea(), event))
            return false;
        m_dragX = event.x;
        m_dragging = true;
        DragStarted(event.x, event.y);
        return true;
    case lumora::_event::TYPE_HELD:
        if (!m_dragging)
            return false;
        BeforeDragStep();
        // The scroll is 0 at the first page and negative further on. Three pages of 320 give a
        // lower end of 320 - 960 = -640, and the drag stops there.
        m_scroll = std::max(m_layout.pageWidth - m_totalWidth, std::min(0, m_scroll + event.x - m_dragX));
        // One pixel of jitter between two events still counts as a tap. A real move drops the
        // pick, along with its flight or growth.
        if (std::abs(event.x - m_dragX) > 1) {
            m_moved = true;
            m_flying = false;
            m_growing = false;
            m_stillFrames = 0;
            m_picked = -1;
            DragMoved();
        }
        m_dragX = event.x;
        return true;
    case lumora::_event::TYPE_RELEASE: {
        if (!m_dragging)
            return false;
        // The page is settled before m_moved is looked at, so DragEndedMoving and Tap both run
        // with the drag over and m_page final.
        Release();
        if (m_moved) {
            m_moved = false;
            DragEndedMoving();
            return false;
        }
        Tap(event.x, event.y);
        return true;
    }
    default:
        return false;
    }
}

// A press arms an arrow and the release turns the page. Only m_page changes here; Snap does the
// sliding in later frames.
bool PickerGrid::HandleArrows(const lumora::_event& event)
{
    switch (event.type) {
    case lumora::_event::TYPE_PRESS:
        if (!IsResting())
            return false;
        if (inside(LEFT_ARROW, event) && m_page > 0) {
            m_leftArrowPressed = true;
            return ArrowsTakePress();
        }
        if (inside(RIGHT_ARROW, event) && m_page < m_layout.pages - 1 && !m_leftArrowPressed) {
            m_rightArrowPressed = true;
            return ArrowsTakePress();
        }
        return false;
    case lumora::_event::TYPE_HELD:
        // Sliding off an arrow disarms it, and coming back does not arm it again, since only a
        // press does.
        if (m_leftArrowPressed && !inside(LEFT_ARROW, event))
            m_leftArrowPressed = false;
        if (m_rightArrowPressed && !inside(RIGHT_ARROW, event))
            m_rightArrowPressed = false;
        return false;
    case lumora::_event::TYPE_RELEASE:
        if (m_leftArrowPressed) {
            m_leftArrowPressed = false;
            m_page = std::max(0, m_page - 1);
            return true;
        }
        if (m_rightArrowPressed) {
            m_rightArrowPressed = false;
            m_page = std::min(m_layout.pages - 1, m_page + 1);
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Moves at most one page from the current one. b is how far the view has gone past that page: on
// page 1 with width 320, a scroll of -500 gives 500 - 320 = 180. After a pause, with visibleWidth
// 320, that is over 160 and page 2 is chosen. A flick counts only when it heads further from the
// page, so flicking back stays.
void PickerGrid::Release()
{
    m_dragging = false;
    const int b = -m_scroll - m_layout.pageWidth * m_page;
    int page = m_page;
    if (m_stillFrames < 1) {
        // The finger was still moving: the flick's direction decides.
        if (b > 0 && m_speed < 0)
            ++page;
        else if (b < 0 && m_speed > 0)
            --page;
    } else if (b > m_layout.visibleWidth / 2) {
        ++page;
    } else if (b < -(m_layout.visibleWidth / 2)) {
        --page;
    }
    m_page = std::max(0, std::min(m_layout.pages - 1, page));
}

void PickerGrid::Update()
{
    if (m_dragging) {
        m_speed = m_scroll - m_lastScroll;
        m_lastScroll = m_scroll;
        // Counts the frames in a row without real movement; Release takes 0 as a finger still
        // moving.
        m_stillFrames = std::abs(m_speed) > STILL_SPEED ? 0 : m_stillFrames + 1;
        DragFrame();
    } else {
        Snap();
    }
    if (m_flying)
        StepFlight();
    else if (m_growing) {
        m_pickScale += GROW_STEP;
        // The last step may overshoot, so the scale is set to its resting value exactly, and only
        // then is the pick forgotten.
        if (m_pickScale >= m_layout.restScale) {
            m_pickScale = m_layout.restScale;
            m_growing = false;
            m_picked = -1;
        }
    }
}

// Goes on at the speed the finger left while that is above STILL_SPEED, otherwise at SNAP_SPEED
// towards the page. The slow case leaves m_speed alone, so the direction is chosen afresh each
// frame.
void PickerGrid::Snap()
{
    const int target = -m_page * m_layout.pageWidth;
    int v = m_speed;
    if (std::abs(v) <= STILL_SPEED)
        v = target - m_scroll <= 0 ? -SNAP_SPEED : SNAP_SPEED;
    // A remainder shorter than one step is closed at once, or the scroll would swing around the
    // target: 10 pixels away at speed 16, it lands exactly.
    if (std::abs(target - m_scroll) < std::abs(v)) {
        m_scroll = target;
        m_speed = 0;
        return;
    }
    m_scroll += v;
    const int last = m_layout.pageWidth - m_totalWidth;
    // Running into either end kills the speed, and the next frame continues at SNAP_SPEED towards
    // the page.
    if (m_scroll > 0 || m_scroll < last) {
        m_scroll = m_scroll > 0 ? 0 : last;
        m_speed = 0;
    }
}

// The start is the column's left side without the scroll. The distances are kept because each step
// of the flight is a third of them.
void PickerGrid::Fly(int i, int c, int startY)
{
    m_picked = i;
    m_flyX = static_cast<float>(m_layout.left + c * (m_layout.cell + m_layout.gap));
    m_flyY = static_cast<float>(startY);
    m_flyDistanceX = std::fabs(LANDING_X - m_flyX);
    m_flyDistanceY = std::fabs(LANDING_Y - m_flyY);
    m_pickScale = m_layout.restScale;
    m_flying = true;
    m_growing = false;
}

void PickerGrid::StepFlight()
{
    // From 90 away the steps leave 60, 30 and 0; 30 is not below a third, so the landing comes on
    // the fourth call. The scale has by then gone through its three thirds to landingScale.
    if (std::fabs(m_flyX - LANDING_X) < m_flyDistanceX / 3) {
        m_flying = false;
        // Landed gets the item while m_picked still holds it, and the pick stays set until the
        // growth from 0 is finished.
        Landed(m_picked);
        m_growing = true;
        m_pickScale = 0;
        return;
    }
    m_flyX += m_flyX > LANDING_X ? -m_flyDistanceX / 3 : m_flyDistanceX / 3;
    // The height is only ever reduced, so the flight goes up the screen.
    m_flyY -= m_flyDistanceY / 3;
    m_pickScale += (m_layout.landingScale - m_layout.restScale) / 3;
}

void PickerGrid::PaintDots(lumora::CLumoraGraphics* g, CLumoraASprite* sprite) const
{
    if (!g || !sprite)
        return;
    for (int n = 0; n < m_layout.pages; ++n)
        sprite->PaintFrame(g, n == m_page ? CURRENT_DOT_FRAME : DOT_FRAME, m_layout.dotsX + n * DOT_STEP,
                           m_layout.dotsY, 0);
}

// An arrow is painted under the same page conditions that let HandleArrows arm it, so the two must
// change together.
void PickerGrid::PaintArrows(lumora::CLumoraGraphics* g, CLumoraASprite* sprite) const
{
    if (!g || !sprite)
        return;
    if (m_page > 0)
        sprite->PaintFrame(g, m_leftArrowPressed ? MENU_SPRITE_LEFT_ARROW_PRESSED : MENU_SPRITE_LEFT_ARROW, 0, 0, 0);
    if (m_page < m_layout.pages - 1)
        sprite->PaintFrame(g, m_rightArrowPressed ? MENU_SPRITE_RIGHT_ARROW_PRESSED : MENU_SPRITE_RIGHT_ARROW, 0, 0,
                           0);
}
