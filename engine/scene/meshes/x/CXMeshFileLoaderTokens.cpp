// The .x reader's tokenizer of both encodings, its number readers and the
// helpers that check an object's braces and semicolons.

#include "scene/meshes/MeshFileValues.h"
#include "scene/meshes/x/CXMeshFileLoader.h"

#include "core/fast_atof.h"
#include "core/os.h"
#include "io/LittleEndian.h"

#include <cstring>

namespace vuz {
namespace scene {

namespace xtokens {
namespace {

const c8* const RUNS_PAST_END = "Binary data runs past the end of the x file.";
const c8* const COUNT_PAST_END = "Count larger than the rest of the x file";

// Binary token codes of the tokens that carry data.
const u16 TOKEN_NAME = 1;
const u16 TOKEN_STRING = 2;
const u16 TOKEN_INTEGER = 3;
const u16 TOKEN_GUID = 5;
const u16 TOKEN_INTEGER_LIST = 6;
const u16 TOKEN_FLOAT_LIST = 7;

const u32 GUID_BYTES = 16;
// The terminator code that follows a binary string.
const u32 STRING_TAIL_BYTES = 2;

// Tokens that carry no data, each paired with its text spelling, so that the parser compares the
// same strings whichever encoding the file has.
struct SFixedToken
{
    u16 Code;
    const c8* Text;
};

const SFixedToken FIXED_TOKENS[] = {
    {10, "{"},        {11, "}"},      {12, "("},       {13, ")"},     {14, "["},      {15, "]"},
    {16, "<"},        {17, ">"},      {18, "."},       {19, ","},     {20, ";"},      {31, "template"},
    {40, "WORD"},     {41, "DWORD"},  {42, "FLOAT"},   {43, "DOUBLE"}, {44, "CHAR"},  {45, "UCHAR"},
    {46, "SWORD"},    {47, "SDWORD"}, {48, "void"},    {49, "string"}, {50, "unicode"}, {51, "cstring"},
    {52, "array"},
};

bool isSpace(c8 c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool isDigit(c8 c) { return c >= '0' && c <= '9'; }

// Characters that are a token of their own.
bool isDelimiter(c8 c) { return c == '{' || c == '}' || c == ';' || c == ','; }

} // namespace
} // namespace xtokens

// Ends all reading after an error: with P at End later reads give zeros or empty tokens, and with
// BinaryNumCount cleared no half-read list is carried on. A null reason ends it silently.
void CXMeshFileLoader::runOut(const c8* why)
{
    if (why)
        os::Printer::log(why, ELL_WARNING);
    P = End;
    BinaryNumCount = 0;
}

// Checks a count against the data that is left. In binary, 1000 items of 3 numbers need at least
// 12000 bytes; with fewer left the result is false, yet count already holds the refused value.
bool CXMeshFileLoader::readCount(u32& count, u32 numbersPerItem, const c8* what)
{
    count = readInt();
    // A text number takes at least a character, a binary one four bytes.
    const u64 bytesNeeded = u64(count) * numbersPerItem * (BinaryFormat ? 4 : 1);
    if (bytesNeeded <= bytesLeft())
        return true;
    os::Printer::log(xtokens::COUNT_PAST_END, what, ELL_WARNING);
    return false;
}

void CXMeshFileLoader::readUntilEndOfLine()
{
    if (BinaryFormat)
        return;
    while (P < End) {
        const c8 c = *P++;
        if (c == '\n' || c == '\r')
            return;
    }
}

// Reads *P unchecked, so P must be below End. getNextToken skips comments only before a token
// starts, which leaves a '#' inside a word part of that word.
bool CXMeshFileLoader::skipComment()
{
    if (*P == '#' || (*P == '/' && P + 1 < End && P[1] == '/')) {
        readUntilEndOfLine();
        return true;
    }
    return false;
}

void CXMeshFileLoader::findNextNoneWhiteSpace()
{
    if (BinaryFormat)
        return;
    while (P < End) {
        if (xtokens::isSpace(*P))
            ++P;
        else if (!skipComment())
            return;
    }
}

// Passes over whatever cannot start a number, separators included, which is how "1.0;2.0;" reads
// as two numbers without a step of its own for the semicolons.
void CXMeshFileLoader::findNextNoneWhiteSpaceNumber()
{
    if (BinaryFormat)
        return;
    while (P < End) {
        if (*P == '-' || *P == '.' || xtokens::isDigit(*P))
            return;
        if (!skipComment())
            ++P;
    }
}

core::stringc CXMeshFileLoader::getNextToken()
{
    if (BinaryFormat)
        return getNextBinaryToken();

    findNextNoneWhiteSpace();
    const c8* start = P;
    // "Frame{" gives "Frame" and then "{": a delimiter ends the word before it and is a token by
    // itself only when it comes first. At the end of the data the token is empty.
    while (P < End && !xtokens::isSpace(*P)) {
        if (xtokens::isDelimiter(*P)) {
            if (P == start)
                ++P;
            break;
        }
        ++P;
    }
    return core::stringc(start, static_cast<u32>(P - start));
}

// Integer, guid and list data is jumped over and stands as a placeholder text, which lets
// parseUnknownDataObject pass it. The numbers themselves are fetched by readInt and readFloat,
// which read the list heads on their own.
core::stringc CXMeshFileLoader::getNextBinaryToken()
{
    const u16 code = readBinWord();
    u64 skipped = 0;
    const c8* text = "";
    switch (code) {
    case xtokens::TOKEN_NAME:
    case xtokens::TOKEN_STRING: {
        const u32 length = readBinDWord();
        // A string of 12 characters moves P by 14 bytes, a name of 12 by 12. The sum is in 64
        // bits, so a length near the 32-bit limit cannot wrap and pass the check.
        const u64 bytes = u64(length) + (code == xtokens::TOKEN_STRING ? xtokens::STRING_TAIL_BYTES : 0);
        if (bytes > bytesLeft()) {
            runOut(xtokens::RUNS_PAST_END);
            return core::stringc();
        }
        core::stringc name(P, length);
        P += bytes;
        return name;
    }
    case xtokens::TOKEN_INTEGER:
        skipped = 4;
        text = "<integer>";
        break;
    case xtokens::TOKEN_GUID:
        skipped = xtokens::GUID_BYTES;
        text = "<guid>";
        break;
    case xtokens::TOKEN_INTEGER_LIST:
        skipped = u64(readBinDWord()) * 4;
        text = "<int_list>";
        break;
    case xtokens::TOKEN_FLOAT_LIST:
        skipped = u64(readBinDWord()) * static_cast<u64>(FloatSize);
        text = "<flt_list>";
        break;
    default:
        // An unlisted code gives an empty token, which parseUnknownDataObject takes for the end.
        // That includes the 0 that readBinWord returns when the data runs out.
        for (const xtokens::SFixedToken& token : xtokens::FIXED_TOKENS)
            if (token.Code == code)
                return core::stringc(token.Text);
        return core::stringc();
    }
    if (skipped > bytesLeft()) {
        runOut(xtokens::RUNS_PAST_END);
        return core::stringc();
    }
    P += skipped;
    return core::stringc(text);
}

// Text needs a quoted string with ';' right behind the closing quote. When only that ';' is
// missing the result is false although out is already filled, and P stays on the quote. A binary
// token is taken as it comes.
bool CXMeshFileLoader::getNextTokenAsString(core::stringc& out)
{
    if (BinaryFormat) {
        out = getNextToken();
        return true;
    }
    findNextNoneWhiteSpace();
    if (P >= End || *P != '"')
        return false;
    const c8* start = ++P;
    while (P < End && *P != '"')
        ++P;
    out = core::stringc(start, static_cast<u32>(P - start));
    if (P + 1 >= End || P[1] != ';')
        return false;
    P += 2;
    return true;
}

u16 CXMeshFileLoader::readBinWord()
{
    if (bytesLeft() < 2) {
        P = End;
        return 0;
    }
    const u16 value = io::readLE16(reinterpret_cast<const u8*>(P));
    P += 2;
    return value;
}

u32 CXMeshFileLoader::readBinDWord()
{
    if (bytesLeft() < 4) {
        P = End;
        return 0;
    }
    const u32 value = io::readLE32(reinterpret_cast<const u8*>(P));
    P += 4;
    return value;
}

// Leaves BinaryNumCount at 1 or more whenever it returns true, so the callers may decrement it. An
// empty list returns false, as it has nothing to count down.
bool CXMeshFileLoader::readBinaryNumberListHead(u16 listCode, u32 numberSize)
{
    if (readBinWord() != listCode) {
        // A lone number stands where the list would.
        BinaryNumCount = 1;
        return true;
    }
    const u32 count = readBinDWord();
    if (u64(count) * numberSize > bytesLeft()) {
        runOut(xtokens::RUNS_PAST_END);
        return false;
    }
    BinaryNumCount = count;
    return count != 0;
}

// A binary list is read over several calls: with a head of 3, the first call opens it and leaves
// BinaryNumCount at 2, and the fourth looks for a new head.
u32 CXMeshFileLoader::readInt()
{
    if (BinaryFormat) {
        if (!BinaryNumCount && !readBinaryNumberListHead(xtokens::TOKEN_INTEGER_LIST, 4))
            return 0;
        --BinaryNumCount;
        return readBinDWord();
    }

    // No sign: a '-' stays for the next reader.
    findNextNoneWhiteSpaceNumber();
    u32 value = 0;
    for (; P < End && xtokens::isDigit(*P); ++P)
        value = value * 10 + static_cast<u32>(*P - '0');
    return value;
}

f32 CXMeshFileLoader::readFloat()
{
    if (BinaryFormat) {
        if (!BinaryNumCount && !readBinaryNumberListHead(xtokens::TOKEN_FLOAT_LIST, static_cast<u32>(FloatSize)))
            return 0.0f;
        --BinaryNumCount;
        // readBinaryNumberListHead checks the size of a list but not that of a lone number, so the
        // bytes are checked again here.
        if (bytesLeft() < static_cast<u32>(FloatSize)) {
            P = End;
            return 0.0f;
        }
        const u8* bytes = reinterpret_cast<const u8*>(P);
        P += FloatSize;
        return FloatSize == 8 ? core::narrowToF32(io::readLEf64(bytes)) : io::readLEf32(bytes);
    }

    // The buffer's terminating zero stops the number at the end.
    findNextNoneWhiteSpaceNumber();
    f32 value = 0.0f;
    if (P < End)
        P = core::fast_atof_move(P, value);
    return value;
}

void CXMeshFileLoader::readVector2(core::vector2df& vec)
{
    vec.X = readFloat();
    vec.Y = readFloat();
}

void CXMeshFileLoader::readVector3(core::vector3df& vec)
{
    vec.X = readFloat();
    vec.Y = readFloat();
    vec.Z = readFloat();
}

void CXMeshFileLoader::readMatrix(core::matrix4& mat)
{
    for (u32 i = 0; i < 16; ++i)
        mat[i] = readFloat();
    checkForOneFollowingSemicolons();
}

bool CXMeshFileLoader::readRGB(video::SColor& color)
{
    // Read into locals first: C++ leaves the order in which call arguments are evaluated open, and
    // the channels must be taken in file order.
    const f32 r = readFloat();
    const f32 g = readFloat();
    const f32 b = readFloat();
    color.set(255, colourChannelByte(r), colourChannelByte(g), colourChannelByte(b));
    return checkForOneFollowingSemicolons();
}

bool CXMeshFileLoader::readRGBA(video::SColor& color)
{
    const f32 r = readFloat();
    const f32 g = readFloat();
    const f32 b = readFloat();
    const f32 a = readFloat();
    color.set(colourChannelByte(a), colourChannelByte(r), colourChannelByte(g), colourChannelByte(b));
    return checkForOneFollowingSemicolons();
}

// In text the token is consumed even when it is no semicolon, so P has moved past it after a false
// result.
bool CXMeshFileLoader::checkForOneFollowingSemicolons()
{
    if (BinaryFormat)
        return true;
    return getNextToken() == ";";
}

bool CXMeshFileLoader::checkForTwoFollowingSemicolons()
{
    if (BinaryFormat)
        return true;
    return getNextToken() == ";" && getNextToken() == ";";
}

bool CXMeshFileLoader::checkForClosingBrace() { return getNextToken() == "}"; }

// The name is optional: a "{" at once leaves outname as it was. For "Root {" outname gets "Root"
// and the next token must be the brace.
bool CXMeshFileLoader::readHeadOfDataObject(core::stringc* outname)
{
    const core::stringc nameOrBrace = getNextToken();
    if (nameOrBrace == "{")
        return true;
    if (outname)
        *outname = nameOrBrace;
    return getNextToken() == "{";
}

bool CXMeshFileLoader::parseUnknownDataObject()
{
    for (;;) {
        const core::stringc token = getNextToken();
        if (token.empty())
            return false;
        if (token == "{")
            break;
    }
    // Depth counts open braces: "{ a { b } c }" goes 1, 2, 1, 0 and stops behind the last one. The
    // empty token has to end the loop, or truncated data would keep it running forever.
    for (u32 depth = 1; depth > 0;) {
        const core::stringc token = getNextToken();
        if (token.empty())
            return false;
        if (token == "{")
            ++depth;
        else if (token == "}")
            --depth;
    }
    return true;
}

} // namespace scene
} // namespace vuz
