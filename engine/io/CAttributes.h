/*
 * Keeps named values of many types in one ordered list, reachable by name or by position, and
 * reads and writes that list as XML. Calls by position address Items directly, while calls by name
 * go through Index, a map built on demand that leads back to a position in Items. The two must
 * change together, because the map borrows its keys from the attributes and stores positions that
 * shift on removal. Even const lookups may build the map and advance the comparison counter, so
 * threads sharing a list need a lock for reading too.
 */
#pragma once

#include "core/vuzArray.h"
#include "io/IAttributes.h"

#include <map>
#include <string_view>

namespace vuz {
namespace video {
// A forward declaration is enough here, since the class only stores and returns the driver's
// pointer. Code that calls the driver has to include its full definition.
class IVideoDriver;
} // namespace video

namespace io {

class IAttribute;

// The attribute list. Attributes stay in the order they were added; each is
// owned through its single reference.
class CAttributes : public IAttributes
{
public:
    // More strings than any saved list holds: a larger "count" in a file is
    // damage or hostility, and is cut to this rather than allocating it.
    static constexpr s32 MAX_STRING_ARRAY_COUNT = 4096;

    // The driver, which may be null, resolves "texture" attributes by name.
    explicit CAttributes(video::IVideoDriver* driver);
    // Items holds raw pointers, and destroying an array of those releases nothing by itself, so
    // the references have to be given up here. Defining it out of line also lets IAttribute stay
    // incomplete in this header.
    ~CAttributes() override;
    // A memberwise copy would leave two lists owning the same single references, and the copied
    // Index would still count into the other list's NamesCompared. Deleting the copy operations
    // also keeps the compiler from generating moves.
    CAttributes(const CAttributes&) = delete;
    CAttributes& operator=(const CAttributes&) = delete;

    // The count is unsigned while positions are passed as s32, so a loop over the list has to
    // convert one to the other.
    u32 getAttributeCount() const override;
    const char* getAttributeName(s32 index) override;
    E_ATTRIBUTE_TYPE getAttributeType(const char* attributeName) override;
    E_ATTRIBUTE_TYPE getAttributeType(s32 index) override;
    const wchar_t* getAttributeTypeString(const char* attributeName) override;
    const wchar_t* getAttributeTypeString(s32 index) override;
    bool existsAttribute(const char* attributeName) override;
    // A position is good only until the list shrinks. With attributes a, b, c, removing a moves c
    // from 2 to 1, and setting a text to null by name is enough to cause such a removal.
    s32 findAttribute(const char* attributeName) override;

    void clear() override;

    // Default arguments are taken from the static type at the call, not from the override that
    // runs. Keep those of read and write equal to the ones in IAttributes, or the same call would
    // behave differently through the two types.
    bool read(IXMLReader* reader, bool readCurrentElementOnly = false, const wchar_t* elementName = nullptr) override;
    bool write(IXMLWriter* writer, bool writeXMLHeader = false, const wchar_t* elementName = nullptr) override;

    void addInt(const char* attributeName, s32 value, bool extraFlag) override;
    // The type of the value picks the overload, and with it the kind of attribute. A plain 0 is an
    // int and lands here, but an unsigned value or a double such as 1.0 fits s32, f32 and bool
    // equally well and does not compile without a cast or an f suffix.
    void setAttribute(const char* attributeName, s32 value) override;
    s32 getAttributeAsInt(const char* attributeName) override;
    s32 getAttributeAsInt(s32 index) override;
    void setAttribute(s32 index, s32 value) override;

    void addFloat(const char* attributeName, f32 value, bool extraFlag) override;
    void setAttribute(const char* attributeName, f32 value) override;
    f32 getAttributeAsFloat(const char* attributeName) override;
    f32 getAttributeAsFloat(s32 index) override;
    void setAttribute(s32 index, f32 value) override;

