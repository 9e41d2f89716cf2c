#include "app/LevelRunTrace.h"
#include "app/MindrookTrace.h"

#include "ai/bungee/mouth/CWeirdMouth.h"
#include "ai/bungee/snot/CSnot.h"
#include "ai/bungee/worm/CBungeeWorm.h"
#include "ai/ending/figure/CQelFinal.h"
#include "ai/ending/figure/CQelFinalStateMeet.h"
#include "ai/ending/figure/CQelFinalStateReturn.h"
#include "ai/ending/figure/CQelFinalStateRun.h"
#include "ai/ending/figure/CQelFinalStateSteal.h"
#include "ai/ending/princess/CBeauty.h"
#include "ai/ending/princess/CBeautyStateFallDown.h"
#include "ai/ending/princess/CBeautyStateHurt.h"
#include "ai/ending/princess/CBeautyStateKiss.h"
#include "ai/ending/princess/CBeautyStateWait.h"
#include "ai/ending/scenery/CRock.h"
#include "ai/framework/BulletShell.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/CState.h"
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
#include "ai/framework/CSpaceHUDObject.h"
#include "ai/space/objects/CSpaceObject.h"
#include "ai/space/rings/CSpaceRing.h"
#include "ai/space/rival/CSpaceMindRook.h"
#include "ai/space/rival/states/CSpaceMindRookStateFlyCollide.h"
#include "ai/space/rival/states/CSpaceMindRookStateFlyNormal.h"
#include "ai/space/scenery/CSpaceCloudBase.h"
#include "ai/space/scenery/CSpaceStar.h"
#include "ai/space/rocket/CFlyWorm.h"
#include "ai/space/rocket/states/CWormStateFlyCollide.h"
#include "ai/space/rocket/states/CWormStateFlyDie.h"
#include "ai/space/rocket/states/CWormStateFlyInit.h"
#include "ai/space/rocket/states/CWormStateFlyInvincible.h"
#include "ai/space/rocket/states/CWormStateFlyLose.h"
#include "ai/space/rocket/states/CWormStateFlyNormal.h"
#include "ai/space/rocket/states/CWormStateFlyWin.h"
#include "ai/lab/cage/CLabIronCage.h"
#include "ai/lab/launcher/CLauncher.h"
#include "ai/lab/volt/CVolt.h"
#include "ai/lab/bottlemonkey/CBottleMonkey.h"
#include "ai/lab/bottlemonkey/CBottleMonkeyHurtState.h"
#include "ai/lab/bottlemonkey/CBottleMonkeyPursueState.h"
#include "ai/lab/bottlemonkey/CBottleMonkeyRunAwayState.h"
#include "ai/lab/bottlemonkey/CBottleMonkeyThrowState.h"
#include "ai/lab/eyewindow/CEyeWindow.h"
#include "ai/lab/pumpmonkey/CPumpMonkey.h"
#include "ai/framework/triggers/CTriggerTransfer.h"
#include "ai/lab/chicken/CFlyChicken.h"
#include "ai/lab/chicken/CFlyChickenHurtState.h"
#include "ai/lab/chicken/CFlyChickenInitState.h"
#include "ai/lab/cock/CEggCock.h"
#include "ai/lab/cock/CEggCockAttackState.h"
#include "ai/lab/cock/CEggCockFlyState.h"
#include "ai/lab/cock/CEggCockHurtState.h"
#include "ai/lab/cock/CEggCockInitState.h"
#include "ai/lab/cock/CEggCockLayState.h"
#include "ai/lab/cock/CEggCockWalkState.h"
#include "ai/lab/egg/CEggWeaponMissileState.h"
#include "ai/lab/egg/CEggWeaponShotState.h"
#include "ai/lab/launcher/CLauncher.h"
#include "ai/lab/brain/CJumpBrain.h"
#include "ai/lab/elecball/CLevinBall.h"
#include "ai/lab/organ/CGreenOrganWorm.h"
#include "ai/lab/organ/CGreenOrganWormStateDead.h"
#include "ai/lab/organ/CGreenOrganWormStateNormal.h"
#include "ai/lab/organ/CGreenOrganWormStateOrganAttack.h"
#include "ai/lab/worm/CAttachWormDeadState.h"
#include "ai/lab/worm/CAttachWormInitState.h"
#include "ai/lab/worm/CAttachWormJumpState.h"
#include "ai/lab/worm/CAttachWormMoveState.h"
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
#include "ai/framework/mechanisms/CLucencyWall.h"
#include "ai/framework/mechanisms/CSlidePlatform.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/CWorm.h"
#include "ai/intestine/ball/CShitBall1.h"
#include "ai/intestine/ball/CShitBall2.h"
#include "ai/intestine/boss/COrganBoss.h"
#include "ai/intestine/boss/COrganBossDead.h"
#include "ai/intestine/boss/COrganBossHurt.h"
#include "ai/intestine/boss/COrganBossJump.h"
#include "ai/intestine/boss/COrganBossShow.h"
#include "ai/intestine/boss/COrganBossSqueeze.h"
#include "ai/intestine/fish/CIronFish.h"
#include "common/draw2d/ASprite.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/draw2d/FadeInOut.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "common/sound/CSoundManager.h"
#include "states/BonusManager.h"
#include "states/GSLevel.h"
#include "states/GSManager.h"
#include "states/Game.h"
#include "states/GameState.h"
#include "states/LevelFrameTrace.h"
#include "states/MSCreditsMenu.h"
#include "states/UInterface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

LevelRunTrace::LevelRunTrace(bool playTrace, bool fromStart)
    : m_frame(0), m_stateId(-1), m_level(nullptr), m_playing(false), m_playTrace(playTrace),
      m_fromStart(fromStart), m_musicPlaying(false)
{
    if (!m_playTrace)
        return;
    LevelFrameTrace::SetObserver([this](const char* step) {
        if (!m_steps.empty())
            m_steps += ", ";
        m_steps += step;
    });
    CSoundManager::SetPlayObserver(
        [this](const char* name) { std::fprintf(stderr, "sound: frame %d %s\n", m_frame + 1, name); });
}

LevelRunTrace::~LevelRunTrace()
{
    if (!m_playTrace)
        return;
    LevelFrameTrace::SetObserver(nullptr);
    CSoundManager::SetPlayObserver(nullptr);
}

