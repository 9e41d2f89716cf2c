// The modal tasks: the queues and the frame that runs them, the save-error
// notice the player answers, and each kind of task.
#include "LevelPlayFixture.h"

#include "common/text/Font.h"
#include "common/text/FontManager.h"
#include "common/text/LangMgr.h"
#include "states/TaskAchievement.h"
#include "states/TaskCallBack.h"
#include "states/TaskChangeLevel.h"
#include "states/TaskCommonWarning.h"
#include "states/TaskController.h"
#include "states/TaskLoad.h"
#include "states/TaskSave.h"
#include "states/TaskSaveError.h"
#include "states/TaskSelectSaveDevice.h"
#include "states/TaskSigninChange.h"
#include "states/TaskSigninQuit.h"
#include "states/TaskWriteLeaderBoard.h"
#include "states/tqDialogBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using test::PaintedQuad;

// The callbacks are free functions with no fixture to write to, so what they receive is kept in
// file statics. Answers are appended in call order, which lets a test check both how often the
// caller was told and what it was told.
std::vector<bool> s_answers;
void Answer(bool result)
{
    s_answers.push_back(result);
}

std::string s_loaded;
// The text is taken by its size, not up to a terminator, and replaces what an earlier call left. A
// load that hands nothing on leaves the string as the test cleared it.
void Loaded(const char* data, unsigned size)
{
    s_loaded.assign(data, size);
}

class GameTasks : public test::LevelPlayTest
{
protected:
    // The statics outlive a test, so they are emptied here; otherwise the answers of one test
    // would count in the next.
    void SetUp() override
    {
        LevelPlayTest::SetUp();
        useTable({L"newScrapvale", L"fyrn_1", L"thorn_02"});
        s_answers.clear();
        s_loaded.clear();
    }

    // One frame of the application: the input, then the tasks; true when
    // the game states are held. 0 presses no key.
    bool taskFrame(unsigned char raw = 0)
    {
        // The key goes down before the input is advanced, so the tasks see a fresh press in this
        // very frame. It is let go only after they ran, which leaves no key down for the next
        // call: the same key in two successive calls is two presses.
        if (raw)
            keys().PressKey(raw);
        nextFrame();
        const bool held = Game::UpdateTask();
        if (raw)
            keys().ReleaseKey(raw);
        return held;
    }

    // A frame with the finger at a design point, down or lifted.
    bool touchFrame(float designX, float designY, bool down)
    {
        // The position is set before the button changes, so the press or lift happens at that
        // point. After a call with down set, the finger stays down through later frames until
        // something releases the button.
        fingerAt(test::logicX(designX), test::logicY(designY));
        if (down)
            mouse().PressButton(0);
        else
            mouse().ReleaseButton(0);
        return taskFrame();
    }

    // Adds up the three queues and does not look at the running task, which is why some tests
    // check m_pCurrentTask beside it.
    static int queued() { return static_cast<int>(Game::m_tasks.size() + Game::m_tasksError.size() + Game::m_tasksWarning.size()); }

    // SaveError gives back the general task type and the cast is unchecked, so this relies on it
    // returning a save-error task. The callback is set before any frame runs, so an answer in the
    // first frame is recorded too.
    static TaskSaveError* saveError(const char* text)
    {
        TaskSaveError* task = static_cast<TaskSaveError*>(SaveError(text));
        task->SetCallback(Answer);
        return task;
    }

    // Compares texture pointers, not file names: two textures loaded from the same file count as
    // different, which the test of the released resources depends on.
    static int paintedWith(const std::vector<PaintedQuad>& quads, const vuz::video::ITexture* texture)
    {
        return static_cast<int>(std::count_if(quads.begin(), quads.end(),
                                               [texture](const PaintedQuad& quad) { return quad.texture == texture; }));
    }

    // The dialog buttons among the quads painted with that texture.
    static int buttonsWith(const std::vector<PaintedQuad>& quads, const vuz::video::ITexture* texture)
    {
        // The menu sheet holds more than buttons, so the texture alone is not enough. Both the
        // plain and the selected frame count, so the highlighted button is not missed.
        return static_cast<int>(std::count_if(quads.begin(), quads.end(), [texture](const PaintedQuad& quad) {
            return quad.texture == texture
                   && menuFrameOf(quad, {tqDialogBox::BUTTON_FRAME, tqDialogBox::BUTTON_SELECTED_FRAME}) >= 0;
        }));
    }
};

