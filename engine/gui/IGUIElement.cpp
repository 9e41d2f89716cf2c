/*
 * Keeps the tree of GUI elements and lays it out, draws it, hit-tests it, walks it in tab order
 * and saves it. A layout starts at one element, turns its wished rectangle and the change of its
 * parent's size into relative, absolute and clipping rectangles, then goes down to the children,
 * which read the results just stored. Events go the other way, from child to parent. The child
 * list gives both the drawing order and, read backwards, the order of hit tests. Each entry of the
 * list holds a reference, so taking an element out of the tree may destroy it.
 */
#include "gui/IGUIElement.h"

#include "core/HeldEntries.h"
#include "core/vuzMath.h"
#include "io/IAttributes.h"

#include <limits>

namespace vuz {
namespace gui {

namespace {

// Layout runs in 64 bits and saturates, so that rectangles read from files
// with numbers near the ends of the range cannot overflow.
s32 saturate(s64 value)
{
    // The sum arrives in 64 bits, so it can be compared before it is narrowed: 2147483600 + 100
    // becomes 2147483647 and does not wrap to a negative edge.
    if (value < std::numeric_limits<s32>::min())
        return std::numeric_limits<s32>::min();
    if (value > std::numeric_limits<s32>::max())
        return std::numeric_limits<s32>::max();
    return static_cast<s32>(value);
}

// Widened before the subtraction, since edges at -2000000000 and 2000000000 lie further apart than
// 32 bits can hold. Negative for a rectangle given backwards.
s64 widthOf(const core::rect<s32>& r)
{
    return static_cast<s64>(r.LowerRightCorner.X) - r.UpperLeftCorner.X;
}

s64 heightOf(const core::rect<s32>& r)
{
    return static_cast<s64>(r.LowerRightCorner.Y) - r.UpperLeftCorner.Y;
}

// One edge moved by its alignment; change is the parent's change of size and
// extent its current size along the edge's axis.
s32 alignedEdge(s32 edge, EGUI_ALIGNMENT alignment, s64 change, s64 extent, f32 fraction)
{
    // With a parent grown from 100 to 160, an edge at 90 goes to 150 for lower right and to 120
    // for center, and stays at 90 for upper left.
    switch (alignment) {
    case EGUI_ALIGN_LOWER_RIGHT:
        return saturate(edge + change);
    case EGUI_ALIGN_CENTER:
        return saturate(edge + change / 2);
    case EGUI_ALIGN_SCALE:
        // Worked out anew from the parent's size and not from the old edge, so rounding does not
        // add up over layouts: 0.25 of 301 gives 75.
        return core::truncateSaturated<s32>(static_cast<f32>(extent) * fraction);
    default:
        return edge;
    }
}

// Cuts r down to its overlap with frame. The lower right corner is settled first because the
// checks at the end pull the upper left corner back to it.
void clipAgainst(core::rect<s32>& r, const core::rect<s32>& frame)
{
    r.LowerRightCorner.X = core::min_(r.LowerRightCorner.X, frame.LowerRightCorner.X);
    r.LowerRightCorner.Y = core::min_(r.LowerRightCorner.Y, frame.LowerRightCorner.Y);
    r.UpperLeftCorner.X = core::max_(r.UpperLeftCorner.X, frame.UpperLeftCorner.X);
    r.UpperLeftCorner.Y = core::max_(r.UpperLeftCorner.Y, frame.UpperLeftCorner.Y);
    // Without an overlap the corners have crossed; they are joined so that the size is zero and
    // not negative. An r from 0 to 10 against a frame from 20 to 30 ends as 10 to 10.
    if (r.UpperLeftCorner.Y > r.LowerRightCorner.Y)
        r.UpperLeftCorner.Y = r.LowerRightCorner.Y;
    if (r.UpperLeftCorner.X > r.LowerRightCorner.X)
        r.UpperLeftCorner.X = r.LowerRightCorner.X;
}

// Each edge saturates by itself, so a rectangle pushed against the end of the range loses size
// there.
core::rect<s32> movedBy(const core::rect<s32>& r, const core::position2d<s32>& offset)
{
    return core::rect<s32>(saturate(static_cast<s64>(r.UpperLeftCorner.X) + offset.X),
                           saturate(static_cast<s64>(r.UpperLeftCorner.Y) + offset.Y),
                           saturate(static_cast<s64>(r.LowerRightCorner.X) + offset.X),
                           saturate(static_cast<s64>(r.LowerRightCorner.Y) + offset.Y));
}

} // namespace

IGUIElement::IGUIElement(EGUI_ELEMENT_TYPE type, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                         const core::rect<s32>& rectangle)
    : Parent(nullptr), RelativeRect(rectangle), AbsoluteRect(rectangle), AbsoluteClippingRect(rectangle),
      DesiredRect(rectangle), LastParentRect(0, 0, 0, 0), ScaleLeft(0.0f), ScaleTop(0.0f), ScaleRight(0.0f),
      ScaleBottom(0.0f), MaxSize(0, 0), MinSize(1, 1), IsVisible(true), IsEnabled(true), IsSubElement(false),
      NoClip(false), IgnoreAllClipping(false), ID(id), IsTabStop(false), TabOrder(-1), IsTabGroup(false),
      AlignLeft(EGUI_ALIGN_UPPER_LEFT), AlignRight(EGUI_ALIGN_UPPER_LEFT), AlignTop(EGUI_ALIGN_UPPER_LEFT),
      AlignBottom(EGUI_ALIGN_UPPER_LEFT), Environment(environment), Type(type)
{
    // Parent is still null here and is set by addChild, which is why the lines below test the
    // member and not the argument.
    if (parent)
        parent->addChild(this);
    if (Parent) {
        // The parent's present size becomes the base for later changes, so the first layout does
        // not take the whole parent size for growth.
        LastParentRect = Parent->AbsoluteRect;
        AbsoluteRect = movedBy(rectangle, Parent->AbsoluteRect.UpperLeftCorner);
        AbsoluteClippingRect = AbsoluteRect;
        clipAgainst(AbsoluteClippingRect, Parent->AbsoluteClippingRect);
    }
}

IGUIElement::~IGUIElement()
{
    // Children that someone else still holds outlive this element, so their parent pointer is
    // cleared before the reference is given back.
    for (ChildList::Iterator it = Children.begin(); it != Children.end(); ++it) {
        (*it)->Parent = nullptr;
        (*it)->drop();
    }
}

// The end of the line for events no override has used: the call climbs parent by parent until one
// answers true or the root returns false.
bool IGUIElement::OnEvent(const SEvent& event)
{
    return Parent ? Parent->OnEvent(event) : false;
}

bool IGUIElement::sendToParent(s32 kind)
{
    if (!Parent)
        return false;
    SEvent event = {};
    event.eventType = EET_GUI_EVENT;
    event.GUIEvent.caller = this;
    event.GUIEvent.element = nullptr;
    event.GUIEvent.kind = kind;
    grab();
    // The answer is kept in a local because the drop after it may destroy this element; no member
    // may be touched from there on.
    const bool taken = Parent->OnEvent(event);
    drop();
    return taken;
}

void IGUIElement::updateAbsolutePosition()
{
    core::rect<s32> parentRect(0, 0, 0, 0);
    if (Parent)
        parentRect = Parent->AbsoluteRect;

    // Measured against the parent rectangle of the last layout, so a second layout with an
    // unchanged parent gives 0 and moves no aligned edge.
    const s64 dx = widthOf(parentRect) - widthOf(LastParentRect);
    const s64 dy = heightOf(parentRect) - heightOf(LastParentRect);
    const s64 w = widthOf(parentRect);
    const s64 h = heightOf(parentRect);
    // The moves add up from layout to layout.
    DesiredRect.UpperLeftCorner.X = alignedEdge(DesiredRect.UpperLeftCorner.X, AlignLeft, dx, w, ScaleLeft);
    DesiredRect.LowerRightCorner.X = alignedEdge(DesiredRect.LowerRightCorner.X, AlignRight, dx, w, ScaleRight);
    DesiredRect.UpperLeftCorner.Y = alignedEdge(DesiredRect.UpperLeftCorner.Y, AlignTop, dy, h, ScaleTop);
    DesiredRect.LowerRightCorner.Y = alignedEdge(DesiredRect.LowerRightCorner.Y, AlignBottom, dy, h, ScaleBottom);

    // The limits below change this copy alone. DesiredRect keeps the unlimited wish, so an element
    // held at its minimum size in a small parent gets its old size back when the parent grows
    // again.
    RelativeRect = DesiredRect;
    // Exchanged edges first, so that a rectangle given backwards keeps its size.
    RelativeRect.repair();
    const s64 width = widthOf(RelativeRect);
    const s64 height = heightOf(RelativeRect);
    const s64 left = RelativeRect.UpperLeftCorner.X;
    const s64 top = RelativeRect.UpperLeftCorner.Y;
    // The upper left corner stays put and the far edge gives way: 20 to 25 with a minimum width of
    // 10 becomes 20 to 30. The limits all test the size measured before any of them was applied.
    if (width < MinSize.Width)
        RelativeRect.LowerRightCorner.X = saturate(left + MinSize.Width);
    if (height < MinSize.Height)
        RelativeRect.LowerRightCorner.Y = saturate(top + MinSize.Height);
    if (MaxSize.Width != 0 && width > MaxSize.Width)
        RelativeRect.LowerRightCorner.X = saturate(left + MaxSize.Width);
    if (MaxSize.Height != 0 && height > MaxSize.Height)
        RelativeRect.LowerRightCorner.Y = saturate(top + MaxSize.Height);

    // Relative to absolute: a left edge of 20 in a parent whose left edge is at 100 lands at 120.
    AbsoluteRect = movedBy(RelativeRect, parentRect.UpperLeftCorner);
    AbsoluteClippingRect = AbsoluteRect;
    // Three cases with a parent: ignoring all clipping leaves the full rectangle, NoClip lets the
    // element reach beyond its parent but not beyond the root, and otherwise the parent's own
    // clipped area is the bound.
    if (!IgnoreAllClipping) {
        if (!Parent)
            clipAgainst(AbsoluteClippingRect, AbsoluteRect);
        else if (NoClip)
            clipAgainst(AbsoluteClippingRect, Parent->treeClippingRect());
        else
            clipAgainst(AbsoluteClippingRect, Parent->AbsoluteClippingRect);
    }
    LastParentRect = parentRect;

    // Comes last, since the children read this element's absolute and clipping rectangles.
    for (ChildList::Iterator it = Children.begin(); it != Children.end(); ++it)
        (*it)->updateAbsolutePosition();
}

const core::rect<s32>& IGUIElement::treeClippingRect() const
{
    const IGUIElement* top = this;
    while (top->Parent)
        top = top->Parent;
    return top->AbsoluteClippingRect;
}

bool IGUIElement::isPointInside(const core::position2d<s32>& point) const
{
    // Tests the clipped rectangle, so a part of the element cut off by its parent does not take
    // the pointer.
    return AbsoluteClippingRect.isPointInside(point);
}

void IGUIElement::addChild(IGUIElement* child)
{
    if (!child || child->contains(this))
        return;

    // The grab comes before the removal, as the old parent's reference may be the last one. It
    // then serves as the reference this list holds, so no drop follows.
    child->grab();
    child->remove();
    // Joining a parent does not count as a change of its size. No layout runs here; the absolute
    // rectangles stay as they were until the next one.
    child->LastParentRect = AbsoluteRect;
    child->Parent = this;
    Children.push_back(child);
}

bool IGUIElement::contains(const IGUIElement* element) const
{
    for (; element; element = element->Parent)
        if (element == this)
            return true;
    return false;
}

// An element that is not a direct child is left alone.
void IGUIElement::removeChild(IGUIElement* child)
{
    for (ChildList::Iterator it = Children.begin(); it != Children.end(); ++it) {
        if (*it == child) {
            child->Parent = nullptr;
            // Unlinked before the drop, which may destroy the child.
            Children.erase(it);
            child->drop();
            // Neither the iterator nor the child may be used after the erase and the drop.
            return;
        }
    }
}

// Gives up the parent's reference, which may destroy this element; a caller that goes on using it
// must hold its own.
void IGUIElement::remove()
{
    if (Parent)
        Parent->removeChild(this);
}

// A child may report from its draw, and the receiver may remove it or its
// siblings: the walk goes over held entries and skips those removed meanwhile.
void IGUIElement::draw()
{
    // Hiding an element hides its whole subtree, since the walk stops here. Later children are
    // drawn over earlier ones.
    if (!IsVisible)
        return;
    const core::HeldEntries<IGUIElement> held(Children);
    for (u32 i = 0; i < held.size(); ++i) {
        if (held[i]->Parent == this)
            held[i]->draw();
    }
}

void IGUIElement::OnPostRender(u32 timeMs)
{
    if (!IsVisible)
        return;
    const core::HeldEntries<IGUIElement> held(Children);
    for (u32 i = 0; i < held.size(); ++i) {
        if (held[i]->Parent == this)
            held[i]->OnPostRender(timeMs);
    }
}

void IGUIElement::move(core::position2d<s32> offset)
{
    // Starts from the wished rectangle, not the limited one, so that a size forced by a limit does
    // not become the wish. Fractions of scale-aligned edges are renewed on the way.
    setRelativePosition(movedBy(DesiredRect, offset));
}

bool IGUIElement::bringToFront(IGUIElement* element)
{
    for (ChildList::Iterator it = Children.begin(); it != Children.end(); ++it) {
        if (*it == element) {
            // The entry moves within the list together with its reference, so there is no grab or
            // drop. False when the element is not a direct child.
            Children.erase(it);
            Children.push_back(element);
            return true;
        }
    }
    return false;
}

IGUIElement* IGUIElement::getElementFromId(s32 id, bool searchChildren) const
{
    for (ChildList::ConstIterator it = Children.begin(); it != Children.end(); ++it) {
        // A child is tested before its own descendants, and an earlier child's subtree before the
        // next child. With duplicate ids the first one met wins.
        if ((*it)->getID() == id)
            return *it;
        if (searchChildren) {
            IGUIElement* found = (*it)->getElementFromId(id, true);
            if (found)
                return found;
        }
    }
    return nullptr;
}

const c8* IGUIElement::getTypeName() const
{
    // The table has one entry more than there are named kinds, so the count itself reads the null
    // entry; plain elements lie past it and are caught here.
    if (Type < 0 || Type > EGUI_ELEMENT_COUNT)
        return nullptr;
    return GUIElementTypeNames[Type];
}

IGUIElement* IGUIElement::getElementFromPoint(const core::position2d<s32>& point)
{
    if (!IsVisible)
        return nullptr;
    // Backwards through the list, so the child drawn last is asked first. The loop relies on a
    // step back from the first entry comparing equal to end().
    ChildList::Iterator it = Children.getLast();
    for (; it != Children.end(); --it) {
        // Asked before this element's own rectangle is tested, because a child that is not clipped
        // may stick out of it.
        IGUIElement* hit = (*it)->getElementFromPoint(point);
        if (hit)
            return hit;
    }
    return isPointInside(point) ? this : nullptr;
}

// Called before a layout, so that alignedEdge can rebuild the edges: a left edge of 50 in a parent
// 200 wide stores 0.25, and at a width of 300 it is laid out at 75.
void IGUIElement::storeScaleFractions(const core::rect<s32>& r)
{
    if (!Parent)
        return;
    const f32 w = static_cast<f32>(Parent->AbsoluteRect.getWidth());
    const f32 h = static_cast<f32>(Parent->AbsoluteRect.getHeight());
    if (AlignLeft == EGUI_ALIGN_SCALE)
        ScaleLeft = static_cast<f32>(r.UpperLeftCorner.X) / w;
    if (AlignRight == EGUI_ALIGN_SCALE)
        ScaleRight = static_cast<f32>(r.LowerRightCorner.X) / w;
    if (AlignTop == EGUI_ALIGN_SCALE)
        ScaleTop = static_cast<f32>(r.UpperLeftCorner.Y) / h;
    if (AlignBottom == EGUI_ALIGN_SCALE)
        ScaleBottom = static_cast<f32>(r.LowerRightCorner.Y) / h;
}

void IGUIElement::setRelativePosition(const core::rect<s32>& r)
{
    // Fractions first: the layout computes scale-aligned edges from them and would otherwise put
    // the old edges back over r.
    storeScaleFractions(r);
    DesiredRect = r;
    updateAbsolutePosition();
}

void IGUIElement::setAlignment(EGUI_ALIGNMENT left, EGUI_ALIGNMENT right, EGUI_ALIGNMENT top,
                               EGUI_ALIGNMENT bottom)
{
    AlignLeft = left;
    AlignRight = right;
    AlignTop = top;
    AlignBottom = bottom;
    // Edges that have just become scale-aligned get fractions from where they are wished now. The
    // new alignment shows at the next layout.
    storeScaleFractions(DesiredRect);
}

void IGUIElement::setMaxSize(core::dimension2d<s32> size)
{
    MaxSize = size;
    updateAbsolutePosition();
}

void IGUIElement::setMinSize(core::dimension2d<s32> size)
{
    MinSize = size;
    if (MinSize.Width < 1)
        MinSize.Width = 1;
    if (MinSize.Height < 1)
        MinSize.Height = 1;
    updateAbsolutePosition();
}

IGUIElement* IGUIElement::getTabGroup()
{
    // Null when the climb passes the root without meeting a group.
    IGUIElement* e = this;
    while (e && !e->IsTabGroup)
        e = e->Parent;
    return e;
}

void IGUIElement::setTabOrder(s32 index)
{
    if (index >= 0) {
        TabOrder = index;
        return;
    }
    // The search below may meet this element too. Resetting its order first keeps repeated calls
    // from climbing on their own result; 0 also stays when there is no group or no tab stop is
    // found.
    TabOrder = 0;
    IGUIElement* group = getTabGroup();
    // A tab group is ordered among the other groups, so its search starts at the root and not at
    // itself.
    if (IsTabGroup) {
        group = this;
        while (group->Parent)
            group = group->Parent;
    }
    if (!group)
        return;
    IGUIElement* first = nullptr;
    IGUIElement* closest = nullptr;
    // Run in reverse from -1 for the sake of first, which then collects the highest order met:
    // with stops at 0 and 3 this element gets 4.
    group->getNextElement(-1, true, IsTabGroup, first, closest, true);
    if (first)
        TabOrder = first->TabOrder + 1;
}

// first and closest are carried through the recursion, so candidates from different branches
// compete; a caller starts with both null.
bool IGUIElement::getNextElement(s32 startOrder, bool reverse, bool group, IGUIElement*& first,
                                 IGUIElement*& closest, bool includeInvisible) const
{
    s32 wanted = reverse ? startOrder - 1 : startOrder + 1;
    // A reverse search from -1 looks for an order no element has.
    if (wanted == -2)
        wanted = 0x40000000;

    for (ChildList::ConstIterator it = Children.begin(); it != Children.end(); ++it) {
        IGUIElement* child = *it;
        // Skips the child's whole subtree as well, so a search for plain tab stops does not wander
        // into a nested group.
        if ((!child->isVisible() && !includeInvisible) || (!group && child->IsTabGroup))
            continue;
        if (child->IsTabStop && child->IsTabGroup == group) {
            const s32 order = child->TabOrder;
            if (order == wanted) {
                closest = child;
                return true;
            }
            if (!reverse) {
                // Forward from 2 among stops 1, 4 and 7, the exact order 3 is missing: closest
                // ends at 4 and first at 1, the place to wrap around to. On equal orders the one
                // met earlier stays.
                if ((!closest && order > startOrder) || (closest && order > startOrder && order < closest->TabOrder))
                    closest = child;
                if (!first || order < first->TabOrder)
                    first = child;
            } else {
                // The mirror image: in reverse from 6 among the same stops, closest ends at 4 and
                // first at 7.
                if ((!closest && order < startOrder) || (closest && order > closest->TabOrder && order < startOrder))
                    closest = child;
                if (!first || order > first->TabOrder)
                    first = child;
            }
        }
        if (child->getNextElement(startOrder, reverse, group, first, closest, false))
            return true;
    }
    // No exact match, but closest may still hold the nearest stop in the wanted direction, and
    // first the one to wrap to.
    return false;
}

void IGUIElement::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    out->addInt("Id", ID, false);
    out->addString("Name", Name.c_str(), false);
    out->addString("Caption", Text.c_str(), false);
    // The wish is saved, not the laid-out rectangle, so size limits are not baked into the file.
    out->addRect("Rect", DesiredRect, false);
    out->addPosition2d("MinSize", core::position2di(MinSize.Width, MinSize.Height), false);
    out->addPosition2d("MaxSize", core::position2di(MaxSize.Width, MaxSize.Height), false);
    out->addBool("NoClip", NoClip, false);
    out->addBool("IgnoreAllClipping", IgnoreAllClipping, false);
    out->addEnum("LeftAlign", AlignLeft, GUIAlignmentNames, false);
    out->addEnum("RightAlign", AlignRight, GUIAlignmentNames, false);
    out->addEnum("TopAlign", AlignTop, GUIAlignmentNames, false);
    out->addEnum("BottomAlign", AlignBottom, GUIAlignmentNames, false);
    out->addBool("Visible", IsVisible, false);
    out->addBool("Enabled", IsEnabled, false);
    out->addBool("TabStop", IsTabStop, false);
    out->addBool("TabGroup", IsTabGroup, false);
    out->addInt("TabOrder", TabOrder, false);
}

void IGUIElement::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
    setID(in->getAttributeAsInt("Id"));
    setName(in->getAttributeAsString("Name").c_str());
    setText(in->getAttributeAsStringW("Caption").c_str());
    // Kept: a list without "Visible" leaves the element invisible.
    setVisible(in->getAttributeAsBool("Visible"));
    setEnabled(in->getAttributeAsBool("Enabled"));
    IsTabStop = in->getAttributeAsBool("TabStop");
    IsTabGroup = in->getAttributeAsBool("TabGroup");
    // Set directly, since setTabOrder would turn a saved -1 into a computed order.
    TabOrder = in->getAttributeAsInt("TabOrder");

