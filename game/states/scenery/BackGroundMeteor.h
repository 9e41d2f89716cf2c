#pragma once

class AnimObject2D;

// A meteor crossing the far background with its acceleration trail. The
// level keeps its slots idle: an idle meteor neither moves nor draws.
class BackGroundMeteor
{
public:
    static constexpr int STATE_IDLE = -1;

    BackGroundMeteor();
    ~BackGroundMeteor();
    BackGroundMeteor(const BackGroundMeteor&) = delete;
    BackGroundMeteor& operator=(const BackGroundMeteor&) = delete;

    // Loads the meteor of that type and its trail and puts both at the point;
    // false when a sprite does not load.
    bool Init(int type, float x, float y);
    // Back to the point, idle.
    void Reset(float x, float y);
    void Update(float ms);
    void Draw();
    void SetWaitTime(int ms) { m_waitTime = ms; }

    bool IsIdle() const { return m_state == STATE_IDLE; }

    AnimObject2D* m_meteor;
    AnimObject2D* m_trail;
    int m_state;
    float m_speed;
    // ms.
    int m_waitTime;
};
