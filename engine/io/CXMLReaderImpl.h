#pragma once

#include "core/fast_atof.h"
#include "core/vuzAllocator.h"
#include "core/vuzArray.h"
#include "core/vuzString.h"
#include "io/IXMLReader.h"
#include "io/LittleEndian.h"

#include <cstddef>
#include <cstring>

namespace vuz {
namespace io {

// The whole document is loaded and converted to char_type once; parsing then
// walks a pointer through it. Every scan also stops at the zero unit that
// always ends the text, so malformed input ends the document instead of
// running past the block. A zero unit (NUL) within the file would end the
// document early, the rest unread: such a text is refused whole, the reader
// left empty, and nulAt() tells where it stood.
template <class char_type, class superclass>
class CXMLReaderImpl : public IVuzXMLReader<char_type, superclass>
{
public:
    // The callback is used only during construction; it is deleted here when asked.
    explicit CXMLReaderImpl(IFileReadCallBack* callback, bool deleteCallBack = true)
        : TextData(nullptr), P(nullptr), TextBegin(nullptr), TextSize(0), NulAt(-1), CurrentNodeType(XN_NONE),
          SourceFormat(TF_ASCII), TargetFormat(ownFormat()), IsEmptyElement(false)
    {
        if (!callback)
            return;

        // A text that fails to load leaves the reader empty: its first read() is false.
        readFile(callback);
        if (deleteCallBack)
            delete callback;

        createSpecialCharacterList();
        P = TextBegin;
    }

    ~CXMLReaderImpl() override
    {
        if (TextData)
            TextAllocator.deallocate(TextData);
    }

    bool read() override
    {
        // An empty element reports its own end before anything else is parsed.
        if (IsEmptyElement) {
            CurrentNodeType = XN_ELEMENT_END;
            IsEmptyElement = false;
            Attributes.clear();
            return true;
        }

        if (!TextBegin || !P)
            return false;
        if (P - TextBegin >= static_cast<std::ptrdiff_t>(TextSize) - 1)
            return false;
        if (*P == 0)
            return false;

        return parseCurrentNode();
    }

    EXML_NODE getNodeType() const override { return CurrentNodeType; }

    s32 getAttributeCount() const override { return static_cast<s32>(Attributes.size()); }

    const char_type* getAttributeName(s32 idx) const override
    {
        if (static_cast<u32>(idx) >= Attributes.size())
            return nullptr;
        return Attributes[static_cast<u32>(idx)].Name.c_str();
    }

    const char_type* getAttributeValue(s32 idx) const override
    {
        if (static_cast<u32>(idx) >= Attributes.size())
            return nullptr;
        return Attributes[static_cast<u32>(idx)].Value.c_str();
    }

    const char_type* getAttributeValue(const char_type* name) const override
    {
        const SAttribute* attr = getAttributeByName(name);
        return attr ? attr->Value.c_str() : nullptr;
    }

    const char_type* getAttributeValueSafe(const char_type* name) const override
    {
        const SAttribute* attr = getAttributeByName(name);
        return attr ? attr->Value.c_str() : EmptyString.c_str();
    }

    s32 getAttributeValueAsInt(const char_type* name) const override
    {
        return truncateToS32(getAttributeValueAsFloat(name));
    }

    s32 getAttributeValueAsInt(s32 idx) const override { return truncateToS32(getAttributeValueAsFloat(idx)); }

    f32 getAttributeValueAsFloat(const char_type* name) const override
    {
        const SAttribute* attr = getAttributeByName(name);
        return attr ? toFloat(attr->Value) : 0.f;
    }

    f32 getAttributeValueAsFloat(s32 idx) const override
    {
        if (static_cast<u32>(idx) >= Attributes.size())
            return 0.f;
        return toFloat(Attributes[static_cast<u32>(idx)].Value);
    }

    const char_type* getNodeName() const override { return NodeName.c_str(); }
    const char_type* getNodeData() const override { return NodeName.c_str(); }
    bool isEmptyElement() const override { return IsEmptyElement; }
    ETEXT_FORMAT getSourceFormat() const override { return SourceFormat; }
    ETEXT_FORMAT getParserFormat() const override { return TargetFormat; }

