// The summary after a won level, entered through the state manager with the
// generated pictures on the recording driver: the groovy and complete
// screens, their sounds and timing, and where the game goes afterwards.
#include "states/GSSummary.h"

#include "LevelPlayFixture.h"
#include "game/common/sound/NamedSoundBank.h"

#include "common/draw2d/AnimObject2D.h"
#include "common/runtime/LuaScript.h"
#include "common/text/LangMgr.h"
#include "lua/LuaTinker.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

using test::PaintedQuad;

// The test's level table.
const int FIRST = 0;
const int FIRST_SUB = 1;     // not in the level menu
const int SECOND = 2;
const int SUMMARY_THORN = 3; // the last main level
const int AFTER_THORN = 4;
const int ENDING = 5;
// Ids run from 0 to 5, so 6 is the first one past the table. The summary takes 6 for a finished
// game, and 7 for an id outside the table.
const int LEVEL_COUNT = 6;

// Both counts rest on frames of 50 ms: 100 * 50 = 5000 and 80 * 50 = 4000. The wait has to be
// exceeded, not just reached, which is why the tests add one frame to each. A different FRAME_MS
// needs new counts.
const int GROOVY_FRAMES = 100;   // 5000 ms: the summary leaves in the frame after
const int COMPLETE_FRAMES = 80;  // 4000 ms, likewise

const char* const GROOVY_SHEET = "data/2d/groovy.png";
const char* const COMPLETE_SHEET = "data/2d/complete.png";

class Summary : public test::LevelPlayTest
{
protected:
    void SetUp() override
    {
        LevelPlayTest::SetUp();
        addSheet(GROOVY_SHEET, 1024, 2048);
        addSheet(COMPLETE_SHEET, 1024, 1024);
        // A level's id is its place in this list, so the constants above have to follow its order;
        // the @ marks the level that is kept out of the menu.
        useTable({L"newScrapvale", L"@newScrapvale2", L"skarnixBoss", L"thorn_02", L"fyrn_1", L"end"});
        Sounds.reset(new test::NamedSoundBank(SoundDir, {"SFX/GROOVY1", "SFX/DOGGIE"}));
        // The level the summary starts reads the game's tuning.
        lua_tinker::dofile(L, GAME_DATA_DIR "/game_config.lua");
        // The observer holds this fixture's address and has to be taken away before the fixture
        // goes; TearDown does that first.
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        Timer->SetIntervalTime(FRAME_MS);
    }

    void TearDown() override
    {
        CSoundManager::SetPlayObserver(nullptr);
        // The states go while the sound bank and the base fixture are still there, so that a
        // summary still on the stack is destroyed with its surroundings intact.
        SAFE_DELETE(GSManager::Instance());
        Sounds.reset();
        LevelPlayTest::TearDown();
    }

    // The summary for that next level, as a won level leaves for it.
    GSSummary* enterSummary(int next)
    {
        // The id has to be set before the change, because the summary acts on it while it is being
        // entered. Played is emptied here too, so that it holds just the sounds asked for from
        // this entry on. The result is null when the summary has already left by the time the
        // change returns, as it does for a sub-level.
        Game::m_nextLevelId = next;
        Played.clear();
        GSManager::GetSingleton()->ChangeGameState(GSManager::GS_SUMMARY, nullptr, true);
        return current();
    }

    // The id is checked before the cast. Null means that there is no state or that another one is
    // current, and framesUntilGone takes that as the sign that the summary has left.
    static GSSummary* current()
    {
        GameState* state = GSManager::GetSingleton()->GetCurrentState();
        return state && state->GetStateId() == GSManager::GS_SUMMARY ? static_cast<GSSummary*>(state) : nullptr;
    }

    // One frame of the application: the input's snapshot, then the update.
    void update()
    {
        nextFrame();
        GSManager::GetSingleton()->Update();
    }

    // Frames until the summary is gone; how many it took (at most `limit`).
    int framesUntilGone(int limit)
    {
        // The frame in which the summary leaves is counted as well: a groovy wait of 100 frames
        // gives 101. A summary that stays gives `limit`, so the limit has to lie well above the
        // expected count.
        int n = 0;
        while (current() && n < limit) {
            update();
            ++n;
        }
        return n;
    }

    // The quads are taken in the order they are painted; expectPictureOnGrey compares their
    // positions in the list to tell what lies on top.
    std::vector<PaintedQuad> drawn()
    {
        return quadsOf([] { GSManager::GetSingleton()->Draw(); });
    }