void LevelRunTrace::FrameDrawn()
{
    if (m_playTrace) {
        TraceStateChange();
        TraceMusic();
    }
    const GSLevel* level = Game::GetCurLevel();
    if (level != m_level)
        m_playing = false;
    m_level = level;
    std::string steps;
    steps.swap(m_steps);
    if (!level) {
        if (m_fromStart)
            ++m_frame;
        return;
    }
    ++m_frame;
    if (!m_playing && level->m_loadingStep == -1) {
        std::fprintf(stderr, "level: frame %d playing, limit %u, level %d\n", m_frame, g_fps_limit,
                     Game::GetCurLevelId());
        m_playing = true;
    } else if (!m_playing) {
        const FadeInOut* fader = Root::GetSingleton()->m_fader;
        std::fprintf(stderr, "level: frame %d interval %d limit %u next-step %d fade %d/%d\n", m_frame,
                     gRealTimeInterval, g_fps_limit, level->m_loadingStep, fader ? fader->m_mode : -1,
                     fader ? fader->m_duration : -1);
        return;
    }
    if (m_playTrace && !steps.empty())
        std::fprintf(stderr, "level: frame %d steps: %s; camera %.1f %.1f view %d %d\n", m_frame, steps.c_str(),
                     level->m_camera.m_x, level->m_camera.m_y, level->GetCameraWidth(), level->GetCameraHeight());
    if (m_playTrace) {
        TraceHero(level);
        TraceLabMonkeys(level);
        TraceBungee(level);
        TraceIntestine(level);
        TracePlanet(level);
        TraceThorn(level);
        TraceEnding(level);
        TraceSpace(level);
        TraceLab(level);
        TraceLabBosses(level);
        TraceLabCreatures(level);
        TraceMindrook(level, m_frame);
    }
}

void LevelRunTrace::TraceStateChange()
{
    GSManager* manager = GSManager::Instance();
    const GameState* state = manager ? manager->GetCurrentState() : nullptr;
    const int id = state ? static_cast<int>(state->GetStateId()) : -1;
    if (id == m_stateId)
        return;
    // The first state seen is where the run starts, not a change.
    if (m_stateId != -1 || m_frame > 0)
        std::fprintf(stderr, "state: frame %d now %d time %u level %d next %d\n", m_frame + 1, id, FrameCurrentTime(),
                     Game::GetCurLevelId(), Game::m_nextLevelId);
    m_stateId = id;
}

void LevelRunTrace::TraceMusic()
{
    CSoundManager* sound = CSoundManager::Instance();
    const bool playing = sound && sound->IsBGMPlaying();
    if (playing == m_musicPlaying)
        return;
    std::fprintf(stderr, "music: frame %d %s time %u\n", m_frame + 1, playing ? "on" : "off", FrameCurrentTime());
    m_musicPlaying = playing;
}

namespace {

int ShellsInFlight(const CWorm* hero)
{
    int flying = 0;
    if (hero->m_bulletShells)
        for (const CAttachActor* shell : hero->m_bulletShells->m_shells)
            flying += shell && shell->m_visible ? 1 : 0;
    return flying;
}

// The level's pickups still to be taken, of the pickup file or thrown.
int AvailablePickups(const GSLevel* level, bool thrown)
{
    const BonusManager* pickups = level->m_bonusManager;
    if (!pickups)
        return 0;
    int available = 0;
    const unsigned count = thrown ? pickups->GetDynamicBonusCount() : pickups->GetBonusCount();
    for (unsigned i = 0; i < count; ++i)
        available += (thrown ? pickups->GetDynamicBonus(i) : pickups->GetBonus(i)).available ? 1 : 0;
    return available;
}

} // namespace

void LevelRunTrace::TraceHero(const GSLevel* level) const
{
    CWorm* hero = dynamic_cast<CWorm*>(level->GetMainPlayer(0));
    if (!hero)
        return;
    const CState* state = hero->GetCurrentState();
    // The gun's rounds, its muzzle flash shown, and the whip's flash playing.
    const CEffect* whip = hero->m_effects ? hero->m_effects->GetEffect(CEffect::TQ_EFFECT_WHIP) : nullptr;
    // The game clock that run scripts time their actions by.
    const UniqueTimer* timer = Root::GetSingleton()->m_timer;
    // The vehicle he rides or whoever holds him: its class, animation and place.
    const CActor* bound = hero->m_boundActor;
    std::fprintf(stderr,
                 "hero: frame %d state %d anim %d at %.1f %.1f v %.1f %.1f ground %d stand %d hp %d blink %.3f "
                 "rounds %d fire %d whip %d lives %d visible %d time %u shells %d pickups %d thrown %d "
                 "bound %d anim %d at %.1f %.1f\n",
                 m_frame, state ? state->m_stateId : -1, hero->m_curAnim, hero->m_pos.X, hero->m_pos.Y, hero->m_v.X,
                 hero->m_v.Y, hero->m_groundFlags, hero->m_bCanStand ? 1 : 0, hero->GetHP(),
                 static_cast<double>(hero->m_invincibleTime), hero->m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT],
                 hero->m_shootFire && hero->m_shootFire->m_visible ? 1 : 0, whip && whip->m_bActive ? 1 : 0,
                 hero->m_lives, hero->m_visible ? 1 : 0, timer ? timer->GetCurrentTime() : 0u, ShellsInFlight(hero),
                 AvailablePickups(level, false), AvailablePickups(level, true), bound ? bound->m_classId : -1,
                 bound ? bound->m_curAnim : -1, bound ? bound->m_pos.X : 0.0f, bound ? bound->m_pos.Y : 0.0f);
}

void LevelRunTrace::TraceLabMonkeys(const GSLevel* level) const
{
    bool any = false;
    for (unsigned i = 0; i < level->m_actors.size() && !any; ++i)
        any = dynamic_cast<const CPumpMonkey*>(level->m_actors[i]) || dynamic_cast<const CEyeWindow*>(level->m_actors[i])
              || dynamic_cast<const CBottleMonkey*>(level->m_actors[i]);
    if (!any)
        return;
    std::fprintf(stderr, "lab monkeys: frame %d", m_frame);
    for (unsigned i = 0; i < level->m_actors.size(); ++i) {
        const CActor* actor = level->m_actors[i];
        if (const CPumpMonkey* pump = dynamic_cast<const CPumpMonkey*>(actor)) {
            std::fprintf(stderr, "; pump %d active %d anim %d at %.1f %.1f works %d playing %d", pump->m_id,
                         pump->m_bActive ? 1 : 0, pump->m_curAnim, pump->m_pos.X, pump->m_pos.Y,
                         pump->m_pAttachActor ? pump->m_pAttachActor->m_id : -1,
                         pump->m_pAttachActor && pump->m_pAttachActor->m_playing ? 1 : 0);
        } else if (const CEyeWindow* window = dynamic_cast<const CEyeWindow*>(actor)) {
            int eyes = 0;
            for (const CAttachActor* eye : CEyeWindow::m_flyEyes)
                eyes += window->Owns(eye) && eye->m_bActive ? 1 : 0;
            std::fprintf(stderr, "; window %d type %d active %d anim %d shown %d removed %d hp %d eyes %d",
                         window->m_id, window->m_windowType, window->m_bActive ? 1 : 0, window->m_curAnim,
                         window->m_visible ? 1 : 0, window->m_bRemoved ? 1 : 0, window->m_hp, eyes);
        } else if (const CBottleMonkey* monkey = dynamic_cast<const CBottleMonkey*>(actor)) {
            const CState* state = monkey->GetCurrentState();
            const char* name = state == CBottleMonkeyThrowState::GetSingletonPtr()     ? "throw"
                               : state == CBottleMonkeyPursueState::GetSingletonPtr()  ? "pursue"
                               : state == CBottleMonkeyHurtState::GetSingletonPtr()    ? "hurt"
                               : state == CBottleMonkeyRunAwayState::GetSingletonPtr() ? "runaway"
                                                                                        : "none";
            std::fprintf(stderr, "; bottle monkey %s active %d removed %d at %.1f %.1f hp %d end %d bottles %d", name,
                         monkey->m_bActive ? 1 : 0, monkey->m_bRemoved ? 1 : 0, monkey->m_pos.X, monkey->m_pos.Y,
                         monkey->m_hp, monkey->m_lineEnd, monkey->m_bottles.Count());
        }
    }
    std::fprintf(stderr, "\n");
}

