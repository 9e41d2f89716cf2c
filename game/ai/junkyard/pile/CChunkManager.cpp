/*
 * Runs the junkyard pile with its props: a box, an object dropped on the heroes, the magnet that
 * brings both, a spring and fish. Update drives them: m_goodsPhase steps the deliveries, while
 * m_boxState follows the box as it is hit, rolls to the spring and is thrown at the pile. A smash
 * raises m_bBoxHit, which CheckFlinch turns into lost HP; whip and gun hits raise flags of their
 * own. LoadRes must have made the props first, or Update does only the base class's work. In the
 * die state the other props are hidden and only the spring and the death effects go on.
 */
#include "ai/junkyard/pile/CChunkManager.h"

#include "ai/framework/AttachActorStateInit.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/DrawFlags.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/Physics.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/junkyard/pile/CChunkStateDie.h"
#include "ai/junkyard/pile/CChunkStateInit.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "common/sound/CSoundManager.h"
#include "utility/Math.h"

// Positions are in px and speeds in px/s, with y growing downwards, so gravity is positive. These
// are defaults that ReadChunkTuning overwrites for all piles at once, which is why the code reads
// them at each use and keeps no copies.
int CHUNK_INIT_POS_X = 16500;
int CHUNK_INIT_POS_Y = 1200;
int GOODS_INIT_POS_X = 16800;
int GOODS_INIT_POS_Y = 1200;
int MAGNET_INIT_POS_X = 16800;
int MAGNET_INIT_POS_Y = 1125;
int SPRING_INIT_POS_X = 16550;
int SPRING_INIT_POS_Y = 1760;
int GOODS_MOVE_SPEED_X = 300;
int GOODS_MOVE_SPEED_Y = 0;
int GOODS_DOWN_SPEED_X = 0;
int GOODS_GRAVITY_Y = 2000;
int CHUNK_MOVE_SPEED_X = 100;
int CHUNK_MOVE_SPEED_Y = 0;
int BOX_ROLL_SPEED_X = 500;
int BOX_ROLL_SLOW_DOWN_X = 800;
int BOX_SPRING_SPEED_Y = 1500;
int TRUMP_MOVE_SPEED_X = 800;
int TRUMP_MOVE_SPEED_Y = -400;
int CHUNK_MOVE_RIGHT_X = 16500;
int CHUNK_MOVE_LEFT_X = 16100;
int BOX_MOVE_LEFT_X = 16000;
int BOX_MOVE_DOWN_Y = 1950;
int FISH_MOVE_SPEED_X = -1000;
int FISH_MOVE_SPEED_Y = -200;
int FISH_ACCE_SPEED_X = 5000;
int FISH_ACCE_SPEED_Y = 1500;
int CHUNK_DEAD_HIT_NUMBER = 6;
int CHUNK_MOVE_HIT_NUMBER = 3;
int CHUNK_SHOOT_HIT_NUMBER = 5;
int CHUNK_TIME_BETWEEN_SHOOT = 500;
// This value, in ms, and the next one are not in CHUNK_TUNING_KEYS, so reading the table leaves
// them as they are.
int CHUNK_TIME_DEAD_EFFECT = 150;
int CHUNK_DEAD_MOVE_SPEED_X = 400;

const char* const CChunkManager::SPRITE = "data/2d/lv_scrapvale/chunk.bsprite";
const char* const CChunkManager::TRUMP_SPRITE = "data/2d/lv_scrapvale/garbage_truck.bsprite";
const char* const CChunkManager::EFFECT_SPRITE = "data/2d/lv_common/effect_bullet.bsprite";

