#pragma once

// The attribute kinds that hold a single value or a text. The kinds holding a
// fixed list of numbers are in CNumbersAttribute.h.

#include "io/IAttribute.h"
#include "io/IXMLReader.h"

namespace vuz {
namespace video {
class IVideoDriver;
} // namespace video

namespace io {

class CBoolAttribute : public IAttribute
{
public:
    CBoolAttribute(const char* name, bool value, bool extraFlag);

    s32 getInt() override;
    f32 getFloat() override;
    bool getBool() override;
    core::stringw getStringW() override;
    void setInt(s32 intValue) override;
    void setFloat(f32 floatValue) override;
    void setBool(bool boolValue) override;
    using IAttribute::setString;
    void setString(const char* text) override;

    E_ATTRIBUTE_TYPE getType() const override { return EAT_BOOL; }
    const wchar_t* getTypeString() const override { return L"bool"; }

    bool Value;
};

class CIntAttribute : public IAttribute
{
public:
    CIntAttribute(const char* name, s32 value, bool extraFlag);

    s32 getInt() override;
    f32 getFloat() override;
    bool getBool() override;
    core::stringw getStringW() override;
    void setInt(s32 intValue) override;
    void setFloat(f32 floatValue) override;
    using IAttribute::setString;
    void setString(const char* text) override;

    E_ATTRIBUTE_TYPE getType() const override { return EAT_INT; }
    const wchar_t* getTypeString() const override { return L"int"; }

    s32 Value;
};

class CFloatAttribute : public IAttribute
{
public:
    CFloatAttribute(const char* name, f32 value, bool extraFlag);

    s32 getInt() override;
    f32 getFloat() override;
    bool getBool() override;
    core::stringw getStringW() override;
    void setInt(s32 intValue) override;
    void setFloat(f32 floatValue) override;
    using IAttribute::setString;
    void setString(const char* text) override;

    E_ATTRIBUTE_TYPE getType() const override { return EAT_FLOAT; }
    const wchar_t* getTypeString() const override { return L"float"; }

    f32 Value;
};

// Holds its text in the width it was made with: exactly one of NarrowText and
// WideText is in use, except that byte data always goes to NarrowText.
class CStringAttribute : public IAttribute
{
public:
    CStringAttribute(const char* name, const char* value, bool extraFlag);
    CStringAttribute(const char* name, const wchar_t* value, bool extraFlag);

    s32 getInt() override;
    f32 getFloat() override;
    bool getBool() override;
    core::stringc getString() override;
    core::stringw getStringW() override;
    void getBinary(void* outData, s32 maxLength) override;
    void setInt(s32 intValue) override;
    void setFloat(f32 floatValue) override;
    void setString(const char* text) override;
    void setString(const wchar_t* text) override;
    void setBinary(void* data, s32 maxLength) override;

    E_ATTRIBUTE_TYPE getType() const override { return EAT_STRING; }
    const wchar_t* getTypeString() const override { return L"string"; }

    // A text read from a file of the source format, held 8-bit as the XML
    // form is read: its units narrowed, which gives every name back byte for
    // byte, and beside them the characters the file's writer was given,
    // which getStringW answers so that a text past U+007F survives. Any
    // later change of the value forgets the characters.
    void setReadText(const wchar_t* units, ETEXT_FORMAT source);

    bool UsesWide;
    core::stringc NarrowText;
    core::stringw WideText;
    // WideText holds the characters of a text read beside NarrowText.
    bool KeepsReadCharacters;

private:
    void forgetReadCharacters();
};

// Byte data kept as lower-case hex text, two characters per byte.
class CBinaryAttribute : public CStringAttribute
{
public:
    CBinaryAttribute(const char* name, void* data, s32 size, bool extraFlag);

    E_ATTRIBUTE_TYPE getType() const override { return EAT_BINARY; }
    const wchar_t* getTypeString() const override { return L"binary"; }
};

// A literal text and the literals it is meant to be one of; the text is not
// checked against them.
class CEnumAttribute : public IAttribute
{
public:
    CEnumAttribute(const char* name, const char* value, const char* const* literals, bool extraFlag);

    const char* getEnum() override;
    core::stringc getString() override;
    core::stringw getStringW() override;
    s32 getInt() override;
    f32 getFloat() override;
    bool getBool() override;
    void setInt(s32 intValue) override;
    void setFloat(f32 floatValue) override;
    using IAttribute::setString;
    void setString(const char* text) override;
    void setEnum(const char* enumValue, const char* const* enumerationLiterals) override;

    E_ATTRIBUTE_TYPE getType() const override { return EAT_ENUM; }
    const wchar_t* getTypeString() const override { return L"enum"; }

    core::stringc Value;
    core::array<core::stringc> Literals;
};

// A texture, found by name through the list's driver when set from text. A
// name whose texture cannot be had is kept, so that writing the list again
// loses nothing.
class CTextureAttribute : public IAttribute
{
public:
    CTextureAttribute(const char* name, video::ITexture* value, video::IVideoDriver* driver, bool extraFlag);
    ~CTextureAttribute() override;

    video::ITexture* getTexture() override;
    bool getBool() override;
    core::stringc getString() override;
    core::stringw getStringW() override;
    void setTexture(video::ITexture* texture) override;
    using IAttribute::setString;
    void setString(const char* text) override;

    E_ATTRIBUTE_TYPE getType() const override { return EAT_TEXTURE; }
    const wchar_t* getTypeString() const override { return L"texture"; }

    // Copies the name and its terminator; target must have room for both.
    virtual void getString(char* target);

    video::ITexture* Texture;
    video::IVideoDriver* Driver;
    // The text last set, while it named no texture that could be had.
    core::stringc MissingName;
};

class CStringWArrayAttribute : public IAttribute
{
public:
    CStringWArrayAttribute(const char* name, const core::array<core::stringw>& value, bool extraFlag);

    core::array<core::stringw> getArray() override;
    void setArray(core::array<core::stringw> arr) override;

    E_ATTRIBUTE_TYPE getType() const override { return EAT_STRINGWARRAY; }
    const wchar_t* getTypeString() const override { return L"stringwarray"; }

    core::array<core::stringw> Strings;
};

// A pointer that is stored only: never followed, never freed.
class CUserPointerAttribute : public IAttribute
{
public:
    CUserPointerAttribute(const char* name, void* value, bool extraFlag);

    void* getUserPointer() override;
    s32 getInt() override;
    bool getBool() override;
    void setUserPointer(void* v) override;
    using IAttribute::setString;
    void setString(const char* text) override;

    E_ATTRIBUTE_TYPE getType() const override { return EAT_USER_POINTER; }
    const wchar_t* getTypeString() const override { return L"userPointer"; }

    // "0x" and the pointer in lower-case hex; target must have room for it.
    using IAttribute::getString;
    virtual void getString(char* target);

    void* Value;
};

} // namespace io
} // namespace vuz
