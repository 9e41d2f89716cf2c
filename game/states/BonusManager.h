#pragma once

#include "ai/framework/BonusType.h"
#include "ai/framework/IDynamicPickups.h"
#include "core/rect.h"
#include "core/vuzArray.h"

class AnimObject2D;
class CWorm;

// One pickup of the level.
struct stBonus
{
    int type;      // EBONUS_TYPE
    int x;         // level pixels: the sprite's anchor
    int y;
    int available; // 1 in the level and collectable, 0 taken or hidden
};

// The level's pickups: the static ones of the pickup file, restored on every
// restart, and the dynamic ones made during play, emptied on restart. They
// are plain records, not actors: one shared sprite object per kind draws
// them all, and every frame they are tested against the heroes' boxes.
// Records are addressed by index in insertion order; an index holds until
// a record before it is deleted. The actors that carry dynamic records use
// handles instead, which hold whatever goes before them.
class BonusManager : public IDynamicPickups
{
public:
    static constexpr int KIND_COUNT = EBONUS_TYPE_DRAWN_COUNT;
    // Pickups further from the camera centre than the screen's size and
    // this along either axis are neither collected nor drawn, px.
    static constexpr int REACH_MARGIN = 300;

    BonusManager();
    ~BonusManager() override;
    BonusManager(const BonusManager&) = delete;
    BonusManager& operator=(const BonusManager&) = delete;

    // One sprite object per kind playing the kind's animation, and the
    // kinds' boxes from it; false when the sprite cannot be had or lacks an
    // animation. Leaves edit mode.
    bool Init();
    // Appends to the static list; the record's index.
    int Add(const stBonus& bonus);
    // Appends to the dynamic list; the record's index.
    int AddDynamicBonus(const stBonus& bonus);
    // An index outside the list is ignored.
    void Del(int index);
    void DelDynamicBonus(int index);
    // The first static record of the same type and position; -1 for none.
    int Find(const stBonus& bonus) const;
    // The first static record whose box holds the point, edges included; -1.
    int Find(int x, int y) const;
    // The kind's box at the record's anchor; empty, at the anchor, for a kind
    // without a box.
    static vuz::core::rect<int> GetColBoxInWorld(const stBonus& bonus);
    // Animations advance; every main player in turn collects what its body
    // overlaps, past an outer fifth on each side; the editor moves records.
    void Update(float ms);
    void Draw();
    // What a pickup gives the hero. Every kind but the three that stay is
    // taken, with the pickup sparkle at the centre of its box.
    static void BonusAction(stBonus& bonus, CWorm* hero, bool dynamic);
    // Every static record becomes available again; the dynamic list is emptied.
    void Reset();
    // The sprite objects and the static list go.
    void Release();

    unsigned GetBonusCount() const { return m_static.size(); }
    const stBonus& GetBonus(unsigned index) const { return m_static[index]; }
    unsigned GetDynamicBonusCount() const { return m_dynamic.size(); }
    const stBonus& GetDynamicBonus(unsigned index) const { return m_dynamic[index]; }
    // The record of a handle; null once it is gone.
    const stBonus* GetDynamicPickup(int handle) const;

    int AddDynamicPickup(int kind, int x, int y, bool available) override;
    void SetDynamicPickupPosition(int handle, int x, int y) override;
    void SetDynamicPickupAvailable(int handle, bool available) override;
    void DeleteDynamicPickup(int handle) override;
    int GetPickupAnimation(int kind) const override;
    bool ReadDynamicPickup(int handle, int& x, int& y, bool& available) const override;
    vuz::core::rect<int> GetPickupBox(int kind) const override;

    // The static record the editor works on; -1 for none.
    void SetEditSelected(int index) { m_editSelected = index; }

    // 1 while the editor drags the selected record.
    int m_editDrag;
    bool m_bEditMode;
    // The animation of each kind in the pickup sprite.
    static const int m_anims[KIND_COUNT];
    // Each kind's box relative to its anchor: frame 0 of its animation.
    static vuz::core::rect<int> m_colBox[KIND_COUNT];

private:
    static bool HasBox(int type) { return type >= 0 && type < KIND_COUNT; }
    int DynamicIndex(int handle) const;
    void ReleaseSprites();
    // Collects for the hero whatever its shrunk body overlaps near the centre.
    void Collect(CWorm* hero, const vuz::core::rect<int>& body, float cx, float cy);
    // Picking, dragging and deleting static records with the mouse.
    void UpdateEditor(float cx, float cy);
    void DrawList(const vuz::core::array<stBonus>& list, bool isStatic, float cx, float cy,
                  const vuz::core::position2d<int>& origin);

    vuz::core::array<stBonus> m_static;
    vuz::core::array<stBonus> m_dynamic;
    // The handle of each dynamic record, in the same order.
    vuz::core::array<int> m_dynamicHandles;
    int m_nextHandle;
    AnimObject2D* m_sprites[KIND_COUNT];
    int m_editSelected;
};
