/*
 * Defines the interface through which objects store values of many types under names and move them
 * to and from XML. The value types share one pattern: an add call, setAttribute by name and by
 * index, and getters by name and by index. Since setAttribute is one overloaded name, the C++ type
 * of the argument decides which kind of value is meant, so literals and null pointers need care.
 * An index comes from findAttribute or from counting up to getAttributeCount; read fills the list
 * from an IXMLReader and write sends it to an IXMLWriter.
 */
#pragma once

#include "core/IReferenceCounted.h"
#include "core/SColor.h"
#include "core/aabbox3d.h"
#include "core/line2d.h"
#include "core/line3d.h"
#include "core/matrix4.h"
#include "core/plane3d.h"
#include "core/position2d.h"
#include "core/quaternion.h"
#include "core/rect.h"
#include "core/triangle3d.h"
#include "core/vector3d.h"
#include "core/vuzArray.h"
#include "core/vuzString.h"
#include "io/EAttributes.h"
#include "io/IXMLReader.h"

namespace vuz {
namespace video {
class ITexture;
} // namespace video

namespace io {

class IXMLWriter;

// An ordered list of named, typed values that engine objects serialise
// themselves through. Names need not be unique: lookups find the first
// attribute of a name, and adding always appends. Absent names and indexes
// never fail; getters then answer a fixed default per value type.
class IAttributes : public virtual IReferenceCounted
{
public:
    virtual ~IAttributes() {}

    // Valid indexes run from 0 to the count less one. The count is unsigned while indexes are s32,
    // so a loop needs a cast. The -1 of findAttribute counts as an absent index and may be passed
    // straight on to a getter.
    virtual u32 getAttributeCount() const = 0;
    // Null for an absent index.
    virtual const char* getAttributeName(s32 index) = 0;
    // EAT_UNKNOWN and "unknown" when absent.
    virtual E_ATTRIBUTE_TYPE getAttributeType(const char* attributeName) = 0;
    // A literal 0 picks this index overload, as it is an exact match for s32; nullptr picks the
    // name overload.
    virtual E_ATTRIBUTE_TYPE getAttributeType(s32 index) = 0;
    virtual const wchar_t* getAttributeTypeString(const char* attributeName) = 0;
    virtual const wchar_t* getAttributeTypeString(s32 index) = 0;
    // Tells an absent attribute from one whose stored value happens to equal the getter's default.
    virtual bool existsAttribute(const char* attributeName) = 0;
    // -1 when no attribute has that name.
    virtual s32 findAttribute(const char* attributeName) = 0;

    // Releases every attribute.
    virtual void clear() = 0;

    // Replaces the content by the attributes of one block ("attributes" when
    // elementName is null). With readCurrentElementOnly the reader must stand
    // on the block's start tag.
    virtual bool read(IXMLReader* reader, bool readCurrentElementOnly = false,
                      const wchar_t* elementName = nullptr) = 0;
    // Ask for the header only when this block opens the document, since XML allows the declaration
    // nowhere else. A block written under its own elementName must be read with that same name.
    // The IXMLWriter calls return nothing, so the result here cannot prove that the text reached
    // the file.
    virtual bool write(IXMLWriter* writer, bool writeXMLHeader = false, const wchar_t* elementName = nullptr) = 0;

    // Adding "Size" as 1 and then as 2 leaves two attributes: getAttributeAsInt("Size") answers 1,
    // and the 2 is reached by index only. extraFlag has no default and must be given in each add
    // call.
    virtual void addInt(const char* attributeName, s32 value, bool extraFlag) = 0;
    virtual void setAttribute(const char* attributeName, s32 value) = 0;
    virtual s32 getAttributeAsInt(const char* attributeName) = 0;
    virtual s32 getAttributeAsInt(s32 index) = 0;
    virtual void setAttribute(s32 index, s32 value) = 0;

