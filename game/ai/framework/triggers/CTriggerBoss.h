#pragma once

#include "ai/framework/triggers/CTrigger.h"

// Brings a boss, or any actor named by its record id, into play when the
// heroes arrive (type 0) or when a whip touches it (type 2), after an
// optional warning caption and a delay. Type 1 never fires.
class CTriggerBoss : public CTrigger
{
public:
    CTriggerBoss();

    void Update() override;
    void Save(vuz::io::IXMLWriter* writer) override;
    void Load(vuz::io::IXMLReader* reader) override;

    // Opens the boss hint of the named actor, except on the original
    // difficulty.
    void ActivateBossHint();

    int m_bossId;
    bool m_bWarning;
    int m_textId;
    int m_type;
    // Armed again once the camera is far away.
    bool m_bReactivate;
    // Every hero still in the game must be inside in the same frame.
    bool m_bMultiPlayer;
    // ms; counts down from the firing on and is never restored.
    int m_delayTime;
    bool m_bTriggered;

private:
    // Re-arms an inactive trigger; false when it stays inactive.
    bool Rearm();
    // Looks for the heroes that fire the trigger; sets m_bTriggered.
    void ScanHeroes();
    // The caption of the warning, its sound, and the hint.
    void Announce();
    // Hands the named actor over; false when it does not exist.
    bool ActivateBoss();
    CActor* FindBoss();
};