void LevelRunTrace::TraceBungee(const GSLevel* level) const
{
    CBungeeWorm* hero = dynamic_cast<CBungeeWorm*>(level->GetMainPlayer(0));
    if (!hero)
        return;
    CSnot* opponent = nullptr;
    const CWeirdMouth* mouth = nullptr;
    for (unsigned i = 0; i < level->m_actors.size(); ++i) {
        if (CSnot* snot = dynamic_cast<CSnot*>(level->m_actors[i]))
            opponent = snot;
        if (const CWeirdMouth* found = dynamic_cast<const CWeirdMouth*>(level->m_actors[i]))
            mouth = found;
    }
    const UniqueTimer* timer = Root::GetSingleton()->m_timer;
    std::fprintf(stderr,
                 "bungee: frame %d round %d time %u hero phase %d anim %d at %.1f %.1f v %.1f %.1f damage %d cut %d "
                 "lives %d removed %d",
                 m_frame, level->m_round, timer ? timer->GetCurrentTime() : 0u, hero->GetPhase(), hero->m_curAnim,
                 hero->m_pos.X, hero->m_pos.Y, hero->m_v.X, hero->m_v.Y, hero->GetDamageStage(),
                 hero->m_bHalfCut ? 1 : 0, hero->m_lives, hero->m_bRemoved ? 1 : 0);
    if (opponent)
        std::fprintf(stderr, "; opponent phase %d anim %d at %.1f %.1f hp %d spin %d drops %d active %d",
                     opponent->m_nPhase, opponent->m_curAnim, opponent->m_pos.X, opponent->m_pos.Y, opponent->GetHP(),
                     opponent->m_bSpinning ? 1 : 0, opponent->m_nDropCount, opponent->m_bActive ? 1 : 0);
    if (mouth)
        std::fprintf(stderr, "; mouth anim %d aframe %d at %.1f %.1f active %d", mouth->m_curAnim,
                     mouth->m_curAFrame, mouth->m_pos.X, mouth->m_pos.Y, mouth->m_bActive ? 1 : 0);
    std::fprintf(stderr, "\n");
}

namespace {

const char* OrganBossStateName(const CState* state)
{
    const struct
    {
        const CState* state;
        const char* name;
    } names[] = {
        {COrganBossShow::GetSingletonPtr(), "show"},       {COrganBossJump::GetSingletonPtr(), "jump"},
        {COrganBossSqueeze::GetSingletonPtr(), "squeeze"}, {COrganBossHurt::GetSingletonPtr(), "hurt"},
        {COrganBossDead::GetSingletonPtr(), "dead"},
    };
    for (const auto& n : names)
        if (n.state == state)
            return n.name;
    return "none";
}

bool Shown(const CAttachActor* child)
{
    return child && child->m_bActive && child->m_visible;
}

// The sprite frame a child's animation shows now, or -1.
int ShownFrame(const AnimObject2D* child)
{
    if (!child->m_pSprite || child->m_curAnim < 0)
        return -1;
    return child->m_pSprite->GetFrameFromAFrame(child->m_curAnim, child->m_curAFrame);
}

} // namespace

void LevelRunTrace::TraceIntestine(const GSLevel* level) const
{
    int fishInPlay = 0, fishGone = 0;
    const COrganBoss* boss = nullptr;
    std::vector<const CAttachActor*> balls, wheels;
    bool found = false;
    for (unsigned i = 0; i < level->m_actors.size(); ++i) {
        const CActor* actor = level->m_actors[i];
        if (dynamic_cast<const CIronFish*>(actor)) {
            found = true;
            fishInPlay += actor->m_bActive && !actor->m_bRemoved ? 1 : 0;
            fishGone += actor->m_bRemoved ? 1 : 0;
        } else if (const COrganBoss* organ = dynamic_cast<const COrganBoss*>(actor)) {
            found = true;
            boss = boss ? boss : organ;
        } else if (const CShitBallEmitter* emitter = dynamic_cast<const CShitBallEmitter*>(actor)) {
            found = true;
            std::vector<const CAttachActor*>& shown = dynamic_cast<const CShitBall1*>(emitter) ? balls : wheels;
            for (const CAttachActor* child : emitter->m_balls)
                if (emitter->m_bActive && Shown(child))
                    shown.push_back(child);
        }
    }
    if (!found)
        return;
    std::fprintf(stderr, "intestine: frame %d fish %d gone %d", m_frame, fishInPlay, fishGone);
    if (boss) {
        int acids = 0, blood = 0, bloodLanded = 0;
        for (const CAttachActor* acid : boss->m_acids)
            acids += Shown(acid) ? 1 : 0;
        for (const CAttachActor* drop : boss->m_blood) {
            blood += Shown(drop) ? 1 : 0;
            bloodLanded += Shown(drop) && drop->m_curAnim != COrganBoss::ANIM_BLOOD ? 1 : 0;
        }
        std::fprintf(stderr,
                     "; boss %s anim %d hp %d at %.1f %.1f v %.1f %.1f landed %d splashed %d untouchable %d "
                     "active %d visible %d; acid %d splash %d blood %d landed %d",
                     OrganBossStateName(boss->GetCurrentState()), boss->m_curAnim, boss->m_hp, boss->m_pos.X,
                     boss->m_pos.Y, boss->m_v.X, boss->m_v.Y, boss->m_bLanded ? 1 : 0, boss->m_bSplashed ? 1 : 0,
                     boss->m_invincibleTime, boss->m_bActive ? 1 : 0, boss->m_visible ? 1 : 0, acids,
                     Shown(boss->m_splash) ? 1 : 0, blood, bloodLanded);
    }
    for (const CAttachActor* ball : balls)
        std::fprintf(stderr, "; ball %.1f %.1f v %.1f %.1f anim %d shows %d", ball->m_pos.X, ball->m_pos.Y,
                     ball->m_v.X, ball->m_v.Y, ball->m_curAnim, ShownFrame(ball));
    for (const CAttachActor* wheel : wheels)
        std::fprintf(stderr, "; wheel %.1f %.1f v %.1f %.1f anim %d", wheel->m_pos.X, wheel->m_pos.Y, wheel->m_v.X,
                     wheel->m_v.Y, wheel->m_curAnim);
    std::fprintf(stderr, "\n");
}