    virtual void addFloat(const char* attributeName, f32 value, bool extraFlag) = 0;
    // A plain 0.5 is a double, which converts equally well to s32, f32 and bool, so the call would
    // not compile as ambiguous; write 0.5f.
    virtual void setAttribute(const char* attributeName, f32 value) = 0;
    virtual f32 getAttributeAsFloat(const char* attributeName) = 0;
    virtual f32 getAttributeAsFloat(s32 index) = 0;
    virtual void setAttribute(s32 index, f32 value) = 0;

    // A null text removes the attribute of that name.
    virtual void addString(const char* attributeName, const char* value, bool extraFlag) = 0;
    // A bare nullptr fits several pointer overloads and is ambiguous, so cast it to const char* to
    // remove an attribute. Removal shortens the list: look up again any index taken before it.
    virtual void setAttribute(const char* attributeName, const char* value) = 0;
    virtual core::stringc getAttributeAsString(const char* attributeName) = 0;
    // target must have room for the whole text and its terminator.
    virtual void getAttributeAsString(const char* attributeName, char* target) = 0;
    virtual core::stringc getAttributeAsString(s32 index) = 0;
    virtual void setAttribute(s32 index, const char* value) = 0;

    virtual void addString(const char* attributeName, const wchar_t* value, bool extraFlag) = 0;
    // IAttribute's base version narrows wide text to 8 bits before storing it, so a kind that does
    // not override it may lose characters.
    virtual void setAttribute(const char* attributeName, const wchar_t* value) = 0;
    virtual core::stringw getAttributeAsStringW(const char* attributeName) = 0;
    // target must have room for the whole text and its terminator.
    virtual void getAttributeAsStringW(const char* attributeName, wchar_t* target) = 0;
    virtual core::stringw getAttributeAsStringW(s32 index) = 0;
    virtual void setAttribute(s32 index, const wchar_t* value) = 0;

    // data is not const, so a caller holding const bytes has to cast. The size is signed and
    // counts bytes, not elements.
    virtual void addBinary(const char* attributeName, void* data, s32 dataSizeInBytes, bool extraFlag) = 0;
    virtual void setAttribute(const char* attributeName, void* data, s32 dataSizeInBytes) = 0;
    // No length comes back, so the caller must know the stored size by other means. Clear outData
    // first: IAttribute's base getBinary writes nothing into it.
    virtual void getAttributeAsBinaryData(const char* attributeName, void* outData, s32 maxSizeInBytes) = 0;
    virtual void getAttributeAsBinaryData(s32 index, void* outData, s32 maxSizeInBytes) = 0;
    virtual void setAttribute(s32 index, void* data, s32 dataSizeInBytes) = 0;

    virtual void addArray(const char* attributeName, core::array<core::stringw> value, bool extraFlag) = 0;
    virtual void setAttribute(const char* attributeName, core::array<core::stringw> value) = 0;
    virtual core::array<core::stringw> getAttributeAsArray(const char* attributeName) = 0;
    virtual core::array<core::stringw> getAttributeAsArray(s32 index) = 0;
    virtual void setAttribute(s32 index, core::array<core::stringw> value) = 0;

    virtual void addBool(const char* attributeName, bool value, bool extraFlag) = 0;
    // Only a real bool lands here as meant: the literal 1 picks the s32 overload. A pointer to a
    // const object cannot become void* and converts to bool instead, storing a truth value rather
    // than the address.
    virtual void setAttribute(const char* attributeName, bool value) = 0;
    virtual bool getAttributeAsBool(const char* attributeName) = 0;
    virtual bool getAttributeAsBool(s32 index) = 0;
    virtual void setAttribute(s32 index, bool value) = 0;