    void addString(const char* attributeName, const char* value, bool extraFlag) override;
    // A bare nullptr is ambiguous among the text, texture and user pointer overloads. To remove a
    // text by name, pass a null of type const char* or const wchar_t*.
    void setAttribute(const char* attributeName, const char* value) override;
    core::stringc getAttributeAsString(const char* attributeName) override;
    // No capacity is passed, so the caller must provide room for the whole text; the overload
    // returning a string needs no such buffer.
    void getAttributeAsString(const char* attributeName, char* target) override;
    core::stringc getAttributeAsString(s32 index) override;
    void setAttribute(s32 index, const char* value) override;

    void addString(const char* attributeName, const wchar_t* value, bool extraFlag) override;
    void setAttribute(const char* attributeName, const wchar_t* value) override;
    core::stringw getAttributeAsStringW(const char* attributeName) override;
    void getAttributeAsStringW(const char* attributeName, wchar_t* target) override;
    core::stringw getAttributeAsStringW(s32 index) override;
    void setAttribute(s32 index, const wchar_t* value) override;

    void addBinary(const char* attributeName, void* data, s32 dataSizeInBytes, bool extraFlag) override;
    void setAttribute(const char* attributeName, void* data, s32 dataSizeInBytes) override;
    // Nothing is returned, so the caller can't learn from this call how many bytes were stored;
    // maxSizeInBytes states the room in outData.
    void getAttributeAsBinaryData(const char* attributeName, void* outData, s32 maxSizeInBytes) override;
    void getAttributeAsBinaryData(s32 index, void* outData, s32 maxSizeInBytes) override;
    void setAttribute(s32 index, void* data, s32 dataSizeInBytes) override;

    void addArray(const char* attributeName, core::array<core::stringw> value, bool extraFlag) override;
    void setAttribute(const char* attributeName, core::array<core::stringw> value) override;
    core::array<core::stringw> getAttributeAsArray(const char* attributeName) override;
    core::array<core::stringw> getAttributeAsArray(s32 index) override;
    void setAttribute(s32 index, core::array<core::stringw> value) override;

    void addBool(const char* attributeName, bool value, bool extraFlag) override;
    // A pointer to const of some unrelated type can't convert to void*, so it ends up here as true
    // or false without an error.
    void setAttribute(const char* attributeName, bool value) override;
    bool getAttributeAsBool(const char* attributeName) override;
    bool getAttributeAsBool(s32 index) override;
    void setAttribute(s32 index, bool value) override;

    // The literals come without a count, so the array itself has to mark its end. The value may be
    // given as text or, in the next overload, as a number; a plain 0 selects the number.
    void addEnum(const char* attributeName, const char* enumValue, const char* const* enumerationLiterals, bool extraFlag) override;
    void addEnum(const char* attributeName, s32 enumValue, const char* const* enumerationLiterals, bool extraFlag) override;
    // The literals argument is what sets this apart from the text setter: a call with only a name
    // and a string sets a text attribute instead.
    void setAttribute(const char* attributeName, const char* enumValue, const char* const* enumerationLiterals) override;
    const char* getAttributeAsEnumeration(const char* attributeName) override;
    // Passing the literals asks for the value as a number, while the overloads without them return
    // its text.
    s32 getAttributeAsEnumeration(const char* attributeName, const char* const* enumerationLiterals) override;
    s32 getAttributeAsEnumeration(s32 index, const char* const* enumerationLiterals) override;
    const char* getAttributeAsEnumeration(s32 index) override;
    void getAttributeEnumerationLiteralsOfEnumeration(const char* attributeName, core::array<core::stringc>& outLiterals) override;
    void getAttributeEnumerationLiteralsOfEnumeration(s32 index, core::array<core::stringc>& outLiterals) override;
    void setAttribute(s32 index, const char* enumValue, const char* const* enumerationLiterals) override;

    void addColor(const char* attributeName, video::SColor value, bool extraFlag) override;
    void setAttribute(const char* attributeName, video::SColor color) override;
    video::SColor getAttributeAsColor(const char* attributeName) override;
    video::SColor getAttributeAsColor(s32 index) override;
    void setAttribute(s32 index, video::SColor color) override;