namespace {

const char* const CHUNK_TUNING_TABLE = "chunk_params";

// In the order the table is read.
struct TuningKey
{
    const char* name;
    int* value;
};
// Each name must stand beside the address of its own variable: a mismatched pair still compiles,
// but loads one setting into another.
const TuningKey CHUNK_TUNING_KEYS[] = {
    {"CHUNK_INIT_POS_X", &CHUNK_INIT_POS_X},
    {"CHUNK_INIT_POS_Y", &CHUNK_INIT_POS_Y},
    {"GOODS_INIT_POS_X", &GOODS_INIT_POS_X},
    {"GOODS_INIT_POS_Y", &GOODS_INIT_POS_Y},
    {"MAGNET_INIT_POS_X", &MAGNET_INIT_POS_X},
    {"MAGNET_INIT_POS_Y", &MAGNET_INIT_POS_Y},
    {"SPRING_INIT_POS_X", &SPRING_INIT_POS_X},
    {"SPRING_INIT_POS_Y", &SPRING_INIT_POS_Y},
    {"GOODS_MOVE_SPEED_X", &GOODS_MOVE_SPEED_X},
    {"GOODS_MOVE_SPEED_Y", &GOODS_MOVE_SPEED_Y},
    {"GOODS_DOWN_SPEED_X", &GOODS_DOWN_SPEED_X},
    {"GOODS_GRAVITY_Y", &GOODS_GRAVITY_Y},
    {"CHUNK_MOVE_SPEED_X", &CHUNK_MOVE_SPEED_X},
    {"CHUNK_MOVE_SPEED_Y", &CHUNK_MOVE_SPEED_Y},
    {"BOX_ROLL_SPEED_X", &BOX_ROLL_SPEED_X},
    {"BOX_ROLL_SLOW_DOWN_X", &BOX_ROLL_SLOW_DOWN_X},
    {"BOX_SPRING_SPEED_Y", &BOX_SPRING_SPEED_Y},
    {"TRUMP_MOVE_SPEED_X", &TRUMP_MOVE_SPEED_X},
    {"TRUMP_MOVE_SPEED_Y", &TRUMP_MOVE_SPEED_Y},
    {"CHUNK_MOVE_RIGHT_X", &CHUNK_MOVE_RIGHT_X},
    {"CHUNK_MOVE_LEFT_X", &CHUNK_MOVE_LEFT_X},
    {"BOX_MOVE_LEFT_X", &BOX_MOVE_LEFT_X},
    {"BOX_MOVE_DOWN_Y", &BOX_MOVE_DOWN_Y},
    {"FISH_MOVE_SPEED_X", &FISH_MOVE_SPEED_X},
    {"FISH_MOVE_SPEED_Y", &FISH_MOVE_SPEED_Y},
    {"FISH_ACCE_SPEED_X", &FISH_ACCE_SPEED_X},
    {"FISH_ACCE_SPEED_Y", &FISH_ACCE_SPEED_Y},
    {"CHUNK_DEAD_HIT_NUMBER", &CHUNK_DEAD_HIT_NUMBER},
    {"CHUNK_MOVE_HIT_NUMBER", &CHUNK_MOVE_HIT_NUMBER},
    {"CHUNK_SHOOT_HIT_NUMBER", &CHUNK_SHOOT_HIT_NUMBER},
    {"CHUNK_TIME_BETWEEN_SHOOT", &CHUNK_TIME_BETWEEN_SHOOT},
};

void ReadChunkTuning()
{
    for (const TuningKey& key : CHUNK_TUNING_KEYS)
        *key.value = getConfigValue<int>(key.name, CHUNK_TUNING_TABLE);
}


// ms the pile rests at a turning point.
const unsigned MOVE_PAUSE_MS = 2000;
// A falling box has landed below this y whatever the ground says, px.
const float BOX_LANDED_Y = 1800.0f;
// Things below this y are out of the arena, px.
const float OUT_OF_ARENA_Y = 2500.0f;
// Heroes this far left of CHUNK_INIT_POS_X or more are no target, px.
const float TARGET_RANGE = 1200.0f;
// A box this close left of the spring rolls onto it, px.
const float SPRING_REACH = 50.0f;
const float FISH_BOUNCE = 0.2f;
const float DEAD_EFFECT_SCALE = 1.3f;

// Null without a level. Callers test the result or pass it to IsTwoActorsTouched, which accepts
// null.
CActor* Hero(int i)
{
    const IActorLevel* level = IActorLevel::Current();
    return level ? level->GetMainPlayer(i) : nullptr;
}

int HeroCount()
{
    const IActorLevel* level = IActorLevel::Current();
    return level ? level->GetMainPlayerCount() : 0;
}

bool Ended(const AnimObject2D* sprite, int anim)
{
    // HasEnded alone would also be true of some other finished animation, so the index is checked
    // too.
    return sprite->m_curAnim == anim && sprite->HasEnded();
}

// The animation, started only when another one shows.
void KeepAnimation(AnimObject2D* sprite, int anim, int loops)
{
    if (sprite->m_curAnim != anim)
        sprite->SetAnimation(anim, loops, true);
}

// Still, and falling by the goods' gravity.
void StopAndFall(CAttachActor* prop)
{
    prop->SetV(0.0f, 0.0f);
    prop->SetA(0.0f, static_cast<float>(GOODS_GRAVITY_Y));
}

} // namespace

CChunkManager::CChunkManager()
    : m_bGunHit(false), m_bWhipHit(false), m_bBoxHit(false), m_goodsPhase(GOODS_BOX_IN), m_boxState(BOX_CARRIED),
      m_timer(nullptr), m_movePauseStart(0), m_lastDeadEffectTime(0), m_attachManager(nullptr), m_box(nullptr),
      m_trump(nullptr), m_magnet(nullptr), m_spring(nullptr), m_diePhase(0), m_deadEffectIndex(0),
      m_dieStartX(0.0f), m_pTarget(nullptr)
{
    // LoadProp, LoadRes and Release take null to mean not created yet, so both arrays must be
    // cleared before any of them runs.
    for (CAttachActor*& fish : m_fish)
        fish = nullptr;
    for (AnimObject2D*& effect : m_deadEffects)
        effect = nullptr;
    m_type = TQ_MESSAGE_TAG_CHUNK;
    m_classId = CLASS_ID;
    CChunkManager::Init();
}

CChunkManager::~CChunkManager()
{
    CChunkManager::Release();
}

CChunkManager* CChunkManager::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CChunkManager>(machine, TQ_MESSAGE_TAG_CHUNK, __FILE__, __LINE__,
                                              __PRETTY_FUNCTION__);
}

