/*
 * Shows and edits the player's profile: name, password, e-mail address and flag, country and
 * avatar. Input, frame updates and painting all switch on m_view; VIEW_WAIT and VIEW_BOX lie over
 * the view kept in m_returnView. Main view edits stay in member buffers until Go, when
 * CheckProfile tests them and ContinueSave sends the changes one request at a time, each success
 * starting the next step. A new password, an avatar deletion and a photo upload are sent from
 * their own views instead. The photo arrives through static members, which UpdateAnimation watches
 * while the avatar view is open.
 */
#include "client/screens/LumoraStateProfile.h"

#include "client/app/CLumora.h"
#include "client/app/LumoraStateHandler.h"
#include "client/graphics/CGLImage.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/graphics/CLumoraFont.h"
#include "client/graphics/CLumoraGraphics.h"
#include "client/screens/LumoraStateEdit.h"
#include "client/screens/ScreenBasics.h"
#include "client/screens/ScreenIds.h"
#include "client/session/LoginChain.h"
#include "client/text/Base64.h"
#include "client/text/StringManager.h"
#include "client/ui/CLumoraMessageBox.h"
#include "client/ui/LumoraMenu.h"
#include "client/ui/LumoraMenuItem.h"
#include "client/ui/ScreenArt.h"

#include "services/chat/KorvoChat.h"
#include "services/korvo/KVApi.h"
#include "services/korvo/KorvoUser.h"

#include <cstdlib>
#include <cstring>
#include <string>

// A photo waiting for upload, held in statics and so shared by all instances. UpdateAnimation
// takes it up when the flag is set, the buffer is there and the length is above zero. A finished
// upload, or a No to the question about room, clears just the flag; the buffer is not freed here.
bool LumoraStateProfile::isAvatarChanged = false;
char* LumoraStateProfile::pPicBuf = nullptr;
int LumoraStateProfile::iPicLength = 0;

namespace {

const int BACKGROUND_FRAME = 0;
const int PANEL_FRAME = 2;
const int PICKER_FRAME = 1;
const int SEPARATOR_FRAME = 94;
// The language number is added to this frame and to the pressed one: language 2 takes frames 139
// and 144. The two runs start five apart, so a language number of 5 would show a pressed picture
// on an idle button.
const int BUTTON_FRAME = 137;
const int BUTTON_PRESSED_FRAME = 142;
const int TICKED_FRAME = 16;
const int UNTICKED_FRAME = 17;
const int TICK_PRESSED_FRAME = 18;
const int FIELD_FRAME = 83;
const int CHANGE_FRAME = 99;
const int CHANGE_PRESSED_FRAME = 100;
const int REPLACE_FRAME = 279;

const int STRING_BACK = 0;
const int STRING_EMAIL = 43;
const int STRING_PROFILE_NAME = 44;
const int STRING_PROFILE_PASSWORD = 45;
const int STRING_PASSWORD_TITLE = 47;
const int STRING_OLD_PASSWORD = 48;
const int STRING_PROFILE_NEW_PASSWORD = 49;
const int STRING_CONFIRMATION = 50;
const int STRING_CHANGE = 51;
const int STRING_PROFILE_TITLE = 135;
const int STRING_WRONG_PASSWORD = 142;
const int STRING_PASSWORD_CHANGED = 191;
const int STRING_PHOTO_CHECKED = 211;
const int STRING_DELETE_PICTURE = 214;
const int STRING_TOO_MANY_PICTURES = 215;
const int STRING_CHOOSE_TO_DELETE = 216;
const int STRING_AVATARS_TITLE = 236;
const int STRING_COUNTRIES_TITLE = 237;

// These codes go through ShowError to GetErrorString, not to text(), so they must not be mixed up
// with the string ids above even where the numbers lie close together.
const int CODE_PASSWORDS_DIFFER = 1000;
const int CODE_NO_OLD_PASSWORD = 1001;
const int CODE_NO_NEW_PASSWORD = 1002;
const int CODE_BAD_CHARACTERS = 1003;
const int CODE_NO_NAME = 46;
const int CODE_NO_EMAIL = 54;
const int CODE_BLANK_IN_EMAIL = 55;

const int PAGE_TITLE_X = 180;
const int PAGE_TITLE_Y = 35;

const int NAME_LIMIT = 15;
const int EMAIL_LIMIT = 127;
const int VALUE_WIDTH = 255;

struct EditButton
{
    int id;
    short x, y;
};
const EditButton EDIT_BUTTONS[] = {{LumoraStateProfile::ID_AVATAR, 144, 80},
                                   {LumoraStateProfile::ID_COUNTRY, 382, 80},
                                   {LumoraStateProfile::ID_NAME, 382, 139},
                                   {LumoraStateProfile::ID_PASSWORD, 382, 173},
                                   {LumoraStateProfile::ID_EMAIL, 382, 207}};

struct PasswordField
{
    int id;
    short y;
    int title;
};
// The order matters: PaintPassword pairs these rows by index with the old password, the new
// password and the confirmation.
const PasswordField PASSWORD_FIELDS[] = {{LumoraStateProfile::ID_OLD_PASSWORD, 74, STRING_OLD_PASSWORD},
                                         {LumoraStateProfile::ID_NEW_PASSWORD, 130, STRING_PROFILE_NEW_PASSWORD},
                                         {LumoraStateProfile::ID_CONFIRMATION, 186, STRING_CONFIRMATION}};

// The replace view's grid of custom avatars.
const int REPLACE_LEFT = 60;
// PaintReplace and HandleReplace both work from these numbers, so the pictures and the places that
// answer a touch move together. A cell of 56 in steps of 78 by 66 leaves gaps of 22 across and 10
// down.
const int REPLACE_TOP = 100;
const int REPLACE_COLUMN = 78;
const int REPLACE_ROW = 66;
const int REPLACE_CELL = 56;

// Copies the text, cut to the room less its terminator.
void copyText(char* out, int room, const char* text)
{
    // A null text counts as empty. strncpy writes no terminator when the text fills the count, so
    // the last byte is set by hand: with room 4, "abcdef" becomes "abc". The room must be at least
    // 1.
    std::strncpy(out, text ? text : "", static_cast<size_t>(room - 1));
    out[room - 1] = '\0';
}

// Both texts are passed on as they are, so SendChangeAvatar turns a missing avatar id into an
// empty text before it calls this.
bool sameIgnoringCase(const char* a, const char* b) { return lumora::KV_API_STRICMP(a, b, -1) == 0; }

} // namespace