    void addColorf(const char* attributeName, video::SColorf value, bool extraFlag) override;
    void setAttribute(const char* attributeName, video::SColorf color) override;
    video::SColorf getAttributeAsColorf(const char* attributeName) override;
    video::SColorf getAttributeAsColorf(s32 index) override;
    void setAttribute(s32 index, video::SColorf color) override;

    void addVector3d(const char* attributeName, core::vector3df value, bool extraFlag) override;
    void setAttribute(const char* attributeName, core::vector3df v) override;
    core::vector3df getAttributeAsVector3d(const char* attributeName) override;
    core::vector3df getAttributeAsVector3d(s32 index) override;
    void setAttribute(s32 index, core::vector3df v) override;

    void addPosition2d(const char* attributeName, core::position2di value, bool extraFlag) override;
    void setAttribute(const char* attributeName, core::position2di v) override;
    core::position2di getAttributeAsPosition2d(const char* attributeName) override;
    core::position2di getAttributeAsPosition2d(s32 index) override;
    void setAttribute(s32 index, core::position2di v) override;

    void addRect(const char* attributeName, core::rect<s32> value, bool extraFlag) override;
    void setAttribute(const char* attributeName, core::rect<s32> v) override;
    core::rect<s32> getAttributeAsRect(const char* attributeName) override;
    core::rect<s32> getAttributeAsRect(s32 index) override;
    void setAttribute(s32 index, core::rect<s32> v) override;

    // Matrices travel by const reference, unlike the other geometry values here, which spares a
    // copy of the whole matrix on each call.
    void addMatrix(const char* attributeName, const core::matrix4& v, bool extraFlag) override;
    void setAttribute(const char* attributeName, const core::matrix4& v) override;
    core::matrix4 getAttributeAsMatrix(const char* attributeName) override;
    core::matrix4 getAttributeAsMatrix(s32 index) override;
    void setAttribute(s32 index, const core::matrix4& v) override;

    void addQuaternion(const char* attributeName, core::quaternion v, bool extraFlag) override;
    void setAttribute(const char* attributeName, core::quaternion v) override;
    core::quaternion getAttributeAsQuaternion(const char* attributeName) override;
    core::quaternion getAttributeAsQuaternion(s32 index) override;
    void setAttribute(s32 index, core::quaternion v) override;

    void addBox3d(const char* attributeName, core::aabbox3df v, bool extraFlag) override;
    void setAttribute(const char* attributeName, core::aabbox3df v) override;
    core::aabbox3df getAttributeAsBox3d(const char* attributeName) override;
    core::aabbox3df getAttributeAsBox3d(s32 index) override;
    void setAttribute(s32 index, core::aabbox3df v) override;

    void addPlane3d(const char* attributeName, core::plane3df v, bool extraFlag) override;
    void setAttribute(const char* attributeName, core::plane3df v) override;
    core::plane3df getAttributeAsPlane3d(const char* attributeName) override;
    core::plane3df getAttributeAsPlane3d(s32 index) override;
    void setAttribute(s32 index, core::plane3df v) override;

    void addTriangle3d(const char* attributeName, core::triangle3df v, bool extraFlag) override;
    void setAttribute(const char* attributeName, core::triangle3df v) override;
    core::triangle3df getAttributeAsTriangle3d(const char* attributeName) override;
    core::triangle3df getAttributeAsTriangle3d(s32 index) override;
    void setAttribute(s32 index, core::triangle3df v) override;

    void addLine2d(const char* attributeName, core::line2df v, bool extraFlag) override;
    void setAttribute(const char* attributeName, core::line2df v) override;
    core::line2df getAttributeAsLine2d(const char* attributeName) override;
    core::line2df getAttributeAsLine2d(s32 index) override;
    void setAttribute(s32 index, core::line2df v) override;