bool CChunkManager::Init()
{
    m_type = TQ_MESSAGE_TAG_CHUNK;
    m_playing = true;
    ClearHittedState();
    m_goodsPhase = GOODS_BOX_IN;
    m_boxState = BOX_CARRIED;
    m_timer = Root::GetSingleton()->m_timer;
    m_attachManager = CAttachActorManager::GetSingleton();
    RefreshLua();
    return true;
}

void CChunkManager::RefreshLua()
{
    // Without the scripts the compiled-in values stay until they run.
    if (!L)
        return;
    m_maxHP = GetMaxHPFromLua<int>("CHUNK");
    // This refills the HP, so a refresh in the middle of a fight undoes the damage taken.
    SetHP(m_maxHP);
    // One flag serves all piles, as they also share the globals that ReadChunkTuning writes.
    static bool loaded = false;
    ReadClassTuning(loaded, ReadChunkTuning);
}

// Maps 0 to 3 to the named props and the rest to the fish, so 4 is m_fish[0]; i must stay below
// PROP_COUNT. The pointer is returned by reference, which lets Release null it in place.
CAttachActor*& CChunkManager::Prop(int i)
{
    switch (i) {
    case 0:
        return m_box;
    case 1:
        return m_trump;
    case 2:
        return m_magnet;
    case 3:
        return m_spring;
    default:
        return m_fish[i - 4];
    }
}

bool CChunkManager::HasProps()
{
    // Only the pointers are tested: a prop whose sprite failed to load still counts as present.
    for (int i = 0; i < PROP_COUNT; ++i)
        if (!Prop(i))
            return false;
    return true;
}

bool CChunkManager::LoadProp(CAttachActor*& prop, const char* sprite, int animations, bool aimable)
{
    // Asked again, the pile keeps the props it has.
    if (!prop) {
        if (!m_attachManager)
            return false;
        // The prop belongs to the manager's pool, so Release hands it back instead of deleting it.
        prop = m_attachManager->CreateAttachActor();
    }
    // The animations are picked by index later, so a sprite with too few is refused here. On
    // failure the prop stays in its pointer, for another try or for Release.
    if (!prop->TryLoad(sprite, true) || prop->GetNumAnimations() < animations)
        return false;
    prop->InitActorColBox();
    if (!aimable)
        prop->m_autoAimMask = 0;
    return true;
}

bool CChunkManager::LoadRes()
{
    if (!CActor::LoadRes() || GetNumAnimations() < ANIM_COUNT)
        return false;
    // A failure ends the loading at once, and what was created so far is kept. The object's sprite
    // need only reach index ANIM_TRUMP, hence the + 1.
    if (!LoadProp(m_box, SPRITE, ANIM_COUNT, false) || !LoadProp(m_trump, TRUMP_SPRITE, ANIM_TRUMP + 1, true) ||
        !LoadProp(m_magnet, SPRITE, ANIM_COUNT, false) || !LoadProp(m_spring, SPRITE, ANIM_COUNT, false))
        return false;
    for (CAttachActor*& fish : m_fish)
        if (!LoadProp(fish, SPRITE, ANIM_COUNT, false))
            return false;
    for (AnimObject2D*& effect : m_deadEffects) {
        if (!effect)
            effect = new AnimObject2D();
        if (!effect->TryLoad(EFFECT_SPRITE, true) || effect->GetNumAnimations() < 1)
            return false;
        effect->m_playing = true;
        // Hidden until ShowDeadEffect starts it; Draw skips it until then.
        effect->m_visible = false;
    }
    return true;
}

bool CChunkManager::Release()
{
    Physics* physics = Physics::Instance();
    for (int i = 0; i < PROP_COUNT; ++i) {
        CAttachActor*& prop = Prop(i);
        if (!prop)
            continue;
        // Physics must let go of the prop before the pool takes it back, or it would keep a
        // pointer to an actor no longer in use here.
        if (physics)
            physics->RemoveActor(prop);
        if (CAttachActorManager* pool = CAttachActorManager::Instance())
            pool->ReleaseAttachActor(prop);
        // With the pointers nulled, a second Release, such as the destructor's, finds nothing left
        // to give back.
        prop = nullptr;
    }
    for (AnimObject2D*& effect : m_deadEffects)
        SAFE_DELETE(effect);
    return true;
}

void CChunkManager::Place(CAttachActor* prop, int anim, int loops, float x, float y)
{
    prop->SetAnimation(anim, loops, true);
    prop->SetPosition(x, y, 0.0f);
    prop->m_playing = true;
    // Collision starts off, so that a carried load is not stopped on its way; UpdateGoods turns it
    // on for the drop.
    prop->m_bCollide = false;
}

