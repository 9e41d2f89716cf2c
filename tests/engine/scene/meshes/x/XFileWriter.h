#pragma once

// Scene-description mesh files (".x") built in code. A file is written once
// as text, its body as the text encoding holds it; the binary encodings are
// made from that body token by token: words become name tokens (or the
// codes of the template keywords), quoted strings string tokens, "<...>"
// GUIDs, braces their codes, and runs of numbers integer lists (numbers
// without a '.') or float lists of 4- or 8-byte floats. Semicolons and
// commas, which the binary encoding does not hold, are left out. Numbers
// must be written with a '.' exactly when they are floats.

#include "engine/io/ByteWriter.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace test {

constexpr uint16_t X_NAME = 1;
constexpr uint16_t X_STRING = 2;
constexpr uint16_t X_GUID = 5;
constexpr uint16_t X_INT_LIST = 6;
constexpr uint16_t X_FLOAT_LIST = 7;
constexpr uint16_t X_OPEN_BRACE = 10;
constexpr uint16_t X_CLOSE_BRACE = 11;
constexpr uint16_t X_SEMICOLON = 20;
constexpr size_t X_HEADER_SIZE = 16;

inline std::string xTextFile(const std::string& body) { return "xof 0302txt 0032\n" + body; }

struct XBinary
{
    std::string bytes;
    // Offsets of every 32-bit list count and name or string length.
    std::vector<size_t> countFields;
};

class XBinaryWriter
{
public:
    explicit XBinaryWriter(int floatSize) : FloatSize(floatSize) {}

    // The body's tokens, appended to what was written before.
    XBinaryWriter& tokens(const std::string& body)
    {
        size_t at = 0;
        while (at < body.size()) {
            const char c = body[at];
            if (std::isspace(static_cast<unsigned char>(c)) || c == ';' || c == ',') {
                ++at;
            } else if (c == '{' || c == '}') {
                flushNumbers();
                code(c == '{' ? X_OPEN_BRACE : X_CLOSE_BRACE);
                ++at;
            } else if (c == '"') {
                const size_t close = body.find('"', at + 1);
                flushNumbers();
                named(X_STRING, body.substr(at + 1, close - at - 1));
                code(X_SEMICOLON); // the terminator a string carries
                at = close + 1;
            } else if (c == '<') {
                const size_t close = body.find('>', at);
                flushNumbers();
                code(X_GUID);
                for (size_t i = 0; i < 16; ++i)
                    Out.u8(static_cast<uint8_t>(body[at + 1 + i % (close - at - 1)]));
                at = close + 1;
            } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.') {
                size_t end = at;
                while (end < body.size() && std::string("0123456789.-e").find(body[end]) != std::string::npos)
                    ++end;
                number(body.substr(at, end - at));
                at = end;
            } else {
                size_t end = at;
                while (end < body.size() && !std::isspace(static_cast<unsigned char>(body[end]))
                       && std::string("{};,").find(body[end]) == std::string::npos)
                    ++end;
                flushNumbers();
                word(body.substr(at, end - at));
                at = end;
            }
        }
        flushNumbers();
        return *this;
    }

    // A token code as it is, such as one the reader does not know.
    XBinaryWriter& code(uint16_t value)
    {
        flushNumbers();
        Out.le16(value);
        return *this;
    }

    // The header for this float size, then the tokens written so far.
    XBinary file() const
    {
        XBinary binary;
        binary.bytes = std::string("xof 0302bin ") + (FloatSize == 8 ? "0064" : "0032") + Out.bytes();
        for (size_t at : CountFields)
            binary.countFields.push_back(X_HEADER_SIZE + at);
        return binary;
    }

private:
    void word(const std::string& w)
    {
        static const struct
        {
            const char* text;
            uint16_t code;
        } keywords[] = {
            {"template", 31}, {"WORD", 40},  {"DWORD", 41}, {"FLOAT", 42},   {"DOUBLE", 43},  {"CHAR", 44},    {"UCHAR", 45},
            {"SWORD", 46},    {"SDWORD", 47}, {"void", 48},  {"string", 49}, {"unicode", 50}, {"cstring", 51}, {"array", 52},
        };
        for (const auto& k : keywords)
            if (w == k.text) {
                code(k.code);
                return;
            }
        named(X_NAME, w);
    }

    void named(uint16_t kind, const std::string& text)
    {
        Out.le16(kind);
        CountFields.push_back(Out.reserveLE32());
        Out.patchLE32(CountFields.back(), static_cast<uint32_t>(text.size()));
        Out.text(text);
    }

    void number(const std::string& text)
    {
        const bool isFloat = text.find('.') != std::string::npos;
        if (!Numbers.empty() && isFloat != FloatNumbers)
            flushNumbers();
        FloatNumbers = isFloat;
        Numbers.push_back(text);
    }

    void flushNumbers()
    {
        if (Numbers.empty())
            return;
        Out.le16(FloatNumbers ? X_FLOAT_LIST : X_INT_LIST);
        CountFields.push_back(Out.reserveLE32());
        Out.patchLE32(CountFields.back(), static_cast<uint32_t>(Numbers.size()));
        for (const std::string& n : Numbers) {
            if (!FloatNumbers)
                Out.le32(static_cast<uint32_t>(std::strtoul(n.c_str(), nullptr, 10)));
            else if (FloatSize == 8)
                Out.f64(std::strtod(n.c_str(), nullptr));
            else
                Out.f32(std::strtof(n.c_str(), nullptr));
        }
        Numbers.clear();
    }

    int FloatSize;
    ByteWriter Out;
    std::vector<size_t> CountFields;
    std::vector<std::string> Numbers;
    bool FloatNumbers = false;
};

inline XBinary xBinaryFile(const std::string& body, int floatSize)
{
    return XBinaryWriter(floatSize).tokens(body).file();
}

} // namespace test
