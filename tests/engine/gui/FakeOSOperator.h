#pragma once

// A clipboard in memory for widget tests; empty until something is put on it.

#include "core/IOSOperator.h"

#include <string>

namespace test {

class FakeOSOperator : public vuz::IOSOperator
{
public:
    void setClipboardText(const vuz::c8* text) override
    {
        Clipboard = text ? text : "";
        Filled = true;
        ++Sets;
    }
    const vuz::c8* getClipboardText() const override { return Filled ? Clipboard.c_str() : nullptr; }

    std::string Clipboard;
    bool Filled = false;
    int Sets = 0;
};

} // namespace test