void CChunkManager::ActivateAttchedActor(bool on)
{
    // With a single prop missing, none is activated or withdrawn.
    if (!HasProps())
        return;
    Physics* physics = Physics::Instance();
    for (int i = 0; i < PROP_COUNT; ++i) {
        CAttachActor* prop = Prop(i);
        if (on) {
            prop->Activate();
            if (physics)
                physics->AddActor(prop);
            prop->ChangeState(AttachActorStateInit::GetSingletonPtr());
        } else {
            prop->InActivate();
            if (physics)
                physics->RemoveActor(prop);
        }
    }
    if (!on)
        return;
    // The box and the object share one starting point, by default 75 px below the magnet: 1200
    // against 1125.
    const float goodsX = static_cast<float>(GOODS_INIT_POS_X);
    const float goodsY = static_cast<float>(GOODS_INIT_POS_Y);
    // This picture lasts only until UpdateBox finds BOX_CARRIED and changes it.
    Place(m_box, ANIM_BOX_LANDED, 1, goodsX, goodsY);
    m_box->m_collideType = CAttachActor::COLLIDE_LAND;
    Place(m_trump, ANIM_TRUMP, -1, goodsX, goodsY);
    m_trump->m_visible = false;
    Place(m_magnet, ANIM_MAGNET, 1, static_cast<float>(MAGNET_INIT_POS_X), static_cast<float>(MAGNET_INIT_POS_Y));
    m_magnet->m_collideType = CAttachActor::COLLIDE_LAND;
    Place(m_spring, ANIM_SPRING_REST, 1, static_cast<float>(SPRING_INIT_POS_X),
          static_cast<float>(SPRING_INIT_POS_Y));
    m_spring->m_collideType = CAttachActor::COLLIDE_LAND;
    // The fish get no position here: they stay hidden, and UpdateFish passes over them until they
    // are shown.
    for (CAttachActor* fish : m_fish) {
        fish->m_bounce = FISH_BOUNCE;
        fish->SetAnimation(ANIM_FISH, 1, true);
        fish->m_playing = true;
        fish->m_visible = false;
    }
}

void CChunkManager::Activate()
{
    ActivateAttchedActor(true);
    CActor::Activate();
    // A pile brought back into play starts its fight anew.
    ClearHittedState();
    m_goodsPhase = GOODS_BOX_IN;
    m_boxState = BOX_CARRIED;
    m_movePauseStart = 0;
    m_pTarget = nullptr;
    ChangeState(CChunkStateInit::GetSingletonPtr());
}

void CChunkManager::InActivate()
{
    CActor::InActivate();
    ActivateAttchedActor(false);
}

void CChunkManager::Reset()
{
    // The null checks here and below let Reset run before LoadRes has made the box and the
    // effects.
    if (m_box) {
        m_box->m_bCollide = false;
        m_box->m_autoAimMask = 0;
        m_box->m_bOnGround = false;
    }
    for (AnimObject2D* effect : m_deadEffects)
        if (effect)
            effect->m_visible = false;
    m_goodsPhase = GOODS_BOX_IN;
    m_boxState = BOX_CARRIED;
    CActor::Reset();
}

// Opens the pile to the next hit. Until it runs, a raised flag makes CheckHits ignore new
// attackers and CheckFlinch answer true.
void CChunkManager::ClearHittedState()
{
    m_bGunHit = false;
    m_bWhipHit = false;
    m_bBoxHit = false;
}

bool CChunkManager::IsTwoActorsTouched(CActor* a, CActor* b)
{
    // Null on either side gives false, which lets callers pass Hero(i) unchecked.
    return a && b && a->GetActorColBoxInWorld().isRectCollided(b->GetActorColBoxInWorld());
}

// Returns an index for Hero. By default a hero is in range with x above 16500 - 1200 = 15300.
// Index 0 also serves when nobody is in range, and chance decides only when at least two are. With
// two heroes and only the second in range, the result is 1.
int CChunkManager::GetRandTarget()
{
    const int count = HeroCount();
    if (count <= 1)
        return 0;
    int inRange = 0;
    bool firstInRange = false;
    for (int i = 0; i < count; ++i) {
        const CActor* hero = Hero(i);
        if (hero && hero->m_pos.X > static_cast<float>(CHUNK_INIT_POS_X) - TARGET_RANGE) {
            ++inRange;
            firstInRange = firstInRange || i == 0;
        }
    }
    if (inRange == 0)
        return 0;
    if (inRange == 1)
        return firstInRange ? 0 : 1;
    return Math::Rand() % count;
}

void CChunkManager::PlaySfx(const char* name)
{
    if (CSoundManager* sound = CSoundManager::GetSingleton())
        sound->PlaySound(name, 0, true);
}

unsigned CChunkManager::Now() const
{
    // Without a timer the time stands still at 0.
    return m_timer ? m_timer->GetCurrentTime() : 0;
}

bool CChunkManager::IfCanShowEffect()
{
    // This only asks; the caller has to note a shown effect with SetDeadEffectTime. With the
    // default 150, an effect noted at 1000 holds back the next until 1150.
    return Now() - m_lastDeadEffectTime >= static_cast<unsigned>(CHUNK_TIME_DEAD_EFFECT);
}

void CChunkManager::SetDeadEffectTime()
{
    m_lastDeadEffectTime = Now();
}

void CChunkManager::ShowDeadEffect(int i, float x, float y)
{
    // A bad index or an effect not created yet drops the whole call, including the sound and the
    // camera shake.
    AnimObject2D* effect = i >= 0 && i < DEAD_EFFECT_COUNT ? m_deadEffects[i] : nullptr;
    if (!effect)
        return;
    effect->SetAnimation(0, 1, true);
    effect->m_visible = true;
    effect->GetRenderFX()->SetScale(DEAD_EFFECT_SCALE, DEAD_EFFECT_SCALE);
    effect->m_pos = vuz::core::vector3df(x, y, 0.0f);
    PlaySfx("SFX/CRASH2");
    if (IActorLevel* level = IActorLevel::Current())
        level->ShakeCamera(IActorLevel::SHORT_SHAKE);
}

