/*
 * Describes the thorn actors of a level in one text line on stderr. AddThornTrace registers
 * TraceThorn, which receives the level and a frame number, searches the actor list by type and
 * prints the groups section by section. ThornStateName, LiveSwarms and CountBlobs turn an actor's
 * state, children and thrown blobs into the words and numbers printed. The line is written piece
 * by piece in a fixed order and the newline comes last, so anything else written to stderr
 * meanwhile would land inside it.
 */
#include "ai/thorn/ThornTrace.h"

#include "ai/framework/CAttachActor.h"
#include "ai/framework/CState.h"
#include "ai/framework/FirstActorOf.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LevelTraces.h"
#include "ai/framework/NamedState.h"
#include "ai/framework/mechanisms/CLucencyWall.h"
#include "ai/framework/mechanisms/CSlidePlatform.h"
#include "ai/thorn/centipede/CCentipede.h"
#include "ai/thorn/centipede/CCentipedeStateAttack.h"
#include "ai/thorn/centipede/CCentipedeStateBack.h"
#include "ai/thorn/centipede/CCentipedeStateHurt.h"
#include "ai/thorn/centipede/CCentipedeStateWait.h"
#include "ai/thorn/exudant/CExudant.h"
#include "ai/thorn/honeycomb/CHoneycomb.h"
#include "ai/thorn/honeycomb/CHoneycombStateDead.h"
#include "ai/thorn/honeycomb/CHoneycombStateHatch.h"
#include "ai/thorn/honeycomb/CHoneycombStateHurt.h"
#include "ai/thorn/honeycomb/CHoneycombStateIdle.h"
#include "ai/thorn/honeycomb/CHoneycombStateInit.h"
#include "ai/thorn/longtongue/CLongTongue.h"
#include "ai/thorn/longtongue/CLongTongueStateAttack_FlipX.h"
#include "ai/thorn/longtongue/CLongTongueStateAttack_InOut.h"
#include "ai/thorn/longtongue/CLongTongueStateHurt.h"
#include "ai/thorn/longtongue/CLongTongueStateInGround.h"
#include "ai/thorn/longtongue/CLongTongueStateInit.h"
#include "ai/thorn/longtongue/CLongTongueStateJump.h"
#include "ai/thorn/longtongue/CLongTongueStateOut.h"
#include "ai/thorn/maggot/CMaggot.h"
#include "ai/thorn/maggot/CMaggotStateDead.h"
#include "ai/thorn/maggot/CMaggotStateHurt.h"
#include "ai/thorn/maggot/CMaggotStateIdle.h"
#include "ai/thorn/maggot/CMaggotStateInit.h"
#include "ai/thorn/maggotplatform/CMaggotPlatform.h"
#include "ai/thorn/maggotplatform/CMaggotPlatformStateDead.h"
#include "ai/thorn/maggotplatform/CMaggotPlatformStateInit.h"
#include "ai/thorn/maggotplatform/CMaggotPlatformStateMove.h"
#include "ai/thorn/platform/CQueenPlatform.h"
#include "ai/thorn/queen/CQueen.h"
#include "ai/thorn/queen/CQueenStateDead.h"
#include "ai/thorn/queen/CQueenStateHatch.h"
#include "ai/thorn/queen/CQueenStateHurt.h"
#include "ai/thorn/queen/CQueenStateIdle.h"
#include "ai/thorn/queen/CQueenStateInit.h"
#include "ai/thorn/queen/CQueenStatePrepare.h"
#include "ai/thorn/swarm/CSwarm.h"
#include "ai/thorn/wound/CVulnus.h"
#include "ai/thorn/wound/CVulnusStateDead.h"
#include "ai/thorn/wound/CVulnusStateHatch.h"
#include "ai/thorn/wound/CVulnusStateIdle.h"
#include "ai/thorn/wound/CVulnusStateInit.h"

#include <algorithm>
#include <cstdio>

