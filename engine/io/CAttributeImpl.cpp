/*
 * Holds one value per attribute and converts it on the way in and out, so a caller can read or
 * write it as a number, a truth value or text whatever its kind. Numbers pass through the shared
 * conversion helpers, which clamp to the 32-bit range. String attributes turn numbers into text
 * first and parse them again on reading, while enums keep a literal and look up its index on
 * demand. Texture attributes hold counted references and resolve names through the driver.
 */
#include "io/CAttributeImpl.h"

#include "core/fast_atof.h"
#include "io/AttributeConversions.h"
#include "io/TextFormats.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vuz {
namespace io {

namespace {

const c8 HEX_DIGITS[] = "0123456789abcdef";

// Only lower-case digits count; anything else reads as 0.
u8 hexNibble(c8 c)
{
    if (c >= '0' && c <= '9')
        return static_cast<u8>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<u8>(c - 'a' + 10);
    return 0;
}

// Two digits per byte, high half first: the byte 0x1F gives "1f". Null data or a size of 0 or less
// gives an empty text.
core::stringc hexTextOf(const void* data, s32 size)
{
    core::stringc text;
    const u8* bytes = static_cast<const u8*>(data);
    for (s32 i = 0; bytes && i < size; ++i) {
        text.append(HEX_DIGITS[bytes[i] >> 4]);
        text.append(HEX_DIGITS[bytes[i] & 0xF]);
    }
    return text;
}

// Never writes past maxLength bytes, and never reads past the text's end.
void decodeHexText(const core::stringc& text, void* outData, s32 maxLength)
{
    if (!outData || maxLength <= 0)
        return;
    u8* out = static_cast<u8*>(outData);
    // Cleared first, so bytes the text doesn't reach read as 0: "1f2" into 4 bytes gives 1f 20 00
    // 00.
    std::memset(out, 0, static_cast<size_t>(maxLength));

    const c8* chars = text.c_str();
    for (s32 p = 0; p < maxLength && chars[2 * p] != 0; ++p) {
        const u8 high = hexNibble(chars[2 * p]);
        // An odd last digit fills the high half of its byte. The break also keeps the loop test
        // from looking beyond the terminator.
        if (chars[2 * p + 1] == 0) {
            out[p] = static_cast<u8>(high << 4);
            break;
        }
        out[p] = static_cast<u8>((high << 4) | hexNibble(chars[2 * p + 1]));
    }
}

} // namespace

// --- bool

CBoolAttribute::CBoolAttribute(const char* name, bool value, bool extraFlag) : Value(value)
{
    Name = name;
    ExtraFlag = extraFlag;
}

s32 CBoolAttribute::getInt() { return Value ? 1 : 0; }
f32 CBoolAttribute::getFloat() { return Value ? 1.0f : 0.0f; }
bool CBoolAttribute::getBool() { return Value; }
core::stringw CBoolAttribute::getStringW() { return core::stringw(Value ? L"true" : L"false"); }
void CBoolAttribute::setInt(s32 intValue) { Value = intValue != 0; }
void CBoolAttribute::setFloat(f32 floatValue) { Value = floatValue != 0.0f; }
void CBoolAttribute::setBool(bool boolValue) { Value = boolValue; }

// Exactly "true": no case folding, no spaces.
void CBoolAttribute::setString(const char* text) { Value = text && std::strcmp(text, "true") == 0; }

// --- int

CIntAttribute::CIntAttribute(const char* name, s32 value, bool extraFlag) : Value(value)
{
    Name = name;
    ExtraFlag = extraFlag;
}

s32 CIntAttribute::getInt() { return Value; }
// Whole numbers above 16777216 may round, since a float has 24 bits of precision: 16777217 reads
// as 16777216.
f32 CIntAttribute::getFloat() { return static_cast<f32>(Value); }
bool CIntAttribute::getBool() { return Value != 0; }
core::stringw CIntAttribute::getStringW() { return core::stringw(formatInt(Value)); }
void CIntAttribute::setInt(s32 intValue) { Value = intValue; }
// Drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
void CIntAttribute::setFloat(f32 floatValue) { Value = truncateToS32(floatValue); }
void CIntAttribute::setString(const char* text) { Value = readDecimalInt(text); }

// --- float

CFloatAttribute::CFloatAttribute(const char* name, f32 value, bool extraFlag) : Value(value)
{
    Name = name;
    ExtraFlag = extraFlag;
}

s32 CFloatAttribute::getInt() { return truncateToS32(Value); }
f32 CFloatAttribute::getFloat() { return Value; }
bool CFloatAttribute::getBool() { return Value != 0.0f; }
core::stringw CFloatAttribute::getStringW() { return core::stringw(formatFloat(Value)); }
void CFloatAttribute::setInt(s32 intValue) { Value = static_cast<f32>(intValue); }
void CFloatAttribute::setFloat(f32 floatValue) { Value = floatValue; }
void CFloatAttribute::setString(const char* text) { Value = text ? core::fast_atof(text) : 0.0f; }

// --- string

CStringAttribute::CStringAttribute(const char* name, const char* value, bool extraFlag)
    : UsesWide(false), KeepsReadCharacters(false)
{
    Name = name;
    ExtraFlag = extraFlag;
    // setString picks its buffer by UsesWide and checks KeepsReadCharacters, so both must be set
    // before this call, as the initialiser list does.
    setString(value);
}

CStringAttribute::CStringAttribute(const char* name, const wchar_t* value, bool extraFlag)
    : UsesWide(true), KeepsReadCharacters(false)
{
    Name = name;
    ExtraFlag = extraFlag;
    setString(value);
}

// Parsed afresh on each call; "12abc" gives 12, and a text without digits gives 0.
s32 CStringAttribute::getInt() { return readDecimalInt(getString().c_str()); }
f32 CStringAttribute::getFloat() { return core::fast_atof(getString().c_str()); }

// Case is ignored here, unlike in the bool attribute's setString: "TRUE" counts as true. Other
// texts, "1" among them, are false.
bool CStringAttribute::getBool()
{
    if (UsesWide)
        return WideText.equals_ignore_case(core::stringw(L"true"));
    return NarrowText.equals_ignore_case(core::stringc("true"));
}

core::stringc CStringAttribute::getString() { return UsesWide ? core::stringc(WideText) : NarrowText; }
core::stringw CStringAttribute::getStringW()
{
    return UsesWide || KeepsReadCharacters ? WideText : core::stringw(NarrowText);
}
// Reads the narrow text even in a wide attribute, because that is where setBinary puts its digits.
void CStringAttribute::getBinary(void* outData, s32 maxLength) { decodeHexText(NarrowText, outData, maxLength); }

void CStringAttribute::setInt(s32 intValue) { setString(formatInt(intValue).c_str()); }
void CStringAttribute::setFloat(f32 floatValue) { setString(formatFloat(floatValue).c_str()); }

// A narrow attribute ends up with two forms of the text: the narrow one from setString, and a wide
// one decoded for the source format, which getStringW then prefers. setString must come first,
// because it discards any wide form kept earlier and resets the flag.
void CStringAttribute::setReadText(const wchar_t* units, ETEXT_FORMAT source)
{
    setString(units);
    if (UsesWide)
        return;
    WideText = units;
    decodeAsWritten(WideText, source);
    KeepsReadCharacters = true;
}

// Each setter that replaces the text calls this before storing, or getStringW would go on
// returning the characters of the earlier read. The flag is never set in a wide attribute, so its
// real text in WideText is not wiped here.
void CStringAttribute::forgetReadCharacters()
{
    if (!KeepsReadCharacters)
        return;
    KeepsReadCharacters = false;
    WideText = L"";
}

// Assigning a null text to an engine string empties it.
void CStringAttribute::setString(const char* text)
{
    forgetReadCharacters();
    if (UsesWide)
        WideText = text;
    else
        NarrowText = text;
}

void CStringAttribute::setString(const wchar_t* text)
{
    forgetReadCharacters();
    if (UsesWide)
        WideText = text;
    else
        NarrowText = text;
}

// Byte data is always held narrow, whatever width the text uses.
void CStringAttribute::setBinary(void* data, s32 maxLength)
{
    forgetReadCharacters();
    NarrowText = hexTextOf(data, maxLength);
}

// --- binary

CBinaryAttribute::CBinaryAttribute(const char* name, void* data, s32 size, bool extraFlag)
    : CStringAttribute(name, static_cast<const char*>(nullptr), extraFlag)
{
    // The null char pointer given to the base picks the narrow form, so getString returns the hex
    // digits written here.
    setBinary(data, size);
}

// --- enum

CEnumAttribute::CEnumAttribute(const char* name, const char* value, const char* const* literals, bool extraFlag)
{
    Name = name;
    ExtraFlag = extraFlag;
    setEnum(value, literals);
}

const char* CEnumAttribute::getEnum() { return Value.c_str(); }
core::stringc CEnumAttribute::getString() { return Value; }
core::stringw CEnumAttribute::getStringW() { return core::stringw(Value); }

// The index of the first literal that matches without regard to case: with "none" and "ascending",
// the value "Ascending" gives 1. No match gives -1.
s32 CEnumAttribute::getInt()
{
    for (u32 i = 0; i < Literals.size(); ++i)
        if (Value.equals_ignore_case(Literals[i]))
            return static_cast<s32>(i);
    return -1;
}

// A value without a match gives -1.0.
f32 CEnumAttribute::getFloat() { return static_cast<f32>(getInt()); }

// Kept: "no match" (-1) counts as true.
bool CEnumAttribute::getBool() { return getInt() != 0; }

// An index outside the list empties the value. getInt then returns -1, unless one of the literals
// is itself empty and matches.
void CEnumAttribute::setInt(s32 intValue)
{
    if (intValue >= 0 && static_cast<u32>(intValue) < Literals.size())
        Value = Literals[static_cast<u32>(intValue)];
    else
        Value = "";
}

// The fraction is cut off, so 1.9 selects literal 1.
void CEnumAttribute::setFloat(f32 floatValue) { setInt(truncateToS32(floatValue)); }
// The text is stored even when no literal matches it; getString returns it unchanged while getInt
// gives -1.
void CEnumAttribute::setString(const char* text) { Value = text; }

// Kept: a second call appends the new literals after the old ones; lookups
// return the first match, so indexes stay the same for an identical list.
void CEnumAttribute::setEnum(const char* enumValue, const char* const* enumerationLiterals)
{
    // A null list keeps the literals already held and replaces only the value. Any other list must
    // end in a null pointer, which is where the count stops. The literals are copied, so the list
    // need not outlive the call.
    if (enumerationLiterals) {
        u32 count = 0;
        while (enumerationLiterals[count])
            ++count;
        Literals.reallocate(count);
        for (u32 i = 0; i < count; ++i)
            Literals.push_back(core::stringc(enumerationLiterals[i]));
    }
    setString(enumValue);
}

// --- texture

CTextureAttribute::CTextureAttribute(const char* name, video::ITexture* value, video::IVideoDriver* driver,
                                     bool extraFlag)
    : Texture(nullptr), Driver(driver)
{
    Name = name;
    ExtraFlag = extraFlag;
    // The attribute holds one reference to the driver and one to its texture, and the destructor
    // drops both. Texture starts as null because setTexture drops whatever it finds there.
    if (Driver)
        Driver->grab();
    setTexture(value);
}

CTextureAttribute::~CTextureAttribute()
{
    if (Texture)
        Texture->drop();
    if (Driver)
        Driver->drop();
}

video::ITexture* CTextureAttribute::getTexture() { return Texture; }
bool CTextureAttribute::getBool() { return Texture != nullptr; }
// The name as it was given: a disk that tells case apart finds the file by it.
core::stringc CTextureAttribute::getString() { return Texture ? Texture->getSourceName() : MissingName; }
core::stringw CTextureAttribute::getStringW() { return core::stringw(getString()); }

// The caller's buffer must hold the whole name and its terminator, such as 9 bytes for "wall.png";
// no length is passed in.
void CTextureAttribute::getString(char* target)
{
    if (!target)
        return;
    const core::stringc name = getString();
    std::memcpy(target, name.c_str(), name.size() + 1);
}

void CTextureAttribute::setTexture(video::ITexture* texture)
{
    // Grab first: the new texture may be the one held.
    if (texture)
        texture->grab();
    if (Texture)
        Texture->drop();
    Texture = texture;
    // A name left by a failed load no longer applies once a texture is set or cleared.
    MissingName = "";
}

// Without a driver no name can be resolved, so the text is ignored.
void CTextureAttribute::setString(const char* text)
{
    if (!Driver)
        return;
    // A null or empty text asks the driver for nothing and clears the texture.
    video::ITexture* texture = text && text[0] ? Driver->getTexture(text) : nullptr;
    setTexture(texture);
    // Stored after setTexture, which empties it. getString can then still return the name of a
    // texture that did not load, so writing the attribute out does not lose it.
    if (!texture)
        MissingName = text;
}

// --- string array

CStringWArrayAttribute::CStringWArrayAttribute(const char* name, const core::array<core::stringw>& value,
                                               bool extraFlag)
    : Strings(value)
{
    Name = name;
    ExtraFlag = extraFlag;
}

// Returns a copy, so changes to it reach the attribute only through setArray.
core::array<core::stringw> CStringWArrayAttribute::getArray() { return Strings; }
void CStringWArrayAttribute::setArray(core::array<core::stringw> arr) { Strings = arr; }

// --- user pointer

CUserPointerAttribute::CUserPointerAttribute(const char* name, void* value, bool extraFlag) : Value(value)
{
    Name = name;
    ExtraFlag = extraFlag;
}

void* CUserPointerAttribute::getUserPointer() { return Value; }

// The low 32 bits: the whole pointer on the 32-bit machines this form was made for.
s32 CUserPointerAttribute::getInt() { return static_cast<s32>(static_cast<u32>(reinterpret_cast<uintptr_t>(Value))); }

bool CUserPointerAttribute::getBool() { return Value != nullptr; }
void CUserPointerAttribute::setUserPointer(void* v) { Value = v; }

// Reads "0x" and a hex number the way a "0x%x" scan does (white space, a sign
// and a second 0x prefix are accepted after the first "0x"), but into a whole
// pointer; any other text leaves the pointer as it was.
void CUserPointerAttribute::setString(const char* text)
{
    if (!text || text[0] != '0' || text[1] != 'x')
        return;
    const char* number = text + 2;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(number, &end, 16);
    // No digit was read, as with "0x" alone, so the pointer stays. "0x1f" gives 31, and "0x0" does
    // set null.
    if (end == number)
        return;
    Value = reinterpret_cast<void*>(static_cast<uintptr_t>(value));
}

// Writes the form that setString reads, so a pointer survives the round trip. The buffer must have
// room for 19 bytes.
void CUserPointerAttribute::getString(char* target)
{
    if (!target)
        return;
    // 2 + 16 digits + terminator at most.
    std::snprintf(target, 19, "0x%" PRIxPTR, reinterpret_cast<uintptr_t>(Value));
}

} // namespace io
} // namespace vuz