void CChunkManager::TakeBoxSmash()
{
    // One smash costs ENEMY_MULTIPLE HP, worked out in float and cut back to a whole number.
    SetHP(static_cast<int>(static_cast<float>(GetHP()) - ENEMY_MULTIPLE));
}

bool CChunkManager::CheckFlinch()
{
    // The smash is tested first because it alone takes HP here. It does so on every call while the
    // flag stands, so ClearHittedState must run before the next check or the same smash is charged
    // twice.
    if (m_bBoxHit) {
        TakeBoxSmash();
        return true;
    }
    return m_bWhipHit || m_bGunHit;
}

bool CChunkManager::SpitsWithoutEnd()
{
    // True once the HP lost is worth CHUNK_SHOOT_HIT_NUMBER box smashes, five by default, whatever
    // caused the loss.
    return static_cast<float>(GetHP()) <= static_cast<float>(GetMaxHP()) - CHUNK_SHOOT_HIT_NUMBER * ENEMY_MULTIPLE;
}

void CChunkManager::HurtTouchingHeroes(CActor* actor, int kind)
{
    for (int i = 0; i < HeroCount(); ++i) {
        CActor* hero = Hero(i);
        if (!IsTwoActorsTouched(hero, actor))
            continue;
        // The pile is named as the attacker even when the object or a fish did the touching. A
        // hero that is not an IMainPlayer is still told of the attack, with damage 0.
        IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
        hero->AddAttacker(this, player ? player->GetDamageFrom(kind) : 0, kind);
    }
}

void CChunkManager::Draw()
{
    // Later drawing lies on top: the pile goes behind its props, and the death effects cover them
    // all.
    CActor::Draw();
    if (HasProps()) {
        m_spring->Draw();
        m_magnet->Draw();
        m_box->Draw();
        m_trump->Draw();
        for (CAttachActor* fish : m_fish)
            fish->Draw();
    }
    for (AnimObject2D* effect : m_deadEffects)
        if (effect && effect->m_visible)
            effect->Draw();
}

void CChunkManager::Update()
{
    if (!m_bActive)
        return;
    if (!HasProps()) {
        CActor::Update();
        return;
    }
    // Runs before the die check, so the spring still launches heroes while the pile dies. It also
    // updates the spring itself, which is why m_spring is missing from the prop updates at the
    // end.
    UpdateSpring();
    if (GetCurrentState() == CChunkStateDie::GetSingletonPtr()) {
        // The effects advance in this branch alone, by the timer's interval or, without a timer,
        // by FrameIntervalTime.
        const float interval = static_cast<float>(m_timer ? m_timer->GetIntervalTime() : FrameIntervalTime());
        for (AnimObject2D* effect : m_deadEffects)
            effect->Update(interval);
        CActor::Update();
        m_box->m_visible = false;
        m_trump->m_visible = false;
        m_magnet->m_visible = false;
        for (CAttachActor* fish : m_fish)
            fish->m_visible = false;
        return;
    }
    MovePile();
    // The animation is tested as well as the state because UpdateRollingBox knows a new hit by the
    // picture not being ANIM_BOX_FALL. A box that has just stopped rolling still shows that one
    // until the next UpdateBox, and a hit taken then would start no roll.
    if (m_box->HasAttacker() && m_boxState == BOX_LANDED && m_box->m_curAnim == ANIM_BOX_LANDED)
        m_boxState = BOX_HIT;
    if (m_trump->m_visible && m_trump->HasAttacker()) {
        // The object flies the way its attacker faces, or to the left when no attacker is given.
        const CActor* attacker = m_trump->GetAttackerInfo(0).attacker;
        KnockTrumpAway(attacker && attacker->IsFace2Right() ? TRUMP_MOVE_SPEED_X : -TRUMP_MOVE_SPEED_X);
        m_trump->playSound("SFX/PYOONG", false, false, false, 0);
    }
    // A nonzero aim mask marks an object not knocked away yet: NextDelivery sets it to -1 and
    // KnockTrumpAway clears it, so a thrown box in contact for several frames strikes only once.
    if (m_trump->m_visible && m_boxState == BOX_THROWN && m_trump->m_autoAimMask != 0 &&
        IsTwoActorsTouched(m_trump, m_box)) {
        KnockTrumpAway(m_trump->m_pos.X > m_box->m_pos.X ? -TRUMP_MOVE_SPEED_X : TRUMP_MOVE_SPEED_X);
        PlaySfx("SFX/PYOONG");
    }
    HurtTouchingHeroes(this, ACTOR_ATTACK_CHUNK);
    // Shown or not.
    HurtTouchingHeroes(m_trump, ACTOR_ATTACK_TRUMP);
    // Leaving BOX_THROWN at the first contact makes one throw count as one smash.
    if (IsTwoActorsTouched(this, m_box) && m_boxState == BOX_THROWN)
        m_boxState = BOX_SMASHING;
    CheckHits();
    // The goods go before the box, so a box state set there gets its picture from UpdateBox in the
    // same frame, ahead of the props' own updates.
    UpdateGoods();
    UpdateBox();
    UpdateFish();
    CActor::Update();
    m_box->Update();
    m_trump->Update();
    m_magnet->Update();
    for (CAttachActor* fish : m_fish)
        fish->Update();
}

