#pragma once

#include "core/vector2d.h"
#include "core/vuzArray.h"

class CActor;
class CAttachActor;
class CState;

// A template child from the attach-actor pool and the copies of it in play,
// in launch order. The owner (an egg cock, a fly chicken, a launcher, a
// monkey throwing bottles) initialises the template with its own record so
// that it carries a sprite, launches copies of it and calls the upkeep every
// frame; the copies go back to the pool from the last to the first, so the
// rest keep their order.
class AttachCloneList
{
public:
    // What the upkeep does with a copy that left the camera area.
    enum UpkeepPolicy
    {
        // Deactivated, then returned like every inactive copy.
        UPKEEP_INACTIVATE_OUT_OF_VIEW,
        // Returned as it is, without being deactivated.
        UPKEEP_RELEASE_OUT_OF_VIEW,
        // Not asked: only a copy that deactivated itself is returned.
        UPKEEP_ONLY_INACTIVE,
    };

    // `withBody`: the copies get a physics body while they are in play.
    explicit AttachCloneList(bool withBody);
    ~AttachCloneList();
    AttachCloneList(const AttachCloneList&) = delete;
    AttachCloneList& operator=(const AttachCloneList&) = delete;

    // Takes the template from the pool, owned by `owner`, with the auto-aim
    // mask given; a template taken before goes back to the pool first.
    CAttachActor* TakeTemplate(CActor* owner, int autoAimMask);
    CAttachActor* GetTemplate() const { return m_template; }

    // A copy of the template with its spawn point at `at`, activated there,
    // in `state` (whose Enter places it), in the physics world when the list
    // gives bodies, appended to the list. Null without a template or state.
    CAttachActor* Launch(const vuz::core::vector2df& at, CState* state);

    // Every copy in list order.
    void UpdateAll();
    void DrawAll();
    // From the last copy to the first: a copy out of the camera area around
    // (cx, cy) is treated as the policy says, an inactive one goes back to
    // the pool and leaves the list.
    void Upkeep(float cx, float cy, UpkeepPolicy policy);
    // Every copy, from the last to the first, deactivated and returned.
    void InActivateAll();
    // The template and every copy back to the pool; the list is empty after.
    void Release();

    int Count() const { return static_cast<int>(m_clones.size()); }
    CAttachActor* At(int index) const { return m_clones[index]; }

private:
    void ReturnAt(int index);

    bool m_withBody;
    CAttachActor* m_template;
    vuz::core::array<CAttachActor*> m_clones;
};