    // Literal lists are 8-bit texts ended by a null pointer.
    virtual void addEnum(const char* attributeName, const char* enumValue, const char* const* enumerationLiterals,
                         bool extraFlag) = 0;
    // Takes the value as a number instead of its text; with the literals "solid", "wire", null,
    // the number 1 stands for "wire".
    virtual void addEnum(const char* attributeName, s32 enumValue, const char* const* enumerationLiterals,
                         bool extraFlag) = 0;
    // There is no counterpart taking a number. A variable s32 here does not compile, but a literal
    // 0 does, as a null enumValue, so pass the literal's text instead.
    virtual void setAttribute(const char* attributeName, const char* enumValue,
                              const char* const* enumerationLiterals) = 0;
    virtual const char* getAttributeAsEnumeration(const char* attributeName) = 0;
    // Passing the literals turns the answer from text into a number; without them the overload
    // above returns the text.
    virtual s32 getAttributeAsEnumeration(const char* attributeName, const char* const* enumerationLiterals) = 0;
    virtual s32 getAttributeAsEnumeration(s32 index, const char* const* enumerationLiterals) = 0;
    virtual const char* getAttributeAsEnumeration(s32 index) = 0;
    virtual void getAttributeEnumerationLiteralsOfEnumeration(const char* attributeName,
                                                              core::array<core::stringc>& outLiterals) = 0;
    virtual void getAttributeEnumerationLiteralsOfEnumeration(s32 index,
                                                              core::array<core::stringc>& outLiterals) = 0;
    virtual void setAttribute(s32 index, const char* enumValue, const char* const* enumerationLiterals) = 0;

    virtual void addColor(const char* attributeName, video::SColor value, bool extraFlag) = 0;
    // SColor and SColorf are separate kinds, EAT_COLOR and EAT_COLORF, so the argument's type
    // settles which one is set.
    virtual void setAttribute(const char* attributeName, video::SColor color) = 0;
    virtual video::SColor getAttributeAsColor(const char* attributeName) = 0;
    // IAttribute's base getColor answers opaque white, not black, for a kind with no colour to
    // give.
    virtual video::SColor getAttributeAsColor(s32 index) = 0;
    virtual void setAttribute(s32 index, video::SColor color) = 0;

    virtual void addColorf(const char* attributeName, video::SColorf value, bool extraFlag) = 0;
    virtual void setAttribute(const char* attributeName, video::SColorf color) = 0;
    virtual video::SColorf getAttributeAsColorf(const char* attributeName) = 0;
    virtual video::SColorf getAttributeAsColorf(s32 index) = 0;
    virtual void setAttribute(s32 index, video::SColorf color) = 0;

    virtual void addVector3d(const char* attributeName, core::vector3df value, bool extraFlag) = 0;
    virtual void setAttribute(const char* attributeName, core::vector3df v) = 0;
    virtual core::vector3df getAttributeAsVector3d(const char* attributeName) = 0;
    virtual core::vector3df getAttributeAsVector3d(s32 index) = 0;
    virtual void setAttribute(s32 index, core::vector3df v) = 0;

    virtual void addPosition2d(const char* attributeName, core::position2di value, bool extraFlag) = 0;
    virtual void setAttribute(const char* attributeName, core::position2di v) = 0;
    virtual core::position2di getAttributeAsPosition2d(const char* attributeName) = 0;
    // Whole numbers only: IAttribute also knows float 2D vectors, but the list has no call for
    // them.
    virtual core::position2di getAttributeAsPosition2d(s32 index) = 0;
    virtual void setAttribute(s32 index, core::position2di v) = 0;

    virtual void addRect(const char* attributeName, core::rect<s32> value, bool extraFlag) = 0;
    virtual void setAttribute(const char* attributeName, core::rect<s32> v) = 0;
    virtual core::rect<s32> getAttributeAsRect(const char* attributeName) = 0;
    virtual core::rect<s32> getAttributeAsRect(s32 index) = 0;
    virtual void setAttribute(s32 index, core::rect<s32> v) = 0;

    // Taken by reference, unlike the other value types, which spares copying sixteen floats for
    // the call.
    virtual void addMatrix(const char* attributeName, const core::matrix4& v, bool extraFlag) = 0;
    virtual void setAttribute(const char* attributeName, const core::matrix4& v) = 0;
    virtual core::matrix4 getAttributeAsMatrix(const char* attributeName) = 0;
    virtual core::matrix4 getAttributeAsMatrix(s32 index) = 0;
    virtual void setAttribute(s32 index, const core::matrix4& v) = 0;

