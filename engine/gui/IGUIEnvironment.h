#pragma once

#include "core/IOSOperator.h"
#include "core/IReferenceCounted.h"
#include "core/SEvent.h"
#include "core/position2d.h"
#include "core/rect.h"
#include "gui/EGUIEventKind.h"
#include "gui/EMessageBoxFlags.h"
#include "gui/IGUISkin.h"
#include "io/IXMLReader.h"

namespace vuz {

class IEventReceiver;

namespace io {
class IFileSystem;
class IReadFile;
class IWriteFile;
class IXMLWriter;
} // namespace io

namespace video {
class ITexture;
class IVideoDriver;
} // namespace video

namespace gui {

class IGUIButton;
class IGUICheckBox;
class IGUIContextMenu;
class IGUIEditBox;
class IGUIElement;
class IGUIElementFactory;
class IGUIFileOpenDialog;
class IGUIFont;
class IGUIImage;
class IGUIInOutFader;
class IGUIScrollBar;
class IGUIComboBox;
class IGUIListBox;
class IGUIMeshViewer;
class IGUISpinBox;
class IGUISpriteBank;
class IGUIStaticText;
class IGUITab;
class IGUITabControl;
class IGUIToolBar;
class IGUITable;
class IGUIWindow;

// The hub of the GUI: the element tree under an invisible root, focus, hover,
// input routing, the skin, and the creation of elements. The add* operations
// return a borrowed pointer: the element lives while it stays in the tree.
class IGUIEnvironment : public virtual IReferenceCounted
{
public:
    virtual ~IGUIEnvironment() {}

    // Lays the tree out when the screen changed, then draws and post-renders it.
    virtual void drawAll() = 0;

    // False when the element has the focus already or a party refused the change.
    virtual bool setFocus(IGUIElement* element) = 0;
    virtual IGUIElement* getFocus() const = 0;
    // False when the focused element kept the focus.
    virtual bool removeFocus(IGUIElement* element) = 0;
    virtual bool hasFocus(IGUIElement* element) const = 0;

    virtual video::IVideoDriver* getVideoDriver() const = 0;
    virtual io::IFileSystem* getFileSystem() const = 0;
    virtual IOSOperator* getOSOperator() const = 0;

    // Empties the tree; skin and fonts stay.
    virtual void clear() = 0;

    // True when the GUI used the event.
    virtual bool postEventFromUser(const SEvent& event) = 0;
    // Gets the GUI events that climb to the root; not a reference.
    virtual void setUserEventReceiver(IEventReceiver* receiver) = 0;

    virtual IGUISkin* getSkin() const = 0;
    virtual void setSkin(IGUISkin* skin) = 0;
    // A new skin with one reference for the caller, not installed.
    virtual IGUISkin* createSkin(EGUI_SKIN_TYPE type) = 0;

    // Searches from start (the root when null), start included.
    virtual IGUIElement* getElementById(s32 id, IGUIElement* start = nullptr) = 0;
    virtual IGUIElement* getElementByName(const c8* name, IGUIElement* start = nullptr) = 0;

    // Null when the font cannot be had.
    virtual IGUIFont* getFont(const c8* fileName) = 0;
    // Scalable fonts do not exist here: no font, and nothing to remove.
    virtual IGUIFont* getTTFont(const c8* fileName, u32 size) = 0;
    virtual IGUIFont* getTTFont(io::IReadFile* file, u32 size) = 0;
    virtual bool removeTTFont(const c8* fileName, u32 size) = 0;
    virtual bool removeTTFont(io::IReadFile* file, u32 size) = 0;
    virtual bool removeTTFontFace(const c8* fileName) = 0;
    virtual bool removeTTFontFace(io::IReadFile* file) = 0;
    virtual IGUIFont* getBuiltInFont() const = 0;
    // The name the font was first asked for by, as it was given (the
    // built-in font's own), or null for a font the environment does not keep.
    // Files name the font by it: a disk that tells case apart finds it again.
    virtual const c8* getFontName(const IGUIFont* font) const = 0;
    // A bank made before under the name (any case), never loaded from a file.
    virtual IGUISpriteBank* getSpriteBank(const c8* fileName) = 0;
    // A new empty bank cached under the name as given; null when the name is taken.
    virtual IGUISpriteBank* addEmptySpriteBank(const c8* name) = 0;

    virtual IGUIElement* getRootGUIElement() = 0;

    virtual IGUIButton* addButton(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
                                  const wchar_t* text = nullptr, const wchar_t* toolTipText = nullptr) = 0;

