/*
 * Pins down the answers of two media player classes. cMediaPlayer is tried as a plain object: a
 * playing flag that its controls switch, calls that hand back their argument or a constant, and
 * names written to buffers. InGameMediaPlayer is a singleton, where Instance only looks and
 * GetSingleton creates, so each of its tests deletes the object again to leave none for the next.
 */
#include "common/base/SafeDelete.h"
#include "common/runtime/Root.h"
#include "common/sound/InGameMediaPlayer.h"
#include "common/sound/cMediaPlayer.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace {

TEST(cMediaPlayer, FixedAnswers)
{
    cMediaPlayer player(3, 4);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.IsCustomPlaylist());
    EXPECT_EQ(player.GetMainQueryType(), 0);

    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    player.Pause();
    EXPECT_FALSE(player.IsPlaying());
    player.PlayAll();
    EXPECT_TRUE(player.IsPlaying());
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());

    // A negative number, zero and a positive one show that the argument comes back unchanged, with
    // no clamping.
    for (int v : {-3, 0, 17}) {
        EXPECT_EQ(player.Prepare(v), v);
        EXPECT_EQ(player.Reset(v), v);
        EXPECT_EQ(player.RemoveFilter(v), v);
        EXPECT_EQ(player.Skip(v), v);
        EXPECT_EQ(player.Seek(v), v);
        EXPECT_EQ(player.SetNowPlayingItem(v), v);
    }
    char filter[] = "artist";
    EXPECT_EQ(player.AddFilter(1, filter, 2), 0);
    EXPECT_EQ(player.GetNumberOfGroups(), 10);
    EXPECT_TRUE(player.IsPlaylistSelected());
    EXPECT_FALSE(player.IsPlaylistCancelled());
    EXPECT_EQ(player.GetPlaybackTime(), 0);

    int items[] = {1, 2};
    player.SetCustomPlaylist(items, 2);
    EXPECT_TRUE(player.IsCustomPlaylist());
    // The length decides, not the pointer: a valid array with a count of 0 switches the custom
    // playlist off again.
    player.SetCustomPlaylist(items, 0);
    EXPECT_FALSE(player.IsCustomPlaylist());
    player.SetMainQueryType(5);
    EXPECT_EQ(player.GetMainQueryType(), 5);
}

TEST(cMediaPlayer, NamesAndTitles)
{
    cMediaPlayer player(0, 0);
    wchar_t group[32];
    EXPECT_EQ(player.GetGroupName(7, group), 0);
    EXPECT_STREQ(group, L"Song [7]");
    // The longest text here takes 16 characters and its terminator, well within the 32 of the
    // buffer.
    EXPECT_EQ(player.GetGroupName(-12345678, group), 0);
    EXPECT_STREQ(group, L"Song [-12345678]");

    wchar_t name[cMediaPlayer::NAME_BUFFER_LENGTH];
    EXPECT_EQ(player.GetCurrentPlayingName(name), 1024);
    // Only some text is required, so the default name may change without breaking this test.
    EXPECT_GT(std::wcslen(name), 0u);

    player.SetTitleName(L"Level music");
    EXPECT_STREQ(player.GetTitleName(), L"Level music");
    // A title longer than its room is cut.
    const std::wstring longTitle(400, L't');
    player.SetTitleName(longTitle.c_str());
    // One place of NAME_LENGTH goes to the terminator, so 400 characters are cut to NAME_LENGTH -
    // 1.
    EXPECT_EQ(std::wstring(player.GetTitleName()), std::wstring(cMediaPlayer::NAME_LENGTH - 1, L't'));
}

TEST(InGameMediaPlayer, CreatedOnFirstUse)
{
    EXPECT_EQ(InGameMediaPlayer::Instance(), nullptr);
    InGameMediaPlayer* player = InGameMediaPlayer::GetSingleton();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(InGameMediaPlayer::GetSingleton(), player);
    // SAFE_DELETE also clears the stored pointer, which the next line relies on.
    SAFE_DELETE(InGameMediaPlayer::Instance());
    EXPECT_EQ(InGameMediaPlayer::Instance(), nullptr);
}

TEST(InGameMediaPlayer, StopAndShutDownOnlyMakeSureItExists)
{
    // Each function is called twice: the first call has to create the player, the second has to
    // leave that same object in place. Deleting it at the end of the round lets the second
    // function start from nothing as well.
    for (void (*call)() : {StopInGameMediaPlayer, ShutDownInGameMediaPlayer}) {
        ASSERT_EQ(InGameMediaPlayer::Instance(), nullptr);
        call();
        InGameMediaPlayer* player = InGameMediaPlayer::Instance();
        EXPECT_NE(player, nullptr);
        call();
        EXPECT_EQ(InGameMediaPlayer::Instance(), player);
        SAFE_DELETE(InGameMediaPlayer::Instance());
    }
}

} // namespace
