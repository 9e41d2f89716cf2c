/*
 * Supplies what the trigger kinds share: creation from a file code, the base elements of the file,
 * the hit tests, the editor drawing and the message a kind posts. An object comes from
 * CreateByType and is then handed the reader at one element after another; a kind with elements of
 * its own takes those and passes the rest to CTrigger::Load. The hit tests and the centre read
 * m_rect, which stays empty at the origin until a "Box" element fills it. The pin's resting place
 * is derived from m_rect too, so it is reset when the rectangle is loaded.
 */
#include "ai/framework/triggers/CTrigger.h"

#include "ai/framework/CActor.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/triggers/CTreasureBox.h"
#include "ai/framework/triggers/CTriggerBoss.h"
#include "ai/framework/triggers/CTriggerCameraLock.h"
#include "ai/framework/triggers/CTriggerCheckPoint.h"
#include "ai/framework/triggers/CTriggerClimbUp.h"
#include "ai/framework/triggers/CTriggerFlyingCow.h"
#include "ai/framework/triggers/CTriggerLevelEnd.h"
#include "ai/framework/triggers/CTriggerPosition.h"
#include "ai/framework/triggers/CTriggerRollUp.h"
#include "ai/framework/triggers/CTriggerSuperJump.h"
#include "ai/framework/triggers/CTriggerSwing.h"
#include "ai/framework/triggers/CTriggerTransfer.h"
#include "ai/framework/triggers/CTriggerVehicleExit.h"
#include "common/draw2d/SaturatingMath.h"
#include "common/draw2d/ScreenLines.h"
#include "common/runtime/Root.h"
#include "common/text/TextForms.h"
#include "core/SColor.h"
#include "core/vuzMath.h"
#include "io/IXMLWriter.h"
#include "video/IVideoDriver.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwchar>

namespace {

// How far from its centre the distance tests reach, px.
const float ACTIVATE_RANGE_X = 768.0f;
const float ACTIVATE_RANGE_Y = 512.0f;

// Written as 0xAARRGGBB: opaque red, white and a translucent yellow.
const vuz::video::SColor OUTLINE_COLOR = vuz::video::SColor::fromA8R8G8B8(0xFFFF0000);
const vuz::video::SColor PIN_COLOR = vuz::video::SColor::fromA8R8G8B8(0xFFFFFFFF);
const vuz::video::SColor SELECTED_PIN_COLOR = vuz::video::SColor::fromA8R8G8B8(0xB4FFFF00);

} // namespace

CTrigger::CTrigger(const vuz::core::rect<int>& rect)
    : m_bSelected(false), m_id(0), m_tag(TQ_MESSAGE_TAG_NONE), m_sub(-1), m_rect(rect), m_pinRect(0, 0, 0, 0),
      m_sysFlag(0), m_bActive(true), m_bResettable(true)
{
    // Reads m_rect, so it can only run once the initialisers have set it; the empty m_pinRect
    // above is just a placeholder.
    debug_ResetLinkerPinPos();
}

// The caller owns the new object. The switch goes by file code because a tag would be ambiguous: a
// treasure box and a boss trigger both carry TQ_MESSAGE_TAG_BOSS, which is also why the box
// overrides GetFileType.
CTrigger* CTrigger::CreateByType(int type)
{
    switch (type) {
    case TRIGGER_TYPE_CLIMB_UP: return new CTriggerClimbUp();
    case TRIGGER_TYPE_CAMERA_LOCK: return new CTriggerCameraLock();
    case TRIGGER_TYPE_ROLL_UP: return new CTriggerRollUp();
    case TRIGGER_TYPE_SWING: return new CTriggerSwing();
    case TRIGGER_TYPE_LEVEL_END: return new CTriggerLevelEnd();
    case TRIGGER_TYPE_TRANSFER: return new CTriggerTransfer();
    case TRIGGER_TYPE_BOSS: return new CTriggerBoss();
    case TRIGGER_TYPE_CHECK_POINT: return new CTriggerCheckPoint();
    case TRIGGER_TYPE_SUPER_JUMP: return new CTriggerSuperJump();
    case TRIGGER_TYPE_VEHICLE_EXIT: return new CTriggerVehicleExit();
    case TRIGGER_TYPE_POSITION: return new CTriggerPosition();
    case TRIGGER_TYPE_TREASURE_BOX: return new CTreasureBox();
    case TRIGGER_TYPE_FLYING_COW: return new CTriggerFlyingCow();
    default: return nullptr;
    }
}

// A null reader gives false, which makes Load and LoadOwnValue do nothing for one. The node type
// is tested before the name, so an end tag named "Box" is not taken for the element.
bool CTrigger::IsElement(vuz::io::IXMLReader* reader, const wchar_t* name)
{
    return reader && reader->getNodeType() == vuz::io::XN_ELEMENT && std::wcscmp(reader->getNodeName(), name) == 0;
}

