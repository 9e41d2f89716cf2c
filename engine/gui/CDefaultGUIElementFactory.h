#pragma once

#include "gui/IGUIElementFactory.h"

namespace vuz {
namespace gui {

class IGUIEnvironment;

// Makes every listed kind through the environment's add* operations with
// neutral settings; a GUI file's attributes then make the element what it was.
class CDefaultGUIElementFactory : public IGUIElementFactory
{
public:
    // The environment is not held: it owns this factory.
    explicit CDefaultGUIElementFactory(IGUIEnvironment* env);

    IGUIElement* addGUIElement(EGUI_ELEMENT_TYPE type, IGUIElement* parent) override;
    IGUIElement* addGUIElement(const c8* typeName, IGUIElement* parent) override;
    s32 getCreatableGUIElementTypeCount() const override;
    EGUI_ELEMENT_TYPE getCreateableGUIElementType(s32 idx) const override;
    const c8* getCreateableGUIElementTypeName(s32 idx) const override;
    const c8* getCreateableGUIElementTypeName(EGUI_ELEMENT_TYPE type) const override;

private:
    // Case-sensitive; EGUI_ELEMENT_PLAIN for a name of no kind.
    EGUI_ELEMENT_TYPE getTypeFromName(const c8* name) const;

    IGUIEnvironment* Environment;
};

} // namespace gui
} // namespace vuz