void CChunkManager::UpdateSpring()
{
    for (int i = 0; i < HeroCount(); ++i) {
        CActor* hero = Hero(i);
        if (!IsTwoActorsTouched(hero, m_spring))
            continue;
        // The animation and the sound start once per press, while the message goes to a touching
        // hero on every frame of contact.
        if (m_spring->m_curAnim != ANIM_SPRING_PRESSED) {
            m_spring->SetAnimation(ANIM_SPRING_PRESSED, 1, true);
            PlaySfx("SFX/WORMHOP");
        }
        TQ_MESSAGE_PACK pack;
        pack.tag = TQ_MESSAGE_TAG_CHUNK;
        pack.sub = SUB_CHUNK_LAUNCH;
        // param1 carries the y of the spring's top edge.
        pack.param1 = m_spring->GetActorColBoxInWorld().UpperLeftCorner.Y;
        pack.param2 = 0;
        pack.sender = m_spring;
        hero->ReceiveMsg(pack);
    }
    // Pressed, back, rest. A hero still touching the spring when the press ends starts a new one
    // on the next frame.
    if (Ended(m_spring, ANIM_SPRING_PRESSED))
        m_spring->SetAnimation(ANIM_SPRING_BACK, 1, true);
    else if (Ended(m_spring, ANIM_SPRING_BACK))
        m_spring->SetAnimation(ANIM_SPRING_REST, 1, true);
    m_spring->Update();
}

// Paces the pile between two turning points once it has lost enough HP. By default these are 16100
// and 16500, so a crossing at 100 px/s takes about 4 s, with a rest of 2 s at each end.
void CChunkManager::MovePile()
{
    if (GetHP() > GetMaxHP() - CHUNK_MOVE_HIT_NUMBER * CHUNK_MOVE_HIT_NUMBER)
        return;
    float vx = 0.0f;
    if (m_pos.X >= static_cast<float>(CHUNK_MOVE_RIGHT_X))
        vx = -static_cast<float>(CHUNK_MOVE_SPEED_X);
    else if (m_pos.X <= static_cast<float>(CHUNK_MOVE_LEFT_X))
        vx = static_cast<float>(CHUNK_MOVE_SPEED_X);
    else {
        // Between the points only a standing pile is given a speed, and it sets off to the left; a
        // moving one keeps its course.
        if (m_v.X == 0.0f)
            SetV(-static_cast<float>(CHUNK_MOVE_SPEED_X), static_cast<float>(CHUNK_MOVE_SPEED_Y));
        return;
    }
    // A rest at the turning point, then on the other way.
    SetV(0.0f, 0.0f);
    // 0 means that no rest has begun. The first frame at the point notes the time, and later ones
    // compare against it until the pause is over.
    if (m_movePauseStart == 0) {
        m_movePauseStart = Now();
    } else if (Now() - m_movePauseStart >= MOVE_PAUSE_MS) {
        SetV(vx, static_cast<float>(CHUNK_MOVE_SPEED_Y));
        m_movePauseStart = 0;
    }
}

void CChunkManager::KnockTrumpAway(float vx)
{
    // From any phase this leads to the fall, during which UpdateGoods sends the magnet home.
    m_goodsPhase = GOODS_TRUMP_FALL;
    m_trump->SetV(vx, -static_cast<float>(TRUMP_MOVE_SPEED_Y));
    m_trump->m_drawFlags |= FLIP_VERTICAL;
    // Without collision the object drops through the ground and reaches OUT_OF_ARENA_Y, which ends
    // its phase.
    m_trump->m_bCollide = false;
    m_trump->m_autoAimMask = 0;
}

void CChunkManager::CheckHits()
{
    // One hit is handled at a time: while a flag stands, further attackers are passed over.
    if (!HasAttacker() || m_bGunHit || m_bWhipHit || m_bBoxHit)
        return;
    // Only the first attacker is read. A kind that fits neither test below fills m_hitInfo but
    // raises no flag.
    m_hitInfo = GetAttackerInfo(0);
    if (m_hitInfo.kind == WORM_ATTACK_WHIP)
        m_bWhipHit = true;
    else if (m_hitInfo.kind == WORM_ATTACK_SHOOT || m_hitInfo.kind == WORM_ATTACK_PLASMA)
        m_bGunHit = true;
}

// Called on each frame of a fall, so the magnet travels back while its load is still dropping. It
// stops at its starting x or beyond.
void CChunkManager::ReturnMagnet()
{
    if (m_magnet->m_pos.X >= static_cast<float>(MAGNET_INIT_POS_X))
        m_magnet->SetV(0.0f, 0.0f);
    else
        m_magnet->SetV(static_cast<float>(GOODS_MOVE_SPEED_X), 0.0f);
}