void CTrigger::Load(vuz::io::IXMLReader* reader)
{
    if (IsElement(reader, L"Box")) {
        m_rect = stringToRect(reader->getAttributeValueSafe(L"data"));
        // The old pin hung on the old rectangle. A position set earlier with debug_SetLinkerPinPos
        // is lost here, so link pins are placed after loading.
        debug_ResetLinkerPinPos();
        m_id = reader->getAttributeValueAsInt(L"id");
    } else if (IsElement(reader, L"Flag")) {
        m_sysFlag = reader->getAttributeValueAsInt(L"flag");
    }
}

void CTrigger::Save(vuz::io::IXMLWriter* writer)
{
    if (!writer)
        return;
    // Element and attribute names must stay the same as in Load, or a saved trigger reads back
    // with its defaults.
    writer->writeElement(L"Box", true, L"data", rectToString(m_rect).c_str(), L"id", vuz::core::stringw(m_id).c_str());
    writer->writeElement(L"Flag", true, L"flag", vuz::core::stringw(m_sysFlag).c_str());
    writer->writeLineBreak();
}

// The base call is qualified: a plain Load would be virtual and lead back into the kind's override
// that called this. When the element does match, the base never sees it, so a kind must not reuse
// "Box" or "Flag" as its own name.
void CTrigger::LoadOwnValue(vuz::io::IXMLReader* reader, const wchar_t* element, const wchar_t* attribute, int& value)
{
    if (IsElement(reader, element))
        value = reader->getAttributeValueAsInt(attribute);
    else
        CTrigger::Load(reader);
}

void CTrigger::SaveOwnValue(vuz::io::IXMLWriter* writer, const wchar_t* element, const wchar_t* attribute,
                            const wchar_t* value)
{
    if (!writer)
        return;
    CTrigger::Save(writer);
    writer->writeElement(element, true, attribute, value);
    writer->writeLineBreak();
}

void CTrigger::Draw(bool withPin)
{
    vuz::video::IVideoDriver* driver = Root::GetSingleton()->m_driver;
    if (!driver)
        return;
    const float left = static_cast<float>(m_rect.UpperLeftCorner.X);
    const float right = static_cast<float>(m_rect.LowerRightCorner.X);
    // The 3D view has y up.
    const float top = -static_cast<float>(m_rect.UpperLeftCorner.Y);
    // A rectangle from y 100 down to y 300 is drawn between -100 and -300, so its top edge stays
    // on top.
    const float bottom = -static_cast<float>(m_rect.LowerRightCorner.Y);
    const float cx = static_cast<float>(GetCenterX());
    const float cy = -static_cast<float>(GetCenterY());
    using vuz::core::vector3df;
    driver->draw3DLine(vector3df(left, top, 0.0f), vector3df(right, top, 0.0f), OUTLINE_COLOR);
    driver->draw3DLine(vector3df(right, top, 0.0f), vector3df(right, bottom, 0.0f), OUTLINE_COLOR);
    driver->draw3DLine(vector3df(right, bottom, 0.0f), vector3df(left, bottom, 0.0f), OUTLINE_COLOR);
    driver->draw3DLine(vector3df(left, bottom, 0.0f), vector3df(left, top, 0.0f), OUTLINE_COLOR);
    driver->draw3DLine(vector3df(cx, top, 0.0f), vector3df(cx, bottom, 0.0f), OUTLINE_COLOR);
    driver->draw3DLine(vector3df(left, cy, 0.0f), vector3df(right, cy, 0.0f), OUTLINE_COLOR);

    // The pin is drawn on the screen, where the level's camera shows it.
    IActorLevel* level = IActorLevel::Current();
    if (!withPin || !level)
        return;
    const vuz::video::SColor color = m_bSelected ? SELECTED_PIN_COLOR : PIN_COLOR;
    const ScreenLines screen(driver);
    if (!screen.Driver())
        return;
    // Level coordinates go through the camera and are then cut to whole pixels. Both ends of the
    // link line and both pin corners use this one conversion, which keeps them together while the
    // camera moves.
    auto onScreen = [level](int x, int y) {
        const vuz::core::vector2df p = level->GetScreenPoint(vuz::core::vector2df(static_cast<float>(x), static_cast<float>(y)));
        return vuz::core::position2d<int>(vuz::core::truncateSaturated<int>(p.X), vuz::core::truncateSaturated<int>(p.Y));
    };
    const vuz::core::position2d<int> pinCentre = onScreen(Half(m_pinRect.UpperLeftCorner.X, m_pinRect.LowerRightCorner.X),
                                                          Half(m_pinRect.UpperLeftCorner.Y, m_pinRect.LowerRightCorner.Y));
    driver->draw2DLine(onScreen(m_rect.UpperLeftCorner.X, m_rect.UpperLeftCorner.Y), pinCentre, color);
    driver->draw2DRectangle(color, vuz::core::rect<int>(onScreen(m_pinRect.UpperLeftCorner.X, m_pinRect.UpperLeftCorner.Y),
                                                        onScreen(m_pinRect.LowerRightCorner.X, m_pinRect.LowerRightCorner.Y)));
}