namespace {

// The companion's state by name; its states carry no number.
const char* WoffelStateName(const CState* state)
{
    const struct
    {
        const CState* state;
        const char* name;
    } names[] = {
        {CWoffelInit::GetSingletonPtr(), "init"},     {CWoffelMove::GetSingletonPtr(), "move"},
        {CWoffelJump::GetSingletonPtr(), "jump"},     {CWoffelGrovel::GetSingletonPtr(), "grovel"},
        {CWoffelHang::GetSingletonPtr(), "hang"},     {CWoffelBind::GetSingletonPtr(), "bind"},
        {CWoffelChange::GetSingletonPtr(), "change"}, {CWoffelGrab::GetSingletonPtr(), "grab"},
        {CWoffelBye::GetSingletonPtr(), "bye"},
    };
    for (const auto& n : names)
        if (n.state == state)
            return n.name;
    return "none";
}

template <class T> T* FirstOf(const GSLevel* level)
{
    for (unsigned i = 0; i < level->m_actors.size(); ++i)
        if (T* actor = dynamic_cast<T*>(level->m_actors[i]))
            return actor;
    return nullptr;
}

} // namespace

void LevelRunTrace::TracePlanet(const GSLevel* level) const
{
    const CWoffel* woffel = dynamic_cast<const CWoffel*>(level->GetCompanion());
    if (!woffel)
        return;
    std::fprintf(stderr, "planet: frame %d companion %s anim %d at %.1f %.1f v %.1f %.1f visible %d", m_frame,
                 WoffelStateName(woffel->GetCurrentState()), woffel->m_curAnim, woffel->m_pos.X, woffel->m_pos.Y,
                 woffel->m_v.X, woffel->m_v.Y, woffel->m_visible ? 1 : 0);
    if (const CSeesaw* seesaw = FirstOf<CSeesaw>(level))
        std::fprintf(stderr, "; seesaw angle %.1f", static_cast<double>(seesaw->m_curAngle));
    if (const CMoveHook* hook = FirstOf<CMoveHook>(level))
        std::fprintf(stderr, "; hook phase %d at %.1f %.1f", hook->m_phase, hook->m_pos.X, hook->m_pos.Y);
    if (const CPlant* plant = FirstOf<CPlant>(level))
        std::fprintf(stderr, "; plant anim %d active %d", plant->m_curAnim, plant->m_bActive ? 1 : 0);
    if (const CUfo* ufo = FirstOf<CUfo>(level))
        std::fprintf(stderr, "; ufo anim %d at %.1f %.1f hold %d active %d", ufo->m_curAnim, ufo->m_pos.X,
                     ufo->m_pos.Y, ufo->m_bHoldHero ? 1 : 0, ufo->m_bActive ? 1 : 0);
    if (const CMeteor* shower = FirstOf<CMeteor>(level)) {
        // The pool's stones count only once the shower has begun; those in
        // view are inside the camera's rectangle.
        const float halfWidth = static_cast<float>(level->GetCameraWidth()) / 2.0f;
        const float halfHeight = static_cast<float>(level->GetCameraHeight()) / 2.0f;
        int flying = 0, inView = 0;
        for (const CAttachActor* stone : shower->m_stones) {
            if (!shower->m_bActive || !stone || !stone->m_visible)
                continue;
            ++flying;
            inView += std::fabs(stone->m_pos.X - level->m_camera.m_x) < halfWidth &&
                              std::fabs(stone->m_pos.Y - level->m_camera.m_y) < halfHeight
                          ? 1
                          : 0;
        }
        std::fprintf(stderr, "; shower active %d stones %d in view %d", shower->m_bActive ? 1 : 0, flying, inView);
    }
    if (const CWoffelDoor* door = FirstOf<CWoffelDoor>(level))
        std::fprintf(stderr, "; door anim %d closed %d", door->m_curAnim, door->m_bClosed ? 1 : 0);
    std::fprintf(stderr, "\n");
}

namespace {

// The cage waits for riders, rests at a corner or runs along its line.
const char* CageStateName(CLabIronCage* cage)
{
    if (!cage->IsAllHeroLocked())
        return "wait";
    return static_cast<float>(cage->m_moveTime) < cage->m_segmentWait[cage->m_segment] ? "rest" : "run";
}

} // namespace

void LevelRunTrace::TraceLab(const GSLevel* level) const
{
    CLabIronCage* cage = FirstOf<CLabIronCage>(level);
    const CLauncher* launcher = FirstOf<CLauncher>(level);
    if (!cage && !launcher)
        return;
    int live = 0, off = 0;
    for (unsigned i = 0; i < level->m_actors.size(); ++i)
        if (const CVolt* volt = dynamic_cast<const CVolt*>(level->m_actors[i])) {
            live += volt->m_curAnim == CVolt::ANIM_LIVE ? 1 : 0;
            off += volt->m_curAnim == CVolt::ANIM_OFF ? 1 : 0;
        }
    std::fprintf(stderr, "lab: frame %d", m_frame);
    if (cage) {
        int inside = 0;
        for (unsigned i = 0; i < cage->m_lockState.size(); ++i)
            inside += cage->m_lockState[i] != 0 ? 1 : 0;
        std::fprintf(stderr, " cage %s active %d segment %d time %u at %.1f %.1f inside %d", CageStateName(cage),
                     cage->m_bActive ? 1 : 0, cage->m_segment, cage->m_moveTime, cage->m_pos.X, cage->m_pos.Y,
                     inside);
    }
    std::fprintf(stderr, "; volts live %d off %d", live, off);
    if (launcher) {
        // Balls in play, and those inside the camera's rectangle.
        const float halfWidth = static_cast<float>(level->GetCameraWidth()) / 2.0f;
        const float halfHeight = static_cast<float>(level->GetCameraHeight()) / 2.0f;
        int flying = 0, inView = 0;
        const CAttachActor* newest = nullptr;
        for (int i = 0; i < launcher->m_balls.Count(); ++i) {
            const CAttachActor* ball = launcher->m_balls.At(i);
            if (!ball || !ball->m_bActive)
                continue;
            ++flying;
            newest = ball;
            inView += std::fabs(ball->m_pos.X - level->m_camera.m_x) < halfWidth &&
                              std::fabs(ball->m_pos.Y - level->m_camera.m_y) < halfHeight
                          ? 1
                          : 0;
        }
        std::fprintf(stderr, "; launcher active %d mode %d life %u left %d point %d balls %d in view %d removed %d",
                     launcher->m_bActive ? 1 : 0, launcher->m_mode, launcher->m_lifeTime, launcher->m_ballsLeft,
                     launcher->m_lastPoint, flying, inView, launcher->m_bRemoved ? 1 : 0);
        if (newest)
            std::fprintf(stderr, "; newest ball at %.1f %.1f v %.1f %.1f", newest->m_pos.X, newest->m_pos.Y,
                         newest->m_v.X, newest->m_v.Y);
    }
    std::fprintf(stderr, "\n");
}

