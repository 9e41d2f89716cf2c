// The save-content seam on a platform without profiles or save storage:
// every operation answers at once as if a signed-in player's storage were
// always there, so the save road never fails before the file itself.
#include "states/signin.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Kept at file scope because remember gets the answer as its one argument and has no other way to
// reach a list.
std::vector<bool> s_signinAnswers;
void remember(bool answer) { s_signinAnswers.push_back(answer); }

TEST(Signin, EveryOperationSucceedsAtOnce)
{
    // A state of 7 makes a write through the handle visible: the calls below get its address, and
    // the check after them expects 7 again.
    signin::_SAVE_SIGN sign = {7};
    const int ids[] = {3, 19};
    int read[2] = {0, 0};
    // The calls run in the order listed, before the first answer is checked. Two of them get a
    // null handle and have to succeed without one.
    const bool answers[] = {
        signin::open_content_read(0, signin::SAVE_CONTENT, nullptr),
        signin::open_content_write(0, signin::SAVE_CONTENT, &sign, false),
        signin::close_content(signin::SAVE_CONTENT, &sign),
        signin::achieve_read(0, read),
        signin::achieve_write(0, ids, 2, &sign),
        signin::are_user_signedin(),
        signin::are_user_singedin_online(1),
        signin::check_is_keypad_live_profile("player"),
        signin::save_has_enough_space(1 << 20),
        signin::save_is_storage_device_ready(0),
        signin::is_sign_io_completed(&sign),
        signin::is_sign_success(nullptr),
    };
    for (bool answer : answers)
        EXPECT_TRUE(answer);
    EXPECT_EQ(sign.state, 7) << "the handle is the caller's";
    EXPECT_FALSE(signin::check_signin_condition()) << "nothing keeps a player from signing in";
    EXPECT_EQ(signin::update(), 0);
    EXPECT_EQ(signin::get_first_singedin_user_idx(), 0);
    EXPECT_EQ(signin::change_signin_params(1).value, 1);
    // Neither result is looked at: the test asks just that these two calls return.
    signin::archive_save(0, ids, 2);
    signin::initize();

    ASSERT_NE(signin::get_storage_device(), nullptr);
    EXPECT_EQ(*signin::get_storage_device(), 1);
    EXPECT_EQ(signin::get_storage_device(), signin::get_storage_device()) << "one device";
}

TEST(Signin, TheSigninDialogAnswersYesAtOnce)
{
    // The list outlives a single test, so an answer left from an earlier run in the same process
    // would spoil the count.
    s_signinAnswers.clear();
    signin::show_signin_dialog(remember);
    EXPECT_EQ(s_signinAnswers, std::vector<bool>{true});
    // Without a callback there is no one to answer; the size stays at 1 from the call before.
    signin::show_signin_dialog(nullptr);
    EXPECT_EQ(s_signinAnswers.size(), 1u);
}

} // namespace
