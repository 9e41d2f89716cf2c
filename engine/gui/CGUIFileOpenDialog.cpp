/*
 * Lets the user browse folders and choose one file. The list box shows a listing read from the
 * file system, and entering a folder changes the file system's own working directory, so the
 * starting folder is remembered and put back on close or destruction. List events set the file
 * name, which OK needs before it closes the dialog. The result reaches the parent as a selected or
 * cancelled event, after which the dialog leaves the tree.
 */
#include "gui/CGUIFileOpenDialog.h"

#include "gui/DialogParts.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIListBox.h"
#include "gui/IGUIStaticText.h"
#include "io/IFileList.h"
#include "io/IFileSystem.h"

namespace vuz {
namespace gui {

namespace {

// The dialog's size, in pixels.
const s32 DIALOG_WIDTH = 350;
const s32 DIALOG_HEIGHT = 250;
// Room the list and the folder line leave for the button column, in pixels.
const s32 DIALOG_LIST_RIGHT_MARGIN = 90;
const s32 DIALOG_LIST_LEFT = 10;

} // namespace

// Without an environment the constructor stops early and the child pointers stay null, which is
// why later methods test them before use.
CGUIFileOpenDialog::CGUIFileOpenDialog(const wchar_t* title, IGUIEnvironment* environment, IGUIElement* parent,
                                       s32 id)
    : IGUIFileOpenDialog(environment, parent, id, dialogRectIn(parent, DIALOG_WIDTH, DIALOG_HEIGHT)),
      CloseButton(nullptr), OkButton(nullptr), CancelButton(nullptr), FileBox(nullptr), FileNameText(nullptr),
      FileSystem(nullptr), FileList(nullptr)
{
    Text = title ? title : L"";
    if (!Environment)
        return;

    // 350 - 90 = 260, so the list spans x from 10 to 260 and ends 20 pixels above the dialog's
    // bottom edge.
    const s32 listRight = DIALOG_WIDTH - DIALOG_LIST_RIGHT_MARGIN;
    CloseButton = addDialogCloseButton(Environment, this, DIALOG_WIDTH);

    addDialogOkAndCancel(Environment, this, DIALOG_WIDTH, OkButton, CancelButton);
    FileBox = Environment->addListBox(core::rect<s32>(DIALOG_LIST_LEFT, 55, listRight, 230), this, -1, true);
    keep(FileBox, EGUI_ALIGN_UPPER_LEFT, EGUI_ALIGN_LOWER_RIGHT, EGUI_ALIGN_UPPER_LEFT, EGUI_ALIGN_LOWER_RIGHT);
    FileNameText = Environment->addStaticText(nullptr, core::rect<s32>(DIALOG_LIST_LEFT, 30, listRight, 50), true,
                                              false, this, -1, false);
    keep(FileNameText, EGUI_ALIGN_UPPER_LEFT, EGUI_ALIGN_LOWER_RIGHT, EGUI_ALIGN_UPPER_LEFT,
         EGUI_ALIGN_UPPER_LEFT);

    FileSystem = Environment->getFileSystem();
    if (FileSystem) {
        FileSystem->grab();
        // The file system answers in a buffer it shares: keep a copy.
        StartDirectory = FileSystem->getWorkingDirectory();
    }
    setTabGroup(true);
    // Must come after FileSystem is set, since filling returns at once without it.
    fillListBox();
}

CGUIFileOpenDialog::~CGUIFileOpenDialog()
{
    // Needs FileSystem, so it runs before the drops. After close() it does nothing, as the folder
    // has already been restored.
    restoreWorkingDirectory();
    if (CloseButton)
        CloseButton->drop();
    if (OkButton)
        OkButton->drop();
    if (CancelButton)
        CancelButton->drop();
    if (FileBox)
        FileBox->drop();
    if (FileNameText)
        FileNameText->drop();
    if (FileSystem)
        FileSystem->drop();
    if (FileList)
        FileList->drop();
}

// Takes the reference that the destructor drops. The child must not be null.
void CGUIFileOpenDialog::keep(IGUIElement* child, EGUI_ALIGNMENT left, EGUI_ALIGNMENT right, EGUI_ALIGNMENT top,
                              EGUI_ALIGNMENT bottom)
{
    child->setSubElement(true);
    child->setAlignment(left, right, top, bottom);
    child->grab();
}

// Adds one item per listing entry in the same order, so an index in the box is also an index in
// FileList. Without a skin the old list and listing stay as they are.
void CGUIFileOpenDialog::fillListBox()
{
    IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
    if (!FileSystem || !skin || !FileBox)
        return;

    if (FileList)
        FileList->drop();
    FileBox->clear();
    FileList = FileSystem->createFileList();
    const s32 folderIcon = static_cast<s32>(skin->getIcon(EGDI_DIRECTORY));
    const s32 fileIcon = static_cast<s32>(skin->getIcon(EGDI_FILE));
    const u32 count = FileList ? FileList->getFileCount() : 0;
    for (u32 i = 0; i < count; ++i) {
        const core::stringw name(FileList->getFileName(i));
        FileBox->addItem(name.c_str(), FileList->isDirectory(i) ? folderIcon : fileIcon);
    }

    if (FileNameText) {
        const core::stringw folder(FileSystem->getWorkingDirectory());
        FileNameText->setText(folder.c_str());
    }
}

bool CGUIFileOpenDialog::OnEvent(const SEvent& event)
{
    // A disabled dialog passes everything on.
    if (isEnabled() && event.eventType == EET_GUI_EVENT)
        return onGUIEvent(event);
    if (isEnabled() && event.eventType == EET_MOUSE_INPUT_EVENT)
        return onMouseEvent(event);
    return IGUIElement::OnEvent(event);
}

bool CGUIFileOpenDialog::onGUIEvent(const SEvent& event)
{
    const IGUIElement* caller = event.GUIEvent.caller;
    switch (event.GUIEvent.kind) {
    case EGUI_EVENT_FOCUS_LOST:
        Drag.stop();
        break;
    case EGUI_EVENT_BUTTON_CLICKED:
        // The null test matters because the button pointers can be null too, and a missing caller
        // would then match one.
        if (caller && (caller == CloseButton || caller == CancelButton))
            return close(EGUI_EVENT_FILE_CHOOSE_CANCELLED);
        if (caller && caller == OkButton && !FileName.empty())
            return close(EGUI_EVENT_FILE_SELECTED);
        break;
    case EGUI_EVENT_LIST_BOX_CHANGED:
        pickEntry(chosenEntry());
        break;
    case EGUI_EVENT_LIST_BOX_SELECTED_AGAIN:
        if (enterEntry(chosenEntry()))
            return true;
        break;
    default:
        break;
    }
    return IGUIElement::OnEvent(event);
}

// Gives -1 unless the selection lies inside the current listing: with 3 entries, 0 to 2 pass. A
// result of 0 or more also guarantees that FileList and FileSystem are set, which pickEntry and
// enterEntry rely on.
s32 CGUIFileOpenDialog::chosenEntry() const
{
    if (!FileBox || !FileList || !FileSystem)
        return -1;
    const s32 i = FileBox->getSelected();
    return i >= 0 && static_cast<u32>(i) < FileList->getFileCount() ? i : -1;
}

void CGUIFileOpenDialog::pickEntry(s32 entry)
{
    if (entry < 0 || FileList->isDirectory(static_cast<u32>(entry)))
        FileName = L"";
    else
        FileName = FileList->getFullFileName(static_cast<u32>(entry));
}

// True means a file was taken and the event is consumed; the dialog stays open until OK. A folder
// is opened instead and gives false, so the event goes on to the base class.
bool CGUIFileOpenDialog::enterEntry(s32 entry)
{
    if (entry < 0)
        return false;
    if (!FileList->isDirectory(static_cast<u32>(entry))) {
        FileName = FileList->getFullFileName(static_cast<u32>(entry));
        return true;
    }
    // Copied: refilling the list releases the listing the name lives in.
    const core::stringc folder(FileList->getFileName(static_cast<u32>(entry)));
    FileSystem->changeWorkingDirectoryTo(folder.c_str());
    fillListBox();
    FileName = L"";
    return false;
}

bool CGUIFileOpenDialog::close(s32 kind)
{
    // The dialog may leave the tree in the parent's handler while its button
    // is still in its own: both must outlive this call.
    grab();
    // Restored before the parent hears of the result, so its handler runs in the starting folder
    // and any folder change it makes is not undone.
    restoreWorkingDirectory();
    sendToParent(kind);
    remove();
    // May destroy the dialog, so no member may be touched after this.
    drop();
    return true;
}

void CGUIFileOpenDialog::restoreWorkingDirectory()
{
    if (!FileSystem || StartDirectory.empty())
        return;
    FileSystem->changeWorkingDirectoryTo(StartDirectory.c_str());
    // Once only: later folder changes belong to whoever made them.
    StartDirectory = "";
}

bool CGUIFileOpenDialog::onMouseEvent(const SEvent& event)
{
    // The wheel scrolls the list wherever the pointer is over the dialog.
    if (event.mouseEvent == EMIE_MOUSE_WHEEL)
        return FileBox ? FileBox->OnEvent(event) : false;
    // Events the drag does not take go to the base class; those it takes end here.
    if (!Drag.take(this, event))
        return IGUIElement::OnEvent(event);
    if (event.mouseEvent == EMIE_LMOUSE_PRESSED_DOWN && Environment)
        Environment->setFocus(this);
    return true;
}

void CGUIFileOpenDialog::draw()
{
    // The skin is fetched on each draw, so a changed skin shows at the next one.
    drawFramedDialog(this, Environment ? Environment->getSkin() : nullptr);
}

} // namespace gui
} // namespace vuz
