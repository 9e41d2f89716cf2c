/*
 * Looks a control's name up against the constants of PadLayout: the stick and the pause button
 * have fixed centres, while jump, shoot and whip are placed from the middle angle of their
 * sectors.
 */
#include "PadPlaces.h"

#include "common/input/PadLayout.h"

namespace contentgen {

bool padPlace(const std::string& control, float& x, float& y)
{
    PadLayout::Place place{};
    if (control == "stick")
        place = {PadLayout::STICK_CENTRE_X, PadLayout::STICK_CENTRE_Y};
    else if (control == "pause")
        place = {PadLayout::PAUSE_CENTRE_X, PadLayout::PAUSE_CENTRE_Y};
    else if (control == "jump")
        place = PadLayout::ActionButtonPlace(PadLayout::JUMP_SECTOR_MIDDLE_DEGREES);
    else if (control == "shoot")
        place = PadLayout::ActionButtonPlace(PadLayout::SHOOT_SECTOR_MIDDLE_DEGREES);
    else if (control == "whip")
        place = PadLayout::ActionButtonPlace(PadLayout::WHIP_SECTOR_MIDDLE_DEGREES);
    else
        return false;
    // An unknown name has already returned, so x and y keep the caller's values on false.
    x = place.x;
    y = place.y;
    return true;
}

const char* padControlNames()
{
    return "stick, jump, shoot, whip or pause";
}

} // namespace contentgen
