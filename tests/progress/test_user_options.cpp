// The players dialog: choosing, creating and deleting profiles, and what
// reaches "User.dat".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ProgressTestSupport.h"
#include "gui/LayoutTestSupport.h"
#include "gui/TInputBox.h"
#include "gui/TMessageBox.h"
#include "progress/ProgressNotice.h"
#include "progress/TUserOptions.h"
#include "support/ToolTest.h"

namespace {

// Each test gets its own emptied temp folder for User.dat, an empty profile list and no current
// profile. The texts set below are the ones the delete question's box shows. The layout centres a
// 400×420 players window (pos -1 -1) with four buttons.
class UserOptions : public guitest::LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        if (IsSkipped()) return;
        dir_ = TestTempPath("totem-users");
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        savedPath_ = UserFilePath;
        UserFilePath = (dir_ / "User.dat").string();
        ResetUserFileState();
        UserList.clear();
        CurrentUser = nullptr;
        TextTable[69] = "Delete?";
        TextTable[60] = "Yes";
        TextTable[61] = "No";
        Layout(R"(<window id="window_users" size="400 420" pos="-1 -1"/>
            <button id="new" window_id="window_users" image="IMG_BTN" pos="50 264"/>
            <button id="delete" window_id="window_users" image="IMG_BTN" pos="210 264"/>
            <button id="ok" window_id="window_users" image="IMG_BTN" pos="50 336"/>
            <button id="cancel" window_id="window_users" image="IMG_BTN" pos="210 336"/>)");
    }
    // Undoes what SetUp changed: the profile list and current profile are cleared, the path is
    // restored and the temp folder is removed.
    void TearDown() override {
        UserList.clear();
        CurrentUser = nullptr;
        UserFilePath = savedPath_;
        std::filesystem::remove_all(dir_);
        LayoutTest::TearDown();
    }

    // Adds the profiles in the given order, so UserList and Names() list them in that order.
    static void Profiles(std::initializer_list<const char*> names) {
        for (const char* n : names) CreateUser(n);
    }
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const UserPtr& u : UserList) names.push_back(u->name);
        return names;
    }
    // Returns the first open widget of type T in the manager's list, or null; the tests use it to
    // see whether a box is open.
    template <class T>
    static std::shared_ptr<T> Open() {
        for (const WidgetPtr& w : WidgetManager->WidgetsList)
            if (auto t = std::dynamic_pointer_cast<T>(w)) return t;
        return nullptr;
    }
    // Reads User.dat back on its own, apart from UserList, and marks the current profile with '*'.
    // A missing or unreadable file gives the single entry "(unreadable)", so any comparison with
    // real names fails.
    static std::vector<std::string> SavedNames() {
        std::vector<UserPtr> users;
        UserPtr current;
        std::string error;
        StreamPtr file = OpenRead(UserFilePath);
        std::vector<std::string> names;
        if (!file || !ReadUserList(*file, users, current, error)) return {"(unreadable)"};
        for (const UserPtr& u : users) names.push_back(u->name + (u == current ? "*" : ""));
        return names;
    }

    std::filesystem::path dir_;

private:
    std::string savedPath_;
};

// The list's selection is 1-based: with Bob, UserList[1], current, Selected is 2. The list box
// stands 94 and 100 inside the dialog and is 214×147.
TEST_F(UserOptions, ListShowsTheProfilesWithTheCurrentOneSelected) {
    Profiles({"Ann", "Bob", "Cy"});
    CurrentUser = UserList[1];
    const auto d = OpenUserOptions();
    ASSERT_TRUE(d->User_ListBox);
    EXPECT_EQ(d->User_ListBox->List, (std::vector<std::string>{"Ann", "Bob", "Cy"}));
    EXPECT_EQ(d->User_ListBox->Selected, 2);
    EXPECT_EQ(d->User_ListBox->_x, d->_x + 94);
    EXPECT_EQ(d->User_ListBox->_y, d->_y + 100);
    EXPECT_EQ(d->User_ListBox->_width, 214);
    EXPECT_EQ(d->User_ListBox->_height, 147);
    EXPECT_TRUE(WidgetManager->Contains(d->User_ListBox.get()));
    EXPECT_EQ(d->Button_NEW->Enable, 1);
    d->CANCEL();
    EXPECT_FALSE(WidgetManager->Contains(d.get()));
    EXPECT_FALSE(WidgetManager->Contains(d->User_ListBox.get())) << "the list goes with the dialog";
    EXPECT_FALSE(std::filesystem::exists(UserFilePath)) << "cancel saves nothing";
}

