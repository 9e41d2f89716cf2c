#pragma once

#include "core/vuzArray.h"
#include "core/vuzString.h"
#include "gui/IGUIElement.h"
#include "gui/IGUIElementFactory.h"
#include "gui/IGUIEnvironment.h"

namespace vuz {
namespace gui {

class CGUIFont;

// The environment is also the root element of its tree, spanning the screen.
class CGUIEnvironment : public IGUIEnvironment, public IGUIElement
{
public:
    CGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver, IOSOperator* op);
    ~CGUIEnvironment() override;

    void drawAll() override;
    // Shows the hovered element's tool tip once the pointer has rested long
    // enough, then post-renders the tree.
    void OnPostRender(u32 time) override;

    bool setFocus(IGUIElement* element) override;
    IGUIElement* getFocus() const override { return Focus; }
    bool removeFocus(IGUIElement* element) override;
    bool hasFocus(IGUIElement* element) const override { return element == Focus; }

    video::IVideoDriver* getVideoDriver() const override { return Driver; }
    io::IFileSystem* getFileSystem() const override { return FileSystem; }
    IOSOperator* getOSOperator() const override { return Operator; }

    void clear() override;

    bool postEventFromUser(const SEvent& event) override;
    void setUserEventReceiver(IEventReceiver* receiver) override { UserReceiver = receiver; }
    // The root: GUI events that climbed here go to the user receiver; input
    // and the root's own events do not.
    bool OnEvent(const SEvent& event) override;

    IGUISkin* getSkin() const override { return CurrentSkin; }
    void setSkin(IGUISkin* skin) override;
    IGUISkin* createSkin(EGUI_SKIN_TYPE type) override;

    IGUIElement* getElementById(s32 id, IGUIElement* start) override;
    IGUIElement* getElementByName(const c8* name, IGUIElement* start) override;

    IGUIFont* getFont(const c8* fileName) override;
    IGUIFont* getTTFont(const c8*, u32) override { return nullptr; }
    IGUIFont* getTTFont(io::IReadFile*, u32) override { return nullptr; }
    bool removeTTFont(const c8*, u32) override { return true; }
    bool removeTTFont(io::IReadFile*, u32) override { return true; }
    bool removeTTFontFace(const c8*) override { return true; }
    bool removeTTFontFace(io::IReadFile*) override { return true; }
    IGUIFont* getBuiltInFont() const override;
    const c8* getFontName(const IGUIFont* font) const override;
    IGUISpriteBank* getSpriteBank(const c8* fileName) override;
    IGUISpriteBank* addEmptySpriteBank(const c8* name) override;

    IGUIElement* getRootGUIElement() override { return this; }

    IGUIButton* addButton(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id, const wchar_t* text,
                          const wchar_t* toolTipText) override;
    IGUIWindow* addMessageBox(const wchar_t* caption, const wchar_t* text, bool modal, s32 flags,
                              IGUIElement* parent, s32 id) override;
    IGUIWindow* addWindow(const core::rect<s32>& rectangle, bool modal, const wchar_t* text, IGUIElement* parent,
                          s32 id) override;
    IGUIElement* addModalScreen(IGUIElement* parent) override;
    IGUIScrollBar* addScrollBar(bool horizontal, const core::rect<s32>& rectangle, IGUIElement* parent,
                                s32 id) override;
    IGUIImage* addImage(video::ITexture* image, core::position2d<s32> pos, bool useAlphaChannel,
                        IGUIElement* parent, s32 id, const wchar_t* text) override;
    IGUIImage* addImage(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
                        const wchar_t* text) override;
    IGUICheckBox* addCheckBox(bool checked, const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
                              const wchar_t* text) override;
    IGUIListBox* addListBox(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
                            bool drawBackground) override;
    IGUIMeshViewer* addMeshViewer(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
                                  const wchar_t* text) override;
    IGUIFileOpenDialog* addFileOpenDialog(const wchar_t* title, bool modal, IGUIElement* parent, s32 id) override;
    IGUIElement* addColorSelectDialog(const wchar_t* title, bool modal, IGUIElement* parent, s32 id) override;
    IGUIStaticText* addStaticText(const wchar_t* text, const core::rect<s32>& rectangle, bool border, bool wordWrap,
                                  IGUIElement* parent, s32 id, bool fillBackground) override;
    IGUIEditBox* addEditBox(const wchar_t* text, const core::rect<s32>& rectangle, bool border, IGUIElement* parent,
                            s32 id) override;
    IGUISpinBox* addSpinBox(const wchar_t* text, const core::rect<s32>& rectangle, IGUIElement* parent,
                            s32 id) override;
    IGUIInOutFader* addInOutFader(const core::rect<s32>* rectangle, IGUIElement* parent, s32 id) override;
    IGUITabControl* addTabControl(const core::rect<s32>& rectangle, IGUIElement* parent, bool fillBackground,
                                  bool border, s32 id) override;
    IGUITab* addTab(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id) override;
    IGUIContextMenu* addContextMenu(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id) override;
    IGUIContextMenu* addMenu(IGUIElement* parent, s32 id) override;
    IGUIToolBar* addToolBar(IGUIElement* parent, s32 id) override;
    IGUIComboBox* addComboBox(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id) override;
    IGUITable* addTable(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
                        bool drawBackground) override;