namespace {

// The organ's and its worms' states by name; their states carry no number.
const char* OrganStateName(const CState* state)
{
    const struct
    {
        const CState* state;
        const char* name;
    } names[] = {
        {CGreenOrganWormStateNormal::GetSingletonPtr(), "normal"},
        {CGreenOrganWormStateOrganAttack::GetSingletonPtr(), "lunge"},
        {CGreenOrganWormStateDead::GetSingletonPtr(), "dead"},
        {CAttachWormInitState::GetSingletonPtr(), "fall"},
        {CAttachWormMoveState::GetSingletonPtr(), "crawl"},
        {CAttachWormJumpState::GetSingletonPtr(), "leap"},
        {CAttachWormDeadState::GetSingletonPtr(), "dead"},
    };
    for (const auto& n : names)
        if (n.state == state)
            return n.name;
    return "none";
}

// The active actor of the class nearest the camera's centre along x.
template <class T> T* NearestActiveOf(const GSLevel* level)
{
    T* nearest = nullptr;
    for (unsigned i = 0; i < level->m_actors.size(); ++i) {
        T* actor = dynamic_cast<T*>(level->m_actors[i]);
        if (!actor || !actor->m_bActive)
            continue;
        const float away = std::fabs(actor->m_pos.X - level->m_camera.m_x);
        if (!nearest || away < std::fabs(nearest->m_pos.X - level->m_camera.m_x))
            nearest = actor;
    }
    return nearest;
}

} // namespace

void LevelRunTrace::TraceLabCreatures(const GSLevel* level) const
{
    const CGreenOrganWorm* anyOrgan = FirstOf<CGreenOrganWorm>(level);
    const CJumpBrain* brain = FirstOf<CJumpBrain>(level);
    const CLevinBall* ball = FirstOf<CLevinBall>(level);
    if (!anyOrgan && !brain && !ball)
        return;
    std::fprintf(stderr, "lab creatures: frame %d", m_frame);
    if (const CGreenOrganWorm* organ = NearestActiveOf<CGreenOrganWorm>(level)) {
        int out = 0;
        const CAttachActor* first = nullptr;
        for (const CAttachActor* worm : organ->m_worms)
            if (worm && worm->m_bActive) {
                ++out;
                first = first ? first : worm;
            }
        std::fprintf(stderr, " organ %s visible %d target %d at %.1f %.1f worms %d",
                     OrganStateName(organ->GetCurrentState()), organ->m_visible ? 1 : 0,
                     organ->m_autoAimMask != 0 ? 1 : 0, organ->m_pos.X, organ->m_pos.Y, out);
        if (first)
            std::fprintf(stderr, " worm %s at %.1f %.1f v %.1f %.1f", OrganStateName(first->GetCurrentState()),
                         first->m_pos.X, first->m_pos.Y, first->m_v.X, first->m_v.Y);
    } else {
        std::fprintf(stderr, " organ none");
    }
    if (brain)
        std::fprintf(stderr, "; brain active %d anim %d at %.1f %.1f v %.1f %.1f hp %d removed %d",
                     brain->m_bActive ? 1 : 0, brain->m_curAnim, brain->m_pos.X, brain->m_pos.Y, brain->m_v.X,
                     brain->m_v.Y, brain->m_hp, brain->m_bRemoved ? 1 : 0);
    if (ball)
        std::fprintf(stderr, "; ball active %d shown %d triggered %d charge %u", ball->m_bActive ? 1 : 0,
                     ball->m_visible ? 1 : 0, ball->m_bTriggered ? 1 : 0, ball->m_chargeTime);
    std::fprintf(stderr, "\n");
}

namespace {

// The lab birds' states by name; their states carry no number.
const char* LabBossStateName(const CState* state)
{
    const struct
    {
        const CState* state;
        const char* name;
    } names[] = {
        {CEggCockInitState::GetSingletonPtr(), "init"},      {CEggCockWalkState::GetSingletonPtr(), "walk"},
        {CEggCockAttackState::GetSingletonPtr(), "attack"},  {CEggCockLayState::GetSingletonPtr(), "lay"},
        {CEggCockFlyState::GetSingletonPtr(), "fly"},        {CEggCockHurtState::GetSingletonPtr(), "hurt"},
        {CFlyChickenInitState::GetSingletonPtr(), "pursue"}, {CFlyChickenHurtState::GetSingletonPtr(), "hurt"},
    };
    for (const auto& n : names)
        if (n.state == state)
            return n.name;
    return "none";
}

// The first copy of the list in play in that state, or null.
CAttachActor* FirstInState(const AttachCloneList& list, const CState* state)
{
    for (int i = 0; i < list.Count(); ++i) {
        CAttachActor* copy = list.At(i);
        if (copy && copy->m_bActive && copy->GetCurrentState() == state)
            return copy;
    }
    return nullptr;
}

int CountInState(const AttachCloneList& list, const CState* state)
{
    int count = 0;
    for (int i = 0; i < list.Count(); ++i) {
        CAttachActor* copy = list.At(i);
        count += copy && copy->m_bActive && copy->GetCurrentState() == state ? 1 : 0;
    }
    return count;
}

// The missile's age, place and distance from the point it circles (its
// spawn point once the rise is over).
void PrintMissile(const CAttachActor* missile)
{
    const float dx = missile ? missile->m_pos.X - missile->m_spawnPos.X : 0.0f;
    const float dy = missile ? missile->m_pos.Y - missile->m_spawnPos.Y : 0.0f;
    std::fprintf(stderr, " missile t %u at %.1f %.1f r %.1f", missile ? missile->m_time : 0u,
                 missile ? missile->m_pos.X : 0.0f, missile ? missile->m_pos.Y : 0.0f,
                 static_cast<double>(std::sqrt(dx * dx + dy * dy)));
}

} // namespace

