#pragma once

#include "common/sound/CSoundManager.h"

// The sound bank the screens play from, and the sounds and music that more
// than one screen plays, by their names in it.
const char* const SOUND_BANK = "ALL_LEVEL";
const char* const MENU_MUSIC = "MUSIC/m_menu";
// A level's music name follows this.
const char* const MUSIC_PREFIX = "MUSIC/";
const char* const BROWSE_SOUND = "SFX/BROWSE";
const char* const BACK_SOUND = "SFX/WORMHOP2";
const char* const CHOOSE_SOUND = "SFX/MENUOK";

// A sound effect, played over whatever plays.
inline void PlayMenuSound(const char* name)
{
    CSoundManager::GetSingleton()->PlaySound(name, 0, true);
}
