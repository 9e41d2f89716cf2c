/*
 * Converts rectangles, points, vectors, colours and single numbers to and from comma-separated
 * text. Each reader presets its variables and hands them to simple_wscanf, which narrows text and
 * format to bytes and walks the format while one position advances through the text. ReadInteger
 * and ReadFloat move that position only when they succeed, and the first mismatch ends the scan.
 * The writers format each number with std::to_chars, which ignores the locale, and join the fields
 * in the order in which the matching reader expects them.
 */
#include "common/text/TextForms.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <string>

namespace {

// Each character reduced to its low byte: the forms are plain ASCII.
std::string Narrow(const wchar_t* text)
{
    // A null text gives an empty string. Only the low byte counts, so U+0130 is read as the digit
    // 0 (0x30).
    std::string out;
    for (; text && *text; ++text)
        out += static_cast<char>(*text & 0xFF);
    return out;
}

bool IsBlank(char c)
{
    // The cast matters: isspace is undefined for negative values, which a plain char above 0x7F
    // can have.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

void SkipBlanks(const std::string& text, std::size_t& at)
{
    while (at < text.size() && IsBlank(text[at]))
        ++at;
}

// An optional sign and at least one digit; the magnitude stops growing at
// limit. False, with at unchanged, when no digit follows.
bool ReadInteger(const std::string& text, std::size_t& at, bool& negative, std::uint64_t& magnitude, std::uint64_t limit)
{
    // Works on a copy of the position, so that a sign with no digit after it is not consumed.
    std::size_t p = at;
    negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-'))
        negative = text[p++] == '-';
    if (p >= text.size() || !IsDigit(text[p]))
        return false;
    magnitude = 0;
    for (; p < text.size() && IsDigit(text[p]); ++p) {
        // Clamping after each digit keeps the product from wrapping: the callers' limits are at
        // most 2^32, and ten times that plus 9 fits easily in 64 bits. The remaining digits are
        // still consumed, so the scan resumes after the whole number.
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(text[p] - '0');
        if (magnitude > limit)
            magnitude = limit;
    }
    at = p;
    return true;
}

bool StartsWithNoCase(const std::string& text, std::size_t at, const char* word)
{
    // Only the text is lowered, so the word must be given in lower case.
    for (std::size_t i = 0; word[i]; ++i) {
        if (at + i >= text.size() || std::tolower(static_cast<unsigned char>(text[at + i])) != word[i])
            return false;
    }
    return true;
}

// A decimal floating-point number as C reads one (sign, digits with an
// optional point, an exponent only when digits follow it, or inf / nan).
bool ReadFloat(const std::string& text, std::size_t& at, float& value)
{
    std::size_t p = at;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-'))
        negative = text[p++] == '-';
    if (StartsWithNoCase(text, p, "inf")) {
        // The longer word is taken only when it is complete: from "infinite" just the first three
        // letters are consumed.
        p += StartsWithNoCase(text, p, "infinity") ? 8 : 3;
        value = negative ? -INFINITY : INFINITY;
        at = p;
        return true;
    }
    if (StartsWithNoCase(text, p, "nan")) {
        value = NAN;
        at = p + 3;
        return true;
    }
    // The number is converted from here, after the sign, because std::from_chars does not accept a
    // plus; the sign is applied at the end.
    const std::size_t start = p;
    std::size_t digits = 0;
    for (; p < text.size() && IsDigit(text[p]); ++p)
        ++digits;
    if (p < text.size() && text[p] == '.') {
        ++p;
        for (; p < text.size() && IsDigit(text[p]); ++p)
            ++digits;
    }
    // Digits on either side of the point are enough, so "5." and ".5" are numbers while "." alone
    // is not.
    if (digits == 0)
        return false;
    // Looks ahead with q and moves p only when the exponent has a digit. In "2e+" the number is 2,
    // and "e+" stays in the text for the next part of the format.
    if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
        std::size_t q = p + 1;
        if (q < text.size() && (text[q] == '+' || text[q] == '-'))
            ++q;
        if (q < text.size() && IsDigit(text[q])) {
            for (p = q; p < text.size() && IsDigit(text[p]); ++p) {
            }
        }
    }
    float magnitude = 0.0f;
    const std::from_chars_result read = std::from_chars(text.data() + start, text.data() + p, magnitude);
    // std::from_chars leaves magnitude unchanged when the value is out of range, so a result is
    // chosen here: "1e99" gives FLT_MAX and "1e-99" gives 0.
    if (read.ec == std::errc::result_out_of_range) {
        // Too large saturates; too small is 0.
        std::size_t mantissaEnd = start;
        while (mantissaEnd < p && text[mantissaEnd] != 'e' && text[mantissaEnd] != 'E')
            ++mantissaEnd;
        // The character after the e exists, since an exponent is only included above when a digit
        // follows it.
        const bool tiny = mantissaEnd < p && text[mantissaEnd + 1] == '-';
        magnitude = tiny ? 0.0f : FLT_MAX;
    }
    value = negative ? -magnitude : magnitude;
    at = p;
    return true;
}

} // namespace