// Copies the account into the edit buffers, so that nothing typed here touches m_gl_user before a
// save. Without a user the buffers stay empty and the country index stays 1.
LumoraStateProfile::LumoraStateProfile(LumoraStateHandler* handler)
    : LumoraState(handler, true), m_mainMenu(nullptr), m_passwordMenu(nullptr), m_confirmMenu(nullptr),
      m_countryIndex(1), m_avatarId{}, m_selectedAvatar(-1), m_email{}, m_userName{}, m_emailFlag(false),
      m_oldPassword{}, m_newPassword{}, m_confirmation{}, m_passwordDone(false), m_nameChanged(false),
      m_view(VIEW_MAIN), m_returnView(VIEW_MAIN), m_uploading(false), m_replacePressX(0), m_replacePressY(0),
      m_replacePressed(false), m_replacing(false), m_photoQuestion(false)
{
    m_landingRect = lumora::_TouchRect::Of(PickerGrid::LANDING_X, PickerGrid::LANDING_Y, 0, 0);
    m_landingRectCopy = m_landingRect;
    if (!m_messageBox)
        m_messageBox = new CLumoraMessageBox("", "");
    if (m_gl_user) {
        copyText(m_email, EMAIL_SIZE, m_gl_user->getEmail());
        copyText(m_userName, NAME_SIZE, m_gl_user->getUserName());
        copyText(m_avatarId, AVATAR_ID_SIZE, m_gl_user->getAvatarId());
        // A code the table lacks shows the neutral flag and is kept unless
        // the player picks a country.
        m_countryIndex = lumora::CountryFlags::Index(m_gl_user->getCountry());
    }
    BuildMainMenu();
    BuildPasswordMenu();
    // Has to come after BuildMainMenu, as it changes the tick's picture. The menu is built
    // unticked and m_emailFlag starts false, so a false flag needs no work here.
    SetEmailFlag(m_gl_user && m_gl_user->getEmailFlag() != 0);
    m_confirmMenu = CLumoraMessageBox::GenerateConfirmMenu(this);
    // Back and Go carry no title in this screen; the password view gives Back one, and
    // LeavePasswordView takes it off again.
    for (int id : {ID_BACK, ID_GO})
        if (LumoraMenuItem* item = m_menu->GetItemById(id))
            item->SetTitle("");
    m_avatarPicker.SetPickedId(m_avatarId);
}

// The three menus made here belong to this object. m_messageBox is not deleted here, although the
// constructor makes it when it finds none.
LumoraStateProfile::~LumoraStateProfile()
{
    delete m_mainMenu;
    delete m_passwordMenu;
    delete m_confirmMenu;
}

void LumoraStateProfile::BuildMainMenu()
{
    m_mainMenu = new LumoraMenu(0, 0);
    const int lang = artLanguage();
    for (const EditButton& button : EDIT_BUTTONS) {
        m_mainMenu->AddMenuItem(this, button.id, nullptr, lumora::_TouchRect::Of(button.x, button.y, 79, 26));
        LumoraMenuItem* item = m_mainMenu->GetItemById(button.id);
        item->SetPic(MENU_SPRITE, BUTTON_FRAME + lang, button.x, button.y);
        // The pressed picture is placed 7 pixels further left and up than the idle one, while the
        // touch area stays at 79 by 26 from the button's own corner.
        item->SetSelPic(MENU_SPRITE, BUTTON_PRESSED_FRAME + lang, button.x - 7, button.y - 7);
        item->SetFont(5, -1);
        item->SetTitlePos(25, 13, ANCHOR_LEFT_MIDDLE, 0);
    }
    m_mainMenu->AddMenuItem(this, ID_EMAIL_FLAG, text(STRING_EMAIL_FLAG), lumora::_TouchRect::Of(120, 250, 280, 32));
    LumoraMenuItem* tick = m_mainMenu->GetItemById(ID_EMAIL_FLAG);
    tick->SetPic(MENU_SPRITE, UNTICKED_FRAME, 120, 250);
    tick->SetSelPic(MENU_SPRITE, TICK_PRESSED_FRAME, 120 - 5, 250 - 5);
    tick->SetFont(3, -1);
    tick->SetTitlePos(30, 13, ANCHOR_LEFT_MIDDLE, 250);
}

void LumoraStateProfile::BuildPasswordMenu()
{
    m_passwordMenu = new LumoraMenu(0, 0);
    for (const PasswordField& field : PASSWORD_FIELDS) {
        m_passwordMenu->AddMenuItem(this, field.id, text(field.title), lumora::_TouchRect::Of(56, field.y, 368, 54));
        LumoraMenuItem* item = m_passwordMenu->GetItemById(field.id);
        // The touch area of 54 starts at the title line and the field picture 22 below it, so a
        // touch on the title opens the edit as well: for the first field the area starts at 74 and
        // the picture at 96.
        item->SetPic(MENU_SPRITE, FIELD_FRAME, 56, field.y + 22);
        item->SetFont(6, -1);
        item->SetTitlePos(8, 5, ANCHOR_TOP_LEFT, 0);
    }
    m_passwordMenu->AddMenuItem(this, ID_CHANGE_PASSWORD, text(STRING_CHANGE), lumora::_TouchRect::Of(368, 277, 113, 38));
    LumoraMenuItem* change = m_passwordMenu->GetItemById(ID_CHANGE_PASSWORD);
    change->SetPic(MENU_SPRITE, CHANGE_FRAME, 368, 277);
    change->SetSelPic(MENU_SPRITE, CHANGE_PRESSED_FRAME, 368, 277);
    change->SetFont(5, -1);
    change->SetTitlePos(56, 19, ANCHOR_CENTRE, 0);
}

// Changes the tick's picture and m_emailFlag together, so the two cannot disagree. A call with the
// present value returns at once, which makes it cheap for UpdateAnimation to call in each frame
// without an e-mail address.
void LumoraStateProfile::SetEmailFlag(bool flag)
{
    if (flag == m_emailFlag)
        return;
    if (LumoraMenuItem* tick = m_mainMenu->GetItemById(ID_EMAIL_FLAG)) {
        const lumora::_TouchRect rect = tick->GetRect();
        tick->SetPic(MENU_SPRITE, flag ? TICKED_FRAME : UNTICKED_FRAME, rect.x, rect.y);
    }
    m_emailFlag = flag;
}

