#pragma once

#include "gui/IGUIElement.h"

namespace vuz {
namespace gui {

// Lists the working directory, walks into folders and tells its parent which
// file was chosen (file selected) or that the choice was given up.
class IGUIFileOpenDialog : public IGUIElement
{
public:
    IGUIFileOpenDialog(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUI_ELEMENT_FILE_OPEN_DIALOG, environment, parent, id, rectangle)
    {
    }

    // The full name of the chosen file; empty while none is chosen.
    virtual const wchar_t* getFileName() const = 0;
};

} // namespace gui
} // namespace vuz
