#include "ai/hero/CWorm.h"

#include "ai/framework/ActorSprites.h"
#include "common/files/GameFileSystem.h"

namespace {
const int HERO_CLASS_ID = 1;
const unsigned short PLAYER_NIBBLE = 0x0F;
} // namespace

CWorm::CWorm() : m_playerIndex(0) { m_type = TQ_MESSAGE_TAG_WORM; }

bool CWorm::Init(const short* record)
{
    ReadParams(record);
    m_playerIndex = GetActorSysFlag() & PLAYER_NIBBLE;
    // The level loads the sprite after this.
    return true;
}

bool CWorm::LoadRes()
{
    const char* file = GetSpriteName(GetClassSpriteID(HERO_CLASS_ID));
    vuz::io::IFileSystem* files = GetGameFileSystem();
    if (!file || !files || !files->existFile(file))
        return true;
    return Load(file, true);
}
