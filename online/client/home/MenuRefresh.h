#pragma once

// The menu's quiet refresh: once a minute after the last one ended, the
// reputation, the message count and the friend count are asked again.

#include <cstdint>

class MenuRefresh
{
public:
    static constexpr uint32_t PERIOD_MS = 60000;

    explicit MenuRefresh(uint32_t now) : m_last(now) {}

    // Compared as an unsigned difference: the clock may wrap.
    bool IsDue(uint32_t now) const { return !m_running && now - m_last > PERIOD_MS; }
    bool IsRunning() const { return m_running; }
    void Begin() { m_running = true; }
    // The chain's last reply arrived.
    void End(uint32_t now)
    {
        m_running = false;
        m_last = now;
    }

private:
    uint32_t m_last;
    bool m_running = false;
};
