/*
 * Writes one line to stderr per call about a level that has the companion. AddPlanetTrace
 * registers TracePlanet with the level traces; TracePlanet then builds the line in pieces, the
 * companion first, then the mechanisms and enemies it finds, and closes it with a newline. It only
 * reports and changes nothing in the actors.
 */
#include "ai/planet/PlanetTrace.h"

#include "ai/framework/CAttachActor.h"
#include "ai/framework/CState.h"
#include "ai/framework/FirstActorOf.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LevelTraces.h"
#include "ai/framework/NamedState.h"
#include "ai/framework/mechanisms/CMoveHook.h"
#include "ai/framework/mechanisms/CSeesaw.h"
#include "ai/planet/companion/CWoffel.h"
#include "ai/planet/companion/CWoffelBind.h"
#include "ai/planet/companion/CWoffelBye.h"
#include "ai/planet/companion/CWoffelChange.h"
#include "ai/planet/companion/CWoffelGrab.h"
#include "ai/planet/companion/CWoffelGrovel.h"
#include "ai/planet/companion/CWoffelHang.h"
#include "ai/planet/companion/CWoffelInit.h"
#include "ai/planet/companion/CWoffelJump.h"
#include "ai/planet/companion/CWoffelMove.h"
#include "ai/planet/door/CWoffelDoor.h"
#include "ai/planet/meteor/CMeteor.h"
#include "ai/planet/plant/CPlant.h"
#include "ai/planet/ufo/CUfo.h"

#include <cmath>
#include <cstdio>

namespace {

// The companion's state by name; its states carry no number.
const char* WoffelStateName(const CState* state)
{
    // Each state is a singleton, so its address is enough to tell it apart. A new companion state
    // needs a row here to be shown by name.
    const NamedState names[] = {
        {CWoffelInit::GetSingletonPtr(), "init"},     {CWoffelMove::GetSingletonPtr(), "move"},
        {CWoffelJump::GetSingletonPtr(), "jump"},     {CWoffelGrovel::GetSingletonPtr(), "grovel"},
        {CWoffelHang::GetSingletonPtr(), "hang"},     {CWoffelBind::GetSingletonPtr(), "bind"},
        {CWoffelChange::GetSingletonPtr(), "change"}, {CWoffelGrab::GetSingletonPtr(), "grab"},
        {CWoffelBye::GetSingletonPtr(), "bye"},
    };
    return NameOfState(state, names);
}

// In a level with the companion: its state, animation, place and speed,
// and the state of the planet world's mechanisms and enemies.
void TracePlanet(IActorLevel& level, int frame)
{
    // No companion, or one of another kind, gives null here, and the level prints nothing.
    const CWoffel* woffel = dynamic_cast<const CWoffel*>(level.GetCompanion());
    if (!woffel)
        return;
    // No newline yet: the pieces below continue this line, so a return added between here and the
    // end would leave it open.
    std::fprintf(stderr, "planet: frame %d companion %s anim %d at %.1f %.1f v %.1f %.1f visible %d", frame,
                 WoffelStateName(woffel->GetCurrentState()), woffel->m_curAnim, woffel->m_pos.X, woffel->m_pos.Y,
                 woffel->m_v.X, woffel->m_v.Y, woffel->m_visible ? 1 : 0);
    // A level without an actor of a kind leaves its piece out, so a reader of the trace must go by
    // the labels, not by position.
    if (const CSeesaw* seesaw = FirstActorOf<CSeesaw>(level))
        std::fprintf(stderr, "; seesaw angle %.1f", static_cast<double>(seesaw->m_curAngle));
    if (const CMoveHook* hook = FirstActorOf<CMoveHook>(level))
        std::fprintf(stderr, "; hook phase %d at %.1f %.1f", hook->m_phase, hook->m_pos.X, hook->m_pos.Y);
    if (const CPlant* plant = FirstActorOf<CPlant>(level))
        std::fprintf(stderr, "; plant anim %d active %d", plant->m_curAnim, plant->m_bActive ? 1 : 0);
    if (const CUfo* ufo = FirstActorOf<CUfo>(level))
        std::fprintf(stderr, "; ufo anim %d at %.1f %.1f hold %d active %d", ufo->m_curAnim, ufo->m_pos.X,
                     ufo->m_pos.Y, ufo->m_bHoldHero ? 1 : 0, ufo->m_bActive ? 1 : 0);
    if (const CMeteor* shower = FirstActorOf<CMeteor>(level)) {
        // The pool's stones count only once the shower has begun; those in
        // view are inside the camera's rectangle.
        const float halfWidth = static_cast<float>(level.GetCameraWidth()) / 2.0f;
        // Halved because the test below measures from the camera's centre: a view 720 high gives
        // 360, so a stone 359 away along y can count and one 360 away does not.
        const float halfHeight = static_cast<float>(level.GetCameraHeight()) / 2.0f;
        int flying = 0, inView = 0;
        for (const CAttachActor* stone : shower->m_stones) {
            if (!shower->m_bActive || !stone || !stone->m_visible)
                continue;
            // Counted before the view test, so this total includes the stones in view: 5 flying
            // with 2 in view means 3 outside it.
            ++flying;
            inView += std::fabs(stone->m_pos.X - level.GetCameraCentre().X) < halfWidth &&
                              std::fabs(stone->m_pos.Y - level.GetCameraCentre().Y) < halfHeight
                          ? 1
                          : 0;
        }
        // Before the shower begins the piece is still printed, with both counts at 0.
        std::fprintf(stderr, "; shower active %d stones %d in view %d", shower->m_bActive ? 1 : 0, flying, inView);
    }
    if (const CWoffelDoor* door = FirstActorOf<CWoffelDoor>(level))
        std::fprintf(stderr, "; door anim %d closed %d", door->m_curAnim, door->m_bClosed ? 1 : 0);
    std::fprintf(stderr, "\n");
}

} // namespace

// Registering prints nothing by itself; lines appear when the trace list calls the function with a
// level and a frame number.
void AddPlanetTrace()
{
    LevelTraces::Add(TracePlanet);
}