// Checks and saving

bool LumoraStateProfile::CheckProfile()
{
    // The first test that fails decides the message: with both name and e-mail empty the player
    // sees the code for the name, 46. The empty tests come first, so CheckEmail and CheckInput get
    // a text with something in it.
    int code = 0;
    if (!m_userName[0])
        code = CODE_NO_NAME;
    else if (!m_email[0])
        code = CODE_NO_EMAIL;
    else if (!CheckEmail(m_email))
        code = CODE_BLANK_IN_EMAIL;
    else if (!CheckInput(m_userName))
        code = CODE_BAD_CHARACTERS;
    if (code == 0)
        return true;
    // The box returns to m_view, so this has to run before Wait changes it. Called later, the box
    // would close into a wait with no request behind it.
    ShowError(code, m_view);
    return false;
}

// Like the two methods below, returns true only when a request went out. ContinueSave relies on
// that: true means stop and let the answer carry on, false means try the next step.
bool LumoraStateProfile::SendChangeUsername()
{
    if (!m_gl_user || std::strcmp(m_userName, m_gl_user->getUserName() ? m_gl_user->getUserName() : "") == 0)
        return false;
    m_gl_user->sendChangeUserName(m_gl_user->getUserName(), m_gl_user->getPassword(), m_userName);
    return true;
}

// Sends e-mail, flag and country together when at least one of them differs from the account.
// Countries are compared by table index, so an account code the table lacks equals an untouched
// choice and does not count as a change.
bool LumoraStateProfile::SendChangeUserInfo()
{
    if (!m_gl_user)
        return false;
    const char* email = m_gl_user->getEmail() ? m_gl_user->getEmail() : "";
    const bool changed = std::strcmp(m_email, email) != 0 || m_emailFlag != (m_gl_user->getEmailFlag() != 0) ||
                         m_countryIndex != lumora::CountryFlags::Index(m_gl_user->getCountry());
    if (!changed)
        return false;
    // Index 0 sends null in place of a country code, so a code the table does not know is not
    // overwritten with a made-up one.
    m_gl_user->sendUpdateUserInfo(m_email, m_emailFlag ? 1 : 0, m_countryIndex ? IndexToCountry(m_countryIndex) : nullptr,
                                  nullptr, nullptr, -1, nullptr);
    return true;
}

// Sends the id of the chosen avatar. An index below zero means the avatar is not in the loaded
// list, or the list was not loaded, and then there is nothing to send; the same holds for an id
// equal to the present one apart from case.
bool LumoraStateProfile::SendChangeAvatar()
{
    if (!m_gl_user || m_selectedAvatar < 0)
        return false;
    const char* id = m_gl_user->getUserAvatarId(m_selectedAvatar);
    if (!id || sameIgnoringCase(id, m_gl_user->getAvatarId() ? m_gl_user->getAvatarId() : ""))
        return false;
    m_gl_user->sendUploadUserPhoto(id);
    return true;
}

// Runs the save as a chain: name, then user info, then avatar, then a fresh read of the account.
// The flags tell which answer led here, so that a finished step is not sent again. For example,
// with e-mail and avatar changed, Go sends the info, its answer calls this with both flags true
// and the avatar goes out. With nothing changed, Go leads straight to the read of the account,
// whose answer closes the screen.
void LumoraStateProfile::ContinueSave(bool fromName, bool fromInfo)
{
    if (!fromName && !fromInfo && SendChangeUsername())
        return;
    if (!fromInfo && SendChangeUserInfo())
        return;
    if (SendChangeAvatar())
        return;
    if (m_gl_user)
        m_gl_user->sendGetUserInfo(nullptr);
}

void LumoraStateProfile::NameChanged()
{
    // Copied rather than kept as a pointer, because the name of the old terms file is built from
    // it further down, after other calls have been made.
    const std::string oldName = m_gl_user->getUserName() ? m_gl_user->getUserName() : "";
    // The saved account follows the new name; its time stamp stays.
    char savedName[NAME_SIZE];
    char savedPassword[NAME_SIZE];
    int stamp = 0;
    // Only the time stamp of the saved account is used; the name and password read with it are
    // dropped in favour of the new name and the present password.
    CLumora::ReadUserInfo(savedName, sizeof savedName, savedPassword, sizeof savedPassword, &stamp);
    CLumora::SaveUserInfo(m_bAutoLogin, m_userName, m_gl_user->getPassword(), stamp);

    // The accepted terms' version moves to the new name. Kept: the old file
    // is left holding the first byte of its content.
    char oldFile[LoginChain::GCT_ROOM];
    char newFile[LoginChain::GCT_ROOM];
    char* data = nullptr;
    int length = 0;
    // Both file names must be made before anything is loaded, and a load that succeeds hands over
    // a buffer to be released with delete[]. An empty file is left alone and nothing is written
    // under the new name.
    if (LoginChain::TermsFileName(oldName.c_str(), oldFile, sizeof oldFile) &&
        LoginChain::TermsFileName(m_userName, newFile, sizeof newFile) && LoadFileFromLocal(oldFile, data, length)) {
        if (length > 0) {
            SaveFileToLocal(newFile, data, length);
            SaveFileToLocal(oldFile, data, 1);
        }
        delete[] data;
    }
    // Makes the answer to the account read log in to chat again instead of closing the screen at
    // once.
    m_nameChanged = true;
}

