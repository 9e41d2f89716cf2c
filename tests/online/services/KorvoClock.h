#pragma once

// The player services' millisecond clock, moved by hand for as long as the
// object lives.

#include "services/korvo/KVApi.h"

#include <cstdint>

namespace test {

class KorvoClock
{
public:
    explicit KorvoClock(uint32_t start)
    {
        now() = start;
        lumora::KV_API_SET_TIME_SOURCE(read);
    }
    ~KorvoClock() { lumora::KV_API_SET_TIME_SOURCE(nullptr); }
    KorvoClock(const KorvoClock&) = delete;
    KorvoClock& operator=(const KorvoClock&) = delete;

    void set(uint32_t ms) { now() = ms; }
    void advance(uint32_t ms) { now() += ms; }

    static uint32_t& now()
    {
        static uint32_t s_now = 0;
        return s_now;
    }

private:
    static uint32_t read() { return now(); }
};

} // namespace test