    void addLine3d(const char* attributeName, core::line3df v, bool extraFlag) override;
    void setAttribute(const char* attributeName, core::line3df v) override;
    core::line3df getAttributeAsLine3d(const char* attributeName) override;
    core::line3df getAttributeAsLine3d(s32 index) override;
    void setAttribute(s32 index, core::line3df v) override;

    void addTexture(const char* attributeName, video::ITexture* texture, bool extraFlag) override;
    void setAttribute(const char* attributeName, video::ITexture* texture) override;
    video::ITexture* getAttributeAsTexture(const char* attributeName) override;
    video::ITexture* getAttributeAsTexture(s32 index) override;
    void setAttribute(s32 index, video::ITexture* texture) override;

    void addUserPointer(const char* attributeName, void* userPointer, bool extraFlag) override;
    // Any pointer to a non-const object without a closer overload converts to void* and arrives
    // here. No size or type comes with it, so the reader must know what to cast it back to.
    void setAttribute(const char* attributeName, void* userPointer) override;
    void* getAttributeAsUserPointer(const char* attributeName) override;
    void* getAttributeAsUserPointer(s32 index) override;
    void setAttribute(s32 index, void* userPointer) override;

    void addMissingTexture(const char* attributeName, const char* textureName, bool extraFlag) override;

    // May return null, so check before use. No reference is added for the caller.
    video::IVideoDriver* getVideoDriver() const { return Driver; }

    // Names compared by lookups by name so far: the work a test of their
    // cost counts, which stays in step with the lookups however long the
    // list grows.
    u64 getNamesCompared() const { return NamesCompared; }

private:
    // Orders the index, counting each comparison.
    struct NameOrder
    {
        // The map keeps its own copy of the comparator, so a count stored inside it would be out
        // of the list's reach. A pointer makes every copy add to the one counter.
        u64* Compared;
        // The order is by character code, so case matters: "Name" and "name" are two keys, the
        // capital first. A search in a balanced tree of 1000 names takes roughly ten of these
        // calls instead of up to 1000.
        bool operator()(std::string_view a, std::string_view b) const
        {
            ++*Compared;
            return a < b;
        }
    };

    // First attribute of that name, exactly; null names find nothing.
    IAttribute* getAttributeP(const char* attributeName) const;
    // Position of the first attribute of that name; -1 for none or a null name.
    s32 position(const char* attributeName) const;
    // Null for an index outside the list.
    IAttribute* getAttributeAt(s32 index) const;
    // When names repeat, the earlier position must stay in Index: after adding a, b, a, it maps a
    // to 0 and b to 1, and position 2 is reachable only by number. A new key must view the
    // attribute's own name, not a caller's temporary string.
    void append(IAttribute* attribute);
    // Removing position 1 of four turns 2 and 3 into 1 and 2, so stored positions beyond the gap
    // are wrong. The removed name's key would also view freed memory, so no lookup may run between
    // releasing an attribute and dropping the index.
    void dropIndex();
    // Sets or adds a text attribute; a null text removes it.
    template <typename T>
    void setText(const char* attributeName, const T* value);
    // Dispatches one XML element to the kind it names; other names add nothing.
    void readAttributeFromXML(IXMLReader* reader);

    // A place in this array is the index that callers pass and the value that Index stores, so
    // reordering it invalidates both.
    core::array<IAttribute*> Items;
    video::IVideoDriver* Driver;
    // The position of the first attribute of each name, its keys the
    // attributes' own names: a list read from a file is looked up once per
    // attribute, and a scan for each made loading quadratic. Made by the
    // first lookup, kept in step by appends, dropped by a removal.
    mutable u64 NamesCompared = 0;
    // The comparator has to be passed in explicitly, since a default one would hold a null counter
    // pointer and fail on the first comparison.
    mutable std::map<std::string_view, u32, NameOrder> Index{NameOrder{&NamesCompared}};
    // An empty map can't tell a list without names from one not yet indexed, so this flag records
    // which it is.
    mutable bool Indexed = false;
};

} // namespace io
} // namespace vuz