// Fits the screen to a new avatar list. Indexes from before may point at other avatars after a
// deletion or an upload, so both the profile's choice and the picker's mark are found again by id.
// Must be called with a user present.
void LumoraStateProfile::AvatarListArrived()
{
    lumora::KorvoUser& user = *m_gl_user;
    const int count = user.getNumberAvatarList();
    int selection = m_avatarPicker.GetSelection();
    bool pickedFound = false;
    bool avatarFound = false;
    for (int i = 0; i < count; ++i) {
        const char* id = user.getUserAvatarId(i);
        if (sameIgnoringCase(id, m_avatarPicker.GetPickedId().c_str())) {
            // Picker positions count from 1 and list indexes from 0: the avatar at index 4 is
            // position 5. Position 0 therefore stands for no avatar of the list and matches
            // m_selectedAvatar at -1.
            selection = i + 1;
            pickedFound = true;
        }
        if (std::strcmp(id, m_avatarId) == 0) {
            m_selectedAvatar = i;
            avatarFound = true;
        }
    }
    // The chosen avatar is gone from the list, for instance after its deletion, so the choice
    // falls back to the account's own avatar. If that is not listed either, m_selectedAvatar stays
    // -1 and PaintMain draws g_pAvatarImage.
    if (!avatarFound) {
        copyText(m_avatarId, AVATAR_ID_SIZE, user.getAvatarId());
        m_selectedAvatar = -1;
        for (int i = 0; i < count; ++i)
            if (std::strcmp(user.getUserAvatarId(i), m_avatarId) == 0)
                m_selectedAvatar = i;
    }
    if (!pickedFound) {
        selection = m_selectedAvatar + 1;
        m_avatarPicker.SetPickedId(m_avatarId);
    }
    m_avatarPicker.LoadPictures(user);
    // True when the list was asked for from the avatar view itself, after a deletion or an upload.
    // A visit from the main view waits with VIEW_MAIN as its return view and gives false.
    const bool reentering = m_view == VIEW_AVATARS || m_returnView == VIEW_AVATARS;
    // Read before SetUpGrid and put back after it, so that a player who is deleting several
    // avatars stays in delete mode between them.
    const bool deleteMode = m_avatarPicker.IsDeleteMode();
    m_avatarPicker.SetUpGrid(count);
    if (reentering) {
        m_avatarPicker.SetDeleteMode(deleteMode);
    } else {
        // A new visit starts on the profile's choice and drops a mark left over from an earlier
        // visit that ended with Back.
        selection = m_selectedAvatar + 1;
        m_avatarPicker.SetPickedId(m_avatarId);
    }
    m_avatarPicker.SetSelection(selection);
    m_view = VIEW_AVATARS;
    m_returnView = VIEW_AVATARS;
    m_avatarPicker.CheckAvatarList(user);
}

// Counts the listed avatars that are not stock ones. Without a user the loop does not start and
// the count is 0.
int LumoraStateProfile::CustomAvatarCount() const
{
    int count = 0;
    for (int i = 0; m_gl_user && i < m_gl_user->getNumberAvatarList(); ++i)
        if (!AvatarPicker::IsStock(m_gl_user->getUserAvatarId(i)))
            ++count;
    return count;
}

// Boxes and views

void LumoraStateProfile::ShowBox(int title, const char* message, int returnView)
{
    m_messageBox->SetTitle(text(title));
    m_messageBox->SetText(message);
    // The view to go back to must be one that PaintView draws. With VIEW_WAIT or VIEW_BOX here
    // nothing would be painted under the box, and closing it would lead nowhere.
    m_returnView = returnView;
    m_view = VIEW_BOX;
}

void LumoraStateProfile::ShowError(int code, int returnView) { ShowBox(STRING_ERROR_TITLE, GetErrorString(code), returnView); }

// Keeps the view to paint under the loading sign. The same value later decides what Back does in
// BackWhileWaiting and where an error box returns to.
void LumoraStateProfile::Wait(int returnView)
{
    m_returnView = returnView;
    m_view = VIEW_WAIT;
}

// The edit screen gets the buffer's address and lies above this one on the handler's stack, so the
// buffer has to be a member and not a local.
void LumoraStateProfile::EditText(int title, char* buffer, bool masked, int limit)
{
    if (m_handler)
        m_handler->PushLumoraState(new LumoraStateEdit(m_handler, text(title), buffer, masked, static_cast<unsigned>(limit)));
}

// Undoes what opening the password view did to the shared menu: Go is enabled again and Back loses
// its title.
void LumoraStateProfile::LeavePasswordView()
{
    EnableGo(true);
    if (LumoraMenuItem* back = m_menu->GetItemById(ID_BACK))
        back->SetTitle("");
    m_view = VIEW_MAIN;
}

// Tests the fields in order and reports the first fault; a request goes out when none is found.
// The old password is compared with the one held in memory, so a wrong one is noticed without
// asking the service.
void LumoraStateProfile::ChangePassword()
{
    const char* current = m_gl_user && m_gl_user->getPassword() ? m_gl_user->getPassword() : "";
    if (!m_oldPassword[0]) {
        ShowError(CODE_NO_OLD_PASSWORD, VIEW_PASSWORD);
    } else if (std::strcmp(m_oldPassword, current) != 0) {
        ShowBox(STRING_ERROR_TITLE, text(STRING_WRONG_PASSWORD), VIEW_PASSWORD);
    } else if (!m_newPassword[0]) {
        ShowError(CODE_NO_NEW_PASSWORD, VIEW_PASSWORD);
    } else if (!CheckInput(m_oldPassword) || !CheckInput(m_newPassword) || !CheckInput(m_confirmation)) {
        ShowError(CODE_BAD_CHARACTERS, VIEW_PASSWORD);
    } else if (std::strcmp(m_confirmation, m_newPassword) != 0) {
        ShowError(CODE_PASSWORDS_DIFFER, VIEW_PASSWORD);
    } else if (std::strcmp(m_newPassword, m_oldPassword) == 0) {
        // A new password equal to the old one needs no request and is reported as changed.
        // m_passwordDone makes the closing box lead to the main view instead of back to the
        // fields.
        ShowBox(STRING_INFORMATION_TITLE, text(STRING_PASSWORD_CHANGED), VIEW_PASSWORD);
        m_passwordDone = true;
    } else {
        // A user is certain here: without one the current password counts as empty, and a filled
        // old password would have failed the comparison above.
        m_gl_user->sendChangePassword(m_gl_user->getUserName(), m_oldPassword, m_newPassword, m_confirmation);
        Wait(VIEW_PASSWORD);
    }
}

// Needs a user and a filled photo buffer. It runs either when a box closes into the avatar view or
// after a custom avatar has been deleted to make room.
void LumoraStateProfile::ClosePhotoBox()
{
    // The information about checked photos closes into the upload.
    char* encoded = nullptr;
    int length = 0;
    lumora::base64_encode(reinterpret_cast<const unsigned char*>(pPicBuf), iPicLength, encoded, length);
    // The upload call also takes plain avatar ids, as in SendChangeAvatar; here it gets a double
    // quote followed by the encoded photo. The encoded text is ours to release once it has been
    // copied.
    const std::string photo = std::string("\"") + (encoded ? encoded : "");
    delete[] encoded;
    m_gl_user->sendUploadUserPhoto(photo.c_str());
    // Tells the answer to this upload apart from the answer to an avatar choice, since both arrive
    // as REQUEST_CHANGE_AVATAR.
    m_uploading = true;
    Wait(VIEW_AVATARS);
}

