/*
 * Touch events keep one record per finger in m_touches, and each event updates its record before
 * it is passed on to the listeners in id order. A touch that starts near the stick's centre also
 * becomes the stick's finger. The position queries read the records directly, so they show the
 * latest events. Only getAllTouchedPosition takes touchpad_mode into account.
 */
#include "common/input/TouchPad.h"

#include "common/input/TouchEventListener.h"

#include <cmath>

// With 0 fingers are reported where they are; any other value turns on the floating stick in
// getAllTouchedPosition.
int touchpad_mode = 0;

void SetWrapperMode(int mode) { touchpad_mode = mode; }

namespace {
// The on-screen stick in logic-space pixels.
const float STICK_CENTER_X = 83.0f;
const float STICK_CENTER_Y = 235.0f;
const float STICK_GRAB_RADIUS = 70.0f;

// Calls f on every listener in id order. Walks by id rather than by iterator
// so that a listener may unregister itself (or others) from inside its call.
template <typename F>
void ForEachListener(const std::map<int, TouchEventListener*>& listeners, F f)
{
    auto it = listeners.begin();
    while (it != listeners.end()) {
        const int id = it->first;
        f(it->second);
        // The first id above the one just called. A listener added during the call is still
        // reached in this round if its id is higher.
        it = listeners.upper_bound(id);
    }
}
} // namespace

TouchPad::TouchPad(const std::string& name)
    : InputDevice(name), m_stickTouchId(0), m_stickStartX(0.0f), m_stickStartY(0.0f), m_stickStartCopyX(0.0f),
      m_stickStartCopyY(0.0f), m_stickReservedFloat(0.0f), m_stickGrabbed(false), m_stickReserved(0)
{
}

// The listeners belong to their menus.
TouchPad::~TouchPad() {}

// Finds or creates the finger's record. The reference is good until the record is erased, which a
// listener can cause through reset(), so the handlers finish with it before they call the
// listeners.
_TouchPointInfo& TouchPad::Record(long id)
{
    const int key = static_cast<int>(id);
    auto it = m_touches.find(key);
    if (it == m_touches.end()) {
        _TouchPointInfo info = {};
        info.id = key;
        it = m_touches.emplace(key, info).first;
    }
    return it->second;
}

const _TouchPointInfo* TouchPad::GetTouchPoint(long id) const
{
    const auto it = m_touches.find(static_cast<int>(id));
    return it == m_touches.end() ? nullptr : &it->second;
}

void TouchPad::touchBegan(float x, float y, double time, int, float, float, long id)
{
    _TouchPointInfo& info = Record(id);
    info.id = static_cast<int>(id);
    // Setting both positions makes the first displacement zero; a reused record would otherwise
    // report a jump from where the last touch ended.
    info.x = info.prevX = x;
    info.y = info.prevY = y;
    info.reservedFloat = 0.0f;
    info.down = true;
    info.reserved = 0;

    const float dx = x - STICK_CENTER_X;
    const float dy = y - STICK_CENTER_Y;
    // Compares squares, which saves the root. A touch at (123, 265) is 40 and 30 away: 1600 + 900
    // = 2500 is below 4900, so it grabs the stick. A later touch inside the circle takes the stick
    // over from an earlier finger.
    if (dx * dx + dy * dy < STICK_GRAB_RADIUS * STICK_GRAB_RADIUS) {
        m_stickTouchId = static_cast<int>(id);
        m_stickStartX = m_stickStartCopyX = x;
        m_stickStartY = m_stickStartCopyY = y;
        m_stickReservedFloat = info.reservedFloat;
        m_stickReserved = 0;
        m_stickGrabbed = true;
    }

    ForEachListener(m_listeners, [&](TouchEventListener* l) { l->TouchBegan(x, y, time); });
}

void TouchPad::touchMoved(float x, float y, double time, int, float, float, long id)
{
    // A finger without a record gets one that is not down.
    _TouchPointInfo& info = Record(id);
    // The previous position is that of the last event, not of the touch's start: moves from x 100
    // to 110 to 115 leave a displacement of 5.
    info.prevX = info.x;
    info.prevY = info.y;
    info.x = x;
    info.y = y;
    info.reservedFloat = 0.0f;

    ForEachListener(m_listeners, [&](TouchEventListener* l) { l->TouchMoved(x, y, time); });
}

