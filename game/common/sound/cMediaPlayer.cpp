/*
 * Answers song-name queries with fixed text and stores a title and a playlist flag; nothing is
 * played.
 */
#include "common/sound/cMediaPlayer.h"

#include <cwchar>

namespace {
// What every song is called: there is no music library to ask.
const wchar_t PLAYING_NAME[] = L"Unknown Song";
} // namespace

cMediaPlayer::cMediaPlayer(int, int)
    : m_currentName(), m_titleName(), m_reserved(), m_playing(false), m_customPlaylist(false), m_mainQueryType(0)
{
    // The zeroed array's last element stays as terminator.
    std::wcsncpy(m_currentName, PLAYING_NAME, NAME_LENGTH - 1);
}

int cMediaPlayer::GetGroupName(int i, wchar_t* out)
{
    if (out)
        std::swprintf(out, 32, L"Song [%d]", i);
    return 0;
}

void cMediaPlayer::SetCustomPlaylist(int*, int count) { m_customPlaylist = count > 0; }

int cMediaPlayer::GetCurrentPlayingName(wchar_t* out)
{
    // wcsncpy zero-fills the rest, so all 1024 elements are written even for this 12-character
    // name.
    if (out)
        std::wcsncpy(out, m_currentName, NAME_BUFFER_LENGTH);
    return NAME_BUFFER_LENGTH;
}

void cMediaPlayer::SetTitleName(const wchar_t* text)
{
    if (!text)
        return;
    std::wcsncpy(m_titleName, text, NAME_LENGTH - 1);
    // wcsncpy leaves no terminator when text has 255 or more characters.
    m_titleName[NAME_LENGTH - 1] = 0;
}
