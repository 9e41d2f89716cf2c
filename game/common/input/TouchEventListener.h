#pragma once

// Receives every touch of the touch pad (logic-space pixels, the game clock
// in milliseconds). Each listener gets a process-wide id, the first 0.
class TouchEventListener
{
public:
    TouchEventListener();
    virtual ~TouchEventListener();

    virtual void TouchBegan(float x, float y, double time);
    virtual void TouchMoved(float x, float y, double time);
    virtual void TouchEnded(float x, float y, double time);
    virtual void TouchCancelled(float x, float y, double time);

    int GetListenerId() const { return m_listenerId; }

    TouchEventListener(const TouchEventListener&) = delete;
    TouchEventListener& operator=(const TouchEventListener&) = delete;

private:
    int m_listenerId;
};