void TouchPad::touchEnded(float x, float y, double time, int, float, float, long id)
{
    // The record stays for the next touch with this id.
    _TouchPointInfo& info = Record(id);
    info.prevX = info.x;
    info.prevY = info.y;
    info.x = x;
    info.y = y;
    info.down = false;
    info.reservedFloat = 0.0f;
    if (id == m_stickTouchId)
        m_stickGrabbed = false;

    ForEachListener(m_listeners, [&](TouchEventListener* l) { l->TouchEnded(x, y, time); });
}

void TouchPad::touchCancelled(float x, float y, double time, int, float, float, long id)
{
    // Unlike an ended touch, a cancelled one loses its record, so GetTouchPoint returns null for
    // it.
    m_touches.erase(static_cast<int>(id));
    if (id == m_stickTouchId)
        m_stickGrabbed = false;

    ForEachListener(m_listeners, [&](TouchEventListener* l) { l->TouchCancelled(x, y, time); });
}

// Listeners are not told. A finger still on the screen stays unreported until its next touchBegan,
// since a move alone creates a record that is not down.
void TouchPad::reset()
{
    m_stickGrabbed = false;
    m_touches.clear();
}

int TouchPad::getAllTouchedPosition(vuz::core::vector2d<float>* out, int max) const
{
    int count = 0;
    for (const auto& entry : m_touches) {
        if (count >= max)
            break;
        const _TouchPointInfo& info = entry.second;
        if (!info.down)
            continue;

        vuz::core::vector2d<float> pos(info.x, info.y);
        // m_stickTouchId keeps its value after the finger lifts, so it counts only together with
        // m_stickGrabbed.
        if (touchpad_mode != 0 && m_stickGrabbed && entry.first == m_stickTouchId) {
            // The floating stick: where the finger went down is the centre.
            float dx = info.x - m_stickStartX;
            float dy = info.y - m_stickStartY;
            const float length = std::sqrt(dx * dx + dy * dy);
            // Shortens the offset to the range but keeps its direction.
            if (length > STICK_FLOAT_RANGE) {
                dx *= STICK_FLOAT_RANGE / length;
                dy *= STICK_FLOAT_RANGE / length;
            }
            // Moves the offset onto the fixed stick centre, so a reader that measures from there
            // needs no knowledge of the mode. A touch begun at (100, 200) and now at (106, 192) is
            // reported as (89, 227) if the range allows its length of 10.
            pos = vuz::core::vector2d<float>(STICK_CENTER_X + dx, STICK_CENTER_Y + dy);
        }
        out[count++] = pos;
    }
    return count;
}

// Edges count as inside, and the lowest id wins when several fingers are in the region. It tests
// the real finger position, even for a floating stick. On -1, out is left unchanged.
int TouchPad::isRegionPressed(const vuz::core::rect<float>& r, vuz::core::vector2d<float>& out) const
{
    for (const auto& entry : m_touches) {
        const _TouchPointInfo& info = entry.second;
        if (info.down && r.UpperLeftCorner.X <= info.x && info.x <= r.LowerRightCorner.X &&
            r.UpperLeftCorner.Y <= info.y && info.y <= r.LowerRightCorner.Y) {
            out = vuz::core::vector2d<float>(info.x, info.y);
            return info.id;
        }
    }
    return -1;
}

vuz::core::vector2d<float> TouchPad::getTouchDisplacement(long id) const
{
    const _TouchPointInfo* info = GetTouchPoint(id);
    if (!info)
        return vuz::core::vector2d<float>(0.0f, 0.0f);
    return vuz::core::vector2d<float>(info->x - info->prevX, info->y - info->prevY);
}

void TouchPad::AddListener(TouchEventListener* listener)
{
    // Keyed by listener id, so adding the same listener twice still calls it once per event.
    if (listener)
        m_listeners[listener->GetListenerId()] = listener;
}

void TouchPad::RemoveListener(int id) { m_listeners.erase(id); }

void TouchPad::RemoveListener(TouchEventListener* listener)
{
    // Searches by address and does not dereference the argument; null matches nothing, as
    // AddListener refuses it.
    for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
        if (it->second == listener) {
            m_listeners.erase(it);
            return;
        }
    }
}

TouchEventListener* TouchPad::GetListener(int id) const
{
    const auto it = m_listeners.find(id);
    return it == m_listeners.end() ? nullptr : it->second;
}