    // The untextured quad covering the whole design screen, and its colour.
    static bool coversScreenIn(const PaintedQuad& quad, vuz::u32 color)
    {
        // The first corner's colour stands for the whole quad. It is packed with alpha in the top
        // byte, so 0xFFE0E0E0 is opaque with 224 in each of red, green and blue. A quad reaching
        // past the screen's edges counts as covering it.
        const vuz::video::SColor c = quad.v[0].Color;
        const vuz::u32 argb = c.getAlpha() << 24 | c.getRed() << 16 | c.getGreen() << 8 | c.getBlue();
        return quad.texture == nullptr && quad.left() <= 0.0f && quad.top() <= 0.0f &&
               quad.right() >= SCREEN_WIDTH && quad.bottom() >= SCREEN_HEIGHT && argb == color;
    }

    // The first quad that covers the screen in the summary's grey comes
    // before every quad of the sheet, and the sheet's quads lie about the
    // screen's centre together.
    void expectPictureOnGrey(const std::vector<PaintedQuad>& quads, const char* sheetName)
    {
        // The list's size stands for "not found yet" and also ends the loop at the first match. A
        // failed ASSERT in here leaves just this helper; the calling test goes on.
        size_t grey = quads.size();
        for (size_t i = 0; i < quads.size() && grey == quads.size(); ++i)
            if (coversScreenIn(quads[i], 0xFFE0E0E0u))
                grey = i;
        ASSERT_LT(grey, quads.size()) << "no grey screen";
        int pictures = 0;
        // The edges start inside out, so that the first quad of the sheet pulls them to its own;
        // the later ones can only widen the box.
        float left = SCREEN_WIDTH, right = 0.0f, top = SCREEN_HEIGHT, bottom = 0.0f;
        for (size_t i = 0; i < quads.size(); ++i) {
            if (quads[i].texture != sheet(sheetName))
                continue;
            ++pictures;
            EXPECT_GT(i, grey) << "drawn over the grey";
            left = std::min(left, quads[i].left());
            right = std::max(right, quads[i].right());
            top = std::min(top, quads[i].top());
            bottom = std::max(bottom, quads[i].bottom());
        }
        // The count matters: without a picture the untouched edges would still average to the
        // screen's centre, (SCREEN_WIDTH + 0) / 2, and pass both centre checks.
        ASSERT_GT(pictures, 0) << sheetName;
        EXPECT_NEAR((left + right) / 2.0f, SCREEN_WIDTH / 2.0f, 20.0f);
        EXPECT_NEAR((top + bottom) / 2.0f, SCREEN_HEIGHT / 2.0f, 20.0f);
        EXPECT_GT(right - left, SCREEN_WIDTH / 3.0f) << "a big picture";
    }

    // The name has to be one that SetUp added. An unknown one gives null, which is also the
    // texture of an untextured quad.
    vuz::video::ITexture* sheet(const char* name) const
    {
        for (vuz::video::ITexture* texture : Sheets)
            if (texture->getName() == name)
                return texture;
        return nullptr;
    }

    // Declared before Sounds, so that the folder is destroyed after the bank made in it.
    test::TempDir SoundDir;
    std::unique_ptr<test::NamedSoundBank> Sounds;
    // The names as the observer reports them, in order. A sound stays listed here after it has
    // stopped, whereas Sounds->playing() tells what is still heard.
    std::vector<std::string> Played;
};

TEST_F(Summary, AListedNextLevelGetsFiveSecondsOfGroovyInThePlayersLanguageThenStarts)
{
    // The language is set before the summary is entered, since its number selects the animation.
    // It is global, so English is put back after the loop.
    for (LangMgr::MULTILANG language : {LangMgr::LANG_EN, LangMgr::LANG_DE, LangMgr::LANG_JP}) {
        SCOPED_TRACE(language);
        LangMgr::SetLangId(language);
        GSSummary* summary = enterSummary(SECOND);
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(summary->GetSubState(), GSSummary::SUMMARY_GROOVY);
        EXPECT_FALSE(summary->IsGameFinished());
        EXPECT_EQ(summary->m_completeAnim, nullptr);
        ASSERT_NE(summary->m_GroovyAnim, nullptr);
        EXPECT_EQ(summary->m_GroovyAnim->m_curAnim, static_cast<int>(language));
        EXPECT_EQ(Played, std::vector<std::string>{"SFX/GROOVY1"});
        EXPECT_EQ(Sounds->playing(), std::vector<std::string>{"SFX/GROOVY1"});
        expectPictureOnGrey(drawn(), GROOVY_SHEET);

        for (int i = 0; i < GROOVY_FRAMES; ++i)
            update();
        ASSERT_EQ(current(), summary) << "still there after 5000 ms";
        expectPictureOnGrey(drawn(), GROOVY_SHEET);
        update();
        EXPECT_EQ(changedTo(), GSManager::GS_LEVEL);
        EXPECT_EQ(Game::GetCurLevelId(), SECOND);
        deleteStates();
    }
    LangMgr::SetLangId(LangMgr::LANG_EN);
}