// Five profiles disable "new". Selecting entry 3 deletes Cy, after which the selection falls back
// to entry 1. Pressing OK then makes that selected entry current, so Eve, current before, gives
// way to Ann.
TEST_F(UserOptions, DeletingTheThirdOfFiveThenOkSavesFour) {
    Profiles({"Ann", "Bob", "Cy", "Dee", "Eve"});
    CurrentUser = UserList[4];
    const auto d = OpenUserOptions();
    EXPECT_EQ(d->Button_NEW->Enable, 0) << "five profiles: no new one";
    d->User_ListBox->Selected = 3;
    d->DePress(TUserOptions::Button_DELETE_ID);
    const auto box = Open<TMessageBox>();
    ASSERT_TRUE(box) << "deleting asks first";
    EXPECT_EQ(box->Text, "Delete?");
    EXPECT_EQ(Names().size(), 5u);
    // Enter presses the box's first button, the yes.
    Key(KEY_ENTER);  // the first button: yes
    EXPECT_FALSE(Open<TMessageBox>());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Bob", "Dee", "Eve"}));
    EXPECT_EQ(d->User_ListBox->List, Names());
    EXPECT_EQ(d->User_ListBox->Selected, 1);
    EXPECT_EQ(d->Button_NEW->Enable, 1);
    EXPECT_EQ(CurrentUser->name, "Eve") << "deleting does not choose";
    d->DePress(TUserOptions::Button_OK_ID);
    EXPECT_EQ(CurrentUser->name, "Ann");
    EXPECT_EQ(SavedNames(), (std::vector<std::string>{"Ann*", "Bob", "Dee", "Eve"}));
    EXPECT_FALSE(WidgetManager->Contains(d.get()));
}

TEST_F(UserOptions, NoToTheQuestionDeletesNothing) {
    Profiles({"Ann", "Bob"});
    const auto d = OpenUserOptions();
    d->DePress(TUserOptions::Button_DELETE_ID);
    // Escape answers the question with no.
    Key(KEY_ESCAPE);
    EXPECT_EQ(Names().size(), 2u);
}

TEST_F(UserOptions, ANewNameBecomesTheCurrentProfileAndIsSaved) {
    Profiles({"Ann", "Bob", "Cy", "Dee"});
    const auto d = OpenUserOptions();
    d->DePress(TUserOptions::Button_NEW_ID);
    ASSERT_TRUE(Open<TInputBox>());
    // This is the call the input box makes on its answer. The new name lands as entry 5, becomes
    // current and is saved at once, before OK.
    d->InputFinished(0, "Zo\xC3\xAB");
    EXPECT_EQ(CurrentUser->name, "Zo\xC3\xAB");
    EXPECT_EQ(d->User_ListBox->Selected, 5);
    EXPECT_EQ(SavedNames(), (std::vector<std::string>{"Ann", "Bob", "Cy", "Dee", "Zo\xC3\xAB*"}));
    EXPECT_EQ(d->Button_NEW->Enable, 0) << "the fifth profile fills the list";
}

TEST_F(UserOptions, AnEmptyNameIsRefusedButAProfileIsRequired) {
    Profiles({"Ann"});
    const auto d = OpenUserOptions();
    // An empty answer while a profile exists is dropped with no save and no new question.
    d->InputFinished(0, "");
    EXPECT_EQ(Names().size(), 1u);
    EXPECT_FALSE(Open<TInputBox>()) << "with a profile, nothing more is asked";
    EXPECT_FALSE(std::filesystem::exists(UserFilePath));

    // Deleting the only profile asks for a new one at once, and keeps asking.
    d->User_ListBox->Selected = 1;
    // DeleteUser is called directly, skipping the question. It removes the last profile and opens
    // the input box at once.
    d->DeleteUser();
    EXPECT_TRUE(UserList.empty());
    auto box = Open<TInputBox>();
    ASSERT_TRUE(box);
    // The box is removed by hand, so the one found next can only come from the empty answer that
    // follows.
    WidgetManager->RemoveWidget(box);
    d->InputFinished(0, "");
    EXPECT_TRUE(Open<TInputBox>()) << "asked again";
}

// Escape leaves CurrentUser as it was before the dialog, null here. Enter makes the selected Bob
// current and saves the list with him marked.
TEST_F(UserOptions, EnterIsOkAndEscapeIsCancel) {
    Profiles({"Ann", "Bob"});
    auto d = OpenUserOptions();
    d->User_ListBox->Selected = 2;
    Key(KEY_ESCAPE);
    EXPECT_FALSE(WidgetManager->Contains(d.get()));
    EXPECT_EQ(CurrentUser, nullptr);
    d = OpenUserOptions();
    d->User_ListBox->Selected = 2;
    Key(KEY_ENTER);
    EXPECT_FALSE(WidgetManager->Contains(d.get()));
    EXPECT_EQ(CurrentUser->name, "Bob");
    EXPECT_EQ(SavedNames(), (std::vector<std::string>{"Ann", "Bob*"}));
}