void LevelRunTrace::TraceLabBosses(const GSLevel* level) const
{
    CEggCock* cock = FirstOf<CEggCock>(level);
    CFlyChicken* chicken = FirstOf<CFlyChicken>(level);
    if (!cock && !chicken)
        return;
    std::fprintf(stderr, "labboss: frame %d", m_frame);
    if (cock) {
        const CState* missileState = CEggWeaponMissileState::GetSingletonPtr();
        std::fprintf(stderr, "; cock %s anim %d aframe %d hp %d at %.1f %.1f active %d removed %d shots %d missiles %d",
                     LabBossStateName(cock->GetCurrentState()), cock->m_curAnim, cock->m_curAFrame, cock->GetHP(),
                     cock->m_pos.X, cock->m_pos.Y, cock->m_bActive ? 1 : 0, cock->m_bRemoved ? 1 : 0,
                     CountInState(cock->m_eggs, CEggWeaponShotState::GetSingletonPtr()),
                     CountInState(cock->m_eggs, missileState));
        PrintMissile(FirstInState(cock->m_eggs, missileState));
        const CTriggerTransfer* transfer = dynamic_cast<const CTriggerTransfer*>(cock->m_transferTrigger);
        std::fprintf(stderr, "; transfer %d active %d anyone %d box %d %d %d %d", transfer ? 1 : 0,
                     transfer && transfer->m_bActive ? 1 : 0, transfer && transfer->m_bAnyone ? 1 : 0,
                     transfer ? transfer->m_rect.UpperLeftCorner.X : 0, transfer ? transfer->m_rect.UpperLeftCorner.Y : 0,
                     transfer ? transfer->m_rect.LowerRightCorner.X : 0,
                     transfer ? transfer->m_rect.LowerRightCorner.Y : 0);
    }
    // The first launcher's first ball in play: where it is.
    const CLauncher* launcher = FirstOf<CLauncher>(level);
    const CAttachActor* ball = nullptr;
    for (int i = 0; launcher && !ball && i < launcher->m_balls.Count(); ++i)
        if (launcher->m_balls.At(i) && launcher->m_balls.At(i)->m_bActive)
            ball = launcher->m_balls.At(i);
    std::fprintf(stderr, "; ball %d at %.1f %.1f", ball ? 1 : 0, ball ? ball->m_pos.X : 0.0f,
                 ball ? ball->m_pos.Y : 0.0f);
    if (chicken) {
        const CAttachActor* bomb = chicken->m_bomb;
        int refillX = 0, refillY = 0;
        bool refill = false;
        if (level->m_bonusManager && chicken->m_gunBonusIndex != -1)
            level->m_bonusManager->ReadDynamicPickup(chicken->m_gunBonusIndex, refillX, refillY, refill);
        std::fprintf(stderr,
                     "; chicken %s anim %d hp %d max %d at %.1f %.1f active %d removed %d missiles %d bomb %d at "
                     "%.1f %.1f refill %d at %d %d",
                     LabBossStateName(chicken->GetCurrentState()), chicken->m_curAnim, chicken->GetHP(),
                     chicken->GetMaxHP(), chicken->m_pos.X, chicken->m_pos.Y, chicken->m_bActive ? 1 : 0,
                     chicken->m_bRemoved ? 1 : 0,
                     CountInState(chicken->m_missiles, CEggWeaponMissileState::GetSingletonPtr()),
                     bomb && bomb->m_bActive ? 1 : 0, bomb ? bomb->m_pos.X : 0.0f, bomb ? bomb->m_pos.Y : 0.0f,
                     refill ? 1 : 0, refillX, refillY);
        PrintMissile(FirstInState(chicken->m_missiles, CEggWeaponMissileState::GetSingletonPtr()));
    }
    std::fprintf(stderr, "\n");
}

namespace {

// The ending's actors by their state names; their states carry no number.
const char* QelFinalStateName(const CState* state)
{
    if (state == CQelFinalStateRun::GetSingletonPtr())
        return "run";
    if (state == CQelFinalStateMeet::GetSingletonPtr())
        return "meet";
    if (state == CQelFinalStateReturn::GetSingletonPtr())
        return "return";
    if (state == CQelFinalStateSteal::GetSingletonPtr())
        return "steal";
    return "none";
}

const char* BeautyStateName(const CState* state)
{
    if (state == CBeautyStateWait::GetSingletonPtr())
        return "wait";
    if (state == CBeautyStateKiss::GetSingletonPtr())
        return "kiss";
    if (state == CBeautyStateHurt::GetSingletonPtr())
        return "hurt";
    if (state == CBeautyStateFallDown::GetSingletonPtr())
        return "fall";
    return "none";
}

} // namespace

namespace {

const char* FlyWormStateName(const CState* state)
{
    if (state == CWormStateFlyInit::GetSingletonPtr())
        return "init";
    if (state == CWormStateFlyNormal::GetSingletonPtr())
        return "normal";
    if (state == CWormStateFlyCollide::GetSingletonPtr())
        return "collide";
    if (state == CWormStateFlyInvincible::GetSingletonPtr())
        return "shield";
    if (state == CWormStateFlyWin::GetSingletonPtr())
        return "win";
    if (state == CWormStateFlyLose::GetSingletonPtr())
        return "lose";
    if (state == CWormStateFlyDie::GetSingletonPtr())
        return "die";
    return "none";
}

// The rival, the rings and the background of the race, a line each.
void TraceSpaceRivalAndScenery(const GSLevel* level, int frame)
{
    if (const CSpaceMindRook* rook = level->m_spaceRival) {
        const CState* state = rook->GetCurrentState();
        const char* name = state == CSpaceMindRookStateFlyNormal::GetSingletonPtr()    ? "normal"
                           : state == CSpaceMindRookStateFlyCollide::GetSingletonPtr() ? "collide"
                                                                                        : "other";
        std::fprintf(stderr,
                     "space rival: frame %d state %s anim %d distance %.1f angle %.4f speed %.1f arrive %u scale %.3f "
                     "at %.1f %.1f\n",
                     frame, name, rook->m_curAnim, static_cast<double>(rook->m_trackDistance),
                     static_cast<double>(rook->m_trackAngle), static_cast<double>(rook->m_speed), rook->m_arriveTime,
                     static_cast<double>(rook->m_viewScale[0]), static_cast<double>(rook->m_viewPos[0][0]),
                     static_cast<double>(rook->m_viewPos[0][1]));
    }
    int rings = 0, finals = 0, minAlpha = 256, clouds = 0, stars = 0;
    for (vuz::u32 i = 0; i < level->m_actors.size(); ++i) {
        const CActor* actor = level->m_actors[i];
        if (!actor->m_bActive)
            continue;
        if (const CSpaceRing* ring = dynamic_cast<const CSpaceRing*>(actor)) {
            ++rings;
            finals += ring->m_curAnim == CSpaceRing::ANIM_FINAL_RING ? 1 : 0;
            if (ring->m_scale > 0.0f)
                minAlpha = std::min(minAlpha, static_cast<int>(ring->m_renderFX.m_colors[0] >> 24));
        }
        clouds += dynamic_cast<const CSpaceCloudBase*>(actor) ? 1 : 0;
        stars += dynamic_cast<const CSpaceStar*>(actor) ? 1 : 0;
    }
    std::fprintf(stderr, "space scenery: frame %d rings %d final %d faintest %d clouds %d stars %d\n", frame, rings,
                 finals, minAlpha, clouds, stars);
}

} // namespace

