#pragma once

#include "app/ObjectProxy.h"

class CActor;

// An actor's level record as properties: the fields its class reads, its
// activation flags and the kill score of its whole class.
class ActorObjectProxy : public ObjectProxy
{
public:
    ActorObjectProxy();

    // Binds the actor and adds an int attribute for every record field its
    // class shows.
    void SetMyAttributes(CActor* actor);
    // Whether the editor shows record field `index` (0-66) for actors of
    // the class.
    static bool IsFieldShown(int index, int classId);

    // A record field as a save would write it now: POSX and POSY where the
    // actor stands (0 to 65535, as actors read them), the others as held.
    vuz::core::array<vuz::core::stringw> GetStringProp(vuz::core::stringw name) override;
    // An edited record field rebuilds the actor from its record.
    bool SetStringProp(vuz::core::stringw name, vuz::core::stringw value, vuz::s32 index) override;
    // The actor's position, truncated, with Z 0.
    vuz::core::vector3df GetPosition() override;
    void SetPosition(vuz::core::vector3df&) override {}
    bool GetBoolProp(vuz::core::stringw name) override;
    // Its first frame standing on its position, as the editor frames it.
    bool GetBounds(vuz::core::rect<vuz::f32>& bounds) override;

    // The record field (0-66) of that name; -1 for any other name.
    static int RecordFieldIndex(const vuz::core::stringw& name);
    // The actor's position truncated to whole pixels, with Z 0.
    static vuz::core::vector3df TruncatedPosition(const CActor* actor);

    CActor* m_actor;
};
