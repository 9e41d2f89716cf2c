#pragma once

// A group of buttons of one screen. It takes the frame's touch event,
// shows the item under the finger pressed and reports a click once per tap,
// never sooner than the seventh frame after the press.

#include "client/input/_TouchRect.h"
#include "client/input/_event.h"

class LumoraMenuItem;
class LumoraStateHandler;

namespace lumora {
class KorvoObserver;
} // namespace lumora

class LumoraMenu
{
public:
    static constexpr int SLOT_COUNT = 10;
    // Kept: one slot fewer than the menu has is ever filled.
    static constexpr int MAX_ITEMS = 9;
    // Frames an item stays selected before its click may fire.
    static constexpr int PRESS_FRAMES = 5;

    // The offsets move every item added.
    LumoraMenu(int x, int y);
    ~LumoraMenu();

    // Ignored once the menu holds MAX_ITEMS items.
    void AddMenuItem(lumora::KorvoObserver* observer, int id, const char* title, lumora::_TouchRect rect);
    // Null outside 0..9 or for an empty slot.
    LumoraMenuItem* GetItem(int index) const;
    LumoraMenuItem* GetItemById(int id) const;
    // True when the event was taken.
    bool HandleEvent(lumora::_event event);
    // As HandleEvent for the item of this id alone: the others neither show
    // pressed nor click (a screen that waits keeps only its way out).
    bool HandleEventFor(lumora::_event event, int id);
    // Once per frame before the frame's event: true when a deferred click fired.
    bool Update();
    void Repaint(LumoraStateHandler* handler);
    void RemoveAll();
    bool IsEmpty() const { return m_count == 0; }
    void SetAllVisible(bool visible);

    LumoraMenu(const LumoraMenu&) = delete;
    LumoraMenu& operator=(const LumoraMenu&) = delete;

private:
    static constexpr int ANY_ITEM = -1;

    // Any item when onlyId is ANY_ITEM.
    bool SelectAt(lumora::_TouchPoint point, int onlyId);
    bool Release(lumora::_TouchPoint point);
    void Click();

    int m_pressCounter;
    int m_offsetX;
    int m_offsetY;
    LumoraMenuItem* m_items[SLOT_COUNT];
    int m_count;
    int m_selected;
    bool m_pressing;
};
