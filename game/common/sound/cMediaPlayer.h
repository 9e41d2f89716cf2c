#pragma once

// A media player without music: the playlist operations do nothing or give
// fixed answers.

#include <cstdint>

class cMediaPlayer
{
public:
    // Both arguments are ignored.
    cMediaPlayer(int, int);

    void Initialize() {}
    void ShutDown() {}
    void PlayAll() { m_playing = true; }
    void Play() { m_playing = true; }
    void Stop() { m_playing = false; }
    void Pause() { m_playing = false; }
    void Prepare() {}
    int Prepare(int value) { return value; }
    int Reset(int value) { return value; }
    int AddFilter(int, char*, int) { return 0; }
    int RemoveFilter(int value) { return value; }
    int Skip(int value) { return value; }
    int Seek(int value) { return value; }
    int GetNumberOfGroups() { return 10; }
    // "Song [i]", at most 32 wide characters with the terminator.
    int GetGroupName(int i, wchar_t* out);
    void ShowPlaylistDialog() {}
    bool IsPlaylistSelected() { return true; }
    bool IsPlaylistCancelled() { return false; }
    void SetSelectedPlaylist() {}
    void SetCustomPlaylist(int* items, int count);
    void SetMainQueryType(int type) { m_mainQueryType = type; }
    int SetNowPlayingItem(int value) { return value; }
    void SetPlaylistWithCurrentCollection() {}
    std::int64_t GetPlaybackTime() { return 0; }
    // The caller's buffer holds NAME_BUFFER_LENGTH wide characters.
    int GetCurrentPlayingName(wchar_t* out);
    // Cut to the title's room.
    void SetTitleName(const wchar_t* text);

    bool IsPlaying() const { return m_playing; }
    bool IsCustomPlaylist() const { return m_customPlaylist; }
    int GetMainQueryType() const { return m_mainQueryType; }
    const wchar_t* GetTitleName() const { return m_titleName; }

    static constexpr int NAME_LENGTH = 256;
    static constexpr int NAME_BUFFER_LENGTH = 1024;

private:
    wchar_t m_currentName[NAME_LENGTH];
    wchar_t m_titleName[NAME_LENGTH];
    std::int32_t m_reserved[3];
    bool m_playing;
    bool m_customPlaylist;
    std::int32_t m_mainQueryType;
};
