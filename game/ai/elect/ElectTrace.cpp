/*
 * Writes the state of the level's electric actors to standard error as one long line per traced
 * frame. AddElectTrace puts TraceElect on the shared trace list; TraceElect stays silent unless
 * the level has one of the actor kinds it looks for, then writes the line's head, runs the section
 * printers in a fixed order and ends the line. Each printer walks the actor list, picks its kind
 * by dynamic_cast and writes slash-separated fields behind a "; name" label. Nothing is kept here
 * between calls.
 */
#include "ai/elect/ElectTrace.h"

#include "ai/elect/bee/CElectBee.h"
#include "ai/elect/snake/CUsbSnake.h"
#include "ai/elect/capacitor/CBombCapacitor.h"
#include "ai/elect/disktower/CDvdTower.h"
#include "ai/elect/tank/CGoldFishTank.h"
#include "ai/elect/fan/CElectFan.h"
#include "ai/elect/fan/CElectSwitch.h"
#include "ai/elect/lasercamera/CLaserCamera.h"
#include "ai/elect/lasercamera/CLaserCameraStateAttack.h"
#include "ai/elect/lasercamera/CLaserCameraStateIdle.h"
#include "ai/elect/lasercamera/CLaserCameraStateInit.h"
#include "ai/elect/roller/CRoller.h"
#include "ai/elect/spider/CSpider.h"
#include "ai/elect/spider/CSpiderStateAttack.h"
#include "ai/elect/spider/CSpiderStateDead.h"
#include "ai/elect/spider/CSpiderStateFall.h"
#include "ai/elect/spider/CSpiderStateInit.h"
#include "ai/elect/spider/CSpiderStateMove.h"
#include "ai/elect/spider/CVenom.h"
#include "ai/elect/wall/CWall.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CState.h"
#include "ai/framework/FirstActorOf.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LevelTraces.h"
#include "ai/framework/NamedState.h"

#include <cstdio>