void LevelRunTrace::TraceSpace(const GSLevel* level) const
{
    const CFlyWorm* rocket = FirstOf<CFlyWorm>(level);
    if (!rocket)
        return;
    const AnimObject2D* flame = rocket->m_pRocketEmitter;
    std::fprintf(stderr,
                 "space: frame %d time %u rocket %s anim %d at %.1f %.1f visible %d angle %.4f distance %.1f speed %.1f "
                 "flame %d shield %d invincible %.2f arrived %d won %d step %d",
                 m_frame, Root::GetSingleton()->m_timer ? Root::GetSingleton()->m_timer->GetCurrentTime() : 0u,
                 FlyWormStateName(rocket->GetCurrentState()), rocket->m_curAnim, rocket->m_pos.X, rocket->m_pos.Y,
                 rocket->m_visible && rocket->IsBlinkShown() ? 1 : 0, static_cast<double>(rocket->m_trackAngle),
                 static_cast<double>(rocket->m_trackDistance), static_cast<double>(rocket->m_speed),
                 flame ? flame->m_curAnim : -1, rocket->m_pShield && rocket->m_pShield->m_visible ? 1 : 0,
                 static_cast<double>(rocket->m_invincibleTime), rocket->m_bArrived ? 1 : 0, rocket->m_bWon ? 1 : 0,
                 rocket->m_finishStep);
    int active = 0;
    int whole = 0;
    int fragments = 0;
    const CSpaceObject* nearest = nullptr;
    for (vuz::u32 i = 0; i < level->m_actors.size(); ++i) {
        const CSpaceObject* object = dynamic_cast<const CSpaceObject*>(level->m_actors[i]);
        if (!object || !object->m_bActive)
            continue;
        ++active;
        // An accelerator's halo is one of its pieces too.
        for (vuz::u32 p = 0; object->m_bCollided && p < object->m_pieces.size(); ++p)
            fragments += object->m_pieces[p]->m_visible ? 1 : 0;
        if (object->m_bCollided || object->m_scale <= 0.0f)
            continue;
        ++whole;
        if (!nearest || object->m_trackDistance > nearest->m_trackDistance)
            nearest = object;
    }
    std::fprintf(stderr, "; objects active %d whole %d fragments %d", active, whole, fragments);
    if (nearest)
        std::fprintf(stderr, " nearest kind %d scale %.3f at %.1f %.1f", nearest->m_classId,
                     static_cast<double>(nearest->m_scale), nearest->m_pos.X, nearest->m_pos.Y);
    const CSpaceHUDObject* hud = level->GetSpaceHUDObject(0);
    std::fprintf(stderr, "; bubbles %d shields %d", hud ? hud->m_bonusCount[0] : -1, hud ? hud->m_shieldCount[0] : -1);
    // A split race: the second rocket too.
    const CFlyWorm* second =
        level->GetMainPlayerCount() > 1 ? dynamic_cast<const CFlyWorm*>(level->GetMainPlayer(1)) : nullptr;
    if (second)
        std::fprintf(stderr, "; second %s anim %d at %.1f %.1f visible %d distance %.1f angle %.4f",
                     FlyWormStateName(second->GetCurrentState()), second->m_curAnim, second->m_pos.X, second->m_pos.Y,
                     second->m_visible && second->IsBlinkShown() ? 1 : 0, static_cast<double>(second->m_trackDistance),
                     static_cast<double>(second->m_trackAngle));
    std::fprintf(stderr, "\n");
    TraceSpaceRivalAndScenery(level, m_frame);
}

void LevelRunTrace::TraceEnding(const GSLevel* level) const
{
    const CQelFinal* figure = FirstOf<CQelFinal>(level);
    if (!figure)
        return;
    std::fprintf(stderr, "ending: frame %d figure %s anim %d step %d ended %d at %.1f %.1f v %.1f %.1f visible %d",
                 m_frame, QelFinalStateName(figure->GetCurrentState()), figure->m_curAnim, figure->m_curAFrame,
                 figure->HasEnded() ? 1 : 0, figure->m_pos.X, figure->m_pos.Y, figure->m_v.X, figure->m_v.Y,
                 figure->m_visible ? 1 : 0);
    if (const CBeauty* beauty = FirstOf<CBeauty>(level)) {
        std::fprintf(stderr, "; princess %s anim %d step %d ended %d at %.1f %.1f visible %d",
                     BeautyStateName(beauty->GetCurrentState()), beauty->m_curAnim, beauty->m_curAFrame,
                     beauty->HasEnded() ? 1 : 0, beauty->m_pos.X, beauty->m_pos.Y, beauty->m_visible ? 1 : 0);
        // The cow and the crown are hers; the crown's bounce factor halves
        // at each landing it bounces from.
        if (const CAttachActor* cow = beauty->m_pCow)
            std::fprintf(stderr, "; cow anim %d at %.1f %.1f visible %d", cow->m_curAnim, cow->m_pos.X, cow->m_pos.Y,
                         cow->m_visible ? 1 : 0);
        if (const CAttachActor* crown = beauty->m_pCrown)
            std::fprintf(stderr, "; crown anim %d at %.1f %.1f v %.1f %.1f visible %d bounce %.4f", crown->m_curAnim,
                         crown->m_pos.X, crown->m_pos.Y, crown->m_v.X, crown->m_v.Y, crown->m_visible ? 1 : 0,
                         static_cast<double>(crown->m_bounce));
    }
    if (const CRock* rock = FirstOf<CRock>(level))
        std::fprintf(stderr, "; rock anim %d ended %d water %d", rock->m_curAnim, rock->HasEnded() ? 1 : 0,
                     rock->IsInWater() ? 1 : 0);
    std::fprintf(stderr, "; credits shown %d ended %d\n", UInterface::m_showCredits ? 1 : 0,
                 UInterface::ms_credits && UInterface::ms_credits->m_bCreditsEnd ? 1 : 0);
}