// Only an inactive trigger can answer true. The limits are inclusive: with the centre at x 1000, a
// point at x 1768 still counts and one at 1769 does not.
bool CTrigger::CheckActivate(float x, float y)
{
    return !m_bActive && std::abs(x - static_cast<float>(GetCenterX())) <= ACTIVATE_RANGE_X &&
           std::abs(y - static_cast<float>(GetCenterY())) <= ACTIVATE_RANGE_Y;
}

// An inactive trigger answers true at any distance, so near its centre both tests are true for it.
// For an active one, exceeding the range on a single axis is enough.
bool CTrigger::CheckInActivate(float x, float y)
{
    return !m_bActive || std::abs(x - static_cast<float>(GetCenterX())) > ACTIVATE_RANGE_X ||
           std::abs(y - static_cast<float>(GetCenterY())) > ACTIVATE_RANGE_Y;
}

// Strict comparisons on all four sides: a box that ends at x 10 misses a trigger that begins
// there, since 10 < 10 fails.
bool CTrigger::IsColWithTrigger(const vuz::core::rect<int>& r) const
{
    return r.UpperLeftCorner.Y < m_rect.LowerRightCorner.Y && m_rect.UpperLeftCorner.Y < r.LowerRightCorner.Y &&
           r.UpperLeftCorner.X < m_rect.LowerRightCorner.X && m_rect.UpperLeftCorner.X < r.LowerRightCorner.X;
}

bool CTrigger::IsColWithTrigger(const vuz::core::vector3df& p) const
{
    // Truncation goes toward zero, so a point at x 100.9 still lies on a right edge of 100, and
    // one at -0.5 counts as 0.
    return IsColWithTrigger(vuz::core::truncateSaturated<int>(p.X), vuz::core::truncateSaturated<int>(p.Y));
}

// Unlike the box test this includes the edges, so a trigger of no width can still be hit by a
// point exactly on it.
bool CTrigger::IsColWithTrigger(int x, int y) const
{
    return m_rect.UpperLeftCorner.X <= x && x <= m_rect.LowerRightCorner.X && m_rect.UpperLeftCorner.Y <= y &&
           y <= m_rect.LowerRightCorner.Y;
}

int CTrigger::GetCenterX() const
{
    return Half(m_rect.UpperLeftCorner.X, m_rect.LowerRightCorner.X);
}

int CTrigger::GetCenterY() const
{
    return Half(m_rect.UpperLeftCorner.Y, m_rect.LowerRightCorner.Y);
}

void CTrigger::debug_SetLinkerPinPos(int x, int y)
{
    // A pin of 10 by 6 around the point: (100, 50) gives 95, 47 to 105, 53.
    m_pinRect = vuz::core::rect<int>(SaturatedSum(x, -5), SaturatedSum(y, -3), SaturatedSum(x, 5), SaturatedSum(y, 3));
}

void CTrigger::debug_ResetLinkerPinPos()
{
    const int left = m_rect.UpperLeftCorner.X;
    const int top = m_rect.UpperLeftCorner.Y;
    // The resting pin is 6 wide and 10 high and stands on the rectangle's upper left corner: for a
    // corner at (40, 100) it spans 40, 90 to 46, 100.
    m_pinRect = vuz::core::rect<int>(left, SaturatedSum(top, -10), SaturatedSum(left, 6), top);
}

int CTrigger::Half(int a, int b)
{
    // The sum is taken in 64 bits, so two edges at INT_MAX still halve to INT_MAX. Odd sums lose
    // their half toward zero: 3 and 4 give 3, -3 and -4 give -3.
    return static_cast<int>((static_cast<long long>(a) + b) / 2);
}

TQ_MESSAGE_PACK CTrigger::MakeMessage()
{
    TQ_MESSAGE_PACK pack;
    pack.tag = m_tag;
    pack.sub = m_sub;
    // Both parameters start at -1, so a kind that has something to pass must fill them in after
    // this call.
    pack.param1 = -1;
    pack.param2 = -1;
    pack.sender = this;
    return pack;
}

// The actor must not be null. At position (120.7, 80.9) its box moves by (120, 80), which keeps
// the hit tests in whole pixels.
vuz::core::rect<int> CTrigger::BoxAtPosition(CActor* actor)
{
    const vuz::core::position2d<int> at(vuz::core::truncateSaturated<int>(actor->m_pos.X),
                                        vuz::core::truncateSaturated<int>(actor->m_pos.Y));
    return actor->GetActorColBox() + at;
}