// One delivery goes through carrying in, dropping and the magnet's return, then NextDelivery picks
// the next load. Load and magnet get the same speed and so stay together: from 16800 to 16000 at
// 300 px/s takes the box about 2.7 s.
void CChunkManager::UpdateGoods()
{
    const float carry = -static_cast<float>(GOODS_MOVE_SPEED_X);
    switch (m_goodsPhase) {
    case GOODS_BOX_IN:
        if (m_box->m_pos.X <= static_cast<float>(BOX_MOVE_LEFT_X)) {
            m_box->SetV(0.0f, 0.0f);
            m_box->m_bCollide = true;
            m_goodsPhase = GOODS_BOX_FALL;
            m_boxState = BOX_FALLING;
        } else {
            m_box->SetV(carry, 0.0f);
            m_magnet->SetV(carry, 0.0f);
        }
        break;
    // The target is chosen once per object, but its x is read on every frame, so the drop point
    // follows a hero who moves.
    case GOODS_TRUMP_IN:
        // Without a hero to go for it drops where it is.
        if (!m_pTarget || m_trump->m_pos.X <= m_pTarget->m_pos.X) {
            m_trump->SetV(0.0f, 0.0f);
            m_trump->m_bCollide = true;
            m_goodsPhase = GOODS_TRUMP_FALL;
        } else {
            m_trump->SetV(carry, 0.0f);
            m_magnet->SetV(carry, 0.0f);
        }
        break;
    case GOODS_BOX_FALL:
        if (m_box->m_bOnGround || m_box->m_pos.Y > BOX_LANDED_Y) {
            // The two states part here: the magnet goes on with its round, while the box lies open
            // to hits for as long as nobody strikes it.
            m_goodsPhase = GOODS_MAGNET_BACK;
            m_boxState = BOX_LANDED;
        } else {
            m_box->SetA(0.0f, static_cast<float>(GOODS_GRAVITY_Y));
        }
        ReturnMagnet();
        break;
    case GOODS_TRUMP_FALL:
        // The phase ends only below this y. An object that comes to rest higher up holds back the
        // next delivery until it is knocked through the ground.
        if (m_trump->m_pos.Y > OUT_OF_ARENA_Y)
            m_goodsPhase = GOODS_MAGNET_BACK;
        else if (!m_trump->HasAttacker())
            m_trump->SetA(0.0f, static_cast<float>(GOODS_GRAVITY_Y));
        ReturnMagnet();
        break;
    case GOODS_MAGNET_BACK:
        // The next load waits until the magnet is home, as both start from the right.
        if (m_magnet->m_pos.X < static_cast<float>(MAGNET_INIT_POS_X))
            m_magnet->SetV(static_cast<float>(GOODS_MOVE_SPEED_X), 0.0f);
        else
            NextDelivery();
        break;
    default:
        break;
    }
}

void CChunkManager::NextDelivery()
{
    // While the box is in play, objects follow; then a new box.
    CAttachActor* load = m_boxState != BOX_GONE ? m_trump : m_box;
    load->m_visible = true;
    load->SetPosition(static_cast<float>(GOODS_INIT_POS_X), static_cast<float>(GOODS_INIT_POS_Y), 0.0f);
    load->SetV(0.0f, 0.0f);
    // Clears the gravity left from the last fall, which would pull the load down while it is
    // carried.
    load->SetA(0.0f, 0.0f);
    load->m_bCollide = false;
    // Left set from an earlier landing, this would make GOODS_BOX_FALL take the new box for landed
    // before it had dropped.
    load->m_bOnGround = false;
    if (load == m_trump) {
        m_trump->m_autoAimMask = -1;
        m_trump->m_drawFlags &= ~FLIP_VERTICAL;
        m_goodsPhase = GOODS_TRUMP_IN;
        m_pTarget = Hero(GetRandTarget());
    } else {
        m_box->m_autoAimMask = 0;
        m_goodsPhase = GOODS_BOX_IN;
        m_boxState = BOX_CARRIED;
    }
}

// Gives the box the picture for its state and moves it on where the state ends by itself.
// BOX_CARRIED and BOX_FALLING end in UpdateGoods instead, and BOX_LANDED in Update when a hit
// comes in.
void CChunkManager::UpdateBox()
{
    switch (m_boxState) {
    case BOX_GONE:
        m_box->m_visible = false;
        break;
    case BOX_CARRIED:
        KeepAnimation(m_box, ANIM_BOX_CARRIED, -1);
        break;
    case BOX_FALLING:
        KeepAnimation(m_box, ANIM_BOX_FALL, -1);
        break;
    case BOX_LANDED:
        KeepAnimation(m_box, ANIM_BOX_LANDED, 1);
        // From here on the box draws the heroes' aim, since only a landed box can be hit into a
        // roll.
        m_box->m_autoAimMask = -1;
        break;
    case BOX_HIT:
        UpdateRollingBox();
        break;
    case BOX_WRONG_WAY:
        if (m_box->m_pos.Y > OUT_OF_ARENA_Y) {
            m_box->m_visible = false;
            m_boxState = BOX_GONE;
        }
        break;
    case BOX_ON_SPRING:
        UpdateBoxOnSpring();
        break;
    case BOX_THROWN:
        KeepAnimation(m_box, ANIM_BOX_CARRIED, -1);
        // The thrown box passes through the ground, so one that misses the pile falls below
        // BOX_MOVE_DOWN_Y and is gone, which makes NextDelivery bring a new one.
        m_box->m_bCollide = false;
        if (static_cast<float>(BOX_MOVE_DOWN_Y) < m_box->m_pos.Y)
            m_boxState = BOX_GONE;
        break;
    case BOX_SMASHING:
        if (m_box->m_curAnim != ANIM_BOX_SMASH) {
            m_box->SetAnimation(ANIM_BOX_SMASH, 1, true);
            m_box->SetV(0.0f, 0.0f);
            m_box->SetA(0.0f, 0.0f);
        }
        // The damage waits for the end of the smash animation: the flag raised here is the one
        // CheckFlinch charges.
        if (m_box->HasEnded()) {
            m_bBoxHit = true;
            m_box->m_visible = false;
            m_boxState = BOX_GONE;
        }
        break;
    default:
        break;
    }
}