// Both failures arrive before any frame runs. The second call returns the notice already waiting,
// and that notice keeps its first text.
TEST_F(GameTasks, TwoSaveFailuresInOneFrameQueueOneNotice)
{
    GameTaskInterface* first = SaveError("[save]content_write");
    GameTaskInterface* second = SaveError("[save]write");
    EXPECT_EQ(first, second);
    EXPECT_EQ(Game::m_tasksError.size(), 1u);
    EXPECT_EQ(static_cast<TaskSaveError*>(first)->GetText(), "[save]content_write") << "the first failure's";
}

// In every language of the tables, the notice is the player's words in two
// lines, broken where the dialog's font breaks them: what was not saved (the
// progress, or the settings for the settings' file), then the question. The
// failure's tag stays the program's. Drawn, the notice takes two rows and
// neither it nor the advice runs under the buttons.
TEST_F(GameTasks, TheSaveErrorsNoticeIsTwoLinesOfTheLanguagesWordsNeverItsTag)
{
    Font* font = FontManager::GetSingleton()->GetFont(FontManager::FONT_TITLE);
    ASSERT_TRUE(Font::Usable(font));
    const wchar_t newLine = font->GetNewLineChar();
    // Splits at the font's own break character. The list starts with one empty line and each break
    // opens another, so n breaks give n + 1 lines: one break gives two, and an empty text still
    // gives one.
    const auto lines = [newLine](const std::wstring& text) {
        std::vector<std::wstring> found(1);
        for (wchar_t c : text) {
            if (c == newLine)
                found.emplace_back();
            else
                found.back() += c;
        }
        return found;
    };
    // The rows of the white message's glyphs, by their bottoms; the lowest
    // glyph's bottom and the buttons' highest top.
    struct Drawn
    {
        std::vector<float> rows;
        // These start values make any painted glyph or button replace them. With nothing painted
        // the lowest glyph would still compare as above the buttons, so the row counts below are
        // what prove that text was drawn.
        float lowest = -1e9f;
        float buttons = 1e9f;
    };
    // Draws one box with the other hidden, then sorts its quads. Each call sets the visibility of
    // both boxes itself, so the order of the two calls does not matter.
    const auto drawn = [this](tqDialogBox* shown, tqDialogBox* hidden) {
        hidden->Hide();
        shown->Show();
        Drawn d;
        for (const PaintedQuad& q : quadsOf([shown] { shown->Draw(); })) {
            // Quads of the menu sheet are never text. Only the buttons among them are measured,
            // and the remaining ones are skipped so that they do not count as glyphs.
            if (q.texture == sheet(MENU_SHEET)) {
                if (menuFrameOf(q, {tqDialogBox::BUTTON_FRAME, tqDialogBox::BUTTON_SELECTED_FRAME}) >= 0)
                    d.buttons = std::min(d.buttons, q.top());
                continue;
            }
            // Only pure white quads count as the message; text in any other colour is left out.
            // The first corner's colour stands for the whole quad.
            const vuz::video::SColor c = q.v[0].Color;
            if (c.getRed() != 255 || c.getGreen() != 255 || c.getBlue() != 255)
                continue;
            d.lowest = std::max(d.lowest, q.bottom());
            // Glyphs of one line may end at slightly different heights, so a bottom within 24 of a
            // known row belongs to it. With a row at 200, a bottom at 210 joins it, while one at
            // 230 is 30 away and opens a second row.
            if (std::none_of(d.rows.begin(), d.rows.end(), [&q](float row) { return std::fabs(row - q.bottom()) < 24; }))
                d.rows.push_back(q.bottom());
        }
        return d;
    };
    std::wstring englishProgress;
    for (int language = 0; language < LangMgr::LANG_COUNT; ++language) {
        SCOPED_TRACE("language " + std::to_string(language));
        LangMgr::SetLangId(language);
        // The strings must be loaded before the tasks below are built, as their boxes are checked
        // against this language's words. A failed load stops the test rather than comparing the
        // previous language's text.
        ASSERT_TRUE(LangMgr::LoadStringRes(LangMgr::GetLangResPath(language), LangMgr::TEXT_MENU,
                                           LangMgr::MENU_STRING_COUNT));
        std::vector<std::vector<std::wstring>> notices;
        // The order matters: the checks after the loop take entries 0 and 1 as the progress and 2
        // and 3 as the settings. The "option:" in the tag is what tells the two pairs apart.
        for (const char* failure : {"[save]write", "[save]content_write", "[save]option:write",
                                    "[save]option:content_write"}) {
            SCOPED_TRACE(failure);
            // Built on the stack and never pushed, so no frame runs it and the game does not own
            // it; the test only reads and draws its boxes.
            const TaskSaveError task(failure);
            EXPECT_EQ(task.GetText(), failure);
            const std::wstring notice = task.GetNotice()->m_text.c_str();
            // The font's break character must therefore be something other than a line feed or
            // carriage return, since the same text has to split into two lines below.
            EXPECT_EQ(notice.find_first_of(L"[]\n\r"), std::wstring::npos) << "no tag, no control character";
            notices.push_back(lines(notice));
            // An assertion, because the lines are reached by index from here on.
            ASSERT_EQ(notices.back().size(), 2u);
            EXPECT_GT(notices.back()[0].size(), 5u);
            EXPECT_GT(notices.back()[1].size(), 3u);
            const std::wstring advice = task.GetAdvice()->m_text.c_str();
            EXPECT_GT(advice.size(), 20u);
            EXPECT_EQ(advice.find_first_of(L"[]\n\r"), std::wstring::npos);

            const Drawn noticeDrawn = drawn(task.GetNotice(), task.GetAdvice());
            EXPECT_EQ(noticeDrawn.rows.size(), 2u) << "the notice's two lines, each on one row";
            // Heights grow downwards, so a smaller value means that the text ends above the top of
            // the highest button.
            EXPECT_LT(noticeDrawn.lowest, noticeDrawn.buttons) << "the notice runs under the buttons";
            const Drawn adviceDrawn = drawn(task.GetAdvice(), task.GetNotice());
            // The advice may wrap to as many rows as it needs; only being drawn and staying clear
            // of the buttons is required.
            EXPECT_GE(adviceDrawn.rows.size(), 1u);
            EXPECT_LT(adviceDrawn.lowest, adviceDrawn.buttons) << "the advice runs under the buttons";
        }
        EXPECT_EQ(notices[0], notices[1]) << "the progress, whichever write failed";
        EXPECT_EQ(notices[2], notices[3]) << "the settings, whichever write failed";
        EXPECT_NE(notices[0][0], notices[2][0]) << "the progress is not the settings";
        EXPECT_EQ(notices[0][1], notices[2][1]) << "one question";
        // The English line is kept for the languages that come after it in the loop, which must
        // differ from it. That catches a table left untranslated.
        if (language == LangMgr::LANG_EN)
            englishProgress = notices[0][0];
        else
            EXPECT_NE(notices[0][0], englishProgress) << "in the language's own words";
    }
}

