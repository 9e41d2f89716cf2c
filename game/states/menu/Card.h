#pragma once

#include "core/vector3d.h"
#include "core/vuzTypes.h"

namespace vuz {
namespace scene {
class IMeshSceneNode;
}
namespace video {
class ITexture;
}
} // namespace vuz

// One picture card of the level-selection row: a textured quad in a mesh
// scene node that sits in one of seven slots, or glides between two of them.
// Slot 3 is the middle; slots outside 0 to 6 lie off the row.
class Card
{
public:
    static constexpr int SLOT_COUNT = 7;
    static constexpr int MIDDLE_SLOT = 3;
    static constexpr int CARD_COUNT = 16;
    // ms a move between slots lasts.
    static constexpr float MOVE_TIME = 150.0f;
    static constexpr const char* LOCK_TEXTURE = "data/2d/lock.tga";
    static constexpr const char* MASK_TEXTURE = "data/2d/mask.tga";

    Card();
    // Also removes the node from the scene.
    ~Card();

    // Builds the card for level card index in slot pos; nothing when built.
    void Init(int index, int pos);
    // The node with its quad, mask and lock.
    void Build();
    // Starts the move to m_nTargetPos.
    void StartMoving();
    void Update(float ms);
    void Lock();
    void Unlock();
    void SetMaskEnabled(bool on);
    // Removes the node from the scene.
    void Release();

    // The picture file of card index; null outside 0 to 15.
    static const char* GetPictureFile(int index);
    // Slot positions and turns; slots outside 0 to 6 give the nearer edge slot's.
    static vuz::core::vector3df GetSlotPosition(int slot);
    static float GetSlotAngle(int slot);
    // The colour (ARGB) of the world of card index's level, from the level
    // table: the card shows it when its picture or the lock cannot be loaded.
    static vuz::u32 GetWorldColour(int index);
    // The picture shown on the quad now; null when it is untextured.
    vuz::video::ITexture* GetShownTexture() const;
    // The quad's colour: white under a picture, the world's without one.
    vuz::u32 GetShownColour() const;
    vuz::video::ITexture* GetMaskTexture() const;

    bool m_bBuilt;
    // Null when the picture could not be loaded: the card is drawn in its
    // world's colour.
    vuz::video::ITexture* mScreenShot;
    int m_nIndex;
    vuz::scene::IMeshSceneNode* m_pNode;
    int m_nPos;
    int m_nTargetPos;
    bool m_bMoving;
    float m_fElapsed;
    float m_fAngle;
    vuz::core::vector3df m_startPos;
    float m_fStartAngle;
    vuz::core::vector3df m_endPos;
    float m_fEndAngle;
    bool m_bMasked;
    bool m_bLocked;

    Card(const Card&) = delete;
    Card& operator=(const Card&) = delete;

private:
    void Place(const vuz::core::vector3df& position, float angle);
    // Where the node stands now; its slot's place without a node.
    vuz::core::vector3df CurrentPosition() const;
    void SetPicture(vuz::video::ITexture* texture);
};