void CChunkManager::UpdateRollingBox()
{
    // Another picture than the rolling one means that this is the first frame of a hit, so the
    // speed is set once per hit. Without an attacker the box goes left.
    if (m_box->m_curAnim != ANIM_BOX_FALL) {
        const CActor* attacker = m_box->GetAttackerInfo(0).attacker;
        const bool right = attacker && attacker->IsFace2Right();
        const float roll = static_cast<float>(BOX_ROLL_SPEED_X);
        const float slow = static_cast<float>(BOX_ROLL_SLOW_DOWN_X);
        m_box->SetAnimation(ANIM_BOX_FALL, 1, true);
        // By default 500 px/s slowed by 800 px/s² lasts 0.625 s and covers about 156 px. From
        // 16000 to the spring's reach at 16550 - 50 = 16500 a box thus needs about four hits to
        // the right.
        m_box->SetV(right ? roll : -roll, 0.0f);
        m_box->SetA(right ? -slow : slow, static_cast<float>(GOODS_GRAVITY_Y));
        if (m_box->m_v.X < 0.0f) {
            // It rolls off the ledge and through the ground.
            m_boxState = BOX_WRONG_WAY;
            m_box->m_bCollide = false;
            return;
        }
    }
    if (m_box->m_pos.X >= static_cast<float>(SPRING_INIT_POS_X) - SPRING_REACH) {
        StopAndFall(m_box);
        m_boxState = BOX_ON_SPRING;
        return;
    }
    const float v = m_box->m_v.X;
    const float a = m_box->m_a.X;
    // The slowing has used up the speed. Without a stop here the same acceleration would drive the
    // box back the way it came.
    if ((a < 0.0f && v <= 0.0f) || (a > 0.0f && v >= 0.0f)) {
        StopAndFall(m_box);
        m_boxState = BOX_LANDED;
    } else if (v == 0.0f && a == 0.0f) {
        m_boxState = BOX_LANDED;
    }
}

void CChunkManager::UpdateBoxOnSpring()
{
    const bool touching = IsTwoActorsTouched(m_box, m_spring);
    // A spring already pressed by a hero takes the box along even if the two do not touch yet;
    // otherwise the box must touch it to press it.
    if (m_spring->m_curAnim != ANIM_SPRING_PRESSED) {
        if (!touching)
            return;
        m_spring->SetAnimation(ANIM_SPRING_PRESSED, 1, true);
        PlaySfx("SFX/WORMHOP");
    }
    if (m_spring->HasEnded()) {
        // StopAndFall's gravity still acts, so by default the box rises about 1500² / (2 * 2000) =
        // 562 px before it falls again.
        m_box->SetV(0.0f, -static_cast<float>(BOX_SPRING_SPEED_Y));
        m_boxState = BOX_THROWN;
        return;
    }
    // Held on the spring while it is pressed.
    const vuz::core::rect<int> spring = m_spring->GetActorColBoxInWorld();
    // Repeated on every frame of the press, because gravity would otherwise pull the box off the
    // spring's top.
    m_box->SetV(0.0f, 0.0f);
    m_box->SetPosition(static_cast<float>(spring.UpperLeftCorner.X), static_cast<float>(spring.UpperLeftCorner.Y),
                       0.0f);
}

void CChunkManager::UpdateFish()
{
    for (CAttachActor* fish : m_fish) {
        // A hidden fish is out of play: it neither moves on here nor hurts anyone.
        if (!fish->m_visible)
            continue;
        HurtTouchingHeroes(fish, ACTOR_ATTACK_FISH);
        // The flight to the left is over once its speed is used up. The sideways acceleration is
        // cut too, or the fish would turn back to the right; from here it only falls.
        if (fish->m_v.X >= 0.0f) {
            fish->SetV(0.0f, fish->m_v.Y);
            fish->SetA(0.0f, static_cast<float>(FISH_ACCE_SPEED_Y));
        }
        if (fish->m_pos.Y >= OUT_OF_ARENA_Y) {
            fish->SetV(0.0f, 0.0f);
            fish->SetA(0.0f, 0.0f);
            // Puts the fish back in its landing state with no speed left over, ready to be shown
            // again.
            fish->m_bCollide = true;
            fish->m_bOnGround = false;
            fish->m_visible = false;
        }
    }
}
