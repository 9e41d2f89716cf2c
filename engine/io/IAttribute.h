#pragma once

#include "core/IReferenceCounted.h"
#include "core/SColor.h"
#include "core/aabbox3d.h"
#include "core/dimension2d.h"
#include "core/line2d.h"
#include "core/line3d.h"
#include "core/matrix4.h"
#include "core/plane3d.h"
#include "core/position2d.h"
#include "core/quaternion.h"
#include "core/rect.h"
#include "core/triangle3d.h"
#include "core/vector2d.h"
#include "core/vector3d.h"
#include "core/vuzArray.h"
#include "core/vuzString.h"
#include "io/EAttributes.h"

namespace vuz {
namespace video {
class ITexture;
} // namespace video

namespace io {

// One named value of an attribute list; the list owns its single reference.
// Every kind answers the conversions it can make and leaves the rest to the
// defaults below, so any attribute can be read or set as any value type.
class IAttribute : public virtual IReferenceCounted
{
public:
    virtual ~IAttribute() {}

    virtual s32 getInt() { return 0; }
    virtual f32 getFloat() { return 0.0f; }
    virtual video::SColorf getColorf() { return video::SColorf(1.0f, 1.0f, 1.0f, 1.0f); }
    virtual video::SColor getColor() { return video::SColor(255, 255, 255, 255); }
    virtual core::stringc getString() { return core::stringc(getStringW()); }
    virtual core::stringw getStringW() { return core::stringw(); }
    virtual core::array<core::stringw> getArray() { return core::array<core::stringw>(); }
    virtual bool getBool() { return false; }
    virtual void getBinary(void* /*outData*/, s32 /*maxLength*/) {}
    virtual core::vector3df getVector() { return core::vector3df(); }
    virtual core::position2di getPosition() { return core::position2di(); }
    virtual core::rect<s32> getRect() { return core::rect<s32>(); }
    virtual core::quaternion getQuaternion() { return core::quaternion(); }
    virtual core::matrix4 getMatrix() { return core::matrix4(); }
    virtual core::triangle3df getTriangle() { return core::triangle3df(); }
    virtual core::vector2df getVector2d() { return core::vector2df(); }
    virtual core::vector2di getVector2di() { return core::vector2di(); }
    virtual core::line2df getLine2d() { return core::line2df(0, 0, 1, 1); }
    virtual core::line2di getLine2di() { return core::line2di(0, 0, 1, 1); }
    virtual core::line3df getLine3d() { return core::line3df(0, 0, 0, 1, 1, 1); }
    virtual core::line3di getLine3di() { return core::line3di(0, 0, 0, 1, 1, 1); }
    virtual core::dimension2d<s32> getDimension2d() { return core::dimension2d<s32>(); }
    virtual core::aabbox3df getBBox() { return core::aabbox3df(); }
    virtual core::plane3df getPlane() { return core::plane3df(); }
    virtual video::ITexture* getTexture() { return nullptr; }
    virtual const char* getEnum() { return nullptr; }
    virtual void* getUserPointer() { return nullptr; }

    virtual void setInt(s32 /*intValue*/) {}
    virtual void setFloat(f32 /*floatValue*/) {}
    virtual void setString(const char* /*text*/) {}
    virtual void setString(const wchar_t* text)
    {
        const core::stringc narrow(text);
        setString(narrow.c_str());
    }
    virtual void setArray(core::array<core::stringw> /*arr*/) {}
    virtual void setColor(video::SColorf /*color*/) {}
    virtual void setColor(video::SColor /*color*/) {}
    virtual void setBool(bool /*boolValue*/) {}
    virtual void setBinary(void* /*data*/, s32 /*maxLength*/) {}
    virtual void setVector(core::vector3df /*v*/) {}
    virtual void setPosition(core::position2di /*v*/) {}
    virtual void setRect(core::rect<s32> /*v*/) {}
    virtual void setQuaternion(core::quaternion /*v*/) {}
    virtual void setMatrix(core::matrix4 /*v*/) {}
    virtual void setTriangle(core::triangle3df /*v*/) {}
    virtual void setVector2d(core::vector2df /*v*/) {}
    virtual void setVector2d(core::vector2di /*v*/) {}
    virtual void setLine2d(core::line2df /*v*/) {}
    virtual void setLine2d(core::line2di /*v*/) {}
    virtual void setLine3d(core::line3df /*v*/) {}
    virtual void setLine3d(core::line3di /*v*/) {}
    virtual void setDimension2d(core::dimension2d<s32> /*v*/) {}
    virtual void setBBox(core::aabbox3df /*v*/) {}
    virtual void setPlane(core::plane3df /*v*/) {}
    virtual void setUserPointer(void* /*v*/) {}
    virtual void setEnum(const char* /*enumValue*/, const char* const* /*enumerationLiterals*/) {}
    virtual void setTexture(video::ITexture* /*texture*/) {}

    virtual E_ATTRIBUTE_TYPE getType() const = 0;
    virtual const wchar_t* getTypeString() const = 0;

    core::stringc Name;
    // Set from the add operations' last argument; nothing reads it.
    bool ExtraFlag = false;
};

} // namespace io
} // namespace vuz
