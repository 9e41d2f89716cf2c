#pragma once

#include "core/vuzString.h"
#include "gui/ElementDrag.h"
#include "gui/IGUIFileOpenDialog.h"

namespace vuz {

namespace io {
class IFileList;
class IFileSystem;
} // namespace io

namespace gui {

class IGUIButton;
class IGUIListBox;
class IGUIStaticText;

// A 350 x 250 dialog centred in its parent. Choosing an entry once picks it;
// choosing it again enters a folder or keeps a file for OK. Entering folders
// changes the process's working directory; the dialog puts back the one it
// found when it closes or goes, and reports the file by its full name.
class CGUIFileOpenDialog : public IGUIFileOpenDialog
{
public:
    CGUIFileOpenDialog(const wchar_t* title, IGUIEnvironment* environment, IGUIElement* parent, s32 id);
    ~CGUIFileOpenDialog() override;

    const wchar_t* getFileName() const override { return FileName.c_str(); }

    bool OnEvent(const SEvent& event) override;
    void draw() override;

private:
    // A child of the dialog that keeps its place beside the list when the dialog is resized.
    void keep(IGUIElement* child, EGUI_ALIGNMENT left, EGUI_ALIGNMENT right, EGUI_ALIGNMENT top,
              EGUI_ALIGNMENT bottom);
    void fillListBox();
    bool onGUIEvent(const SEvent& event);
    bool onMouseEvent(const SEvent& event);
    // The entry chosen in the list, or -1 when it names nothing in the listing.
    s32 chosenEntry() const;
    void pickEntry(s32 entry);
    bool enterEntry(s32 entry);
    // Sends the closing event and leaves the tree.
    bool close(s32 kind);
    void restoreWorkingDirectory();

    ElementDrag Drag;
    core::stringw FileName;
    IGUIButton* CloseButton;
    IGUIButton* OkButton;
    IGUIButton* CancelButton;
    IGUIListBox* FileBox;
    IGUIStaticText* FileNameText;
    io::IFileSystem* FileSystem;
    io::IFileList* FileList;
    // The working directory at construction; emptied once it is restored.
    core::stringc StartDirectory;
};

} // namespace gui
} // namespace vuz
