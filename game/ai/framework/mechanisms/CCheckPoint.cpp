/*
 * Each update of an active post tests the main players' boxes against its own, writes one common
 * record for every player when one touches it, and then picks the animation from the level's saved
 * checkpoints. The post keeps no reached flag itself, so its look follows the level's store and
 * not its own history.
 */
#include "ai/framework/mechanisms/CCheckPoint.h"

#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/MainPlayerCheckPoint.h"
#include "common/sound/CSoundManager.h"
#include "common/text/LangMgr.h"

namespace {

const char* const CHEER_SOUND = "SFX/OHYEAH1";
// Any player's saved checkpoint.
const int ANY_PLAYER = -1;

} // namespace

CCheckPoint::CCheckPoint()
{
    m_type = TQ_MESSAGE_TAG_CHECK_POINT;
    CCheckPoint::Init();
}

bool CCheckPoint::Init()
{
    m_autoAimMask = 0;
    return true;
}

void CCheckPoint::Activate()
{
    CActor::Activate();
    m_visible = true;
    m_playing = true;
    SetAnimation(LangMgr::AdjustAnimByLanguage(ANIM_NOT_REACHED), 1, true);
}

int CCheckPoint::FindTouchingPlayer(IActorLevel& level)
{
    const vuz::core::rect<int> box = GetActorColBoxInWorld();
    // The lowest index wins when several heroes overlap the post in the same frame, and this
    // decides whose bare state is saved for everyone.
    for (int i = 0; i < level.GetMainPlayerCount(); ++i) {
        CActor* hero = level.GetMainPlayer(i);
        if (hero && level.IsMainPlayerAlive(i) && hero->GetType() == TQ_MESSAGE_TAG_WORM &&
            hero->GetActorColBoxInWorld().isRectCollided(box))
            return i;
    }
    return -1;
}

void CCheckPoint::SaveForEveryPlayer(IActorLevel& level, int toucher)
{
    const IMainPlayer* hero = dynamic_cast<IMainPlayer*>(level.GetMainPlayer(toucher));
    MAINPLAYER_CHECK_POINT point;
    point.checkPointID = m_id;
    point.x = m_pos.X;
    point.y = m_pos.Y;
    point.bare = hero && hero->IsBare();
    // Asked before the loop writes the records, so the cheer sounds on the first touch; a hero who
    // stays on the post saves again each frame in silence.
    if (!level.IsCheckPointActivated(m_id, ANY_PLAYER))
        CSoundManager::GetSingleton()->PlaySound(CHEER_SOUND, 0, true);
    for (int p = 0; p < level.GetMainPlayerCount(); ++p)
        level.SaveCheckPoint(p, point);
}

void CCheckPoint::Update()
{
    if (!m_bActive)
        return;
    if (IActorLevel* level = IActorLevel::Current()) {
        // A post without an id (the record's preset -1) cannot be a
        // checkpoint: the store keeps -1 for an empty entry.
        if (m_id >= 0) {
            const int toucher = FindTouchingPlayer(*level);
            if (toucher >= 0)
                SaveForEveryPlayer(*level, toucher);
        }
        const bool reached = level->IsCheckPointActivated(m_id, ANY_PLAYER);
        SetAnimation(LangMgr::AdjustAnimByLanguage(reached ? ANIM_REACHED : ANIM_NOT_REACHED), -1, false);
    }
    CActor::Update();
}