    // Centred in the parent with the skin's message-box size, in a new modal
    // screen over the parent when modal; flags are EMESSAGE_BOX_FLAG bits.
    // Null without a skin.
    virtual IGUIWindow* addMessageBox(const wchar_t* caption, const wchar_t* text, bool modal, s32 flags,
                                      IGUIElement* parent = nullptr, s32 id = -1) = 0;
    // A modal window sits in a new modal screen over the parent.
    virtual IGUIWindow* addWindow(const core::rect<s32>& rectangle, bool modal = false, const wchar_t* text = nullptr,
                                  IGUIElement* parent = nullptr, s32 id = -1) = 0;
    // Covers the parent; it leaves with its last child.
    virtual IGUIElement* addModalScreen(IGUIElement* parent) = 0;
    virtual IGUIScrollBar* addScrollBar(bool horizontal, const core::rect<s32>& rectangle,
                                        IGUIElement* parent = nullptr, s32 id = -1) = 0;
    // Sized by the texture's original size (empty without one).
    virtual IGUIImage* addImage(video::ITexture* image, core::position2d<s32> pos, bool useAlphaChannel = true,
                                IGUIElement* parent = nullptr, s32 id = -1, const wchar_t* text = nullptr) = 0;
    virtual IGUIImage* addImage(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
                                const wchar_t* text = nullptr) = 0;
    virtual IGUICheckBox* addCheckBox(bool checked, const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
                                      s32 id = -1, const wchar_t* text = nullptr) = 0;
    // Clipped; its icons come from the skin's sprite bank, else the built-in font's.
    virtual IGUIListBox* addListBox(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
                                    bool drawBackground = false) = 0;
    virtual IGUIMeshViewer* addMeshViewer(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
                                          s32 id = -1, const wchar_t* text = nullptr) = 0;
    // Lists the working directory; a modal dialog sits in a new modal screen over the parent.
    virtual IGUIFileOpenDialog* addFileOpenDialog(const wchar_t* title = nullptr, bool modal = true,
                                                  IGUIElement* parent = nullptr, s32 id = -1) = 0;
    // A modal dialog sits in a new modal screen over the parent.
    virtual IGUIElement* addColorSelectDialog(const wchar_t* title = nullptr, bool modal = false,
                                              IGUIElement* parent = nullptr, s32 id = -1) = 0;
    // Broken into lines at its width when wordWrap is set.
    virtual IGUIStaticText* addStaticText(const wchar_t* text, const core::rect<s32>& rectangle, bool border = false,
                                          bool wordWrap = true, IGUIElement* parent = nullptr, s32 id = -1,
                                          bool fillBackground = false) = 0;
    virtual IGUIEditBox* addEditBox(const wchar_t* text, const core::rect<s32>& rectangle, bool border = true,
                                    IGUIElement* parent = nullptr, s32 id = -1) = 0;
    virtual IGUISpinBox* addSpinBox(const wchar_t* text, const core::rect<s32>& rectangle,
                                    IGUIElement* parent = nullptr, s32 id = -1) = 0;
    // Without a rectangle: the driver's screen as reported, not turned.
    virtual IGUIInOutFader* addInOutFader(const core::rect<s32>* rectangle = nullptr,
                                          IGUIElement* parent = nullptr, s32 id = -1) = 0;
    virtual IGUITabControl* addTabControl(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
                                          bool fillBackground = false, bool border = true, s32 id = -1) = 0;
    // A page of no tab control until one registers it.
    virtual IGUITab* addTab(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1) = 0;
    // Takes the focus and removes itself when the focus goes elsewhere.
    virtual IGUIContextMenu* addContextMenu(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
                                            s32 id = -1) = 0;
    // A menu bar along the top of the parent, as wide as the parent.
    virtual IGUIContextMenu* addMenu(IGUIElement* parent = nullptr, s32 id = -1) = 0;
    // Below the full-width bars already at the top of the parent.
    virtual IGUIToolBar* addToolBar(IGUIElement* parent = nullptr, s32 id = -1) = 0;
    virtual IGUIComboBox* addComboBox(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
                                      s32 id = -1) = 0;
    virtual IGUITable* addTable(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
                                bool drawBackground = false) = 0;

    // The factory the environment registers itself, the first one.
    virtual IGUIElementFactory* getDefaultGUIElementFactory() const = 0;
    // Holds a reference; a null factory is not registered.
    virtual void registerGUIElementFactory(IGUIElementFactory* factory) = 0;
    virtual u32 getRegisteredGUIElementFactoryCount() const = 0;
    // Null for an index out of range.
    virtual IGUIElementFactory* getGUIElementFactory(u32 index) const = 0;
    // The first element a registered factory makes of the type; null when none knows it.
    virtual IGUIElement* addGUIElement(const c8* elementName, IGUIElement* parent = nullptr) = 0;

    // Writes the tree from start (the root when null) with the skin as XML;
    // false when the file or its writer cannot be made.
    virtual bool saveGUI(const c8* fileName, IGUIElement* start = nullptr) = 0;
    virtual bool saveGUI(io::IWriteFile* file, IGUIElement* start = nullptr) = 0;
    // Builds the elements of a GUI file under the parent (the root when null);
    // false when the file or its reader cannot be made.
    virtual bool loadGUI(const c8* fileName, IGUIElement* parent = nullptr) = 0;
    virtual bool loadGUI(io::IReadFile* file, IGUIElement* parent = nullptr) = 0;
    // One element with its attributes and its children that are not sub-elements.
    virtual void writeGUIElement(io::IXMLWriter* writer, IGUIElement* element) = 0;
    // The element the reader stands on, with what it holds, under the parent.
    virtual void readGUIElement(io::IXMLReader* reader, IGUIElement* parent) = 0;
};

} // namespace gui
} // namespace vuz