// "cancel" undoes whatever was done in the dialog, whether or not it reached
// the file; "ok" keeps it. Deleting the profile being played must never leave
// the game playing as it.
struct ChangeThenLeave {
    // Becomes the test's name through the generator at the end of the instantiation.
    const char* name;
    // Deletes Bob, list entry 2, who is current when the dialog opens.
    bool deleteCurrent;
    const char* newName;  // a profile made in the dialog, or null
    int leaveWith;        // TUserOptions::Button_OK_ID or Button_CANCEL_ID
    std::vector<std::string> names;  // the list afterwards, "*" on the current
    std::vector<std::string> saved;  // "User.dat" afterwards; empty: never written
};

class UserOptionsLeaving : public UserOptions, public ::testing::WithParamInterface<ChangeThenLeave> {};

// Bob is made current before the dialog opens. Deleting him asks first, and Enter answers yes.
TEST_P(UserOptionsLeaving, CancelPutsThePlayersBackAndOkKeepsTheChange) {
    const ChangeThenLeave c = GetParam();
    Profiles({"Ann", "Bob", "Cy"});
    CurrentUser = UserList[1];
    const auto d = OpenUserOptions();
    if (c.deleteCurrent) {
        d->User_ListBox->Selected = 2;
        d->DePress(TUserOptions::Button_DELETE_ID);
        Key(KEY_ENTER);  // yes
        ASSERT_EQ(Names(), (std::vector<std::string>{"Ann", "Cy"}));
    }
    if (c.newName) d->InputFinished(0, c.newName);
    d->DePress(c.leaveWith);
    EXPECT_FALSE(WidgetManager->Contains(d.get()));
    std::vector<std::string> names;
    for (const UserPtr& u : UserList) names.push_back(u->name + (u == CurrentUser ? "*" : ""));
    EXPECT_EQ(names, c.names);
    if (c.saved.empty()) EXPECT_FALSE(std::filesystem::exists(UserFilePath));
    else EXPECT_EQ(SavedNames(), c.saved);
}

// The three profiles as set up, with Bob current.
const std::vector<std::string> kUntouched = {"Ann", "Bob*", "Cy"};
// Deleting and then cancelling never writes the file. Deleting and then pressing OK saves Ann as
// current, because the selection fell back to entry 1. Adding Dee writes the file at once, so
// cancelling afterwards must write the old list back with Bob current again, which is why that
// case expects kUntouched saved.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserOptionsLeaving,
    ::testing::Values(
        ChangeThenLeave{"DeleteTheCurrentThenCancel", true, nullptr, TUserOptions::Button_CANCEL_ID, kUntouched, {}},
        ChangeThenLeave{"DeleteTheCurrentThenOk", true, nullptr, TUserOptions::Button_OK_ID, {"Ann*", "Cy"},
                        {"Ann*", "Cy"}},
        ChangeThenLeave{"DeleteTheCurrentAddOneThenCancel", true, "Dee", TUserOptions::Button_CANCEL_ID,
                        kUntouched, kUntouched},
        ChangeThenLeave{"AddOneThenOk", false, "Dee", TUserOptions::Button_OK_ID, {"Ann", "Bob", "Cy", "Dee*"},
                        {"Ann", "Bob", "Cy", "Dee*"}}),
    [](const ::testing::TestParamInfo<ChangeThenLeave>& info) { return std::string(info.param.name); });

// The notices about the saved file open as the game's own boxes, above
// whatever the frame that raised them opened.
using ProgressNoticeBox = UserOptions;

// Three bytes of 7 are not a readable profiles file, so LoadUserList only queues a notice. The box
// opens on OpenPendingProgressNotices, after the dialog opened in the same frame, and so becomes
// the top modal widget. It has one button, a second call does not open it again, and Enter gives
// the dialog back the top.
TEST_F(ProgressNoticeBox, NoticesOpenAtTheEndOfTheFrameAboveEverythingElse) {
    std::vector<uint8_t> damaged = {7, 7, 7};
    progress_test::WriteBytes(UserFilePath, damaged);
    LoadUserList();
    EXPECT_EQ(Open<TMessageBox>(), nullptr) << "not before the frame's update is over";
    // Something the same frame opened (the first screen, a level's results).
    const auto screen = OpenUserOptions();
    OpenPendingProgressNotices();
    const auto box = Open<TMessageBox>();
    ASSERT_TRUE(box);
    EXPECT_NE(box->Text.find("User.dat.damaged"), std::string::npos) << box->Text;
    EXPECT_EQ(box->ButtonsCount, 1);
    EXPECT_EQ(WidgetManager->TopModalWidget, box) << "above the dialog opened before it";
    const auto boxes = [] {
        int n = 0;
        for (const WidgetPtr& w : WidgetManager->WidgetsList) n += std::dynamic_pointer_cast<TMessageBox>(w) != nullptr;
        return n;
    };
    OpenPendingProgressNotices();
    EXPECT_EQ(boxes(), 1) << "each notice once";
    Key(KEY_ENTER);
    EXPECT_EQ(boxes(), 0);
    EXPECT_EQ(WidgetManager->TopModalWidget, screen);
}

}  // namespace