// Results

void LumoraStateProfile::BackWhileWaiting()
{
    // The request is given up; what the service did of it stays, as a
    // later visit shows.
    CancelRequest();
    m_uploading = false;
    m_replacing = false;
    switch (m_returnView) {
    case VIEW_PASSWORD:
        LeavePasswordView();
        break;
    case VIEW_AVATARS:
        m_view = VIEW_MAIN;
        m_returnView = VIEW_MAIN;
        break;
    default:
        // A save or the avatar list asked from the main view: Back leaves
        // the profile, as it does from there.
        m_view = VIEW_MAIN;
        LumoraState::OnMenuItemClicked(ID_BACK);
        break;
    }
}

void LumoraStateProfile::OnMenuItemClicked(int itemId)
{
    switch (m_view) {
    case VIEW_WAIT:
        if (itemId == ID_BACK)
            BackWhileWaiting();
        break;
    case VIEW_MAIN:
        switch (itemId) {
        case ID_GO:
            // The check runs while m_view is still the main view, and Wait runs before the first
            // request goes out. ContinueSave does not change the view itself.
            if (CheckProfile()) {
                Wait(VIEW_MAIN);
                ContinueSave(false, false);
            }
            break;
        case ID_AVATAR:
            Wait(VIEW_MAIN);
            m_gl_user->sendGetAvatarList();
            break;
        case ID_COUNTRY:
            m_countryPicker.SetUpGrid(m_countryIndex);
            m_view = VIEW_COUNTRIES;
            break;
        case ID_NAME:
            EditText(STRING_PROFILE_NAME, m_userName, false, NAME_LIMIT);
            break;
        case ID_EMAIL:
            EditText(STRING_EMAIL, m_email, false, EMAIL_LIMIT);
            break;
        case ID_PASSWORD:
            // Each visit starts with empty fields, so passwords typed earlier do not show up again
            // as stars.
            m_oldPassword[0] = m_newPassword[0] = m_confirmation[0] = '\0';
            EnableGo(false);
            if (LumoraMenuItem* back = m_menu->GetItemById(ID_BACK))
                back->SetTitle(text(STRING_BACK));
            m_view = VIEW_PASSWORD;
            break;
        case ID_EMAIL_FLAG:
            // Without an e-mail address the tick cannot be set; UpdateAnimation also takes it off
            // when the address is emptied later.
            SetEmailFlag(m_email[0] ? !m_emailFlag : false);
            break;
        default:
            LumoraState::OnMenuItemClicked(itemId);
            break;
        }
        break;
    case VIEW_AVATARS:
        if (itemId == ID_GO) {
            // Only the choice is taken over here. It is sent with the rest of the profile when Go
            // is pressed on the main view, and Back leaves the earlier choice as it was.
            m_selectedAvatar = m_avatarPicker.GetSelection() - 1;
            copyText(m_avatarId, AVATAR_ID_SIZE, m_avatarPicker.GetPickedId().c_str());
        }
        if (itemId == ID_GO || itemId == ID_BACK) {
            m_view = VIEW_MAIN;
            m_returnView = VIEW_MAIN;
        }
        break;
    case VIEW_COUNTRIES:
        if (itemId == ID_GO)
            m_countryIndex = m_countryPicker.GetSelection();
        if (itemId == ID_GO || itemId == ID_BACK)
            m_view = VIEW_MAIN;
        break;
    case VIEW_PASSWORD:
        switch (itemId) {
        case ID_BACK:
            LeavePasswordView();
            break;
        case ID_OLD_PASSWORD:
            EditText(STRING_OLD_PASSWORD, m_oldPassword, true, NAME_LIMIT);
            break;
        case ID_NEW_PASSWORD:
            EditText(STRING_PROFILE_NEW_PASSWORD, m_newPassword, true, NAME_LIMIT);
            break;
        case ID_CONFIRMATION:
            EditText(STRING_CONFIRMATION, m_confirmation, true, NAME_LIMIT);
            break;
        case ID_CHANGE_PASSWORD:
            ChangePassword();
            break;
        default:
            break;
        }
        break;
    case VIEW_QUESTION:
        if (itemId == ID_YES || itemId == ID_NO) {
            // Read before ClearPicked drops it. It counts from 1 like the selection, hence the
            // minus one when the avatar's id is looked up.
            const int picked = m_avatarPicker.GetPicked();
            m_avatarPicker.ClearPicked();
            // Two questions share this view, and the flag tells them apart: the one about room for
            // a new photo, and the one about deleting the picked avatar.
            if (m_photoQuestion) {
                m_photoQuestion = false;
                // The photo needs room: choose a custom avatar to let go, or drop it.
                if (itemId == ID_YES) {
                    m_view = VIEW_REPLACE;
                } else {
                    isAvatarChanged = false;
                    m_view = VIEW_AVATARS;
                }
            } else if (itemId == ID_YES && m_gl_user->getUserAvatarId(picked - 1)) {
                m_gl_user->sendDelCustomAvatar(m_gl_user->getUserAvatarId(picked - 1));
                Wait(VIEW_AVATARS);
            } else {
                m_view = VIEW_AVATARS;
            }
        }
        break;
    default:
        break;
    }
}