    virtual void addQuaternion(const char* attributeName, core::quaternion v, bool extraFlag) = 0;
    virtual void setAttribute(const char* attributeName, core::quaternion v) = 0;
    virtual core::quaternion getAttributeAsQuaternion(const char* attributeName) = 0;
    virtual core::quaternion getAttributeAsQuaternion(s32 index) = 0;
    virtual void setAttribute(s32 index, core::quaternion v) = 0;

    virtual void addBox3d(const char* attributeName, core::aabbox3df v, bool extraFlag) = 0;
    virtual void setAttribute(const char* attributeName, core::aabbox3df v) = 0;
    virtual core::aabbox3df getAttributeAsBox3d(const char* attributeName) = 0;
    virtual core::aabbox3df getAttributeAsBox3d(s32 index) = 0;
    virtual void setAttribute(s32 index, core::aabbox3df v) = 0;

    virtual void addPlane3d(const char* attributeName, core::plane3df v, bool extraFlag) = 0;
    virtual void setAttribute(const char* attributeName, core::plane3df v) = 0;
    virtual core::plane3df getAttributeAsPlane3d(const char* attributeName) = 0;
    virtual core::plane3df getAttributeAsPlane3d(s32 index) = 0;
    virtual void setAttribute(s32 index, core::plane3df v) = 0;

    virtual void addTriangle3d(const char* attributeName, core::triangle3df v, bool extraFlag) = 0;
    virtual void setAttribute(const char* attributeName, core::triangle3df v) = 0;
    virtual core::triangle3df getAttributeAsTriangle3d(const char* attributeName) = 0;
    virtual core::triangle3df getAttributeAsTriangle3d(s32 index) = 0;
    virtual void setAttribute(s32 index, core::triangle3df v) = 0;

    virtual void addLine2d(const char* attributeName, core::line2df v, bool extraFlag) = 0;
    virtual void setAttribute(const char* attributeName, core::line2df v) = 0;
    // IAttribute's base line runs from (0, 0) to (1, 1), so a default line is not of zero length.
    virtual core::line2df getAttributeAsLine2d(const char* attributeName) = 0;
    virtual core::line2df getAttributeAsLine2d(s32 index) = 0;
    virtual void setAttribute(s32 index, core::line2df v) = 0;

    virtual void addLine3d(const char* attributeName, core::line3df v, bool extraFlag) = 0;
    virtual void setAttribute(const char* attributeName, core::line3df v) = 0;
    virtual core::line3df getAttributeAsLine3d(const char* attributeName) = 0;
    virtual core::line3df getAttributeAsLine3d(s32 index) = 0;
    virtual void setAttribute(s32 index, core::line3df v) = 0;

    virtual void addTexture(const char* attributeName, video::ITexture* texture, bool extraFlag) = 0;
    // A pointer to a derived texture class also comes here rather than to void*, provided that
    // class's definition is included.
    virtual void setAttribute(const char* attributeName, video::ITexture* texture) = 0;
    // Null does not prove the name absent: an attribute from addMissingTexture exists but holds no
    // texture.
    virtual video::ITexture* getAttributeAsTexture(const char* attributeName) = 0;
    virtual video::ITexture* getAttributeAsTexture(s32 index) = 0;
    virtual void setAttribute(s32 index, video::ITexture* texture) = 0;

    // The pointer is stored, never followed and never freed.
    virtual void addUserPointer(const char* attributeName, void* userPointer, bool extraFlag) = 0;
    // Pointers to char, wchar_t or ITexture pick their own overloads and are not stored as user
    // pointers; cast those to void* first.
    virtual void setAttribute(const char* attributeName, void* userPointer) = 0;
    // The type is lost, so cast back to exactly the type that was stored: under multiple
    // inheritance, base and derived addresses can differ.
    virtual void* getAttributeAsUserPointer(const char* attributeName) = 0;
    virtual void* getAttributeAsUserPointer(s32 index) = 0;
    virtual void setAttribute(s32 index, void* userPointer) = 0;

    // A "texture" attribute naming a texture that could not be had: it holds
    // no texture and writes the name as given.
    virtual void addMissingTexture(const char* attributeName, const char* textureName, bool extraFlag) = 0;
};

} // namespace io
} // namespace vuz
