/*
 * Holds the buttons of a screen and turns presses and releases into clicks held back by a frame
 * count. A press or a held touch selects the item under the finger, Update counts frames while one
 * is selected, and the click comes from Release once the count has passed PRESS_FRAMES, or else
 * from a later Update. Items fill the slots from 0 without gaps, and the menu owns them.
 */
#include "client/ui/LumoraMenu.h"

#include "client/ui/LumoraMenuItem.h"

LumoraMenu::LumoraMenu(int x, int y)
    : m_pressCounter(-1), m_offsetX(x), m_offsetY(y), m_items{}, m_count(0), m_selected(-1), m_pressing(false)
{
}

LumoraMenu::~LumoraMenu() { RemoveAll(); }

void LumoraMenu::AddMenuItem(lumora::KorvoObserver* observer, int id, const char* title, lumora::_TouchRect rect)
{
    if (m_count >= MAX_ITEMS)
        return;
    rect.x = static_cast<int16_t>(rect.x + m_offsetX);
    rect.y = static_cast<int16_t>(rect.y + m_offsetY);
    m_items[m_count++] = new LumoraMenuItem(observer, id, rect, title);
}

LumoraMenuItem* LumoraMenu::GetItem(int index) const
{
    // The cast turns a negative index into a huge one, so one comparison rejects both ends.
    return static_cast<unsigned>(index) < static_cast<unsigned>(SLOT_COUNT) ? m_items[index] : nullptr;
}

LumoraMenuItem* LumoraMenu::GetItemById(int id) const
{
    for (LumoraMenuItem* item : m_items) {
        if (item && item->GetId() == id)
            return item;
    }
    return nullptr;
}

bool LumoraMenu::HandleEvent(lumora::_event event) { return HandleEventFor(event, ANY_ITEM); }

bool LumoraMenu::HandleEventFor(lumora::_event event, int id)
{
    const lumora::_TouchPoint point{event.x, event.y};
    switch (event.type) {
    case lumora::_event::TYPE_PRESS:
    case lumora::_event::TYPE_HELD:
        return SelectAt(point, id);
    case lumora::_event::TYPE_RELEASE:
        return Release(point);
    default:
        return false;
    }
}

bool LumoraMenu::SelectAt(lumora::_TouchPoint point, int onlyId)
{
    // Each held event selects afresh, so a finger that slides off drops the item and one that
    // slides onto another picks that.
    m_selected = -1;
    bool taken = false;
    // Kept: the walk goes on after a hit, so the later of two items wins.
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        LumoraMenuItem* item = m_items[slot];
        if (!item)
            continue;
        item->SetSelected(false);
        if (item->GetRect().Contain(point) && item->IsEnable() && (onlyId == ANY_ITEM || item->GetId() == onlyId)) {
            m_pressing = true;
            m_selected = slot;
            item->SetSelected(true);
            taken = true;
        }
    }
    return taken;
}

bool LumoraMenu::Release(lumora::_TouchPoint point)
{
    m_pressing = false;
    if (m_selected < 0)
        return false;
    // Kept: a release off the item leaves the selection for Update to click.
    if (!m_items[m_selected]->GetRect().Contain(point))
        return false;
    // A quick tap is taken but not clicked yet; the selection stays for Update to fire.
    if (m_pressCounter <= PRESS_FRAMES)
        return true;
    Click();
    return true;
}

bool LumoraMenu::Update()
{
    if (m_selected < 0)
        return false;
    // From -1, the first Update after a press makes the count 0 and the seventh makes it 6, the
    // first value above 5.
    ++m_pressCounter;
    if (m_pressing || m_pressCounter <= PRESS_FRAMES)
        return false;
    Click();
    return true;
}

void LumoraMenu::Click()
{
    LumoraMenuItem* item = m_items[m_selected];
    item->SetSelected(false);
    m_selected = -1;
    m_pressCounter = -1;
    // Comes last, after the selection is reset, because the observer may empty the menu and so
    // delete this item.
    item->OnClicked();
}

void LumoraMenu::Repaint(LumoraStateHandler* handler)
{
    for (int slot = 0; slot < m_count; ++slot)
        m_items[slot]->Repaint(handler);
}

void LumoraMenu::RemoveAll()
{
    for (LumoraMenuItem*& item : m_items) {
        delete item;
        item = nullptr;
    }
    m_count = 0;
    m_selected = -1;
}

void LumoraMenu::SetAllVisible(bool visible)
{
    // SetVisible also sets the enabled flag, so showing all enables items that were disabled one
    // by one.
    for (int slot = 0; slot < m_count; ++slot)
        m_items[slot]->SetVisible(visible);
}
