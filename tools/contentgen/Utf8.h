#pragma once

#include <string>

namespace contentgen {

// Decodes strict UTF-8: no overlong forms, no surrogates, nothing above
// U+10FFFF. On failure `error` says what is wrong and where.
bool decodeUtf8(const std::string& text, std::u32string& out, std::string& error);

} // namespace contentgen
