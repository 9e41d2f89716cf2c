#pragma once

// A text field a service object parsed, comparable even when it is missing.

#include <string>

namespace test {

inline std::string text(const char* value) { return value ? value : "(null)"; }

} // namespace test