    IGUIElementFactory* getDefaultGUIElementFactory() const override { return getGUIElementFactory(0); }
    void registerGUIElementFactory(IGUIElementFactory* factory) override;
    u32 getRegisteredGUIElementFactoryCount() const override { return Factories.size(); }
    IGUIElementFactory* getGUIElementFactory(u32 index) const override;
    IGUIElement* addGUIElement(const c8* elementName, IGUIElement* parent) override;

    bool saveGUI(const c8* fileName, IGUIElement* start) override;
    bool saveGUI(io::IWriteFile* file, IGUIElement* start) override;
    bool loadGUI(const c8* fileName, IGUIElement* parent) override;
    bool loadGUI(io::IReadFile* file, IGUIElement* parent) override;
    void writeGUIElement(io::IXMLWriter* writer, IGUIElement* element) override;
    void readGUIElement(io::IXMLReader* reader, IGUIElement* parent) override;

    // The skin's type and attributes; nothing without a skin.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    // Changes the skin when the list names another type, and fits the root to the screen.
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    using IGUIElement::getNextElement;

protected:
    // Cache entries, ordered by name.
    struct SFont
    {
        // The key, in small letters; the name as given, which files are written with.
        core::stringc Filename;
        core::stringc SourceName;
        // Holds a reference.
        IGUIFont* Font = nullptr;
        bool operator<(const SFont& other) const { return Filename < other.Filename; }
    };
    struct SSpriteBank
    {
        core::stringc Filename;
        // Holds a reference.
        IGUISpriteBank* Bank = nullptr;
        bool operator<(const SSpriteBank& other) const { return Filename < other.Filename; }
    };

    // "#DefaultFont" from the program's own data; the environment goes without when it fails.
    void loadBuiltInFont();
    // A font of the file described by XML: null when it is not a bitmap description or fails to load.
    IGUIFont* loadXMLFont(const c8* fileName, const core::stringc& key);
    // Drops a font that failed to load and the empty bank it made, so its name can load later.
    void discardFont(CGUIFont* font);

    // depth counts the GUI elements of the file open around this one, itself included.
    void readGUIElement(io::IXMLReader* reader, IGUIElement* parent, u32 depth);
    // The element a GUI node stands for, with a reference for the caller; null for none.
    IGUIElement* createFromNode(io::IXMLReader* reader, IGUIElement* parent);
    // Reads the "attributes" block the reader stands on into the element, when there is one.
    void readElementAttributes(io::IXMLReader* reader, IGUIElement* element);

    // The element that Tab (reverse: Shift+Tab; group: Control+Tab) moves the focus to.
    IGUIElement* getNextElement(bool reverse, bool group);
    void updateHoveredElement(core::position2d<s32> mousePos);
    bool postMouseEvent(const SEvent& event);
    bool postKeyEvent(const SEvent& event);
    // Sends a GUI event of the kind to the element, holding it for the call.
    bool sendGUIEvent(IGUIElement* to, s32 kind, IGUIElement* other);
    // The root's rectangle when the screen has changed; exchanged for the quarter turns.
    void fitRootToScreen();
    IGUIElement* parentOrRoot(IGUIElement* parent) { return parent ? parent : this; }
    // A modal element goes into a new modal screen under the parent.
    IGUIElement* parentOrModalScreen(IGUIElement* parent, bool modal)
    {
        parent = parentOrRoot(parent);
        return modal ? addModalScreen(parent) : parent;
    }
    // The built-in font's icons; null unless it is a bitmap font.
    IGUISpriteBank* builtInFontBank();
    // The hovered element's tip in the skin's tool-tip colours and font, over
    // the pointer and inside the root.
    void showToolTip(IGUISkin* skin, IGUIFont* font);
    // Takes a shown tip out of the tree and lets it go.
    void removeToolTip();

    // Engine time from which the tool-tip delay counts.
    u32 ToolTipTime;
    // Hover time in milliseconds before a tip shows.
    u32 ToolTipDelay;
    // The tip shown, held by a reference; it may have left the tree (clear).
    IGUIStaticText* ToolTipElement;
    video::IVideoDriver* Driver;
    // A reference unless it is the root.
    IGUIElement* Hovered;
    // Never the root.
    IGUIElement* Focus;
    core::position2d<s32> LastHoveredMousePos;
    IGUISkin* CurrentSkin;
    io::IFileSystem* FileSystem;
    // Not owned.
    IEventReceiver* UserReceiver;
    // A reference when set; the device makes none.
    IOSOperator* Operator;
    // The built-in font first.
    core::array<SFont> Fonts;
    core::array<SSpriteBank> Banks;
    // Each holds a reference; the default factory first.
    core::array<IGUIElementFactory*> Factories;
};

} // namespace gui
} // namespace vuz
