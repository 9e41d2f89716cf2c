/*
 * Keeps an ordered list of named, typed values and moves it to and from XML. Items holds the
 * attributes in order; access by name goes through position, which builds the name index on first
 * use, and access by number goes through getAttributeAt. The typed methods below find an attribute
 * and let it convert to or from the asked type. Adding goes through append, while clear and
 * setText, which take attributes out, also discard the index. write names elements after the
 * attribute's type string, and read picks the kind to create from that same string.
 */
#include "io/CAttributes.h"

#include "io/CAttributeImpl.h"
#include "io/CNumbersAttribute.h"
#include "io/IXMLWriter.h"
#include "io/TextFormats.h"
#include "video/IVideoDriver.h"

#include <cstring>
#include <cwchar>
#include <vector>

namespace vuz {
namespace io {

namespace {

// Stands in for a null elementName in both write and read. The two must agree, because read looks
// for the closing tag of this name to know where the block ends.
const wchar_t* const DEFAULT_BLOCK_NAME = L"attributes";

// A null text equals nothing, not even another null, so a reader node without a name never matches
// a block or kind name.
bool sameText(const wchar_t* a, const wchar_t* b) { return a && b && std::wcscmp(a, b) == 0; }

// N of a name "valueN" as written (no sign, no leading zero) when it is below
// count; -1 for any other name.
s32 stringArrayIndex(const wchar_t* name, s32 count)
{
    // The length of "value" without its terminator. wcsncmp stops at the first difference, so a
    // name shorter than this fails there and name + prefix is only formed when the whole prefix is
    // present.
    const u32 prefix = 5;
    if (!name || std::wcsncmp(name, L"value", prefix) != 0)
        return -1;
    const wchar_t* digits = name + prefix;
    // Refuses a bare "value" and numbers such as "value01", which would otherwise land on the same
    // slot as "value1". A single "value0" passes, since nothing follows its zero.
    if (!*digits || (digits[0] == L'0' && digits[1]))
        return -1;
    s32 index = 0;
    for (const wchar_t* d = digits; *d; ++d) {
        if (*d < L'0' || *d > L'9')
            return -1;
        // With count 12, "value11" gives 1, then 11, and is accepted; "value12" gives 1, then 12,
        // and is refused. Testing after every digit means index is below count before each
        // multiplication, so a long run of digits ends early instead of growing. A count of zero
        // or less refuses every name at the first digit.
        index = index * 10 + (*d - L'0');
        if (index >= count)
            return -1;
    }
    return index;
}

} // namespace

// The driver may be null. When there is one, the list holds its own reference to it until the
// destructor, and hands the pointer to the texture attributes it creates.
CAttributes::CAttributes(video::IVideoDriver* driver) : Driver(driver)
{
    if (Driver)
        Driver->grab();
}

CAttributes::~CAttributes()
{
    // The attributes go before the driver, because texture attributes were given this same driver
    // pointer.
    clear();
    if (Driver)
        Driver->drop();
}

// --- lookup

IAttribute* CAttributes::getAttributeP(const char* attributeName) const
{
    // The attribute returned stays owned by the list: callers use it at once and do not drop it.
    // Null stands for an unknown or null name, and the typed getters turn that into their default
    // value.
    const s32 index = position(attributeName);
    return index < 0 ? nullptr : Items[static_cast<u32>(index)];
}

// Gives the place of the first attribute with this name, or -1 for an unknown or null name.
// Although const, it fills Index and Indexed on the first call after a reset, so even a plain
// lookup can write to the list's state.
s32 CAttributes::position(const char* attributeName) const
{
    if (!attributeName)
        return -1;
    // Built only when a lookup needs it, so filling a long list without lookups costs no indexing.
    // Attributes named a, b, a give a at 0 and b at 1; the third is reached only by its number.
    if (!Indexed) {
        // Later attributes of a name never displace the first.
        for (u32 i = 0; i < Items.size(); ++i)
            Index.emplace(Items[i]->Name.c_str(), i);
        Indexed = true;
    }
    const auto found = Index.find(attributeName);
    return found == Index.end() ? -1 : static_cast<s32>(found->second);
}

// The range check takes negative numbers too, so the -1 that findAttribute gives for an unknown
// name can be passed on to the methods taking an index: getters answer their default and setters
// do nothing.
IAttribute* CAttributes::getAttributeAt(s32 index) const
{
    if (index < 0 || static_cast<u32>(index) >= Items.size())
        return nullptr;
    return Items[static_cast<u32>(index)];
}

// Takes over the reference that came with creating the attribute. Nothing is grabbed here, so the
// caller must not drop it afterwards; clear or setText does that later.
void CAttributes::append(IAttribute* attribute)
{
    Items.push_back(attribute);
    // An index that exists must learn of the new place, or the name would seem unknown. emplace
    // leaves an earlier attribute of the same name in charge. Without an index nothing is needed,
    // as the next lookup goes through all of Items.
    if (Indexed)
        Index.emplace(attribute->Name.c_str(), Items.size() - 1);
}

// Must follow any change that moves or removes attributes, since the index stores positions. Both
// steps belong together: an emptied Index with Indexed still true would make every lookup fail.
void CAttributes::dropIndex()
{
    Index.clear();
    Indexed = false;
}

u32 CAttributes::getAttributeCount() const { return Items.size(); }

// The pointer leads into the attribute's own name and is good only while that attribute lives, so
// copy the text before clearing the list or removing the attribute.
const char* CAttributes::getAttributeName(s32 index)
{
    IAttribute* a = getAttributeAt(index);
    return a ? a->Name.c_str() : nullptr;
}

// EAT_UNKNOWN here means that no attribute has this name; for one that exists, the attribute
// itself answers.
E_ATTRIBUTE_TYPE CAttributes::getAttributeType(const char* attributeName)
{
    IAttribute* a = getAttributeP(attributeName);
    return a ? a->getType() : EAT_UNKNOWN;
}

E_ATTRIBUTE_TYPE CAttributes::getAttributeType(s32 index)
{
    IAttribute* a = getAttributeAt(index);
    return a ? a->getType() : EAT_UNKNOWN;
}

const wchar_t* CAttributes::getAttributeTypeString(const char* attributeName)
{
    IAttribute* a = getAttributeP(attributeName);
    return a ? a->getTypeString() : L"unknown";
}

const wchar_t* CAttributes::getAttributeTypeString(s32 index)
{
    IAttribute* a = getAttributeAt(index);
    return a ? a->getTypeString() : L"unknown";
}

bool CAttributes::existsAttribute(const char* attributeName) { return getAttributeP(attributeName) != nullptr; }

// When several attributes share a name this gives the first. The number holds until an attribute
// is removed, because removal shifts the later ones down by one.
s32 CAttributes::findAttribute(const char* attributeName) { return position(attributeName); }

void CAttributes::clear()
{
    // Gives up the list's reference only; an attribute grabbed elsewhere lives on. The index has
    // to go as well, or names would still lead to positions in the emptied list.
    for (u32 i = 0; i < Items.size(); ++i)
        Items[i]->drop();
    Items.clear();
    dropIndex();
}

// --- XML

bool CAttributes::write(IXMLWriter* writer, bool writeXMLHeader, const wchar_t* elementName)
{
    // The result tells only whether there was a writer; what the writer's own calls achieve is not
    // looked at.
    if (!writer)
        return false;
    if (writeXMLHeader)
        writer->writeXMLHeader();

    const wchar_t* block = elementName ? elementName : DEFAULT_BLOCK_NAME;
    // The false leaves the element open so that the attributes nest inside it; the writeClosingTag
    // at the end is its counterpart and must use the same name.
    writer->writeElement(block, false);
    writer->writeLineBreak();

    for (u32 i = 0; i < Items.size(); ++i) {
        IAttribute* a = Items[i];
        const core::stringw name(a->Name);
        // An array has no single value, so it spreads over numbered XML attributes. An array n
        // holding x and y becomes name="n" count="2" value0="x" value1="y". The names and values
        // lists run in parallel, so each push to one needs its push to the other.
        if (a->getType() == EAT_STRINGWARRAY) {
            const core::array<core::stringw> strings = a->getArray();
            core::array<core::stringw> names;
            core::array<core::stringw> values;
            names.push_back(core::stringw(L"name"));
            values.push_back(name);
            names.push_back(core::stringw(L"count"));
            values.push_back(core::stringw(static_cast<int>(strings.size())));
            for (u32 k = 0; k < strings.size(); ++k) {
                // Counting from 0 without padding is the very form stringArrayIndex accepts on
                // reading; another spelling would leave those slots empty.
                names.push_back(core::stringw(L"value") + core::stringw(static_cast<int>(k)));
                values.push_back(strings[k]);
            }
            writer->writeElement(a->getTypeString(), true, names, values);
        } else {
            // The type string serves as the element name, so a changed getTypeString needs the
            // same change in the comparisons of readAttributeFromXML. The extraFlag is not
            // written, and attributes read back have it false.
            const core::stringw value = a->getStringW();
            writer->writeElement(a->getTypeString(), true, L"name", name.c_str(), L"value", value.c_str());
        }
        writer->writeLineBreak();
    }

    writer->writeClosingTag(block);
    writer->writeLineBreak();
    return true;
}

bool CAttributes::read(IXMLReader* reader, bool readCurrentElementOnly, const wchar_t* elementName)
{
    if (!reader)
        return false;
    // The old content goes before the element name is checked, so a false result caused by the
    // wrong element leaves an empty list. Only a null reader leaves the list as it was.
    clear();

    const wchar_t* block = elementName ? elementName : DEFAULT_BLOCK_NAME;
    // With readCurrentElementOnly the reader must already stand on the block's opening element.
    // Without it there is no search for that element: reading starts from wherever the reader is,
    // and elements of a known kind met before the block are taken as well.
    if (readCurrentElementOnly && !sameText(reader->getNodeName(), block))
        return false;

    while (reader->read()) {
        switch (reader->getNodeType()) {
        case XN_ELEMENT:
            readAttributeFromXML(reader);
            break;
        case XN_ELEMENT_END:
            // Only the closing tag of the block ends the loop; closing tags of other elements are
            // passed over. The reader is left on that tag, so the caller can go on reading behind
            // it.
            if (sameText(reader->getNodeName(), block))
                return true;
            break;
        default:
            break;
        }
    }
    // A document that ends inside the block still counts as read.
    return true;
}

void CAttributes::readAttributeFromXML(IXMLReader* reader)
{
    const wchar_t* element = reader->getNodeName();
    if (!element)
        return;
    // The attribute's name is kept 8-bit. nameText has to stay alive for the whole method, because
    // name points into it and is passed to the constructors below.
    const core::stringc nameText(reader->getAttributeValue(L"name"));
    const char* name = nameText.c_str();
    const ETEXT_FORMAT source = reader->getSourceFormat();

    if (sameText(element, L"stringwarray")) {
        // The number comes from the document, so it is limited before it sizes the list of slots.
        // Zero or less gives no slots and an empty array, which is still added under its name.
        s32 count = reader->getAttributeValueAsInt(L"count");
        // Values the element lacks read as empty strings, up to the limit.
        if (count > MAX_STRING_ARRAY_COUNT)
            count = MAX_STRING_ARRAY_COUNT;
        // One pass over the element's attributes, the first of a name kept:
        // asking the reader for each value by name scanned them all each time.
        std::vector<const wchar_t*> values(count > 0 ? static_cast<size_t>(count) : 0, nullptr);
        // With count 3 and the attributes name, count, value2="c", value0="a", the slots become a,
        // null, c, and the array ends up as "a", "", "c". The order inside the element does not
        // matter, and name and count fall out because stringArrayIndex answers -1 for them.
        const s32 present = reader->getAttributeCount();
        for (s32 a = 0; a < present; ++a) {
            const s32 index = stringArrayIndex(reader->getAttributeName(a), count);
            // Only the reader's pointers are stored here. They are copied into strings before this
            // method returns, and so before the next read moves the reader on.
            if (index >= 0 && !values[static_cast<size_t>(index)])
                values[static_cast<size_t>(index)] = reader->getAttributeValue(a);
        }
        core::array<core::stringw> strings;
        strings.reallocate(static_cast<u32>(values.size()));
        for (const wchar_t* value : values) {
            strings.push_back(core::stringw(value));
            // Works on the copy already in the array, in place, so the reader's own text is not
            // touched.
            decodeAsWritten(strings.getLast(), source);
        }
        append(new CStringWArrayAttribute(name, strings, false));
        return;
    }

    // The kind is chosen by an exact comparison of the whole name, so "color" does not catch
    // "colorf" and the order of the tests is free. The values given are only starting values, as
    // the text is set afterwards. An enum starts without literals, since the XML form carries
    // none, and a texture needs the driver to find its texture by name.
    IAttribute* a = nullptr;
    if (sameText(element, L"enum"))
        a = new CEnumAttribute(name, "", nullptr, false);
    else if (sameText(element, L"color"))
        a = new CColorAttribute(name, video::SColor(), false);
    else if (sameText(element, L"colorf"))
        a = new CColorfAttribute(name, video::SColorf(0, 0, 0, 1), false);
    else if (sameText(element, L"float"))
        a = new CFloatAttribute(name, 0.0f, false);
    else if (sameText(element, L"int"))
        a = new CIntAttribute(name, 0, false);
    else if (sameText(element, L"bool"))
        a = new CBoolAttribute(name, false, false);
    else if (sameText(element, L"string"))
        a = new CStringAttribute(name, "", false);
    else if (sameText(element, L"texture"))
        a = new CTextureAttribute(name, nullptr, Driver, false);
    else if (sameText(element, L"vector3d"))
        a = new CVector3DAttribute(name, core::vector3df(0, 0, 0), false);
    else if (sameText(element, L"position"))
        a = new CPosition2DAttribute(name, core::position2di(0, 0), false);
    else if (sameText(element, L"rect"))
        a = new CRectAttribute(name, core::rect<s32>(0, 0, 0, 0), false);
    else if (sameText(element, L"matrix"))
        a = new CMatrixAttribute(name, core::matrix4(), false);
    else if (sameText(element, L"quaternion"))
        a = new CQuaternionAttribute(name, core::quaternion(0, 0, 0, 1), false);
    else if (sameText(element, L"box3d"))
        a = new CBBoxAttribute(name, core::aabbox3df(-1, -1, -1, 1, 1, 1), false);
    else if (sameText(element, L"plane"))
        a = new CPlaneAttribute(name, core::plane3df(), false);
    else if (sameText(element, L"triangle"))
        a = new CTriangleAttribute(name, core::triangle3df(), false);
    else if (sameText(element, L"line2d"))
        a = new CLine2dAttribute(name, core::line2df(0, 0, 1, 1), false);
    else if (sameText(element, L"line3d"))
        a = new CLine3dAttribute(name, core::line3df(0, 0, 0, 1, 1, 1), false);

    // Everything else, the block's own element included, adds nothing.
    if (!a)
        return;
    // Only the "string" branch above makes an attribute of this type, which is what makes the cast
    // below valid. Plain setString would take the text without its source format, and so could not
    // keep the characters beside the narrowed units.
    if (a->getType() == EAT_STRING) {
        // Names come back byte for byte from the units, texts whole from the characters.
        static_cast<CStringAttribute*>(a)->setReadText(reader->getAttributeValue(L"value"), source);
        append(a);
        return;
    }
    // A missing "value" arrives as null, which every kind reads as empty text.
    a->setString(reader->getAttributeValue(L"value"));
    append(a);
}

// --- int

void CAttributes::addInt(const char* attributeName, s32 value, bool extraFlag)
{
    // Like the other add methods, this does not look for the name first. Adding a name twice keeps
    // both attributes; lookups by name go on finding the first, and the second is reached by its
    // number.
    append(new CIntAttribute(attributeName, value, extraFlag));
}

// An existing attribute keeps its kind and does the conversion itself: setting 3 on a float
// attribute calls that attribute's setInt and it stays a float. Only an unknown name creates an
// int attribute, with extraFlag false. The setters by name for the other value types follow the
// same pattern.
void CAttributes::setAttribute(const char* attributeName, s32 value)
{
    if (IAttribute* a = getAttributeP(attributeName))
        a->setInt(value);
    else
        append(new CIntAttribute(attributeName, value, false));
}

// The 0 for an unknown name looks the same as a stored 0; ask existsAttribute first where the
// difference matters.
s32 CAttributes::getAttributeAsInt(const char* attributeName)
{
    IAttribute* a = getAttributeP(attributeName);
    return a ? a->getInt() : 0;
}

s32 CAttributes::getAttributeAsInt(s32 index)
{
    IAttribute* a = getAttributeAt(index);
    return a ? a->getInt() : 0;
}

// Setting by number never adds an attribute: a number outside the list changes nothing and reports
// nothing. The other setters by number behave the same way.
void CAttributes::setAttribute(s32 index, s32 value)
{
    if (IAttribute* a = getAttributeAt(index))
        a->setInt(value);
}

// --- float

void CAttributes::addFloat(const char* attributeName, f32 value, bool extraFlag)
{
    append(new CFloatAttribute(attributeName, value, extraFlag));
}

void CAttributes::setAttribute(const char* attributeName, f32 value)
{
    // The name decides, not the type: an int attribute already called this receives the value
    // through its own setFloat, and no second attribute appears.
    if (IAttribute* a = getAttributeP(attributeName))
        a->setFloat(value);
    else
        append(new CFloatAttribute(attributeName, value, false));
}

f32 CAttributes::getAttributeAsFloat(const char* attributeName)
{
    IAttribute* a = getAttributeP(attributeName);
    return a ? a->getFloat() : 0.0f;
}

f32 CAttributes::getAttributeAsFloat(s32 index)
{
    IAttribute* a = getAttributeAt(index);
    return a ? a->getFloat() : 0.0f;
}

void CAttributes::setAttribute(s32 index, f32 value)
{
    if (IAttribute* a = getAttributeAt(index))
        a->setFloat(value);
}

// --- 8-bit text

void CAttributes::addString(const char* attributeName, const char* value, bool extraFlag)
{
    append(new CStringAttribute(attributeName, value, extraFlag));
}

// A null text removes the attribute instead of setting it.
template <typename T>
void CAttributes::setText(const char* attributeName, const T* value)
{
    // T is char or wchar_t, and through overloading it picks both the setString and the
    // CStringAttribute constructor of that width, so the text is not converted here. A null text
    // for an unknown name does nothing.
    const s32 index = findAttribute(attributeName);
    if (index >= 0) {
        if (value) {
            Items[static_cast<u32>(index)]->setString(value);
        } else {
            // The drop comes before the erase because erasing moves the next attribute into this
            // place; the other way round the wrong one would be released.
            Items[static_cast<u32>(index)]->drop();
            Items.erase(static_cast<u32>(index));
            // Every later position moves; the next lookup indexes them again.
            dropIndex();
        }
    } else if (value) {
        append(new CStringAttribute(attributeName, value, false));
    }
}

void CAttributes::setAttribute(const char* attributeName, const char* value) { setText(attributeName, value); }

core::stringc CAttributes::getAttributeAsString(const char* attributeName)
{
    IAttribute* a = getAttributeP(attributeName);
    return a ? a->getString() : core::stringc();
}

// The caller provides room for the whole text: the list cannot know the size.
void CAttributes::getAttributeAsString(const char* attributeName, char* target)
{
    if (!target)
        return;
    // The copy is complete before target is written, and the terminator is included: "abc" has
    // size 3 and takes 4 bytes. An unknown name writes just the terminator, so target then holds
    // an empty text.
    const core::stringc text = getAttributeAsString(attributeName);
    std::memcpy(target, text.c_str(), text.size() + 1);
}

core::stringc CAttributes::getAttributeAsString(s32 index)
{
    IAttribute* a = getAttributeAt(index);
    return a ? a->getString() : core::stringc();
}

void CAttributes::setAttribute(s32 index, const char* value)
{
    // Unlike the setter by name, null empties the text instead of removing the attribute, so
    // numbers a caller holds stay valid while looping over the list.
    if (IAttribute* a = getAttributeAt(index))
        a->setString(value ? value : "");
}

// --- wide text

void CAttributes::addString(const char* attributeName, const wchar_t* value, bool extraFlag)
{
    append(new CStringAttribute(attributeName, value, extraFlag));
}

void CAttributes::setAttribute(const char* attributeName, const wchar_t* value) { setText(attributeName, value); }

core::stringw CAttributes::getAttributeAsStringW(const char* attributeName)
{
    IAttribute* a = getAttributeP(attributeName);
    return a ? a->getStringW() : core::stringw();
}

void CAttributes::getAttributeAsStringW(const char* attributeName, wchar_t* target)
{
    if (!target)
        return;
    const core::stringw text = getAttributeAsStringW(attributeName);
    // memcpy counts bytes while size counts characters, hence the factor. "abc" takes 4
    // characters, which is 8 bytes where wchar_t has 2 and 16 where it has 4.
    std::memcpy(target, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

core::stringw CAttributes::getAttributeAsStringW(s32 index)
{
    IAttribute* a = getAttributeAt(index);
    return a ? a->getStringW() : core::stringw();
}

void CAttributes::setAttribute(s32 index, const wchar_t* value)
{
    if (IAttribute* a = getAttributeAt(index))
        a->setString(value ? value : L"");
}

// --- byte data

void CAttributes::addBinary(const char* attributeName, void* data, s32 dataSizeInBytes, bool extraFlag)
{
    append(new CBinaryAttribute(attributeName, data, dataSizeInBytes, extraFlag));
}

// The size argument sets this apart from the user pointer setter: the same pointer passed without
// a size is stored as a mere address, not as byte data.
void CAttributes::setAttribute(const char* attributeName, void* data, s32 dataSizeInBytes)
{
    if (IAttribute* a = getAttributeP(attributeName))
        a->setBinary(data, dataSizeInBytes);
    else
        append(new CBinaryAttribute(attributeName, data, dataSizeInBytes, false));
}

void CAttributes::getAttributeAsBinaryData(const char* attributeName, void* outData, s32 maxSizeInBytes)
{
    // An unknown name leaves outData untouched and there is no result to tell, so the caller
    // should fill the buffer beforehand or check the name first.
    if (IAttribute* a = getAttributeP(attributeName))
        a->getBinary(outData, maxSizeInBytes);
}

void CAttributes::getAttributeAsBinaryData(s32 index, void* outData, s32 maxSizeInBytes)
{
    if (IAttribute* a = getAttributeAt(index))
        a->getBinary(outData, maxSizeInBytes);
}

void CAttributes::setAttribute(s32 index, void* data, s32 dataSizeInBytes)
{
    if (IAttribute* a = getAttributeAt(index))
        a->setBinary(data, dataSizeInBytes);
}

// --- string arrays

void CAttributes::addArray(const char* attributeName, core::array<core::stringw> value, bool extraFlag)
{
    append(new CStringWArrayAttribute(attributeName, value, extraFlag));
}

void CAttributes::setAttribute(const char* attributeName, core::array<core::stringw> value)
{
    // Replaces the content only if the found attribute deals with arrays in its own setArray; its
    // kind is not changed to a string array.
    if (IAttribute* a = getAttributeP(attributeName))
        a->setArray(value);
    else
        append(new CStringWArrayAttribute(attributeName, value, false));
}

core::array<core::stringw> CAttributes::getAttributeAsArray(const char* attributeName)
{
    IAttribute* a = getAttributeP(attributeName);
    // An empty array is the answer both for an unknown name and for a stored array without
    // entries.
    return a ? a->getArray() : core::array<core::stringw>();
}

core::array<core::stringw> CAttributes::getAttributeAsArray(s32 index)
{
    IAttribute* a = getAttributeAt(index);
    return a ? a->getArray() : core::array<core::stringw>();
}

void CAttributes::setAttribute(s32 index, core::array<core::stringw> value)
{
    if (IAttribute* a = getAttributeAt(index))
        a->setArray(value);
}

// --- bool

void CAttributes::addBool(const char* attributeName, bool value, bool extraFlag)
{
    append(new CBoolAttribute(attributeName, value, extraFlag));
}

void CAttributes::setAttribute(const char* attributeName, bool value)
{
    if (IAttribute* a = getAttributeP(attributeName))
        a->setBool(value);
    else
        append(new CBoolAttribute(attributeName, value, false));
}

bool CAttributes::getAttributeAsBool(const char* attributeName)
{
    IAttribute* a = getAttributeP(attributeName);
    return a ? a->getBool() : false;
}

bool CAttributes::getAttributeAsBool(s32 index)
{
    IAttribute* a = getAttributeAt(index);
    return a ? a->getBool() : false;
}

void CAttributes::setAttribute(s32 index, bool value)
{
    if (IAttribute* a = getAttributeAt(index))
        a->setBool(value);
}

// --- enumerations

namespace {

// Exact (case-sensitive) position of an enumeration's text in a literal list.
s32 literalIndex(IAttribute* a, const char* const* enumerationLiterals)
{
    // The list must end with a null pointer, as the loop has no other bound. With the literals
    // "low", "high" and null, the text "high" gives 1 and "High" gives -1. The same -1 covers an
    // absent attribute, a null list and an attribute without enumeration text.
    if (!a || !enumerationLiterals)
        return -1;
    const char* text = a->getEnum();
    if (!text)
        return -1;
    for (s32 i = 0; enumerationLiterals[i]; ++i)
        if (std::strcmp(enumerationLiterals[i], text) == 0)
            return i;
    return -1;
}

void copyLiterals(IAttribute* a, core::array<core::stringc>& outLiterals)
{
    // The type test has to come before the cast, since only CEnumAttribute has Literals. In any
    // other case outLiterals keeps what the caller put in it, so it is not a sign that literals
    // were found.
    if (a && a->getType() == EAT_ENUM)
        outLiterals = static_cast<CEnumAttribute*>(a)->Literals;
}

} // namespace

void CAttributes::addEnum(const char* attributeName, const char* enumValue, const char* const* enumerationLiterals,
                          bool extraFlag)
{
    append(new CEnumAttribute(attributeName, enumValue, enumerationLiterals, extraFlag));
}

void CAttributes::addEnum(const char* attributeName, s32 enumValue, const char* const* enumerationLiterals,
                          bool extraFlag)
{
    // The attribute is first added with an empty text and its literals, so that the number can
    // then be given to an attribute that already knows them.
    addEnum(attributeName, "", enumerationLiterals, extraFlag);
    // Takes the last item rather than looking up the name, because a lookup would find an earlier
    // attribute of the same name and change that one instead.
    Items.getLast()->setInt(enumValue);
}

void CAttributes::setAttribute(const char* attributeName, const char* enumValue,
                               const char* const* enumerationLiterals)
{
    // An existing attribute receives the literals together with the text, which is how an enum
    // read from XML, starting without any, can get its list.
    if (IAttribute* a = getAttributeP(attributeName))
        a->setEnum(enumValue, enumerationLiterals);
    else
        append(new CEnumAttribute(attributeName, enumValue, enumerationLiterals, false));
}

const char* CAttributes::getAttributeAsEnumeration(const char* attributeName)
{
    IAttribute* a = getAttributeP(attributeName);
    // Null means there is no such attribute, so test the result before comparing it as text.
    return a ? a->getEnum() : nullptr;
}

s32 CAttributes::getAttributeAsEnumeration(const char* attributeName, const char* const* enumerationLiterals)
{
    return literalIndex(getAttributeP(attributeName), enumerationLiterals);
}

s32 CAttributes::getAttributeAsEnumeration(s32 index, const char* const* enumerationLiterals)
{
    return literalIndex(getAttributeAt(index), enumerationLiterals);
}

const char* CAttributes::getAttributeAsEnumeration(s32 index)
{
    IAttribute* a = getAttributeAt(index);
    return a ? a->getEnum() : nullptr;
}

void CAttributes::getAttributeEnumerationLiteralsOfEnumeration(const char* attributeName,
                                                               core::array<core::stringc>& outLiterals)
{
    copyLiterals(getAttributeP(attributeName), outLiterals);
}

void CAttributes::getAttributeEnumerationLiteralsOfEnumeration(s32 index, core::array<core::stringc>& outLiterals)
{
    copyLiterals(getAttributeAt(index), outLiterals);
}

void CAttributes::setAttribute(s32 index, const char* enumValue, const char* const* enumerationLiterals)
{
    if (IAttribute* a = getAttributeAt(index))
        a->setEnum(enumValue, enumerationLiterals);
}

// --- color

void CAttributes::addColor(const char* attributeName, video::SColor value, bool extraFlag)
{
    append(new CColorAttribute(attributeName, value, extraFlag));
}

void CAttributes::setAttribute(const char* attributeName, video::SColor color)
{
    if (IAttribute* a = getAttributeP(attributeName))
        a->setColor(color);
    else
        append(new CColorAttribute(attributeName, color, false));
}

video::SColor CAttributes::getAttributeAsColor(const char* attributeName)
{
    IAttribute* a = getAttributeP(attributeName);
    return a ? a->getColor() : video::SColor(0);
}

video::SColor CAttributes::getAttributeAsColor(s32 index)
{
    IAttribute* a = getAttributeAt(index);
    return a ? a->getColor() : video::SColor(0);
}

void CAttributes::setAttribute(s32 index, video::SColor color)
{
    if (IAttribute* a = getAttributeAt(index))
        a->setColor(color);
}

// --- colorf

void CAttributes::addColorf(const char* attributeName, video::SColorf value, bool extraFlag)
{
    append(new CColorfAttribute(attributeName, value, extraFlag));
}

void CAttributes::setAttribute(const char* attributeName, video::SColorf color)
{
    // setColor is overloaded for both color types, so a plain color attribute of this name gets
    // the SColorf and stays a plain color attribute.
    if (IAttribute* a = getAttributeP(attributeName))
        a->setColor(color);
    else
        append(new CColorfAttribute(attributeName, color, false));
}

video::SColorf CAttributes::getAttributeAsColorf(const char* attributeName)
{
    IAttribute* a = getAttributeP(attributeName);
    // The same value that a "colorf" element starts from in readAttributeFromXML.
    return a ? a->getColorf() : video::SColorf(0, 0, 0, 1);
}

video::SColorf CAttributes::getAttributeAsColorf(s32 index)
{
    IAttribute* a = getAttributeAt(index);
    return a ? a->getColorf() : video::SColorf(0, 0, 0, 1);
}

void CAttributes::setAttribute(s32 index, video::SColorf color)
{
    if (IAttribute* a = getAttributeAt(index))
        a->setColor(color);
}

// --- vector3d

void CAttributes::addVector3d(const char* attributeName, core::vector3df value, bool extraFlag)
{
    append(new CVector3DAttribute(attributeName, value, extraFlag));
}

void CAttributes::setAttribute(const char* attributeName, core::vector3df v)
{
    if (IAttribute* a = getAttributeP(attributeName))
        a->setVector(v);
    else
        append(new CVector3DAttribute(attributeName, v, false));
}

core::vector3df CAttributes::getAttributeAsVector3d(const char* attributeName)
{
    IAttribute* a = getAttributeP(attributeName);
    return a ? a->getVector() : core::vector3df(0, 0, 0);
}

core::vector3df CAttributes::getAttributeAsVector3d(s32 index)
{
    IAttribute* a = getAttributeAt(index);
    return a ? a->getVector() : core::vector3df(0, 0, 0);
}

void CAttributes::setAttribute(s32 index, core::vector3df v)
{
    if (IAttribute* a = getAttributeAt(index))
        a->setVector(v);
}

// --- position

void CAttributes::addPosition2d(const char* attributeName, core::position2di value, bool extraFlag)
{
    append(new CPosition2DAttribute(attributeName, value, extraFlag));
}

void CAttributes::setAttribute(const char* attributeName, core::position2di v)
{
    if (IAttribute* a = getAttributeP(attributeName))
        a->setPosition(v);
    else
        append(new CPosition2DAttribute(attributeName, v, false));
}

core::position2di CAttributes::getAttributeAsPosition2d(const char* attributeName)
{
    IAttribute* a = getAttributeP(attributeName);
    return a ? a->getPosition() : core::position2di(0, 0);
}

core::position2di CAttributes::getAttributeAsPosition2d(s32 index)
{
    IAttribute* a = getAttributeAt(index);
    return a ? a->getPosition() : core::position2di(0, 0);
}

void CAttributes::setAttribute(s32 index, core::position2di v)
{
    if (IAttribute* a = getAttributeAt(index))
        a->setPosition(v);
}

// --- rect

void CAttributes::addRect(const char* attributeName, core::rect<s32> value, bool extraFlag)
{
    append(new CRectAttribute(attributeName, value, extraFlag));
}

void CAttributes::setAttribute(const char* attributeName, core::rect<s32> v)
{
    if (IAttribute* a = getAttributeP(attributeName))
        a->setRect(v);
    else
        append(new CRectAttribute(attributeName, v, false));
}

core::rect<s32> CAttributes::getAttributeAsRect(const char* attributeName)
{
    IAttribute* a = getAttributeP(attributeName);
    return a ? a->getRect() : core::rect<s32>(0, 0, 0, 0);
}

core::rect<s32> CAttributes::getAttributeAsRect(s32 index)
{
    IAttribute* a = getAttributeAt(index);
    return a ? a->getRect() : core::rect<s32>(0, 0, 0, 0);
}

void CAttributes::setAttribute(s32 index, core::rect<s32> v)
{
    if (IAttribute* a = getAttributeAt(index))
        a->setRect(v);
}

// --- matrix

void CAttributes::addMatrix(const char* attributeName, const core::matrix4& v, bool extraFlag)
{
    append(new CMatrixAttribute(attributeName, v, extraFlag));
}

void CAttributes::setAttribute(const char* attributeName, const core::matrix4& v)
{
    if (IAttribute* a = getAttributeP(attributeName))
        a->setMatrix(v);
    else
        append(new CMatrixAttribute(attributeName, v, false));
}

core::matrix4 CAttributes::getAttributeAsMatrix(const char* attributeName)
{
    IAttribute* a = getAttributeP(attributeName);
    // A default-constructed matrix, the same start value that a "matrix" element gets before its
    // text is read.
    return a ? a->getMatrix() : core::matrix4();
}

core::matrix4 CAttributes::getAttributeAsMatrix(s32 index)
{
    IAttribute* a = getAttributeAt(index);
    return a ? a->getMatrix() : core::matrix4();
}

void CAttributes::setAttribute(s32 index, const core::matrix4& v)
{
    if (IAttribute* a = getAttributeAt(index))
        a->setMatrix(v);
}

// --- quaternion

// Kept: a missing quaternion reads (0, 1, 0, 0), unlike the kinds' default.
void CAttributes::addQuaternion(const char* attributeName, core::quaternion v, bool extraFlag)
{
    append(new CQuaternionAttribute(attributeName, v, extraFlag));
}

void CAttributes::setAttribute(const char* attributeName, core::quaternion v)
{
    if (IAttribute* a = getAttributeP(attributeName))
        a->setQuaternion(v);
    else
        append(new CQuaternionAttribute(attributeName, v, false));
}

core::quaternion CAttributes::getAttributeAsQuaternion(const char* attributeName)
{
    IAttribute* a = getAttributeP(attributeName);
    // The getter by number repeats this default; change both together, or the answer for an absent
    // quaternion would depend on how it was asked for.
    return a ? a->getQuaternion() : core::quaternion(0, 1, 0, 0);
}

core::quaternion CAttributes::getAttributeAsQuaternion(s32 index)
{
    IAttribute* a = getAttributeAt(index);
    return a ? a->getQuaternion() : core::quaternion(0, 1, 0, 0);
}

void CAttributes::setAttribute(s32 index, core::quaternion v)
{
    if (IAttribute* a = getAttributeAt(index))
        a->setQuaternion(v);
}

// --- box

void CAttributes::addBox3d(const char* attributeName, core::aabbox3df v, bool extraFlag)
{
    append(new CBBoxAttribute(attributeName, v, extraFlag));
}

void CAttributes::setAttribute(const char* attributeName, core::aabbox3df v)
{
    if (IAttribute* a = getAttributeP(attributeName))
        a->setBBox(v);
    else
        append(new CBBoxAttribute(attributeName, v, false));
}

core::aabbox3df CAttributes::getAttributeAsBox3d(const char* attributeName)
{
    IAttribute* a = getAttributeP(attributeName);
    // An absent box has both corners at the origin, whereas a "box3d" element starts from -1 to 1
    // on each axis before its text is set, so the two defaults are not interchangeable.
    return a ? a->getBBox() : core::aabbox3df(0, 0, 0, 0, 0, 0);
}

core::aabbox3df CAttributes::getAttributeAsBox3d(s32 index)
{
    IAttribute* a = getAttributeAt(index);
    return a ? a->getBBox() : core::aabbox3df(0, 0, 0, 0, 0, 0);
}

void CAttributes::setAttribute(s32 index, core::aabbox3df v)
{
    if (IAttribute* a = getAttributeAt(index))
        a->setBBox(v);
}

// --- plane

void CAttributes::addPlane3d(const char* attributeName, core::plane3df v, bool extraFlag)
{
    append(new CPlaneAttribute(attributeName, v, extraFlag));
}

void CAttributes::setAttribute(const char* attributeName, core::plane3df v)
{
    if (IAttribute* a = getAttributeP(attributeName))
        a->setPlane(v);
    else
        append(new CPlaneAttribute(attributeName, v, false));
}

core::plane3df CAttributes::getAttributeAsPlane3d(const char* attributeName)
{
    IAttribute* a = getAttributeP(attributeName);
    return a ? a->getPlane() : core::plane3df();
}

core::plane3df CAttributes::getAttributeAsPlane3d(s32 index)
{
    IAttribute* a = getAttributeAt(index);
    return a ? a->getPlane() : core::plane3df();
}

void CAttributes::setAttribute(s32 index, core::plane3df v)
{
    if (IAttribute* a = getAttributeAt(index))
        a->setPlane(v);
}

// --- triangle

void CAttributes::addTriangle3d(const char* attributeName, core::triangle3df v, bool extraFlag)
{
    append(new CTriangleAttribute(attributeName, v, extraFlag));
}

void CAttributes::setAttribute(const char* attributeName, core::triangle3df v)
{
    if (IAttribute* a = getAttributeP(attributeName))
        a->setTriangle(v);
    else
        append(new CTriangleAttribute(attributeName, v, false));
}

core::triangle3df CAttributes::getAttributeAsTriangle3d(const char* attributeName)
{
    IAttribute* a = getAttributeP(attributeName);
    return a ? a->getTriangle() : core::triangle3df();
}

core::triangle3df CAttributes::getAttributeAsTriangle3d(s32 index)
{
    IAttribute* a = getAttributeAt(index);
    return a ? a->getTriangle() : core::triangle3df();
}

void CAttributes::setAttribute(s32 index, core::triangle3df v)
{
    if (IAttribute* a = getAttributeAt(index))
        a->setTriangle(v);
}

// --- line2d

void CAttributes::addLine2d(const char* attributeName, core::line2df v, bool extraFlag)
{
    append(new CLine2dAttribute(attributeName, v, extraFlag));
}

void CAttributes::setAttribute(const char* attributeName, core::line2df v)
{
    if (IAttribute* a = getAttributeP(attributeName))
        a->setLine2d(v);
    else
        append(new CLine2dAttribute(attributeName, v, false));
}

core::line2df CAttributes::getAttributeAsLine2d(const char* attributeName)
{
    IAttribute* a = getAttributeP(attributeName);
    // Differs from the start value of a "line2d" element, which runs from (0, 0) to (1, 1); an
    // absent line has both ends at the origin. The 3D lines below differ in the same way.
    return a ? a->getLine2d() : core::line2df(0, 0, 0, 0);
}

core::line2df CAttributes::getAttributeAsLine2d(s32 index)
{
    IAttribute* a = getAttributeAt(index);
    return a ? a->getLine2d() : core::line2df(0, 0, 0, 0);
}

void CAttributes::setAttribute(s32 index, core::line2df v)
{
    if (IAttribute* a = getAttributeAt(index))
        a->setLine2d(v);
}

// --- line3d

void CAttributes::addLine3d(const char* attributeName, core::line3df v, bool extraFlag)
{
    append(new CLine3dAttribute(attributeName, v, extraFlag));
}

void CAttributes::setAttribute(const char* attributeName, core::line3df v)
{
    if (IAttribute* a = getAttributeP(attributeName))
        a->setLine3d(v);
    else
        append(new CLine3dAttribute(attributeName, v, false));
}

core::line3df CAttributes::getAttributeAsLine3d(const char* attributeName)
{
    IAttribute* a = getAttributeP(attributeName);
    return a ? a->getLine3d() : core::line3df(0, 0, 0, 0, 0, 0);
}

core::line3df CAttributes::getAttributeAsLine3d(s32 index)
{
    IAttribute* a = getAttributeAt(index);
    return a ? a->getLine3d() : core::line3df(0, 0, 0, 0, 0, 0);
}

void CAttributes::setAttribute(s32 index, core::line3df v)
{
    if (IAttribute* a = getAttributeAt(index))
        a->setLine3d(v);
}

// --- texture

void CAttributes::addTexture(const char* attributeName, video::ITexture* texture, bool extraFlag)
{
    // The list's driver goes along so that the attribute can later find a texture when its value
    // is set from text.
    append(new CTextureAttribute(attributeName, texture, Driver, extraFlag));
}

void CAttributes::addMissingTexture(const char* attributeName, const char* textureName, bool extraFlag)
{
    // Kept as the concrete type because MissingName is not part of IAttribute. Writing the member
    // directly stores the name as it is, without the search for a texture that setString would
    // start.
    CTextureAttribute* a = new CTextureAttribute(attributeName, nullptr, Driver, extraFlag);
    a->MissingName = textureName;
    append(a);
}

void CAttributes::setAttribute(const char* attributeName, video::ITexture* texture)
{
    // A null texture is passed on like any other and the attribute stays in the list; only a null
    // text given to the setters by name removes one.
    if (IAttribute* a = getAttributeP(attributeName))
        a->setTexture(texture);
    else
        append(new CTextureAttribute(attributeName, texture, Driver, false));
}

video::ITexture* CAttributes::getAttributeAsTexture(const char* attributeName)
{
    IAttribute* a = getAttributeP(attributeName);
    // Null can mean an unknown name or an attribute that has no texture at present;
    // existsAttribute tells the two apart.
    return a ? a->getTexture() : nullptr;
}

video::ITexture* CAttributes::getAttributeAsTexture(s32 index)
{
    IAttribute* a = getAttributeAt(index);
    return a ? a->getTexture() : nullptr;
}

void CAttributes::setAttribute(s32 index, video::ITexture* texture)
{
    if (IAttribute* a = getAttributeAt(index))
        a->setTexture(texture);
}

// --- user pointer

void CAttributes::addUserPointer(const char* attributeName, void* userPointer, bool extraFlag)
{
    // Only the address goes into the list, so what it points to must be kept alive by the caller
    // for as long as anyone reads it back.
    append(new CUserPointerAttribute(attributeName, userPointer, extraFlag));
}

// A non-const pointer to a type without an overload of its own converts to void* and ends up here
// without a cast.
void CAttributes::setAttribute(const char* attributeName, void* userPointer)
{
    if (IAttribute* a = getAttributeP(attributeName))
        a->setUserPointer(userPointer);
    else
        append(new CUserPointerAttribute(attributeName, userPointer, false));
}

void* CAttributes::getAttributeAsUserPointer(const char* attributeName)
{
    IAttribute* a = getAttributeP(attributeName);
    return a ? a->getUserPointer() : nullptr;
}

void* CAttributes::getAttributeAsUserPointer(s32 index)
{
    IAttribute* a = getAttributeAt(index);
    return a ? a->getUserPointer() : nullptr;
}

void CAttributes::setAttribute(s32 index, void* userPointer)
{
    if (IAttribute* a = getAttributeAt(index))
        a->setUserPointer(userPointer);
}

} // namespace io
} // namespace vuz