TEST_F(GameTasks, ARunningNormalTaskKeepsRunningWhenAnErrorArrivesAndTheErrorRunsNext)
{
    // The write takes three frames. The error arrives after the first, the write goes on through
    // the second and ends in the third, and the notice starts only in the fourth: the frame that
    // ends a task does not start the next one.
    TaskAchievement* write = new TaskAchievement({1, 16});
    Game::PushTask(write);
    EXPECT_FALSE(taskFrame()) << "a write lets the game run";
    GameTaskInterface* error = SaveError("[save]write");
    EXPECT_FALSE(taskFrame());
    EXPECT_EQ(Game::m_pCurrentTask, write) << "kept until it ends";
    EXPECT_FALSE(taskFrame()) << "its third step ends it";
    EXPECT_EQ(Game::m_pCurrentTask, nullptr);
    EXPECT_TRUE(taskFrame()) << "the notice holds the game";
    EXPECT_EQ(Game::m_pCurrentTask, error);
}

TEST_F(GameTasks, TheGameRunsInTheFrameATaskEndsAndTheAnswerStaysWithTheTask)
{
    struct Case
    {
        const char* what;
        bool byFinger;
    } cases[] = {{"jump", false}, {"finger", true}};
    for (const Case& c : cases) {
        // The two frames without input show that the warning does not end by itself, so what ends
        // it afterwards is the press.
        Game::PushTask(new TaskCommonWarning(L"Careful"));
        EXPECT_TRUE(taskFrame()) << c.what;
        EXPECT_TRUE(taskFrame()) << c.what;
        bool held = true;
        if (c.byFinger) {
            held = touchFrame(500, 300, true);
            // Lifts the finger without running a frame, so that the button is not left down once
            // this case is over.
            mouse().ReleaseButton(0);
        } else {
            // Written out instead of calling taskFrame, which would let the key go before the
            // check. The press has to be looked up while the key is still down, in the frame that
            // ended the warning.
            keys().PressKey(test::RAW_JUMP);
            nextFrame();
            held = Game::UpdateTask();
            EXPECT_FALSE(keys().WasKeyPressed(GAME_KEY_JUMP)) << "the press does not reach the game";
            keys().ReleaseKey(test::RAW_JUMP);
        }
        EXPECT_FALSE(held) << c.what;
        EXPECT_EQ(queued(), 0) << c.what;
        EXPECT_EQ(Game::m_pCurrentTask, nullptr) << c.what;
    }
}