// Drives everything that takes more than one request. A save moves on through ContinueSave, and a
// deletion or an upload is followed by a new avatar list, while the view stays at VIEW_WAIT until
// a last step changes it or closes the screen.
void LumoraStateProfile::OnRequestSuccess(int requestId, const char* data, int length)
{
    switch (requestId) {
    case REQUEST_CHANGE_NAME:
        NameChanged();
        ContinueSave(true, false);
        break;
    case REQUEST_UPDATE_INFO:
        ContinueSave(true, true);
        break;
    case REQUEST_CHANGE_AVATAR:
        // An uploaded photo is a new entry in the list and not yet the profile's choice, so the
        // list is read again and the current avatar image stays.
        if (m_uploading) {
            m_uploading = false;
            isAvatarChanged = false;
            m_gl_user->sendGetAvatarList();
            break;
        }
        // The global image is owned through this pointer, so the old one is deleted and a new one
        // put in its place at once. Painting uses the same pointer for the main and avatar views.
        delete g_pAvatarImage;
        g_pAvatarImage = LoadPicFromLocal(m_avatarId);
        // A picture the cache could not keep is shown as the default avatar.
        if (!g_pAvatarImage)
            g_pAvatarImage = new lumora::CGLImage();
        m_gl_user->setAvatarId(m_avatarId);
        m_gl_user->sendGetUserInfo(nullptr);
        break;
    case REQUEST_USER_INFO:
        // After a new name the screen stays in its wait while chat logs out and in again, and
        // OnChatConnected closes it. Otherwise the save ends here.
        if (m_nameChanged) {
            m_gl_chat->Logout();
            m_gl_chat->Login(m_gl_user->getUserName(), m_gl_user->getPassword());
        } else if (m_handler) {
            m_handler->PopLumoraState(true);
        }
        break;
    case REQUEST_CHANGE_PASSWORD:
        m_gl_user->setPassword(m_newPassword);
        {
            char savedName[NAME_SIZE];
            char savedPassword[NAME_SIZE];
            int stamp = 0;
            // As with a new name, the saved account is read just for its time stamp, which is
            // written back unchanged.
            CLumora::ReadUserInfo(savedName, sizeof savedName, savedPassword, sizeof savedPassword, &stamp);
            CLumora::SaveUserInfo(m_bAutoLogin, m_gl_user->getUserName(), m_newPassword, stamp);
        }
        ShowBox(STRING_INFORMATION_TITLE, text(STRING_PASSWORD_CHANGED), VIEW_PASSWORD);
        m_passwordDone = true;
        break;
    case REQUEST_DOWNLOAD_AVATAR:
        m_avatarPicker.PictureArrived(*m_gl_user, data, length);
        break;
    case REQUEST_DELETE_AVATAR:
        // A deletion made to free room goes on to the upload; one the player asked for in the
        // picker just reads the list again.
        if (m_replacing) {
            m_replacing = false;
            ClosePhotoBox();
        } else {
            m_gl_user->sendGetAvatarList();
        }
        break;
    case REQUEST_AVATAR_LIST:
        AvatarListArrived();
        break;
    default:
        LumoraState::OnRequestSuccess(requestId, data, length);
        break;
    }
}

void LumoraStateProfile::OnRequestFailure(int requestId, int code)
{
    // A failed keep-alive or picture download happens beside what the player is doing, so it
    // brings no box and leaves the view alone. Other failures show a box over the view the wait
    // was started from.
    if (requestId != KEEP_ALIVE_REQUEST && requestId != REQUEST_DOWNLOAD_AVATAR)
        ShowBox(STRING_ERROR_TITLE, GetErrorString(code), m_returnView);
    if (m_gl_user)
        m_avatarPicker.PictureFailed(*m_gl_user);
    m_uploading = false;
    m_replacing = false;
    switch (requestId) {
    case REQUEST_CHANGE_NAME:
    case REQUEST_CHANGE_PASSWORD:
    case REQUEST_CHANGE_AVATAR:
    case REQUEST_UPDATE_INFO:
    case REQUEST_DOWNLOAD_AVATAR:
        break;
    default:
        LumoraState::OnRequestFailure(requestId, code);
        break;
    }
}

// Closes the screen after a name change. The view is tested too, so a chat connection that comes
// while the player is not waiting does not shut the profile.
void LumoraStateProfile::OnChatConnected()
{
    if (m_nameChanged && m_view == VIEW_WAIT && m_handler)
        m_handler->PopLumoraState(true);
}

void LumoraStateProfile::SwitchState()
{
    if (m_gl_user)
        m_avatarPicker.CheckAvatarList(*m_gl_user);
}

// Frames and touches

void LumoraStateProfile::UpdateAnimation()
{
    LumoraState::UpdateAnimation();
    switch (m_view) {
    case VIEW_MAIN:
        m_mainMenu->Update();
        // No e-mail, no e-mails.
        if (!m_email[0])
            SetEmailFlag(false);
        break;
    case VIEW_AVATARS:
        m_avatarPicker.Update();
        if (isAvatarChanged && pPicBuf && iPicLength > 0 && !m_uploading) {
            // With more custom avatars than the limit the player is asked to give one up first:
            // Yes leads to the replace view, No drops the photo. At the limit or below, a box is
            // shown whose closing starts the upload.
            if (CustomAvatarCount() > MAX_CUSTOM_AVATARS) {
                m_messageBox->SetTitle(text(STRING_NOTICE_TITLE));
                m_messageBox->SetText(text(STRING_TOO_MANY_PICTURES));
                m_messageBox->SetButtonType(1);
                m_photoQuestion = true;
                m_view = VIEW_QUESTION;
            } else {
                ShowBox(STRING_NOTICE_TITLE, (std::string("|") + text(STRING_PHOTO_CHECKED)).c_str(), VIEW_AVATARS);
            }
        }
        break;
    case VIEW_COUNTRIES:
        m_countryPicker.Update();
        break;
    case VIEW_PASSWORD:
        m_passwordMenu->Update();
        break;
    case VIEW_QUESTION:
        m_confirmMenu->Update();
        break;
    default:
        break;
    }
}

void LumoraStateProfile::HandleAvatarPicker(lumora::_event event)
{
    if (!m_avatarPicker.HandleEvent(event))
        LumoraState::HandleEvent(event);
    // Asked after the event has been handled, because the touch itself may have raised the
    // request.
    int state = 0;
    switch (m_avatarPicker.TakeRequest(state)) {
    case AvatarPicker::REQUEST_REFUSED:
        // The state picks the text by its distance from STRING_PHOTO_CHECKED, so state 2 shows
        // string 213. The strings for the states must therefore stay next to each other and in
        // order.
        ShowBox(STRING_ERROR_TITLE, text(STRING_PHOTO_CHECKED + state), VIEW_AVATARS);
        break;
    case AvatarPicker::REQUEST_DELETE:
        m_messageBox->SetTitle(text(STRING_NOTICE_TITLE));
        m_messageBox->SetText(text(STRING_DELETE_PICTURE));
        m_messageBox->SetButtonType(1);
        m_view = VIEW_QUESTION;
        break;
    default:
        break;
    }
}