    const core::position2di maxSize = in->getAttributeAsPosition2d("MaxSize");
    setMaxSize(core::dimension2d<s32>(maxSize.X, maxSize.Y));
    const core::position2di minSize = in->getAttributeAsPosition2d("MinSize");
    setMinSize(core::dimension2d<s32>(minSize.X, minSize.Y));
    NoClip = in->getAttributeAsBool("NoClip");
    IgnoreAllClipping = in->getAttributeAsBool("IgnoreAllClipping");

    // An unknown literal reads as -1, which moves its edge like upper left.
    setAlignment(static_cast<EGUI_ALIGNMENT>(in->getAttributeAsEnumeration("LeftAlign", GUIAlignmentNames)),
                 static_cast<EGUI_ALIGNMENT>(in->getAttributeAsEnumeration("RightAlign", GUIAlignmentNames)),
                 static_cast<EGUI_ALIGNMENT>(in->getAttributeAsEnumeration("TopAlign", GUIAlignmentNames)),
                 static_cast<EGUI_ALIGNMENT>(in->getAttributeAsEnumeration("BottomAlign", GUIAlignmentNames)));
    // Must stay last: it takes the scale fractions from the new rectangle under the new
    // alignments, replaces what the layouts above made of the old rectangle, and lays out with the
    // limits and clipping flags already read.
    setRelativePosition(in->getAttributeAsRect("Rect"));
}

} // namespace gui
} // namespace vuz