    // The byte at which the file's first NUL unit starts; -1 when it has none.
    s64 nulAt() const { return NulAt; }

private:
    struct SAttribute
    {
        core::string<char_type> Name;
        core::string<char_type> Value;
    };

    static ETEXT_FORMAT ownFormat()
    {
        if (sizeof(char_type) == 1)
            return TF_UTF8;
        if (sizeof(char_type) == 2)
            return TF_UTF16_LE;
        return TF_UTF32_LE;
    }

    static bool isLittleEndian(ETEXT_FORMAT f)
    {
        return f == TF_ASCII || f == TF_UTF8 || f == TF_UTF16_LE || f == TF_UTF32_LE;
    }

    static bool isWhiteSpace(char_type c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    // Numbers are read from the low byte of each character.
    static f32 toFloat(const core::string<char_type>& value)
    {
        const core::stringc narrow(value);
        return core::fast_atof(narrow.c_str());
    }

    // Truncates toward zero; values beyond s32 saturate and NaN gives 0, as
    // the hardware conversion does, instead of being undefined.
    static s32 truncateToS32(f32 value)
    {
        if (value != value)
            return 0;
        if (value >= 2147483648.f)
            return 2147483647;
        if (value < -2147483648.f)
            return -2147483647 - 1;
        return static_cast<s32>(value);
    }

    const SAttribute* getAttributeByName(const char_type* name) const
    {
        if (!name)
            return nullptr;
        for (u32 i = 0; i < Attributes.size(); ++i)
            if (Attributes[i].Name == name)
                return &Attributes[i];
        return nullptr;
    }

    // --- loading ---

    // Units are taken little-endian, then reversed when the source's byte
    // order differs from the reader's.
    static u32 readUnit(const u8* p, u32 unitSize, bool swapBytes)
    {
        if (unitSize == 2) {
            const u32 unit = readLE16(p);
            return swapBytes ? (((unit & 0xFFu) << 8) | (unit >> 8)) : unit;
        }
        const u32 unit = readLE32(p);
        if (!swapBytes)
            return unit;
        return ((unit & 0xFFu) << 24) | ((unit & 0xFF00u) << 8) | ((unit >> 8) & 0xFF00u) | (unit >> 24);
    }

    // 16-bit units widen with zero extension; the 8-bit reader keeps the low byte.
    static char_type fromUnit(u32 unit)
    {
        if constexpr (sizeof(char_type) == 1)
            return static_cast<char_type>(static_cast<u8>(unit & 0xFFu));
        else
            return static_cast<char_type>(unit);
    }

    bool readFile(IFileReadCallBack* callback)
    {
        const s32 size = callback->getSize();
        if (size < 0)
            return false;

        // At least four zero bytes follow the text, and the block is a whole
        // number of 4-byte units, so every conversion ends on a zero unit that
        // lies inside the block, whatever the file's size.
        const std::size_t blockSize = (static_cast<std::size_t>(size) + 3) / 4 * 4 + 4;
        u8* raw = ByteAllocator.allocate(blockSize);
        const s32 got = callback->read(raw, size);
        if (got <= 0) {
            ByteAllocator.deallocate(raw);
            return false;
        }
        for (std::size_t i = static_cast<std::size_t>(size); i < blockSize; ++i)
            raw[i] = 0;

        if (raw[0] == 0 && raw[1] == 0 && raw[2] == 0xFE && raw[3] == 0xFF)
            SourceFormat = TF_UTF32_BE;
        else if (raw[0] == 0xFF && raw[1] == 0xFE && raw[2] == 0 && raw[3] == 0)
            SourceFormat = TF_UTF32_LE;
        else if (raw[0] == 0xFE && raw[1] == 0xFF)
            SourceFormat = TF_UTF16_BE;
        else if (raw[0] == 0xFF && raw[1] == 0xFE)
            SourceFormat = TF_UTF16_LE;
        else
            SourceFormat = TF_ASCII;

        NulAt = firstNul(raw, static_cast<u32>(size), unitSizeOf(SourceFormat));
        if (NulAt >= 0) {
            ByteAllocator.deallocate(raw);
            return false;
        }

        const bool swapBytes = isLittleEndian(SourceFormat) != isLittleEndian(TargetFormat);
        const u32 rawTextSize = static_cast<u32>(size) + 4;

        switch (SourceFormat) {
        case TF_UTF16_BE:
        case TF_UTF16_LE:
            TextSize = rawTextSize / 2;
            convertUnits(raw, blockSize, 2, swapBytes);
            ByteAllocator.deallocate(raw);
            break;
        case TF_UTF32_BE:
        case TF_UTF32_LE:
            TextSize = rawTextSize / 4;
            if constexpr (sizeof(char_type) == 4) {
                convertInPlace(raw, blockSize, swapBytes);
            } else {
                convertUnits(raw, blockSize, 4, swapBytes);
                ByteAllocator.deallocate(raw);
            }
            break;
        default:
            TextSize = rawTextSize;
            if constexpr (sizeof(char_type) == 1) {
                TextData = reinterpret_cast<char_type*>(raw);
            } else {
                // Sign extension is intended: byte 0xE9 becomes -23, there is no UTF-8 decoding.
                TextData = TextAllocator.allocate(blockSize);
                for (std::size_t i = 0; i < blockSize; ++i)
                    TextData[i] = static_cast<char_type>(static_cast<s8>(raw[i]));
                ByteAllocator.deallocate(raw);
            }
            TextBegin = TextData;
            break;
        }
        return true;
    }

    static u32 unitSizeOf(ETEXT_FORMAT format)
    {
        if (format == TF_UTF16_BE || format == TF_UTF16_LE)
            return 2;
        if (format == TF_UTF32_BE || format == TF_UTF32_LE)
            return 4;
        return 1;
    }

    // The first whole unit after the mark that is zero, as its byte; a cut
    // unit at the end is no character and is not looked at.
    static s64 firstNul(const u8* raw, u32 size, u32 unitSize)
    {
        if (unitSize == 1) {
            const void* zero = std::memchr(raw, 0, size);
            return zero ? static_cast<const u8*>(zero) - raw : -1;
        }
        for (u32 at = unitSize; at + unitSize <= size; at += unitSize) {
            u32 bits = 0;
            for (u32 k = 0; k < unitSize; ++k)
                bits |= raw[at + k];
            if (bits == 0)
                return at;
        }
        return -1;
    }

    // Copies every unit after the mark, the trailing zero units included.
    void convertUnits(const u8* raw, std::size_t blockSize, u32 unitSize, bool swapBytes)
    {
        const std::size_t count = blockSize / unitSize - 1;
        TextData = TextAllocator.allocate(count);
        for (std::size_t i = 0; i < count; ++i)
            TextData[i] = fromUnit(readUnit(raw + (i + 1) * unitSize, unitSize, swapBytes));
        TextBegin = TextData;
    }

    // A 4-byte source in the wide reader keeps its block; only the byte order changes.
    void convertInPlace(u8* raw, std::size_t blockSize, bool swapBytes)
    {
        char_type* text = reinterpret_cast<char_type*>(raw);
        for (std::size_t i = 0; i < blockSize / 4; ++i) {
            const u32 unit = readUnit(raw + i * 4, 4, swapBytes);
            text[i] = fromUnit(unit);
        }
        TextData = text;
        TextBegin = text + 1;
    }

    void createSpecialCharacterList()
    {
        // Replacement character first, then the entity name as written after '&'.
        SpecialCharacters.push_back(core::string<char_type>("&amp;"));
        SpecialCharacters.push_back(core::string<char_type>("<lt;"));
        SpecialCharacters.push_back(core::string<char_type>(">gt;"));
        SpecialCharacters.push_back(core::string<char_type>("\"quot;"));
        SpecialCharacters.push_back(core::string<char_type>("'apos;"));
    }

    // --- parsing ---

    bool parseCurrentNode()
    {
        const char_type* start = P;
        while (*P != '<' && *P)
            ++P;
        // Text after the last tag is never reported.
        if (!*P)
            return false;

        if (P - start > 0 && setText(start, P))
            return true;

        ++P;
        switch (*P) {
        case '/':
            parseClosingXMLElement();
            break;
        case '?':
            ignoreDefinition();
            break;
        case '!':
            if (!parseCDATA())
                parseComment();
            break;
        default:
            parseOpeningXMLElement();
            break;
        }
        return true;
    }

    // Kept: stored files rely on one or two whitespace characters between
    // tags being dropped while longer runs arrive as text.
    bool setText(const char_type* start, const char_type* end)
    {
        if (end - start < 3) {
            bool onlyWhiteSpace = true;
            for (const char_type* c = start; c != end; ++c)
                if (!isWhiteSpace(*c))
                    onlyWhiteSpace = false;
            if (onlyWhiteSpace)
                return false;
        }

        replaceSpecialCharacters(start, static_cast<u32>(end - start), NodeName);
        CurrentNodeType = XN_TEXT;
        return true;
    }

    void ignoreDefinition()
    {
        CurrentNodeType = XN_UNKNOWN;
        while (*P != '>' && *P)
            ++P;
        if (*P)
            ++P;
    }

    void parseClosingXMLElement()
    {
        CurrentNodeType = XN_ELEMENT_END;
        IsEmptyElement = false;
        Attributes.clear();

        ++P;
        const char_type* beginClose = P;
        while (*P != '>' && *P)
            ++P;
        NodeName = core::string<char_type>(beginClose, static_cast<u32>(P - beginClose));
        if (*P)
            ++P;
    }

    // P is at the '!'.
    bool parseCDATA()
    {
        if (P[1] != '[')
            return false;

        CurrentNodeType = XN_CDATA;

        // The "![CDATA[" is skipped without being compared.
        for (int i = 0; i < 8; ++i) {
            if (!*P)
                return true;
            ++P;
        }

        const char_type* cDataBegin = P;
        for (const char_type* q = P; *q; ++q) {
            if (q[0] == ']' && q[1] == ']' && q[2] == '>') {
                NodeName = core::string<char_type>(cDataBegin, static_cast<u32>(q - cDataBegin));
                P = q + 3;
                return true;
            }
        }

        NodeName = core::string<char_type>();
        while (*P)
            ++P;
        return true;
    }

    // P is at the '!'. Kept: a '>' inside a comment ends it early, and a
    // document type declaration comes out as a comment.
    void parseComment()
    {
        CurrentNodeType = XN_COMMENT;
        const char_type* commentBegin = P;

        int count = 1;
        ++P;
        while (*P) {
            if (*P == '>')
                --count;
            else if (*P == '<')
                ++count;
            if (count == 0)
                break;
            ++P;
        }

        if (!*P) {
            // Unterminated: the rest of the text, from where the name would start.
            const char_type* nameBegin = commentBegin + 1;
            for (int i = 0; i < 2 && *nameBegin; ++i)
                ++nameBegin;
            NodeName = core::string<char_type>(nameBegin, static_cast<u32>(P - nameBegin));
            return;
        }

        // From the third character after "<!" to two characters before the '>'.
        const std::ptrdiff_t length = (P - commentBegin) - 5;
        if (length > 0)
            NodeName = core::string<char_type>(commentBegin + 3, static_cast<u32>(length));
        else
            NodeName = core::string<char_type>();
        ++P;
    }

    void parseOpeningXMLElement()
    {
        CurrentNodeType = XN_ELEMENT;
        IsEmptyElement = false;
        Attributes.clear();

        const char_type* startName = P;
        while (*P != '>' && !isWhiteSpace(*P) && *P)
            ++P;
        const char_type* endName = P;

        while (*P != '>') {
            // The text ended inside the tag: keep what was read, leave the name.
            if (!*P)
                return;

            if (isWhiteSpace(*P)) {
                ++P;
                continue;
            }
            if (*P == '/') {
                ++P;
                IsEmptyElement = true;
                break;
            }
            if (!parseAttribute())
                return;
        }

        if (endName > startName && *(endName - 1) == '/') {
            --endName;
            IsEmptyElement = true;
        }

        NodeName = core::string<char_type>(startName, static_cast<u32>(endName - startName));
        if (*P)
            ++P;
    }

    // False when the text ends before the attribute is complete; P is then at
    // the terminator.
    bool parseAttribute()
    {
        const char_type* attributeNameBegin = P;
        while (!isWhiteSpace(*P) && *P != '=' && *P)
            ++P;
        const char_type* attributeNameEnd = P;
        if (!*P)
            return false;

        // One character after the name, then anything up to a quote: this
        // takes "a = 'v'" as well as "a='v'", and lets an unquoted value run on.
        ++P;
        while (*P != '"' && *P != '\'' && *P)
            ++P;
        if (!*P)
            return false;

        const char_type quote = *P;
        ++P;
        const char_type* attributeValueBegin = P;
        while (*P != quote && *P)
            ++P;
        if (!*P)
            return false;
        const char_type* attributeValueEnd = P;
        ++P;

        // Filled where it is kept: a long value copied on its way in took
        // a block of its size for each copy.
        Attributes.push_back(SAttribute());
        SAttribute& attr = Attributes.getLast();
        attr.Name.append(attributeNameBegin, static_cast<u32>(attributeNameEnd - attributeNameBegin));
        replaceSpecialCharacters(attributeValueBegin, static_cast<u32>(attributeValueEnd - attributeValueBegin),
                                 attr.Value);
        return true;
    }

    // Compares name with the text at s, stopping at the first difference; the
    // names hold no zero, so the text's terminator ends the comparison.
    static bool startsWith(const char_type* s, const char_type* name, u32 length)
    {
        for (u32 i = 0; i < length; ++i)
            if (s[i] != name[i])
                return false;
        return true;
    }

    // The length characters from text, entities replaced, into out. The
    // result is never longer: sized once, it is never copied whole per
    // entity, which made a long text full of them load in minutes.
    void replaceSpecialCharacters(const char_type* text, u32 length, core::string<char_type>& out) const
    {
        out = core::string<char_type>();
        out.reallocate(length + 1);
        const s32 size = static_cast<s32>(length);
        const auto findAmpersand = [&](s32 from) {
            for (s32 i = from; i < size; ++i)
                if (text[i] == '&')
                    return i;
            return -1;
        };

        s32 pos = findAmpersand(0);
        s32 oldPos = 0;
        // Kept: an '&' among the last two characters is never looked at.
        while (pos != -1 && pos < size - 2) {
            s32 specialChar = -1;
            for (u32 i = 0; i < SpecialCharacters.size(); ++i) {
                const core::string<char_type>& entry = SpecialCharacters[i];
                const s32 nameLength = static_cast<s32>(entry.size()) - 1;
                // A name running past the text does not match, as at its end.
                if (pos + 1 + nameLength <= size
                    && startsWith(text + pos + 1, entry.c_str() + 1, static_cast<u32>(nameLength))) {
                    specialChar = static_cast<s32>(i);
                    break;
                }
            }

            if (specialChar != -1) {
                const core::string<char_type>& entry = SpecialCharacters[static_cast<u32>(specialChar)];
                out.append(text + oldPos, static_cast<u32>(pos - oldPos));
                out.append(entry[0]);
                pos += static_cast<s32>(entry.size());
            } else {
                out.append(text + oldPos, static_cast<u32>(pos - oldPos + 1));
                pos += 1;
            }

            oldPos = pos;
            pos = findAmpersand(pos);
        }

        if (oldPos < size)
            out.append(text + oldPos, static_cast<u32>(size - oldPos));
    }

    char_type* TextData;
    const char_type* P;
    char_type* TextBegin;
    u32 TextSize;
    s64 NulAt;
    EXML_NODE CurrentNodeType;
    ETEXT_FORMAT SourceFormat;
    ETEXT_FORMAT TargetFormat;
    core::string<char_type> NodeName;
    core::string<char_type> EmptyString;
    bool IsEmptyElement;
    core::array<core::string<char_type>> SpecialCharacters;
    core::array<SAttribute> Attributes;

    core::vuzAllocator<char_type> TextAllocator;
    core::vuzAllocator<u8> ByteAllocator;
};

} // namespace io
} // namespace vuz
