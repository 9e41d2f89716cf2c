#pragma once

#include "common/input/InputDevice.h"
#include "core/rect.h"
#include "core/vector2d.h"

#include <map>
#include <string>

class TouchEventListener;

// The control scheme: 0 the fixed stick, nonzero the floating stick.
extern int touchpad_mode;
void SetWrapperMode(int mode);

// One finger's record; it outlives the touch and is reused by the next touch
// with the same id.
struct _TouchPointInfo
{
    int id;
    float x;
    float y;
    float prevX;
    float prevY;
    float reservedFloat;
    bool down;
    int reserved;
};

// One record per finger, the finger that grabbed the on-screen stick, and the
// registered listeners (not owned). It has no frame snapshot.
class TouchPad : public InputDevice
{
public:
    // How far the floating stick follows its finger, in touch pixels.
    static constexpr float STICK_FLOAT_RANGE = 50.0f;

    explicit TouchPad(const std::string& name);
    ~TouchPad() override;

    void Update() override {}
    int GetType() const override { return INPUT_DEVICE_TOUCHPAD; }

    // The count and previous-position arguments are ignored: the pad keeps
    // its own history per finger.
    virtual void touchBegan(float x, float y, double time, int count, float prevX, float prevY, long id);
    virtual void touchMoved(float x, float y, double time, int count, float prevX, float prevY, long id);
    virtual void touchEnded(float x, float y, double time, int count, float prevX, float prevY, long id);
    virtual void touchCancelled(float x, float y, double time, int count, float prevX, float prevY, long id);

    // Forgets every finger; listeners stay.
    void reset();

    // Positions of the fingers that are down, in id order, at most max. With
    // the floating stick the stick finger is reported relative to where it
    // went down, around the stick centre.
    int getAllTouchedPosition(vuz::core::vector2d<float>* out, int max) const;
    // The id of the first finger down inside r (edges included), -1 for none.
    int isRegionPressed(const vuz::core::rect<float>& r, vuz::core::vector2d<float>& out) const;
    vuz::core::vector2d<float> getTouchDisplacement(long id) const;

    void AddListener(TouchEventListener* listener);
    void RemoveListener(int id);
    void RemoveListener(TouchEventListener* listener);
    TouchEventListener* GetListener(int id) const;

    bool IsStickGrabbed() const { return m_stickGrabbed; }
    int GetStickTouchId() const { return m_stickTouchId; }
    // Null when the id has no record.
    const _TouchPointInfo* GetTouchPoint(long id) const;

private:
    _TouchPointInfo& Record(long id);

    std::map<int, _TouchPointInfo> m_touches;
    int m_stickTouchId;
    float m_stickStartX;
    float m_stickStartY;
    float m_stickStartCopyX;
    float m_stickStartCopyY;
    float m_stickReservedFloat;
    bool m_stickGrabbed;
    int m_stickReserved;
    std::map<int, TouchEventListener*> m_listeners;
};