TEST_F(Summary, ATapReplaysTheGroovyPictureAndItsSoundWithoutLengtheningTheWait)
{
    GSSummary* summary = enterSummary(SECOND);
    ASSERT_NE(summary, nullptr);
    for (int i = 0; i < 40; ++i)
        update();
    EXPECT_TRUE(summary->m_GroovyAnim->HasEnded()) << "played once, in under two seconds";
    Played.clear();

    // The press and the release each get a frame of their own, so that the check between them
    // shows which of the two replays the picture.
    fingerAt(240, 160);
    mouse().PressButton(0);
    update();
    EXPECT_TRUE(Played.empty()) << "a press does nothing";
    mouse().ReleaseButton(0);
    update();
    EXPECT_EQ(Played, std::vector<std::string>{"SFX/GROOVY1"});
    EXPECT_EQ(summary->m_GroovyAnim->m_curAnim, 0);
    EXPECT_FALSE(summary->m_GroovyAnim->HasEnded());
    EXPECT_FLOAT_EQ(summary->m_GroovyAnim->m_animTime, static_cast<float>(FRAME_MS)) << "restarted, then one frame on";

    // Of the 101 frames, 40 went by before the tap and two with it, which leaves 59. A tap that
    // started the wait afresh would give a larger number.
    EXPECT_EQ(framesUntilGone(1000), GROOVY_FRAMES + 1 - 42) << "the wait went on";
    EXPECT_EQ(changedTo(), GSManager::GS_LEVEL);
}

TEST_F(Summary, EachSummaryWaitsItsOwnFiveSeconds)
{
    // 60 frames are 3000 ms. If that time were carried over, the second summary would leave after
    // 101 - 60 = 41 frames instead of 101.
    enterSummary(SECOND);
    for (int i = 0; i < 60; ++i)
        update();
    // Left early, as a shut-down would.
    deleteStates();

    enterSummary(SECOND);
    EXPECT_EQ(framesUntilGone(1000), GROOVY_FRAMES + 1);
}

TEST_F(Summary, FinishingTheGameShowsGroovyThenCompleteThenStartsTheEnding)
{
    const struct
    {
        const char* what;
        int next;
    } cases[] = {{"the level after the last main level", AFTER_THORN}, {"past the table's end", LEVEL_COUNT}};
    // Both ids finish the game, 4 because it follows the last main level and 6 because the table
    // ends at 5. In either case the ending is started, not the level that was asked for.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LangMgr::SetLangId(LangMgr::LANG_FR);
        GSSummary* summary = enterSummary(c.next);
        ASSERT_NE(summary, nullptr);
        EXPECT_TRUE(summary->IsGameFinished());
        ASSERT_NE(summary->m_completeAnim, nullptr);
        EXPECT_EQ(summary->m_completeAnim->m_curAnim, static_cast<int>(LangMgr::LANG_FR));
        EXPECT_EQ(summary->GetSubState(), GSSummary::SUMMARY_GROOVY);

        // With <= this runs 101 frames, the last of which switches to the complete picture. The
        // state object stays the same; only its sub-state changes.
        for (int i = 0; i <= GROOVY_FRAMES; ++i)
            update();
        ASSERT_EQ(current(), summary);
        EXPECT_EQ(summary->GetSubState(), GSSummary::SUMMARY_COMPLETE);
        EXPECT_EQ(Played, (std::vector<std::string>{"SFX/GROOVY1", "SFX/DOGGIE"}));
        EXPECT_EQ(Sounds->playing(), std::vector<std::string>{"SFX/DOGGIE"}) << "the groovy sound was stopped";
        expectPictureOnGrey(drawn(), COMPLETE_SHEET);

        // The second wait is counted from the switch, so it takes its own 81 frames.
        EXPECT_EQ(framesUntilGone(1000), COMPLETE_FRAMES + 1);
        EXPECT_EQ(changedTo(), GSManager::GS_LEVEL);
        EXPECT_EQ(Game::GetCurLevelId(), ENDING);
        deleteStates();
    }
    LangMgr::SetLangId(LangMgr::LANG_EN);
}

TEST_F(Summary, WithoutAnEndingLevelTheFinishedGameGoesBackToTheMainMenu)
{
    // Replaces the table from SetUp. The ids up to AFTER_THORN stay as they were; only the ending
    // is gone.
    useTable({L"newScrapvale", L"@newScrapvale2", L"skarnixBoss", L"thorn_02", L"fyrn_1"});
    ASSERT_NE(enterSummary(AFTER_THORN), nullptr);
    EXPECT_TRUE(current()->IsGameFinished());
    // The switch between the pictures does not end the count, as the summary remains the current
    // state: 101 + 81 = 182 frames.
    EXPECT_EQ(framesUntilGone(1000), GROOVY_FRAMES + 1 + COMPLETE_FRAMES + 1);
    EXPECT_EQ(changedTo(), GSManager::GS_MAIN_MENU);
}