int simple_wscanf(const wchar_t* text, int /*len*/, const wchar_t* format, ...)
{
    const std::string in = Narrow(text);
    const std::string form = Narrow(format);
    va_list args;
    // The arguments after the format must be pointers whose order and types match its storing
    // conversions; nothing here can check them.
    va_start(args, format);
    std::size_t at = 0;
    for (std::size_t f = 0; f < form.size(); ++f) {
        const char c = form[f];
        if (IsBlank(c)) {
            SkipBlanks(in, at);
            continue;
        }
        if (c != '%' || (f + 1 < form.size() && form[f + 1] == '%')) {
            if (c == '%')
                ++f;
            // Blanks are not skipped before a literal. With "%d,%d" the text "1, 2" gives both
            // numbers, but "1 ,2" stops at the blank after storing the first.
            if (at >= in.size() || in[at] != c)
                break;
            ++at;
            continue;
        }
        if (++f >= form.size())
            break;
        // A conversion with * takes no argument, so the following ones still line up with theirs.
        const bool store = form[f] != '*';
        if (!store && ++f >= form.size())
            break;
        const char kind = form[f];
        SkipBlanks(in, at);
        if (kind == 'd') {
            bool negative = false;
            std::uint64_t magnitude = 0;
            // The limit is one above INT_MAX, the magnitude of INT_MIN, so "-2147483648" is read
            // exactly and anything lower stops there. Positive values are cut to INT_MAX below.
            if (!ReadInteger(in, at, negative, magnitude, static_cast<std::uint64_t>(INT_MAX) + 1))
                break;
            const std::int64_t value = negative ? -static_cast<std::int64_t>(magnitude)
                                                : static_cast<std::int64_t>(std::min<std::uint64_t>(magnitude, INT_MAX));
            if (store)
                *va_arg(args, int*) = static_cast<int>(value);
        } else if (kind == 'u') {
            bool negative = false;
            std::uint64_t magnitude = 0;
            // The limit is one past UINT_MAX, so that a number too large can be told from UINT_MAX
            // itself.
            if (!ReadInteger(in, at, negative, magnitude, static_cast<std::uint64_t>(UINT_MAX) + 1))
                break;
            // As C reads it: a minus negates in the unsigned type, and a
            // magnitude beyond the type gives its largest value.
            unsigned value = UINT_MAX;
            // "-1" gives 4294967295, and so does "5000000000", which keeps the preset value.
            if (magnitude <= UINT_MAX)
                value = negative ? 0u - static_cast<unsigned>(magnitude) : static_cast<unsigned>(magnitude);
            if (store)
                *va_arg(args, unsigned*) = value;
        } else if (kind == 'f') {
            float value = 0.0f;
            if (!ReadFloat(in, at, value))
                break;
            if (store)
                *va_arg(args, float*) = value;
        } else {
            // An unsupported conversion ends the scan. Like every break in this loop it leads to
            // va_end, which must run before the function returns.
            break;
        }
    }
    va_end(args);
    return 0;
}