namespace {

// The electric actors' states by name; their states carry no number.
const char* ElectStateName(const CState* state)
{
    // A plain local, not a static one: the singletons are asked for again on each call. Spiders
    // and cameras share the table, so "init" and "attack" stand for two states each, and only the
    // section label in the output tells which kind is meant.
    const NamedState names[] = {
        {CSpiderStateInit::GetSingletonPtr(), "init"}, {CSpiderStateFall::GetSingletonPtr(), "letdown"},
        {CSpiderStateMove::GetSingletonPtr(), "swing"}, {CSpiderStateAttack::GetSingletonPtr(), "attack"},
        {CSpiderStateDead::GetSingletonPtr(), "dead"},
        {CLaserCameraStateInit::GetSingletonPtr(), "init"}, {CLaserCameraStateIdle::GetSingletonPtr(), "idle"},
        {CLaserCameraStateAttack::GetSingletonPtr(), "attack"},
    };
    return NameOfState(state, names);
}

// Each spider: state/anim/hp/active/removed/x/y/venoms dropped/venoms
// falling (active and below their drop point)/the first falling one's x/y
// (0/0 without one).
void TraceSpiders(IActorLevel& level)
{
    // Written before the loop, so a level without spiders still gets an empty "; spiders" section
    // and the order of the sections stays the same in each traced line.
    std::fprintf(stderr, "; spiders");
    // The actors appear in list order with no identifier, so a spider is known only by its place
    // within the section.
    for (unsigned i = 0; i < level.GetActorList().size(); ++i)
        if (const CSpider* s = dynamic_cast<const CSpider*>(level.GetActorList()[i])) {
            int dropped = 0, falling = 0;
            const CVenom* first = nullptr;
            for (unsigned v = 0; v < s->m_venoms.size(); ++v) {
                const CVenom* venom = s->m_venoms[v];
                // Counts each venom that isn't removed, even one that is inactive or still at its
                // drop point; the stricter test for falling comes next.
                dropped += venom->m_bRemoved ? 0 : 1;
                // Y grows downwards, so a larger Y is lower. With a drop point at 100, a venom at
                // 100 is not yet falling and one at 100.5 is.
                if (venom->m_bActive && !venom->m_bRemoved && venom->m_pos.Y > venom->m_spawnPos.Y) {
                    ++falling;
                    // Keeps the first falling venom in the order of m_venoms, not the lowest one;
                    // later ones only raise the count.
                    first = first ? first : venom;
                }
            }
            // The arguments must follow the format's order and types. A swinging spider with
            // animation 3 and 2 HP at 120/64.5, with two venoms of which one falls at 118/90,
            // gives " swing/3/2/1/0/120.0/64.5/2/1/118.0/90.0".
            std::fprintf(stderr, " %s/%d/%d/%d/%d/%.1f/%.1f/%d/%d/%.1f/%.1f", ElectStateName(s->GetCurrentState()),
                         s->m_curAnim, s->m_hp, s->m_bActive ? 1 : 0, s->m_bRemoved ? 1 : 0, s->m_pos.X, s->m_pos.Y,
                         dropped, falling, first ? first->m_pos.X : 0.0f, first ? first->m_pos.Y : 0.0f);
        }
}

// Each laser camera: state/anim/angle/beam shown/beam end x/end y/sparks
// shown.
void TraceLaserCameras(IActorLevel& level)
{
    std::fprintf(stderr, "; cameras");
    for (unsigned i = 0; i < level.GetActorList().size(); ++i)
        if (const CLaserCamera* c = dynamic_cast<const CLaserCamera*>(level.GetActorList()[i])) {
            const bool beam = c->m_pLaser && c->m_pLaser->m_visible;
            // The first effect's flag stands for the whole group. The empty test has to come
            // first, as front() on an empty container is undefined.
            const bool sparks = !c->m_fireEffects.empty() && c->m_fireEffects.front()->m_visible;
            // The beam's end is printed even while the beam is hidden, so read it together with
            // the shown flag before it.
            std::fprintf(stderr, " %s/%d/%.1f/%d/%.1f/%.1f/%d", ElectStateName(c->GetCurrentState()), c->m_curAnim,
                         c->m_fCurAngle, beam ? 1 : 0, c->m_laserEnd.X, c->m_laserEnd.Y, sparks ? 1 : 0);
        }
}

// Each fan: active/running/blocked/removed/anim/range/x; each switch:
// open/anim.
void TraceFans(IActorLevel& level)
{
    std::fprintf(stderr, "; fans");
    for (unsigned i = 0; i < level.GetActorList().size(); ++i)
        if (const CElectFan* f = dynamic_cast<const CElectFan*>(level.GetActorList()[i]))
            std::fprintf(stderr, " %d/%d/%d/%d/%d/%.1f/%.1f", f->m_bActive ? 1 : 0, f->m_bRunning ? 1 : 0,
                         f->m_bBlocked ? 1 : 0, f->m_bRemoved ? 1 : 0, f->m_curAnim, f->m_fRange, f->m_pos.X);
    // Switches get a pass of their own instead of sharing the fans' loop, so that the two kinds,
    // whose records differ in length, never mix in one section.
    std::fprintf(stderr, "; switches");
    for (unsigned i = 0; i < level.GetActorList().size(); ++i)
        if (const CElectSwitch* s = dynamic_cast<const CElectSwitch*>(level.GetActorList()[i]))
            std::fprintf(stderr, " %d/%d", s->m_bOpen ? 1 : 0, s->m_curAnim);
}

// Each roller: active/x/y/fall speed/radius; each wall: active/hp/angle.
void TraceRollersAndWalls(IActorLevel& level)
{
    std::fprintf(stderr, "; rollers");
    for (unsigned i = 0; i < level.GetActorList().size(); ++i)
        if (const CRoller* r = dynamic_cast<const CRoller*>(level.GetActorList()[i]))
            std::fprintf(stderr, " %d/%.1f/%.1f/%.1f/%.1f", r->m_bActive ? 1 : 0, r->m_pos.X, r->m_pos.Y,
                         r->GetFallSpeed(), r->GetRadio());
    std::fprintf(stderr, "; walls");
    for (unsigned i = 0; i < level.GetActorList().size(); ++i)
        if (const CWall* w = dynamic_cast<const CWall*>(level.GetActorList()[i]))
            std::fprintf(stderr, " %d/%d/%.1f", w->m_bActive ? 1 : 0, w->m_hp, w->m_fAngle);
}

// Each capacitor: active/removed/anim/x/y; each disk tower: active/x/y/
// jumping/disk shown/disk x/disk y; each goldfish tank: active/broken/anim.
void TraceBlastsTowersAndTanks(IActorLevel& level)
{
    // Held by reference, as the list is walked three times here, once for each kind.
    const vuz::core::array<CActor*>& actors = level.GetActorList();
    std::fprintf(stderr, "; capacitors");
    for (unsigned i = 0; i < actors.size(); ++i)
        if (const CBombCapacitor* c = dynamic_cast<const CBombCapacitor*>(actors[i]))
            std::fprintf(stderr, " %d/%d/%d/%.1f/%.1f", c->m_bActive ? 1 : 0, c->m_bRemoved ? 1 : 0, c->m_curAnim,
                         c->m_pos.X, c->m_pos.Y);
    std::fprintf(stderr, "; towers");
    for (unsigned i = 0; i < actors.size(); ++i)
        if (const CDvdTower* t = dynamic_cast<const CDvdTower*>(actors[i])) {
            const CAttachActor* disk = t->m_pDisk;
            // The disk must exist, be active and be visible. Otherwise its flag and both
            // coordinates print as 0, so 0.0/0.0 is a real position only behind a flag of 1.
            const bool shown = disk && disk->m_bActive && disk->m_visible;
            std::fprintf(stderr, " %d/%.1f/%.1f/%d/%d/%.1f/%.1f", t->m_bActive ? 1 : 0, t->m_pos.X, t->m_pos.Y,
                         t->m_bJumping ? 1 : 0, shown ? 1 : 0, shown ? disk->m_pos.X : 0.0f,
                         shown ? disk->m_pos.Y : 0.0f);
        }
    std::fprintf(stderr, "; tanks");
    for (unsigned i = 0; i < actors.size(); ++i)
        if (const CGoldFishTank* t = dynamic_cast<const CGoldFishTank*>(actors[i]))
            std::fprintf(stderr, " %d/%d/%d", t->m_bActive ? 1 : 0, t->m_bBroken ? 1 : 0, t->m_curAnim);
}

// Each bee: active/removed/anim/x/y/sparks shown/the first one's x/y (0/0
// without one); each snake's perch:
// active/x/y, and its snake: shown/x/y/holding a hero.
void TraceBeesAndSnakes(IActorLevel& level)
{
    const vuz::core::array<CActor*>& actors = level.GetActorList();
    std::fprintf(stderr, "; bees");
    for (unsigned i = 0; i < actors.size(); ++i)
        if (const CElectBee* b = dynamic_cast<const CElectBee*>(actors[i])) {
            int sparks = 0;
            const CAttachActor* first = nullptr;
            // A slot of m_pSparks can be null, so each pointer is tested before its flags are
            // read.
            for (const CAttachActor* spark : b->m_pSparks)
                if (spark && spark->m_bActive && spark->m_visible) {
                    ++sparks;
                    first = first ? first : spark;
                }
            std::fprintf(stderr, " %d/%d/%d/%.1f/%.1f/%d/%.1f/%.1f", b->m_bActive ? 1 : 0, b->m_bRemoved ? 1 : 0,
                         b->m_curAnim, b->m_pos.X, b->m_pos.Y, sparks, first ? first->m_pos.X : 0.0f,
                         first ? first->m_pos.Y : 0.0f);
        }
    std::fprintf(stderr, "; snakes");
    for (unsigned i = 0; i < actors.size(); ++i)
        if (const CUsbSnake* perch = dynamic_cast<const CUsbSnake*>(actors[i])) {
            const CAttachActor* snake = perch->m_pSnake;
            const bool shown = snake && snake->m_bActive && snake->m_visible;
            // The last field doesn't depend on the shown flag: a hidden snake with a bound actor
            // prints 0/0.0/0.0/1.
            std::fprintf(stderr, " %d/%.1f/%.1f/%d/%.1f/%.1f/%d", perch->m_bActive ? 1 : 0, perch->m_pos.X,
                         perch->m_pos.Y, shown ? 1 : 0, shown ? snake->m_pos.X : 0.0f, shown ? snake->m_pos.Y : 0.0f,
                         snake && snake->m_boundActor ? 1 : 0);
        }
}

// In a level with the electric world's actors: a line on each kind.
void TraceElect(IActorLevel& level, int frame)
{
    // Switches are not among the kinds tested, so a level whose only electric actors are switches
    // prints nothing, though switches do get a section once another kind is present.
    if (!FirstActorOf<CSpider>(level) && !FirstActorOf<CRoller>(level) && !FirstActorOf<CWall>(level) &&
        !FirstActorOf<CLaserCamera>(level) && !FirstActorOf<CElectFan>(level) && !FirstActorOf<CBombCapacitor>(level) &&
        !FirstActorOf<CDvdTower>(level) && !FirstActorOf<CGoldFishTank>(level) && !FirstActorOf<CElectBee>(level) &&
        !FirstActorOf<CUsbSnake>(level))
        return;
    // No newline here: the printers below append to this line, and the order of their calls is the
    // order of the sections. A new printer belongs before the closing newline and should open with
    // its own "; " label.
    std::fprintf(stderr, "elect: frame %d", frame);
    TraceSpiders(level);
    TraceRollersAndWalls(level);
    TraceLaserCameras(level);
    TraceFans(level);
    TraceBlastsTowersAndTanks(level);
    TraceBeesAndSnakes(level);
    std::fprintf(stderr, "\n");
}

} // namespace

// TraceElect has internal linkage, so this is how other code gets it to run. The call itself
// prints nothing.
void AddElectTrace()
{
    LevelTraces::Add(TraceElect);
}