TEST_F(Summary, WithoutTheLastMainLevelInTheTableOnlyThePastTheEndLevelFinishesTheGame)
{
    useTable({L"newScrapvale", L"@newScrapvale2", L"skarnixBoss", L"end"});
    // Level 0 is the telling case: if the absent last main level were taken to have index -1, the
    // level after it would be 0 and would wrongly finish the game.
    GSSummary* summary = enterSummary(FIRST);
    ASSERT_NE(summary, nullptr);
    EXPECT_FALSE(summary->IsGameFinished()) << "level 0 is no end of the game";
    EXPECT_EQ(summary->m_completeAnim, nullptr);
    EXPECT_EQ(framesUntilGone(1000), GROOVY_FRAMES + 1);
    EXPECT_EQ(changedTo(), GSManager::GS_LEVEL);
    EXPECT_EQ(Game::GetCurLevelId(), FIRST);
    deleteStates();

    // This table holds four levels, 0 to 3, so 4 is the id just past its end.
    ASSERT_NE(enterSummary(4), nullptr);
    EXPECT_TRUE(current()->IsGameFinished());
}

// A summary that keeps its memory after its deletion, filled with a mark,
// so that a write into it afterwards shows.
class WatchedSummary : public GSSummary
{
public:
    // Size is noted here because the operator delete below gets only the pointer. There is one
    // Block for the whole class, so release has to be called before another object is made.
    static void* operator new(std::size_t size)
    {
        Block = ::operator new(size);
        Size = size;
        Deleted = false;
        return Block;
    }
    // Runs after the destructor and is reached through a base pointer too, as the states'
    // destructor is virtual. The memory is marked but not freed, so a late write lands in a block
    // that still exists.
    static void operator delete(void* block)
    {
        std::memset(block, MARK, Size);
        Deleted = true;
    }
    // Valid between the deletion and release, while Block still points at the marked bytes. One
    // differing byte is enough to fail; a late write of 0xA5 itself would not show.
    static bool untouchedSinceDeletion()
    {
        const unsigned char* bytes = static_cast<const unsigned char*>(Block);
        for (std::size_t i = 0; i < Size; ++i)
            if (bytes[i] != MARK)
                return false;
        return true;
    }
    // The global operator frees what the class's own delete kept, so this comes after the last
    // look at the bytes.
    static void release()
    {
        ::operator delete(Block);
        Block = nullptr;
    }

    static constexpr unsigned char MARK = 0xA5;
    static void* Block;
    static std::size_t Size;
    static bool Deleted;
};
void* WatchedSummary::Block = nullptr;
std::size_t WatchedSummary::Size = 0;
bool WatchedSummary::Deleted = false;

TEST_F(Summary, ASubLevelStartsAtOnceAndTheSummaryIsNotTouchedOnceItAskedForIt)
{
    // The result is not used: the summary has already given way to the level when the change
    // returns.
    enterSummary(FIRST_SUB);
    EXPECT_EQ(changedTo(), GSManager::GS_LEVEL) << "straight from Enter";
    EXPECT_EQ(Game::GetCurLevelId(), FIRST_SUB);
    EXPECT_TRUE(Played.empty()) << "no groovy";
    deleteStates();

    // Pushed directly, because the manager's factory would build a plain GSSummary. Its Enter asks
    // for the level, which deletes the summary while that call is still running; anything Enter
    // then wrote into its members would break the mark.
    Game::m_nextLevelId = FIRST_SUB;
    // The class keeps its block past delete on purpose, which the compiler
    // takes for a mismatched pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
    GSManager::GetSingleton()->PushGameState(new WatchedSummary());
#pragma GCC diagnostic pop
    // Checked first, since the mark is only there once the object has been deleted.
    EXPECT_TRUE(WatchedSummary::Deleted);
    EXPECT_TRUE(WatchedSummary::untouchedSinceDeletion());
    WatchedSummary::release();
    EXPECT_EQ(changedTo(), GSManager::GS_LEVEL);
    // The level took the summary's place instead of being stacked on top of it.
    EXPECT_EQ(GSManager::GetSingleton()->GetStackSize(), 1u);
}

TEST_F(Summary, ANextLevelOutsideTheTableGoesBackToTheMainMenu)
{
    // One id below the table and one above it. The upper one is 7 and not 6, because 6 counts as
    // finishing the game. No frame is run, so the menu is asked for during the entry itself.
    for (int next : {-1, LEVEL_COUNT + 1}) {
        SCOPED_TRACE(next);
        enterSummary(next);
        EXPECT_EQ(changedTo(), GSManager::GS_MAIN_MENU);
        deleteStates();
    }
}

} // namespace