TEST_F(GameTasks, EachKindEndsWhenItShouldHoldingTheGameOrNotMeanwhile)
{
    struct Case
    {
        const char* what;
        // A maker rather than a task, so each task is created just before it is pushed. Once
        // pushed it belongs to the game, and the test never deletes it.
        std::function<GameTaskInterface*()> make;
        bool errorQueue;
        // Frames until it ends; 0: not within ten.
        int frames;
        bool holdsGame;
    } cases[] = {
        {"sign-in change", [] { return new TaskSigninChange(Answer); }, true, 1, true},
        {"sign-in quit", [] { return new TaskSigninQuit(); }, true, 1, true},
        {"leader board", [] { return new TaskWriteLeaderBoard(); }, true, 1, true},
        {"controller", [] { return new TaskController(1); }, true, 1, true},
        {"callback", [] { return new TaskCallBack(Answer, false); }, false, 1, true},
        {"achievement write", [] { return new TaskAchievement({3}); }, false, 3, false},
        {"warning", [] { return new TaskCommonWarning(L"Careful"); }, true, 0, true},
        {"save device", [] { return new TaskSelectSaveDevice(); }, true, 0, true},
        {"save", [] { return new TaskSave(); }, false, 0, false},
    };
    for (const Case& c : cases) {
        GameTaskInterface* task = Game::PushTask(c.make());
        // The warning is expected in the error queue as well, although there is a separate warning
        // queue.
        EXPECT_EQ(Game::m_tasksError.size(), c.errorQueue ? 1u : 0u) << c.what;
        int frames = 0;
        // Stops at the first frame that leaves no running task and notes its number. A task still
        // running after ten frames leaves the count at 0, matching the table's meaning of 0.
        for (int frame = 1; frame <= 10 && frames == 0; ++frame) {
            const bool held = taskFrame();
            if (Game::m_pCurrentTask) {
                EXPECT_EQ(held, c.holdsGame) << c.what << " frame " << frame;
            } else {
                frames = frame;
                EXPECT_FALSE(held) << c.what << ": the game runs in the frame in which a task ends";
            }
        }
        EXPECT_EQ(frames, c.frames) << c.what;
        if (Game::m_pCurrentTask) {
            EXPECT_EQ(Game::m_pCurrentTask, task) << c.what;
        }
        // The warning, the save device and the save are still running here. Without this they
        // would stay ahead of the next case's task and spoil its queue and frame counts.
        Game::ReleaseAllTasks();
    }
}

