#pragma once

#include "core/IReferenceCounted.h"
#include "gui/EGUIElementTypes.h"

namespace vuz {
namespace gui {

class IGUIElement;

// Makes elements by kind or by type name; the environment asks its registered
// factories in turn when a GUI file names a type.
class IGUIElementFactory : public virtual IReferenceCounted
{
public:
    // Borrowed, kept alive by its parent; null for a kind this factory does not make.
    virtual IGUIElement* addGUIElement(EGUI_ELEMENT_TYPE type, IGUIElement* parent = nullptr) = 0;
    virtual IGUIElement* addGUIElement(const c8* typeName, IGUIElement* parent = nullptr) = 0;
    virtual s32 getCreatableGUIElementTypeCount() const = 0;
    // EGUI_ELEMENT_PLAIN for an index out of range.
    virtual EGUI_ELEMENT_TYPE getCreateableGUIElementType(s32 idx) const = 0;
    // Null for an index or kind out of range.
    virtual const c8* getCreateableGUIElementTypeName(s32 idx) const = 0;
    virtual const c8* getCreateableGUIElementTypeName(EGUI_ELEMENT_TYPE type) const = 0;
    virtual ~IGUIElementFactory() {}
};

} // namespace gui
} // namespace vuz