namespace {

// The thorn actors' states by name; their states carry no number.
const char* ThornStateName(const CState* state)
{
    // Each state is recognised by the address of its singleton, so a new state needs an entry
    // here. The same word serves several classes, such as idle for maggot, wound, queen and
    // honeycomb, and is told apart by the section it is printed in. Some words differ from the
    // class name: CLongTongueStateInit prints as hidden and CCentipedeStateAttack as strike.
    const NamedState names[] = {
        {CMaggotStateInit::GetSingletonPtr(), "init"},   {CMaggotStateIdle::GetSingletonPtr(), "idle"},
        {CMaggotStateHurt::GetSingletonPtr(), "hurt"},   {CMaggotStateDead::GetSingletonPtr(), "dead"},
        {CVulnusStateInit::GetSingletonPtr(), "init"},   {CVulnusStateIdle::GetSingletonPtr(), "idle"},
        {CVulnusStateHatch::GetSingletonPtr(), "hatch"}, {CVulnusStateDead::GetSingletonPtr(), "dead"},
        {CQueenStateInit::GetSingletonPtr(), "init"},    {CQueenStateIdle::GetSingletonPtr(), "idle"},
        {CQueenStatePrepare::GetSingletonPtr(), "prepare"}, {CQueenStateHatch::GetSingletonPtr(), "hatch"},
        {CQueenStateHurt::GetSingletonPtr(), "hurt"},    {CQueenStateDead::GetSingletonPtr(), "dead"},
        {CCentipedeStateWait::GetSingletonPtr(), "wait"}, {CCentipedeStateAttack::GetSingletonPtr(), "strike"},
        {CCentipedeStateHurt::GetSingletonPtr(), "hurt"}, {CCentipedeStateBack::GetSingletonPtr(), "back"},
        {CLongTongueStateInit::GetSingletonPtr(), "hidden"}, {CLongTongueStateOut::GetSingletonPtr(), "out"},
        {CLongTongueStateAttack_InOut::GetSingletonPtr(), "lash"},
        {CLongTongueStateAttack_FlipX::GetSingletonPtr(), "flip"},
        {CLongTongueStateJump::GetSingletonPtr(), "hop"}, {CLongTongueStateInGround::GetSingletonPtr(), "burrow"},
        {CLongTongueStateHurt::GetSingletonPtr(), "hurt"}, {CHoneycombStateInit::GetSingletonPtr(), "init"},
        {CHoneycombStateIdle::GetSingletonPtr(), "idle"}, {CHoneycombStateHatch::GetSingletonPtr(), "hatch"},
        {CHoneycombStateHurt::GetSingletonPtr(), "hurt"}, {CHoneycombStateDead::GetSingletonPtr(), "dead"},
        {CMaggotPlatformStateInit::GetSingletonPtr(), "init"}, {CMaggotPlatformStateMove::GetSingletonPtr(), "move"},
        {CMaggotPlatformStateDead::GetSingletonPtr(), "dead"},
    };
    return NameOfState(state, names);
}

// The swarms of a hatcher's pool that are alive.
int LiveSwarms(const CActor* hatcher)
{
    // Children are counted whatever their class; null slots and removed ones are left out, so a
    // pool of four with one null and one removed gives 2.
    int live = 0;
    for (const CActor* child : hatcher->m_childActors)
        live += child && !child->m_bRemoved ? 1 : 0;
    return live;
}

// The blobs of a thrower in play, and of those the active ones: how many,
// and the span of their x.
struct BlobCount
{
    // active is a subset of inPlay; left and right mean something only while active is above 0 and
    // stay 0 otherwise.
    int inPlay = 0, active = 0;
    float left = 0.0f, right = 0.0f;
};

BlobCount CountBlobs(const CExudantThrower& blobs)
{
    BlobCount count;
    for (int i = 0; i < blobs.Count(); ++i) {
        const CExudant* blob = blobs.At(i);
        // A removed blob counts for nothing, while one that is inactive but not removed still
        // counts as in play.
        if (!blob || blob->m_bRemoved)
            continue;
        ++count.inPlay;
        if (!blob->m_bActive)
            continue;
        // The first active blob sets both ends, since a minimum taken against the initial 0 would
        // stay at 0 for positive x. Blobs at 450 and 300 give left 450 then 300, and right 450
        // throughout.
        count.left = count.active == 0 ? blob->m_pos.X : std::min(count.left, blob->m_pos.X);
        count.right = count.active == 0 ? blob->m_pos.X : std::max(count.right, blob->m_pos.X);
        // Raised only after the span is updated, because active == 0 marks the first active blob
        // above.
        ++count.active;
    }
    return count;
}

// The thorn forest's centipedes, tongues and honeycombs, on the thorn line.
// Each centipede: state/anim/active/shown/removed/hp/drops shown; each
// tongue: state/kind/active/shown/removed/facing right/x/y; each honeycomb:
// state/active/shown/removed/hp/swarms alive/y.
void TraceThornForest(IActorLevel& level)
{
    // The heading is printed even when no centipede follows, so the sections keep their places in
    // the line.
    std::fprintf(stderr, "; centipedes");
    // dynamic_cast picks the class out of the mixed list and gives null for a null entry, so such
    // entries are skipped.
    for (unsigned i = 0; i < level.GetActorList().size(); ++i)
        if (const CCentipede* c = dynamic_cast<const CCentipede*>(level.GetActorList()[i])) {
            int drops = 0;
            for (const CAttachActor* drop : c->m_bloodActors)
                // An inactive drop keeps the visible flag that deactivation
                // sets, but it is neither drawn nor hurts anyone.
                drops += drop && drop->m_bActive && drop->m_visible ? 1 : 0;
            // For example wait/3/1/1/0/20/0 is a waiting centipede on animation 3, active, shown,
            // not removed, with 20 hit points and no drops showing.
            std::fprintf(stderr, " %s/%d/%d/%d/%d/%d/%d", ThornStateName(c->GetCurrentState()), c->m_curAnim,
                         c->m_bActive ? 1 : 0, c->m_visible ? 1 : 0, c->m_bRemoved ? 1 : 0, c->m_hp, drops);
        }
    std::fprintf(stderr, "; tongues");
    for (unsigned i = 0; i < level.GetActorList().size(); ++i)
        if (const CLongTongue* t = dynamic_cast<const CLongTongue*>(level.GetActorList()[i]))
            std::fprintf(stderr, " %s/%d/%d/%d/%d/%d/%.1f/%.1f", ThornStateName(t->GetCurrentState()), t->m_type,
                         t->m_bActive ? 1 : 0, t->m_visible ? 1 : 0, t->m_bRemoved ? 1 : 0,
                         t->IsFace2Right() ? 1 : 0, t->m_pos.X, t->m_pos.Y);
    std::fprintf(stderr, "; combs");
    for (unsigned i = 0; i < level.GetActorList().size(); ++i)
        if (const CHoneycomb* h = dynamic_cast<const CHoneycomb*>(level.GetActorList()[i]))
            std::fprintf(stderr, " %s/%d/%d/%d/%d/%d/%.1f", ThornStateName(h->GetCurrentState()), h->m_bActive ? 1 : 0,
                         h->m_visible ? 1 : 0, h->m_bRemoved ? 1 : 0, h->m_hp, LiveSwarms(h), h->m_pos.Y);
}

// In a level with a maggot, the queen or the thorn forest's actors: the
// maggot's state, animation, HP and blobs in play, each wound's state,
// blobs and swarms, the wall and the roof platform, the queen's state,
// animation, HP, swarms and drops, each circling platform's place and
// each drifting platform's state, kind and place.
void TraceThorn(IActorLevel& level, int frame)
{
    // Only the first maggot and the first queen in the list are reported, while wounds, platforms
    // and forest actors are listed one by one.
    const CMaggot* maggot = FirstActorOf<CMaggot>(level);
    const CQueen* queen = FirstActorOf<CQueen>(level);
    const bool forest = FirstActorOf<CCentipede>(level) || FirstActorOf<CLongTongue>(level) || FirstActorOf<CHoneycomb>(level);
    // Levels without these actors get no output, not even an empty line; wounds or platforms alone
    // do not start one.
    if (!maggot && !queen && !forest)
        return;
    std::fprintf(stderr, "thorn: frame %d", frame);
    if (maggot) {
        const BlobCount blobs = CountBlobs(maggot->m_exudants);
        // The x pair at the end is the span of the active blobs; it also reads 0.0 0.0 when there
        // are none.
        std::fprintf(stderr, " maggot %s anim %d hp %d active %d removed %d visible %d blobs %d active %d x %.1f %.1f",
                     ThornStateName(maggot->GetCurrentState()), maggot->m_curAnim, maggot->m_hp,
                     maggot->m_bActive ? 1 : 0, maggot->m_bRemoved ? 1 : 0, maggot->m_visible ? 1 : 0, blobs.inPlay,
                     blobs.active, blobs.left, blobs.right);
    }
    // Each wound: its state, whether it is in play, its blobs in flight
    // (venom, egg) and its swarms alive.
    std::fprintf(stderr, "; wounds");
    for (unsigned i = 0; i < level.GetActorList().size(); ++i)
        if (const CVulnus* wound = dynamic_cast<const CVulnus*>(level.GetActorList()[i])) {
            // The two kinds are looked up separately; a null result and a removed blob both print
            // 0.
            const CExudant* venom = wound->m_exudants.FirstOfKind(0);
            const CExudant* egg = wound->m_exudants.FirstOfKind(1);
            // The second field is 1 while the wound is in play, the reverse of the removed flag
            // that the maggot, queen and forest sections print.
            std::fprintf(stderr, " %s/%d/%d/%d/%d", ThornStateName(wound->GetCurrentState()),
                         wound->m_bRemoved ? 0 : 1, venom && !venom->m_bRemoved ? 1 : 0,
                         egg && !egg->m_bRemoved ? 1 : 0, LiveSwarms(wound));
        }
    const CLucencyWall* wall = FirstActorOf<CLucencyWall>(level);
    const CSlidePlatform* slide = FirstActorOf<CSlidePlatform>(level);
    // A missing wall or platform prints zeros, the same as one that is present with its flags
    // clear; the null test comes first in each expression so that nothing is read through null.
    std::fprintf(stderr, "; wall removed %d active %d; slide removed %d active %d visible %d",
                 wall && wall->m_bRemoved ? 1 : 0, wall && wall->m_bActive ? 1 : 0, slide && slide->m_bRemoved ? 1 : 0,
                 slide && slide->m_bActive ? 1 : 0, slide && slide->m_visible ? 1 : 0);
    // The queen's section is left out entirely without a queen, unlike the headings around it.
    if (queen) {
        const BlobCount drops = CountBlobs(queen->m_exudants);
        std::fprintf(stderr,
                     "; queen %s anim %d aframe %d hp %d active %d removed %d swarms %d drops %d active %d x %.1f %.1f",
                     ThornStateName(queen->GetCurrentState()), queen->m_curAnim, queen->m_curAFrame, queen->m_hp,
                     queen->m_bActive ? 1 : 0, queen->m_bRemoved ? 1 : 0, LiveSwarms(queen), drops.inPlay,
                     drops.active, drops.left, drops.right);
    }
    // Each circling platform: in play, active, shown, and where it is.
    std::fprintf(stderr, "; platforms");
    // As for wounds, the leading flag is 1 for a platform not removed; 1/1/0/640.0/360.0 is in
    // play and active but not shown.
    for (unsigned i = 0; i < level.GetActorList().size(); ++i)
        if (const CQueenPlatform* platform = dynamic_cast<const CQueenPlatform*>(level.GetActorList()[i]))
            std::fprintf(stderr, " %d/%d/%d/%.1f/%.1f", platform->m_bRemoved ? 0 : 1, platform->m_bActive ? 1 : 0,
                         platform->m_visible ? 1 : 0, platform->m_pos.X, platform->m_pos.Y);
    // Each drifting platform: its state, in play, active, shown, thorny, and
    // where it is.
    std::fprintf(stderr, "; ring");
    for (unsigned i = 0; i < level.GetActorList().size(); ++i)
        if (const CMaggotPlatform* platform = dynamic_cast<const CMaggotPlatform*>(level.GetActorList()[i]))
            std::fprintf(stderr, " %s/%d/%d/%d/%d/%.1f/%.1f", ThornStateName(platform->GetCurrentState()),
                         platform->m_bRemoved ? 0 : 1, platform->m_bActive ? 1 : 0, platform->m_visible ? 1 : 0,
                         platform->m_bThorn ? 1 : 0, platform->m_pos.X, platform->m_pos.Y);
    // Must stay before the newline: the forest's sections continue this same line.
    if (forest)
        TraceThornForest(level);
    std::fprintf(stderr, "\n");
}

} // namespace

void AddThornTrace()
{
    // Only the function's address is handed over, so TraceThorn can stay private to this file;
    // registering prints nothing by itself.
    LevelTraces::Add(TraceThorn);
}