TEST_F(GameTasks, TheSigninChangeAndTheCallBackTellTheirCallerInTheirFirstFrame)
{
    // Three tasks, one per frame. The first frame runs the sign-in change and records true. The
    // next two run the callback, which passes on the false it was given, and the sign-in change
    // without a callback, which must end without recording anything.
    Game::PushTask(new TaskSigninChange(Answer));
    Game::PushTask(new TaskCallBack(Answer, false));
    Game::PushTask(new TaskSigninChange(nullptr));
    EXPECT_FALSE(taskFrame());
    EXPECT_EQ(s_answers, std::vector<bool>{true});
    EXPECT_FALSE(taskFrame());
    EXPECT_FALSE(taskFrame());
    EXPECT_EQ(s_answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(queued(), 0);
}

// Keys pressed one frame each; the notice answers no at first, and its
// advice has one button: the player always comes to an answer that ends it.
TEST_F(GameTasks, EveryWayThroughTheSaveErrorsBoxesEndsIt)
{
    struct Case
    {
        const char* what;
        std::vector<unsigned char> keys;
        // The frame that ends it, counted from 1.
        int endsAt;
    } cases[] = {
        {"no at once", {test::RAW_JUMP}, 1},
        {"yes, then OK on the advice", {test::RAW_LEFT, test::RAW_JUMP, test::RAW_LEFT, test::RAW_JUMP}, 4},
        {"yes, then OK at once", {test::RAW_LEFT, test::RAW_JUMP, test::RAW_JUMP}, 3},
        {"yes, back and moves on the advice change nothing, then OK",
         {test::RAW_LEFT, test::RAW_JUMP, test::RAW_WHIP, test::RAW_RIGHT, test::RAW_JUMP},
         5},
        {"back does nothing", {test::RAW_WHIP, test::RAW_JUMP}, 2},
        // The pause key answers too, but only a jump press or a finger ends
        // the notice: the answer is kept until then.
        {"answered with pause", {test::RAW_PAUSE, 0, test::RAW_JUMP}, 3},
    };
    for (const Case& c : cases) {
        s_answers.clear();
        saveError("[save]write");
        int endedAt = 0;
        // Feeds one key per frame and stops at the first frame that no longer holds the game. If
        // the keys run out first, the count stays 0 and the comparison fails. For left, jump,
        // jump: yes is selected, the advice opens, OK ends it, so 3.
        for (std::size_t i = 0; i < c.keys.size() && !endedAt; ++i) {
            if (!taskFrame(c.keys[i]))
                endedAt = static_cast<int>(i) + 1;
        }
        EXPECT_EQ(endedAt, c.endsAt) << c.what;
        // The caller hears true exactly once on each path, whether the player said no or went
        // through the advice; the value does not tell which button was chosen.
        EXPECT_EQ(s_answers, std::vector<bool>{true}) << c.what;
        EXPECT_EQ(queued(), 0) << c.what;
        Game::ReleaseAllTasks();
    }
}

TEST_F(GameTasks, TheNoticesYesShowsTheAdviceWithOneButtonThatOnlyOKAnswers)
{
    TaskSaveError* task = saveError("[save]write");
    // No is selected at first, so left moves to yes and jump chooses it. The game is held in both
    // frames, as yes only swaps the notice for the advice.
    EXPECT_TRUE(taskFrame(test::RAW_LEFT));
    EXPECT_TRUE(taskFrame(test::RAW_JUMP));
    EXPECT_FALSE(task->GetNotice()->IsShow());
    tqDialogBox* advice = task->GetAdvice();
    ASSERT_TRUE(advice->IsShow());
    ASSERT_EQ(advice->m_btnNum, 1) << "nothing to cancel";
    EXPECT_EQ(advice->m_btnLabel[0], LangMgr::GetString(LangMgr::TEXT_MENU, 2)) << "OK";
    EXPECT_EQ(advice->m_btnAction[0], DIALOGBOX_OK);
    // None of these may close the advice, call the caller or bring the notice back. The key is
    // printed as a number, since an unsigned char would be printed as a character.
    for (unsigned char key : {test::RAW_WHIP, test::RAW_LEFT, test::RAW_RIGHT}) {
        EXPECT_TRUE(taskFrame(key)) << int(key);
        EXPECT_TRUE(advice->IsShow()) << int(key);
        EXPECT_FALSE(task->GetNotice()->IsShow()) << int(key) << ": never back to the notice";
    }
    EXPECT_TRUE(s_answers.empty()) << "no answer yet";
    EXPECT_EQ(buttonsWith(quadsOf([] { Game::RenderTask(); }), sheet(MENU_SHEET)), 1) << "one button drawn";
    EXPECT_FALSE(taskFrame(test::RAW_JUMP)) << "OK, and the same press ends the notice";
    EXPECT_EQ(s_answers, std::vector<bool>{true});
    EXPECT_EQ(queued(), 0);
}

TEST_F(GameTasks, ASaveErrorAnsweredByTouchEndsWithTheNextTouch)
{
    TaskSaveError* task = saveError("[save]write");
    EXPECT_TRUE(taskFrame());
    Game::RenderTask();
    tqDialogBox* notice = task->GetNotice();
    // Read only after the notice has run a frame and been drawn. Button 1 is no, to the right of
    // yes, and the middle of its rectangle is the point to touch.
    const vuz::core::rect<float> no = notice->m_btnRect[1];
    const float x = (no.UpperLeftCorner.X + no.LowerRightCorner.X) / 2;
    const float y = (no.UpperLeftCorner.Y + no.LowerRightCorner.Y) / 2;
    EXPECT_TRUE(touchFrame(x, y, true));
    EXPECT_TRUE(touchFrame(x, y, false));
    int frames = 0;
    // Counts the frames from the lift until the task leaves its asking step. The limit of 100
    // keeps a notice that never confirms from hanging the test.
    while (task->GetStep() == TaskSaveError::STEP_ASKING && frames < 100) {
        EXPECT_TRUE(taskFrame());
        ++frames;
    }
    EXPECT_EQ(frames, 28) << "the touch's confirmation";
    EXPECT_EQ(s_answers, std::vector<bool>{true});
    EXPECT_FALSE(notice->IsShow());
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(taskFrame()) << "no finger yet";
    // Unlike a jump press, which answers and ends in one frame, the touch that chose the button
    // does not end the task: a new press is needed, and where the notice is already hidden.
    EXPECT_FALSE(touchFrame(x, y, true));
    EXPECT_EQ(queued(), 0);
}

// The finger that ends a notice stays with it until lifted: neither its press
// nor its lift reaches the game, where the tap would choose whatever lies
// under it. The next finger is the game's.
TEST_F(GameTasks, TheFingerThatEndsANoticeNeverReachesTheGame)
{
    struct Case
    {
        const char* what;
        std::function<void()> raise;
        // Pressed in the notice's first frame: 0 none.
        unsigned char key;
    } cases[] = {
        {"warning", [] { Game::PushTask(new TaskCommonWarning(L"Careful")); }, 0},
        {"save error answered with the pause key", [] { saveError("[save]write"); }, test::RAW_PAUSE},
    };
    for (const Case& c : cases) {
        c.raise();
        EXPECT_TRUE(taskFrame(c.key)) << c.what;
        EXPECT_FALSE(touchFrame(500, 300, true)) << c.what << ": ended by the finger";
        EXPECT_EQ(queued(), 0) << c.what;
        // Both the held state and the press are hidden from the game, although the finger really
        // is down in this frame.
        EXPECT_FALSE(mouse().IsButtonDown(0)) << c.what;
        EXPECT_FALSE(mouse().WasButtonPressed(0)) << c.what;
        // The finger is still down and no task is left, so this shows that hiding it does not
        // depend on a notice still running.
        EXPECT_FALSE(taskFrame()) << c.what;
        EXPECT_FALSE(mouse().IsButtonDown(0)) << c.what << ": held on";
        EXPECT_FALSE(touchFrame(500, 300, false)) << c.what;
        EXPECT_FALSE(mouse().WasButtonReleased(0)) << c.what << ": lifted";
        EXPECT_FALSE(touchFrame(500, 300, true)) << c.what;
        // The lift ended the hiding, so a press at the same point now gets through, and so does
        // its lift.
        EXPECT_TRUE(mouse().WasButtonPressed(0)) << c.what << ": the next finger";
        EXPECT_FALSE(touchFrame(500, 300, false)) << c.what;
        EXPECT_TRUE(mouse().WasButtonReleased(0)) << c.what << ": the next finger's lift";
    }
}

// A notice raised just before the state changes (a difficulty chosen, and the
// level starts) outlives the release of every sprite and texture of the state
// left: it is drawn with the menu sheet loaded again, never the one let go.
TEST_F(GameTasks, ANoticeKeptPastAReleaseOfTheResourcesDrawsWithThePicturesLoadedAfter)
{
    saveError("[save]write");
    EXPECT_TRUE(taskFrame());
    // Kept for its address: after the release it is only compared with other pointers, never read
    // through.
    vuz::video::ITexture* released = sheet(MENU_SHEET);
    ASSERT_EQ(buttonsWith(quadsOf([] { Game::RenderTask(); }), released), 2) << "yes and no";

    Game::ReleaseAllResource();
    // The next state's sheet of the same file is a texture of its own.
    Driver->removeTexture(released);
    vuz::video::ITexture* reloaded = &makeTexture(MENU_SHEET, {512, 512});
    Driver->addTexture(reloaded);
    // The fixture's list must name the new texture in place of the old one, so that a lookup of
    // the menu sheet finds the one loaded again.
    std::replace(Sheets.begin(), Sheets.end(), released, reloaded);

    const std::vector<PaintedQuad> drawn = quadsOf([] { Game::RenderTask(); });
    EXPECT_EQ(buttonsWith(drawn, reloaded), 2);
    EXPECT_EQ(paintedWith(drawn, released), 0) << "nothing with the sheet let go";
    EXPECT_FALSE(taskFrame(test::RAW_JUMP)) << "answered no, and ended";
    EXPECT_EQ(queued(), 0);
}

TEST_F(GameTasks, TheLevelChangeStartsTheLevelForItsPlayersWhileTheGameRuns)
{
    // The change takes effect in the task's first frame, which is also its last, so the game is
    // never held for it.
    Game::PushTask(new TaskChangeLevel(2, 2));
    EXPECT_FALSE(taskFrame());
    EXPECT_EQ(changedTo(), GSManager::GS_LEVEL);
    EXPECT_EQ(Game::GetCurLevelId(), 2);
    EXPECT_EQ(Game::m_playerCount, 2);
    EXPECT_EQ(queued(), 0);
    deleteStates();
}

TEST_F(GameTasks, TheLoadHandsOnAtMostItsBufferOrRaisesTheSaveError)
{
    // With its four leading letters the big file has 1504 bytes, which must exceed LOAD_SIZE for
    // the cut to be tested. The expected text begins with "head", so it is the start of the file
    // that is kept.
    const std::string big(1500, 'x');
    Saves->write("big.sav", "head" + big);
    Saves->write("small.sav", "0123456789");
    struct Case
    {
        const char* file;
        std::string loaded;
        bool error;
    } cases[] = {
        {"small.sav", "0123456789", false},
        {"big.sav", ("head" + big).substr(0, TaskLoad::LOAD_SIZE), false},
        {"missing.sav", "", true},
    };
    for (const Case& c : cases) {
        s_loaded.clear();
        TaskLoad* load = new TaskLoad(c.file, Loaded);
        EXPECT_TRUE(load->GetTaskType() == GameTaskInterface::TASK_TYPE_NORMAL);
        Game::PushTask(load);
        EXPECT_EQ(Game::FindTaskByTag(GameTaskInterface::TASK_LOAD), load) << c.file;
        // Also true for the missing file: the save error is raised during this frame but has not
        // run yet, so it does not hold the game until a later one.
        EXPECT_FALSE(taskFrame()) << c.file;
        EXPECT_EQ(s_loaded, c.loaded) << c.file;
        GameTaskInterface* error = Game::FindTaskByTag(GameTaskInterface::TASK_SAVE_ERROR);
        EXPECT_EQ(error != nullptr, c.error) << c.file;
        if (error) {
            EXPECT_EQ(static_cast<TaskSaveError*>(error)->GetText(), "TaskLoad1");
        }
        // Removes the save error of the missing file, which is still waiting.
        Game::ReleaseAllTasks();
    }
}

TEST_F(GameTasks, TheControllerNoticeNamesThePad)
{
    // Never pushed, as only its text is read. The pad's number appears as given, without counting
    // from another base: 2 gives "Controller2".
    TaskController task(2);
    EXPECT_EQ(task.GetText(), L"Controller2 disconnected!");
}

} // namespace