namespace {

void AppendJoined(vuz::core::stringw& out, const char* field)
{
    // An empty result marks the first field, which gets no comma before it.
    if (!out.empty())
        out += L",";
    out += vuz::core::stringw(field);
}

void AppendInt(vuz::core::stringw& out, int value)
{
    // The longest int, "-2147483648", takes 11 characters. One byte is held back because
    // std::to_chars writes no terminator.
    char buffer[20];
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
    *written.ptr = '\0';
    AppendJoined(out, buffer);
}

} // namespace

vuz::core::rect<vuz::s32> stringToRect(const wchar_t* text)
{
    // Fields the text lacks stay 0: "10,20" gives the rectangle 10, 20, 0, 0.
    int fields[4] = {0, 0, 0, 0};
    simple_wscanf(text, 0, L"%d,%d,%d,%d", &fields[0], &fields[1], &fields[2], &fields[3]);
    return vuz::core::rect<vuz::s32>(fields[0], fields[1], fields[2], fields[3]);
}

vuz::core::stringw rectToString(const vuz::core::rect<vuz::s32>& r)
{
    vuz::core::stringw out;
    AppendInt(out, r.UpperLeftCorner.X);
    AppendInt(out, r.UpperLeftCorner.Y);
    AppendInt(out, r.LowerRightCorner.X);
    AppendInt(out, r.LowerRightCorner.Y);
    return out;
}

vuz::core::position2d<vuz::s32> stringToPoint2D(const wchar_t* text)
{
    int x = 0, y = 0;
    simple_wscanf(text, 0, L"%d,%d", &x, &y);
    return vuz::core::position2d<vuz::s32>(x, y);
}

vuz::core::stringw point2DToString(const vuz::core::position2d<vuz::s32>& p)
{
    vuz::core::stringw out;
    AppendInt(out, p.X);
    AppendInt(out, p.Y);
    return out;
}

vuz::core::vector3df stringToVector3D(const wchar_t* text)
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
    simple_wscanf(text, 0, L"%f,%f,%f", &x, &y, &z);
    return vuz::core::vector3df(x, y, z);
}

vuz::core::stringw vector3DToString(const vuz::core::vector3df& v, vuz::u16 /*precision*/)
{
    vuz::core::stringw out;
    for (const float component : {v.X, v.Y, v.Z}) {
        // Room for any float in fixed notation; the form itself is short.
        char buffer[64];
        // The largest float has 39 digits before the point, so with sign, point and three decimals
        // it takes 44 characters. Smaller fractions are lost: 0.0004 is written as "0.000".
        const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer - 1,
                                                           static_cast<double>(component), std::chars_format::fixed, 3);
        *written.ptr = '\0';
        AppendJoined(out, buffer);
    }
    return out;
}

vuz::video::SColor stringToColor(const wchar_t* text)
{
    // The text puts blue before red, while SColor takes red first, hence the different order in
    // the two calls. An empty text gives alpha 0 with full red.
    unsigned alpha = 0, blue = 0, green = 0, red = 255;
    simple_wscanf(text, 0, L"%u,%u,%u,%u", &alpha, &blue, &green, &red);
    // The mask wraps large values instead of limiting them: 300 becomes 44, and "-1" becomes 255.
    return vuz::video::SColor(alpha & 0xFF, red & 0xFF, green & 0xFF, blue & 0xFF);
}

vuz::core::stringw colorToString(const vuz::video::SColor& c)
{
    vuz::core::stringw out;
    AppendInt(out, static_cast<int>(c.getAlpha()));
    AppendInt(out, static_cast<int>(c.getBlue()));
    AppendInt(out, static_cast<int>(c.getGreen()));
    AppendInt(out, static_cast<int>(c.getRed()));
    return out;
}

float stringToFloat(const wchar_t* text)
{
    // Text after the number is ignored, so "1.5abc" gives 1.5.
    float value = 0.0f;
    simple_wscanf(text, 0, L"%f", &value);
    return value;
}

int stringToInt(const wchar_t* text)
{
    // Reading stops at the first character that is not a digit: "3.7" gives 3.
    int value = 0;
    simple_wscanf(text, 0, L"%d", &value);
    return value;
}