void LumoraStateProfile::HandleReplace(lumora::_event event)
{
    lumora::_TouchPoint point = {static_cast<decltype(lumora::_TouchPoint::x)>(event.x),
                                 static_cast<decltype(lumora::_TouchPoint::y)>(event.y)};
    if (event.type == lumora::_event::TYPE_PRESS) {
        // A press counts when it starts inside the panel. The release then uses the place of the
        // press, not its own.
        m_replacePressed = lumora::_TouchRect::Of(37, 48, 408, 200).Contain(point);
        m_replacePressX = event.x;
        m_replacePressY = event.y;
        return;
    }
    if (event.type == lumora::_event::TYPE_HELD) {
        // Moving more than 2 pixels either way turns the touch into a drag, and its release
        // deletes nothing.
        if (m_replacePressed && (std::abs(event.x - m_replacePressX) > 2 || std::abs(event.y - m_replacePressY) > 2))
            m_replacePressed = false;
        return;
    }
    if (event.type != lumora::_event::TYPE_RELEASE || !m_replacePressed)
        return;
    const int dx = m_replacePressX - REPLACE_LEFT;
    const int dy = m_replacePressY - REPLACE_TOP;
    // Refuses presses left of or above the grid and those in the gaps. For example, 60 pixels
    // right of the grid's left edge leaves a remainder of 60, past the 0 to 56 that belong to a
    // cell.
    if (dx < 0 || dy < 0 || dx % REPLACE_COLUMN >= REPLACE_CELL + 1 || dy % REPLACE_ROW >= REPLACE_CELL + 1) {
        m_replacePressed = false;
        return;
    }
    // The avatars run down a column of two before the next column starts. A press at 150, 170 is
    // 90 and 70 into the grid, so column 1 and row 1 give n = 3, the fourth avatar.
    const int n = (dx / REPLACE_COLUMN) * 2 + dy / REPLACE_ROW;
    // The n-th custom avatar other than the selected one.
    int seen = 0;
    for (int i = 0; i < m_gl_user->getNumberAvatarList(); ++i) {
        // The same test as in PaintReplace. If one of them changed alone, a touch would delete
        // another avatar than the one drawn there.
        if (AvatarPicker::IsStock(m_gl_user->getUserAvatarId(i)) || i == m_selectedAvatar)
            continue;
        if (seen++ == n) {
            m_gl_user->sendDelCustomAvatar(m_gl_user->getUserAvatarId(i));
            m_replacing = true;
            Wait(VIEW_AVATARS);
            return;
        }
    }
    m_replacePressed = false;
}

void LumoraStateProfile::HandleEvent(lumora::_event event)
{
    switch (m_view) {
    case VIEW_MAIN:
        if (!m_mainMenu->HandleEvent(event))
            LumoraState::HandleEvent(event);
        break;
    case VIEW_AVATARS:
        HandleAvatarPicker(event);
        break;
    case VIEW_COUNTRIES:
        if (!m_countryPicker.HandleEvent(event))
            LumoraState::HandleEvent(event);
        break;
    case VIEW_PASSWORD:
        if (!m_passwordMenu->HandleEvent(event))
            LumoraState::HandleEvent(event);
        break;
    case VIEW_QUESTION:
        // The screen's own menu gets no events here, so the question has to be answered with its
        // own buttons.
        m_confirmMenu->HandleEvent(event);
        break;
    case VIEW_REPLACE:
        HandleReplace(event);
        break;
    case VIEW_WAIT:
        // Only Back answers: it gives the wait up.
        m_menu->HandleEventFor(event, ID_BACK);
        break;
    case VIEW_BOX:
        // The box closes on the release, so the press and hold before it have no effect on the
        // view beneath.
        if (event.type != lumora::_event::TYPE_RELEASE)
            break;
        if (m_passwordDone) {
            m_passwordDone = false;
            // Kept: the back button keeps the password view's title.
            EnableGo(true);
            m_view = VIEW_MAIN;
        } else {
            m_view = m_returnView;
            if (isAvatarChanged && m_view == VIEW_AVATARS && pPicBuf && iPicLength > 0 && m_gl_user)
                ClosePhotoBox();
        }
        break;
    default:
        break;
    }
}

// Painting

void LumoraStateProfile::Masked(const char* text, char* out, int room)
{
    // Writes one star per character, not per byte: bytes of the form 10xxxxxx continue a UTF-8
    // character and are skipped, so a two-byte letter gives one star. Stops at room - 1 stars to
    // keep the terminator inside.
    int n = 0;
    for (const char* c = text ? text : ""; *c && n < room - 1; ++c)
        if ((static_cast<unsigned char>(*c) & 0xC0) != 0x80)
            out[n++] = '*';
    out[n] = '\0';
}

void LumoraStateProfile::Paint()
{
    if (!m_handler)
        return;
    m_handler->ClearScreen();
    switch (m_view) {
    case VIEW_WAIT:
        // The wait and the box have no page of their own, so the view they return to is drawn
        // first and they go on top.
        PaintView(m_returnView);
        PaintLoading();
        break;
    case VIEW_BOX:
        PaintView(m_returnView);
        m_messageBox->Repaint(m_handler);
        break;
    default:
        PaintView(m_view);
        break;
    }
}

void LumoraStateProfile::PaintView(int view)
{
    switch (view) {
    case VIEW_MAIN:
        PaintMain();
        break;
    case VIEW_AVATARS:
        PaintPickerFrame(STRING_AVATARS_TITLE);
        m_avatarPicker.Paint(*this, g_pAvatarImage, m_gl_user ? m_gl_user->getUserName() : "");
        LumoraState::Paint();
        break;
    case VIEW_COUNTRIES:
        PaintPickerFrame(STRING_COUNTRIES_TITLE);
        m_countryPicker.Paint(*this);
        LumoraState::Paint();
        break;
    case VIEW_PASSWORD:
        PaintPassword();
        break;
    case VIEW_QUESTION:
        // The avatar view is drawn again, darkened by PaintDim, and the question and its buttons
        // come last so that they stay bright.
        PaintView(VIEW_AVATARS);
        PaintDim();
        m_messageBox->Repaint(m_handler);
        m_confirmMenu->Repaint(m_handler);
        break;
    case VIEW_REPLACE:
        PaintReplace();
        break;
    default:
        break;
    }
}