namespace {

// The thorn actors' states by name; their states carry no number.
const char* ThornStateName(const CState* state)
{
    const struct
    {
        const CState* state;
        const char* name;
    } names[] = {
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
    for (const auto& n : names)
        if (n.state == state)
            return n.name;
    return "none";
}

// The swarms of a hatcher's pool that are alive.
int LiveSwarms(const CActor* hatcher)
{
    int live = 0;
    for (const CActor* child : hatcher->m_childActors)
        live += child && !child->m_bRemoved ? 1 : 0;
    return live;
}

// The blobs of a thrower in play, and of those the active ones: how many,
// and the span of their x.
struct BlobCount
{
    int inPlay = 0, active = 0;
    float left = 0.0f, right = 0.0f;
};

BlobCount CountBlobs(const CExudantThrower& blobs)
{
    BlobCount count;
    for (int i = 0; i < blobs.Count(); ++i) {
        const CExudant* blob = blobs.At(i);
        if (!blob || blob->m_bRemoved)
            continue;
        ++count.inPlay;
        if (!blob->m_bActive)
            continue;
        count.left = count.active == 0 ? blob->m_pos.X : std::min(count.left, blob->m_pos.X);
        count.right = count.active == 0 ? blob->m_pos.X : std::max(count.right, blob->m_pos.X);
        ++count.active;
    }
    return count;
}

} // namespace

void LevelRunTrace::TraceThorn(const GSLevel* level) const
{
    const CMaggot* maggot = FirstOf<CMaggot>(level);
    const CQueen* queen = FirstOf<CQueen>(level);
    const bool forest = FirstOf<CCentipede>(level) || FirstOf<CLongTongue>(level) || FirstOf<CHoneycomb>(level);
    if (!maggot && !queen && !forest)
        return;
    std::fprintf(stderr, "thorn: frame %d", m_frame);
    if (maggot) {
        const BlobCount blobs = CountBlobs(maggot->m_exudants);
        std::fprintf(stderr, " maggot %s anim %d hp %d active %d removed %d visible %d blobs %d active %d x %.1f %.1f",
                     ThornStateName(maggot->GetCurrentState()), maggot->m_curAnim, maggot->m_hp,
                     maggot->m_bActive ? 1 : 0, maggot->m_bRemoved ? 1 : 0, maggot->m_visible ? 1 : 0, blobs.inPlay,
                     blobs.active, blobs.left, blobs.right);
    }
    // Each wound: its state, whether it is in play, its blobs in flight
    // (venom, egg) and its swarms alive.
    std::fprintf(stderr, "; wounds");
    for (unsigned i = 0; i < level->m_actors.size(); ++i)
        if (const CVulnus* wound = dynamic_cast<const CVulnus*>(level->m_actors[i])) {
            const CExudant* venom = wound->m_exudants.FirstOfKind(0);
            const CExudant* egg = wound->m_exudants.FirstOfKind(1);
            std::fprintf(stderr, " %s/%d/%d/%d/%d", ThornStateName(wound->GetCurrentState()),
                         wound->m_bRemoved ? 0 : 1, venom && !venom->m_bRemoved ? 1 : 0,
                         egg && !egg->m_bRemoved ? 1 : 0, LiveSwarms(wound));
        }
    const CLucencyWall* wall = FirstOf<CLucencyWall>(level);
    const CSlidePlatform* slide = FirstOf<CSlidePlatform>(level);
    std::fprintf(stderr, "; wall removed %d active %d; slide removed %d active %d visible %d",
                 wall && wall->m_bRemoved ? 1 : 0, wall && wall->m_bActive ? 1 : 0, slide && slide->m_bRemoved ? 1 : 0,
                 slide && slide->m_bActive ? 1 : 0, slide && slide->m_visible ? 1 : 0);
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
    for (unsigned i = 0; i < level->m_actors.size(); ++i)
        if (const CQueenPlatform* platform = dynamic_cast<const CQueenPlatform*>(level->m_actors[i]))
            std::fprintf(stderr, " %d/%d/%d/%.1f/%.1f", platform->m_bRemoved ? 0 : 1, platform->m_bActive ? 1 : 0,
                         platform->m_visible ? 1 : 0, platform->m_pos.X, platform->m_pos.Y);
    // Each drifting platform: its state, in play, active, shown, thorny, and
    // where it is.
    std::fprintf(stderr, "; ring");
    for (unsigned i = 0; i < level->m_actors.size(); ++i)
        if (const CMaggotPlatform* platform = dynamic_cast<const CMaggotPlatform*>(level->m_actors[i]))
            std::fprintf(stderr, " %s/%d/%d/%d/%d/%.1f/%.1f", ThornStateName(platform->GetCurrentState()),
                         platform->m_bRemoved ? 0 : 1, platform->m_bActive ? 1 : 0, platform->m_visible ? 1 : 0,
                         platform->m_bThorn ? 1 : 0, platform->m_pos.X, platform->m_pos.Y);
    if (forest)
        TraceThornForest(level);
    std::fprintf(stderr, "\n");
}

// Each centipede: state/anim/active/shown/removed/hp/drops shown; each
// tongue: state/kind/active/shown/removed/facing right/x/y; each honeycomb:
// state/active/shown/removed/hp/swarms alive/y.
void LevelRunTrace::TraceThornForest(const GSLevel* level) const
{
    std::fprintf(stderr, "; centipedes");
    for (unsigned i = 0; i < level->m_actors.size(); ++i)
        if (const CCentipede* c = dynamic_cast<const CCentipede*>(level->m_actors[i])) {
            int drops = 0;
            for (const CAttachActor* drop : c->m_bloodActors)
                // An inactive drop keeps the visible flag that deactivation
                // sets, but it is neither drawn nor hurts anyone.
                drops += drop && drop->m_bActive && drop->m_visible ? 1 : 0;
            std::fprintf(stderr, " %s/%d/%d/%d/%d/%d/%d", ThornStateName(c->GetCurrentState()), c->m_curAnim,
                         c->m_bActive ? 1 : 0, c->m_visible ? 1 : 0, c->m_bRemoved ? 1 : 0, c->m_hp, drops);
        }
    std::fprintf(stderr, "; tongues");
    for (unsigned i = 0; i < level->m_actors.size(); ++i)
        if (const CLongTongue* t = dynamic_cast<const CLongTongue*>(level->m_actors[i]))
            std::fprintf(stderr, " %s/%d/%d/%d/%d/%d/%.1f/%.1f", ThornStateName(t->GetCurrentState()), t->m_type,
                         t->m_bActive ? 1 : 0, t->m_visible ? 1 : 0, t->m_bRemoved ? 1 : 0,
                         t->IsFace2Right() ? 1 : 0, t->m_pos.X, t->m_pos.Y);
    std::fprintf(stderr, "; combs");
    for (unsigned i = 0; i < level->m_actors.size(); ++i)
        if (const CHoneycomb* h = dynamic_cast<const CHoneycomb*>(level->m_actors[i]))
            std::fprintf(stderr, " %s/%d/%d/%d/%d/%d/%.1f", ThornStateName(h->GetCurrentState()), h->m_bActive ? 1 : 0,
                         h->m_visible ? 1 : 0, h->m_bRemoved ? 1 : 0, h->m_hp, LiveSwarms(h), h->m_pos.Y);
}
