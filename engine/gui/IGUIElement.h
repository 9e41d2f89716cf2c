#pragma once

#include "core/IEventReceiver.h"
#include "core/dimension2d.h"
#include "core/position2d.h"
#include "core/rect.h"
#include "core/vuzList.h"
#include "core/vuzString.h"
#include "gui/EGUIAlignment.h"
#include "gui/EGUIElementTypes.h"
#include "io/IAttributeExchangingObject.h"

namespace vuz {
namespace gui {

class IGUIEnvironment;

// Base of every GUI element. A parent holds one reference to each child; the
// parent and environment pointers are not references. Events an element does
// not use climb to its parent.
class IGUIElement : public IEventReceiver, public virtual io::IAttributeExchangingObject
{
public:
    typedef core::list<IGUIElement*> ChildList;

    // Joins the parent when one is given; no alignment or size limit is applied yet.
    IGUIElement(EGUI_ELEMENT_TYPE type, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                const core::rect<s32>& rectangle);
    ~IGUIElement() override;

    // Hands the event to the parent; false without one.
    bool OnEvent(const SEvent& event) override;

    virtual void updateAbsolutePosition();
    // Edges of the clipping rectangle count as inside.
    virtual bool isPointInside(const core::position2d<s32>& point) const;

    // Moves the child here from wherever it was. The element itself or one of
    // its ancestors is refused: the tree would become a cycle.
    virtual void addChild(IGUIElement* child);
    virtual void removeChild(IGUIElement* child);
    virtual void remove();

    virtual void draw();
    virtual void OnPostRender(u32 timeMs);
    virtual void move(core::position2d<s32> offset);

    virtual bool isVisible() const { return IsVisible; }
    virtual void setVisible(bool visible) { IsVisible = visible; }
    virtual bool isSubElement() const { return IsSubElement; }
    virtual void setSubElement(bool subElement) { IsSubElement = subElement; }
    virtual bool isEnabled() const { return IsEnabled; }
    virtual void setEnabled(bool enabled) { IsEnabled = enabled; }
    // Null gives the empty text.
    virtual void setText(const wchar_t* text) { Text = text ? text : L""; }
    virtual const wchar_t* getText() const { return Text.c_str(); }
    virtual void setToolTipText(const wchar_t* text) { ToolTipText = text ? text : L""; }
    virtual const core::stringw& getToolTipText() const { return ToolTipText; }
    virtual s32 getID() const { return ID; }
    virtual void setID(s32 id) { ID = id; }
    virtual const c8* getName() const { return Name.c_str(); }
    virtual void setName(const c8* name) { Name = name ? name : ""; }

    // Moves a child to the end of the list, over its siblings.
    virtual bool bringToFront(IGUIElement* element);
    virtual const ChildList& getChildren() const { return Children; }
    // Depth first among the descendants; never the element itself.
    virtual IGUIElement* getElementFromId(s32 id, bool searchChildren = false) const;
    // Null for the kinds without a name (the count and plain elements).
    virtual const c8* getTypeName() const;

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    // The topmost visible element whose clipping rectangle holds the point.
    IGUIElement* getElementFromPoint(const core::position2d<s32>& point);

    // Searches the subtree for the next tab stop after startOrder (before it
    // when reversing). True when the exact next order was found in closest;
    // first collects the wrap-around candidate.
    bool getNextElement(s32 startOrder, bool reverse, bool group, IGUIElement*& first, IGUIElement*& closest,
                        bool includeInvisible = false) const;

    void setRelativePosition(const core::rect<s32>& r);
    void setAlignment(EGUI_ALIGNMENT left, EGUI_ALIGNMENT right, EGUI_ALIGNMENT top, EGUI_ALIGNMENT bottom);
    // 0 means no limit in that direction.
    void setMaxSize(core::dimension2d<s32> size);
    // Raised to at least 1 in each direction.
    void setMinSize(core::dimension2d<s32> size);
    // Applied at the next layout.
    void setNotClipped(bool noClip) { NoClip = noClip; }

    const core::rect<s32>& getRelativePosition() const { return RelativeRect; }
    const core::rect<s32>& getAbsolutePosition() const { return AbsoluteRect; }
    const core::rect<s32>& getAbsoluteClippingRect() const { return AbsoluteClippingRect; }

    IGUIElement* getParent() const { return Parent; }
    // True for the element itself and every element below it.
    bool contains(const IGUIElement* element) const;
    EGUI_ELEMENT_TYPE getType() const { return Type; }

    bool isTabStop() const { return IsTabStop; }
    void setTabStop(bool enable) { IsTabStop = enable; }
    bool isTabGroup() const { return IsTabGroup; }
    void setTabGroup(bool isGroup) { IsTabGroup = isGroup; }
    s32 getTabOrder() const { return TabOrder; }
    // A negative index takes the next free order of the element's tab group.
    void setTabOrder(s32 index);
    // The element itself when it is a tab group, else its nearest ancestor that is one.
    IGUIElement* getTabGroup();

protected:
    // A GUI event of the kind from this element to its parent, the element
    // held for the call (a handler may take it out of the tree); false
    // without a parent.
    bool sendToParent(s32 kind);
    // Stores the fractions of the parent's size at which the scale-aligned edges of r sit.
    void storeScaleFractions(const core::rect<s32>& r);
    // The clipping rectangle of the topmost element of the tree.
    const core::rect<s32>& treeClippingRect() const;

    ChildList Children;
    core::stringc Name;
    IGUIElement* Parent;
    core::rect<s32> RelativeRect;
    core::rect<s32> AbsoluteRect;
    core::rect<s32> AbsoluteClippingRect;
    core::rect<s32> DesiredRect;
    core::rect<s32> LastParentRect;
    // Fractions of the parent's width (left, right) and height (top, bottom).
    f32 ScaleLeft, ScaleTop, ScaleRight, ScaleBottom;
    core::dimension2d<s32> MaxSize;
    core::dimension2d<s32> MinSize;
    bool IsVisible;
    bool IsEnabled;
    bool IsSubElement;
    bool NoClip;
    bool IgnoreAllClipping;
    core::stringw Text;
    core::stringw ToolTipText;
    s32 ID;
    bool IsTabStop;
    s32 TabOrder;
    bool IsTabGroup;
    EGUI_ALIGNMENT AlignLeft, AlignRight, AlignTop, AlignBottom;
    IGUIEnvironment* Environment;
    EGUI_ELEMENT_TYPE Type;
};

} // namespace gui
} // namespace vuz