void LumoraStateProfile::PaintDim()
{
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE);
    if (!g || !sprite)
        return;
    // Blending is on just for the dimming frame and is turned off again, so what is drawn
    // afterwards is not affected by it.
    g->EnableTextureBlend(true);
    g->SetARGBColor(DIM_COLOUR);
    sprite->PaintFrame(g, BACKGROUND_FRAME, 0, 0, 0);
    g->EnableTextureBlend(false);
}

void LumoraStateProfile::PaintPickerFrame(int title)
{
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    if (CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE))
        for (int frame : {BACKGROUND_FRAME, PANEL_FRAME, PICKER_FRAME})
            sprite->PaintFrame(g, frame, 0, 0, 0);
    if (CLumoraFont* font = m_handler->GetFont(2))
        font->DrawString(g, text(title), PAGE_TITLE_X, PAGE_TITLE_Y, ANCHOR_LEFT_MIDDLE);
}

void LumoraStateProfile::PaintMain()
{
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE);
    if (!g)
        return;
    if (sprite)
        for (int frame : {BACKGROUND_FRAME, PANEL_FRAME})
            sprite->PaintFrame(g, frame, 0, 0, 0);
    if (CLumoraFont* font = m_handler->GetFont(1))
        font->DrawString(g, text(STRING_PROFILE_TITLE), PAGE_TITLE_X, PAGE_TITLE_Y, ANCHOR_LEFT_MIDDLE);

    // The picker's pictures are reached by list index. With no index the avatar image already
    // loaded for the account is drawn.
    PaintAvatar(m_selectedAvatar < 0 ? g_pAvatarImage : m_avatarPicker.GetPicture(m_selectedAvatar), 23, 28, 92, 92);
    if (CLumoraASprite* flags = m_handler->GetASprite(FLAG_SPRITE)) {
        // The vertical factor turns a height of 53 into 26, the height of the edit button beside
        // the flag. EndScale must follow, or the rest of the page would be drawn scaled.
        g->BeginScale(0.5f, 26.0f / 53.0f, 320, 80);
        flags->PaintFrame(g, m_countryIndex, 320, 80, 0);
        g->EndScale();
    }
    if (sprite)
        for (int y : {135, 169, 203, 237})
            sprite->PaintFrame(g, SEPARATOR_FRAME, 0, y, 0);
    if (CLumoraFont* labels = m_handler->GetFont(6)) {
        labels->DrawString(g, text(STRING_PROFILE_NAME), 23, 154, ANCHOR_LEFT_MIDDLE);
        labels->DrawString(g, text(STRING_PROFILE_PASSWORD), 23, 188, ANCHOR_LEFT_MIDDLE);
        labels->DrawString(g, text(STRING_EMAIL), 23, 222, ANCHOR_LEFT_MIDDLE);
        char stars[EMAIL_SIZE];
        // Shows the password the account holds, not the one being typed in the password view, so
        // the stars change once the service has accepted a new one.
        Masked(m_gl_user ? m_gl_user->getPassword() : "", stars, sizeof stars);
        labels->DrawString(g, stars, 120, 188, ANCHOR_LEFT_MIDDLE, VALUE_WIDTH);
        labels->DrawString(g, m_email, 120, 222, ANCHOR_LEFT_MIDDLE, VALUE_WIDTH);
    }
    if (CLumoraFont* nameFont = m_handler->GetFont(0))
        nameFont->DrawString(g, m_userName, 120, 154, ANCHOR_LEFT_MIDDLE, VALUE_WIDTH);
    m_mainMenu->Repaint(m_handler);
    LumoraState::Paint();
}

void LumoraStateProfile::PaintPassword()
{
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    if (!g)
        return;
    if (CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE))
        for (int frame : {BACKGROUND_FRAME, PANEL_FRAME})
            sprite->PaintFrame(g, frame, 0, 0, 0);
    if (CLumoraFont* font = m_handler->GetFont(2))
        font->DrawString(g, text(STRING_PASSWORD_TITLE), PAGE_TITLE_X, PAGE_TITLE_Y, ANCHOR_LEFT_MIDDLE);
    m_passwordMenu->Repaint(m_handler);
    if (CLumoraFont* font = m_handler->GetFont(3)) {
        const char* fields[] = {m_oldPassword, m_newPassword, m_confirmation};
        for (int n = 0; n < 3; ++n) {
            // The stars are placed from the item's own rectangle: for the first field x is 56 + 10
            // = 66 and y is 74 + 27 + 12 = 113, which lies within the field picture starting at
            // 96.
            const lumora::_TouchRect rect = m_passwordMenu->GetItemById(PASSWORD_FIELDS[n].id)->GetRect();
            char stars[NAME_SIZE];
            Masked(fields[n], stars, sizeof stars);
            font->DrawString(g, stars, rect.x + 10, rect.y + rect.height / 2 + 12, ANCHOR_MIDDLE);
        }
    }
    LumoraState::Paint();
}

void LumoraStateProfile::PaintReplace()
{
    // Draws the avatar view, dims it and lays the grid over it. Stock avatars and the selected one
    // are left out, so the avatar in use is not offered for deletion.
    PaintView(VIEW_AVATARS);
    PaintDim();
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    if (CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE))
        sprite->PaintFrame(g, REPLACE_FRAME, 0, 0, 0);
    if (CLumoraFont* font = m_handler->GetFont(6))
        font->DrawString(g, text(STRING_CHOOSE_TO_DELETE), 240, 70, ANCHOR_CENTRE);
    int n = 0;
    for (int i = 0; m_gl_user && i < m_gl_user->getNumberAvatarList(); ++i) {
        if (AvatarPicker::IsStock(m_gl_user->getUserAvatarId(i)) || i == m_selectedAvatar)
            continue;
        // n counts the avatars drawn, while i is the place in the whole list and finds the
        // picture. For n = 3, column 1 and row 1 give 78 + 60 = 138 across and 66 + 100 = 166
        // down.
        PaintAvatar(m_avatarPicker.GetPicture(i), (n / 2) * REPLACE_COLUMN + REPLACE_LEFT,
                    (n % 2) * REPLACE_ROW + REPLACE_TOP, REPLACE_CELL, REPLACE_CELL);
        ++n;
    }
}
