#pragma once

#include "ai/framework/triggers/CTrigger.h"

// Teleports the heroes once every hero still in the game has stood inside,
// idle, running or squatting, for longer than its time: within the level
// to the destination, or to another level.
class CTriggerTransfer : public CTrigger
{
public:
    // m_time's value for a transfer that never fires.
    static constexpr int NEVER = -1;

    CTriggerTransfer();

    void Update() override;
    void Save(vuz::io::IXMLWriter* writer) override;
    void Load(vuz::io::IXMLReader* reader) override;
    // Switching it on starts the wait anew.
    void SetActive(bool active) override;

    // An index of the level table.
    int m_levelIdx;
    // ms the heroes must wait inside; compared unsigned, so NEVER never passes.
    int m_time;
    // Where the heroes arrive; a start position in another level only when
    // both are at least 1.
    int m_destX;
    int m_destY;
    // ms waited so far.
    int m_elapsed;
    // One hero inside in any state starts the wait (set by enemies that
    // move their transfers, never by the file).
    bool m_bAnyone;

private:
    // Do the heroes inside start or keep the wait going?
    bool IsWaiting();
};
