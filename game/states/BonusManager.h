#pragma once

#include "core/vuzArray.h"

// One pickup of the level.
struct stBonus
{
    int type;      // EBONUS_TYPE
    int x;         // level pixels: the sprite's anchor
    int y;
    int available; // 1 in the level and collectable, 0 taken or hidden
};

// The level's pickups: the static ones of the pickup file, restored on every
// restart, and the dynamic ones made during play. They are plain records, not
// actors. Collecting and drawing them arrive with the heroes.
class BonusManager
{
public:
    BonusManager() : m_editDrag(0), m_bEditMode(false), m_editSelected(-1) {}

    // Readies the manager for a level's records.
    bool Init();
    // Appends to the static list; the record's index.
    int Add(const stBonus& bonus);
    // Appends to the dynamic list; the record's index.
    int AddDynamicBonus(const stBonus& bonus);
    // Every static record becomes available again; the dynamic list is emptied.
    void Reset();

    // One frame of the pickups; collecting them arrives with the heroes,
    // so nothing moves yet.
    void Update(float) {}
    // The pickups' sprites arrive with the heroes' collecting.
    void Draw() const {}
    unsigned GetBonusCount() const { return m_static.size(); }
    const stBonus& GetBonus(unsigned index) const { return m_static[index]; }
    unsigned GetDynamicBonusCount() const { return m_dynamic.size(); }

    int m_editDrag;
    bool m_bEditMode;

private:
    vuz::core::array<stBonus> m_static;
    vuz::core::array<stBonus> m_dynamic;
    int m_editSelected;
};
