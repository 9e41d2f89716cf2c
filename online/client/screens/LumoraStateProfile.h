#pragma once

// The signed-in player's profile: avatar, country, user name, password,
// e-mail address and whether e-mails are welcome. Edits are made in local
// copies and go saves them with one request per change: the name (14), the
// e-mail, its flag and the country (82), the avatar (71), and at last the
// profile is fetched again (81). A changed name signs the chat in again and
// the screen closes once it is back. The avatar and the country are chosen
// in picker grids, the texts on the edit screen.

#include "client/screens/AvatarPicker.h"
#include "client/screens/CountryPicker.h"
#include "client/screens/LumoraState.h"

class LumoraStateProfile : public LumoraState
{
public:
    enum View
    {
        VIEW_MAIN = 1,
        VIEW_AVATARS = 2,
        VIEW_COUNTRIES = 3,
        VIEW_PASSWORD = 4,
        VIEW_QUESTION = 5,
        VIEW_REPLACE = 6,
        VIEW_WAIT = 7,
        VIEW_BOX = 8
    };
    // Main menu.
    static constexpr int ID_AVATAR = 2560;
    static constexpr int ID_COUNTRY = 2561;
    static constexpr int ID_NAME = 2562;
    static constexpr int ID_EMAIL = 2563;
    static constexpr int ID_PASSWORD = 2564;
    static constexpr int ID_EMAIL_FLAG = 2565;
    // Password menu.
    static constexpr int ID_OLD_PASSWORD = 2567;
    static constexpr int ID_NEW_PASSWORD = 2568;
    static constexpr int ID_CONFIRMATION = 2569;
    static constexpr int ID_CHANGE_PASSWORD = 2571;
    static constexpr int ID_YES = 1792;
    static constexpr int ID_NO = 1793;
    // Requests.
    static constexpr int REQUEST_CHANGE_NAME = 14;
    static constexpr int REQUEST_CHANGE_PASSWORD = 50;
    static constexpr int REQUEST_CHANGE_AVATAR = 71;
    static constexpr int REQUEST_USER_INFO = 81;
    static constexpr int REQUEST_UPDATE_INFO = 82;
    static constexpr int REQUEST_DOWNLOAD_AVATAR = 101;
    static constexpr int REQUEST_DELETE_AVATAR = 102;
    static constexpr int REQUEST_AVATAR_LIST = 103;
    // Text sizes with their terminating zero.
    static constexpr int AVATAR_ID_SIZE = 32;
    static constexpr int EMAIL_SIZE = 128;
    static constexpr int NAME_SIZE = 16;
    // Custom avatars beyond which a new photo asks for one to go.
    static constexpr int MAX_CUSTOM_AVATARS = 9;

    explicit LumoraStateProfile(LumoraStateHandler* handler);
    ~LumoraStateProfile() override;

    void OnMenuItemClicked(int itemId) override;
    void OnRequestSuccess(int requestId, const char* text, int length) override;
    void OnRequestFailure(int requestId, int code) override;
    void OnChatConnected() override;
    void HandleEvent(lumora::_event event) override;
    // Back from the edit screen: the avatar downloads go on.
    void SwitchState() override;
    void Paint() override;
    void UpdateAnimation() override;
    int State() override { return STATE_PROFILE; }
    bool IsProcess() override { return m_view == VIEW_WAIT; }

    // Fails with the error box on an empty name (46), an empty e-mail (54),
    // a blank in the e-mail (55) or a name with other than letters, digits
    // and '_' (1003).
    bool CheckProfile();
    // Each returns whether it sent its request.
    bool SendChangeUsername();
    bool SendChangeUserInfo();
    bool SendChangeAvatar();
    void SetEmailFlag(bool flag);

    int GetView() const { return m_view; }
    int GetReturnView() const { return m_returnView; }
    const char* GetUserName() const { return m_userName; }
    const char* GetEmail() const { return m_email; }
    bool GetEmailFlag() const { return m_emailFlag; }
    int GetCountryIndex() const { return m_countryIndex; }
    const char* GetAvatarId() const { return m_avatarId; }
    int GetSelectedAvatar() const { return m_selectedAvatar; }
    bool IsPasswordDone() const { return m_passwordDone; }
    // The text buffers the edit screen fills.
    char* UserNameBuffer() { return m_userName; }
    char* EmailBuffer() { return m_email; }
    char* OldPasswordBuffer() { return m_oldPassword; }
    char* NewPasswordBuffer() { return m_newPassword; }
    char* ConfirmationBuffer() { return m_confirmation; }
    AvatarPicker& GetAvatarPicker() { return m_avatarPicker; }
    CountryPicker& GetCountryPicker() { return m_countryPicker; }
    LumoraMenu* GetMainMenu() const { return m_mainMenu; }
    LumoraMenu* GetPasswordMenu() const { return m_passwordMenu; }
    // One '*' per character: what the page shows of a password.
    static void Masked(const char* text, char* out, int room);

    // The custom-photo path: a photo source of the platform would put a PNG
    // picture here and set the flag. None exists on this system.
    static bool isAvatarChanged;
    static char* pPicBuf;
    static int iPicLength;

private:
    void BuildMainMenu();
    void BuildPasswordMenu();
    void ShowBox(int title, const char* text, int returnView);
    void ShowError(int code, int returnView);
    void Wait(int returnView);
    // Back during a wait: the request is given up, and the page goes where
    // Back goes from the view beneath.
    void BackWhileWaiting();
    // The first of the savers that sends, else the profile fetch.
    void ContinueSave(bool fromName, bool fromInfo);
    void NameChanged();
    void AvatarListArrived();
    void LeavePasswordView();
    void ChangePassword();
    void EditText(int title, char* buffer, bool masked, int limit);
    void ClosePhotoBox();
    int CustomAvatarCount() const;
    void HandleReplace(lumora::_event event);
    void HandleAvatarPicker(lumora::_event event);
    void PaintView(int view);
    void PaintMain();
    void PaintPassword();
    void PaintPickerFrame(int title);
    void PaintReplace();
    void PaintDim();

    lumora::_TouchRect m_landingRect;
    lumora::_TouchRect m_landingRectCopy;
    LumoraMenu* m_mainMenu;
    LumoraMenu* m_passwordMenu;
    LumoraMenu* m_confirmMenu;
    // 1..83, or 0 (the neutral flag) while the account holds a code the table lacks.
    int m_countryIndex;
    char m_avatarId[AVATAR_ID_SIZE];
    int m_selectedAvatar;
    char m_email[EMAIL_SIZE];
    char m_userName[NAME_SIZE];
    bool m_emailFlag;
    char m_oldPassword[NAME_SIZE];
    char m_newPassword[NAME_SIZE];
    char m_confirmation[NAME_SIZE];
    bool m_passwordDone;
    bool m_nameChanged;
    int m_view;
    int m_returnView;
    AvatarPicker m_avatarPicker;
    CountryPicker m_countryPicker;
    bool m_uploading;
    // The replace view's press.
    int m_replacePressX;
    int m_replacePressY;
    bool m_replacePressed;
    // A custom avatar is deleted to make room for the photo.
    bool m_replacing;
    // The question asks whether to make room for the photo.
    bool m_photoQuestion;
};
