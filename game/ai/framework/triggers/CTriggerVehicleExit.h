#pragma once

#include "ai/framework/triggers/CTrigger.h"

// Where a hero gets off its vehicle: the vehicle whose centre is inside is
// told, whether the trigger is active or not.
class CTriggerVehicleExit : public CTrigger
{
public:
    // The sub of the message the vehicle gets.
    static constexpr int EXIT_SUB = 1024;

    CTriggerVehicleExit() { m_tag = TQ_MESSAGE_TAG_VEHICLE_EXIT; }

    void Update() override;
};
