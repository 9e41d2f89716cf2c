#pragma once

// The client's first screen, at the bottom of the stack for the whole run:
// the sign-in page, the account page, the forgotten-password page, the
// service terms, a waiting page and a message over the page below it. It
// signs in by itself with a remembered password, and after a sign-in runs
// the chain of requests that prepares the session, then pushes the menu once
// the chat is connected.

#include "client/screens/LumoraState.h"
#include "client/session/LoginChain.h"

class LumoraMenu;

// The country code a registration sends; "US" when nothing set it.
extern char lmo_country[4];

class LumoraStateLogin : public LumoraState
{
public:
    enum OnlineSubState
    {
        SUB_SIGN_IN = 1,
        SUB_CREATE = 2,
        SUB_FORGOTTEN = 3,
        SUB_WAITING = 4,
        SUB_TERMS = 5,
        SUB_MESSAGE = 6
    };

    // Menu item ids.
    static constexpr int ID_SIGN_IN = 256;
    static constexpr int ID_FORGOTTEN = 257;
    static constexpr int ID_CREATE_PAGE = 258;
    static constexpr int ID_EDIT_NAME = 259;
    static constexpr int ID_EDIT_PASSWORD = 260;
    static constexpr int ID_REMEMBER = 261;
    static constexpr int ID_CREATE = 512;
    static constexpr int ID_CREATE_NAME = 513;
    static constexpr int ID_CREATE_EMAIL = 514;
    static constexpr int ID_CREATE_PASSWORD = 515;
    static constexpr int ID_CREATE_CONFIRM = 516;
    static constexpr int ID_EMAIL_FLAG = 517;
    static constexpr int ID_ACCEPT = 518;
    static constexpr int ID_CONTINUE = 519;
    static constexpr int ID_FORGOTTEN_NAME = 768;

    // Local validation errors.
    static constexpr int ERROR_NO_NAME = 46;
    static constexpr int ERROR_NO_PASSWORD = 47;
    static constexpr int ERROR_NO_EMAIL = 54;
    static constexpr int ERROR_BAD_EMAIL = 55;
    static constexpr int ERROR_PASSWORDS_DIFFER = 1000;
    static constexpr int ERROR_BAD_CHARACTERS = 1003;
    static constexpr int ERROR_NO_ACCOUNT_PASSWORD = 1004;
    // The message when the chat server could not be reached after a sign-in.
    static constexpr int STRING_CHAT_UNREACHABLE = 245;

    static constexpr int NAME_ROOM = 16;
    static constexpr int EMAIL_ROOM = 128;
    // The terms' text area: text taller than it scrolls.
    static constexpr int TERMS_X = 30;
    static constexpr int TERMS_Y = 60;
    static constexpr int TERMS_WIDTH = 415;
    static constexpr int TERMS_HEIGHT = 160;
    // A coasting text stops this far before its end (a drag stops at 160).
    static constexpr int TERMS_COAST_END = 188;

    explicit LumoraStateLogin(LumoraStateHandler* handler);
    ~LumoraStateLogin() override;

    void OnMenuItemClicked(int itemId) override;
    void OnRequestSuccess(int requestId, const char* text, int length) override;
    void OnRequestFailure(int requestId, int code) override;
    void OnChatConnected() override;
    void OnChatDisconnect(int error) override;
    void HandleEvent(lumora::_event event) override;
    void SwitchState() override;
    void Paint() override;
    void UpdateAnimation() override;
    int State() override { return STATE_LOGIN; }
    bool IsProcess() override { return m_subState == SUB_WAITING; }

    void SetSubState(int subState);
    int GetSubState() const { return m_subState; }
    int GetPrevSubState() const { return m_prevSubState; }
    int GetErrorCode() const { return m_errorCode; }
    void SetRememberMe(bool remember);
    void SetEmailFlag(bool flag);
    bool GetEmailFlag() const { return m_emailFlag; }
    void LoadProfile();
    void SaveProfile();
    // Back on the sign-in page after a lost connection: the saved account
    // fills the fields again (its password only when remembered), without
    // signing in by itself.
    void ShowAfterDrop();

    const char* GetUserName() const { return m_name; }
    const char* GetPassword() const { return m_password; }
    const char* GetEmail() const { return m_email; }
    // Tests and the run fill the fields as the edit screen would.
    void SetFields(const char* name, const char* password, const char* confirmation, const char* email);
    int GetRequestStartTime() const { return m_requestStartTime; }
    const LoginChain& GetChain() const { return m_chain; }
    bool IsTermsAccepted() const { return m_termsAccepted; }
    int GetTermsScroll() const { return m_scrollPos; }
    int GetTermsTextHeight() const { return m_textHeight; }
    LumoraMenu* GetPageMenu(int subState) const;
    bool IsAskingToSignIn() const { return m_askSignIn; }

    // The service's code of a client language index.
    static const char* ServerLanguage(int languageIndex);

    LumoraStateLogin(const LumoraStateLogin&) = delete;
    LumoraStateLogin& operator=(const LumoraStateLogin&) = delete;

private:
    void BuildSignInMenu();
    void BuildCreateMenu();
    void BuildForgottenMenu();
    void BuildTermsMenu();
    void AddField(LumoraMenu* menu, int id, int label, int x, int y, int width, int height);
    void AddTickBox(LumoraMenu* menu, int id, int label, int x, int y, int width, int height, bool ticked);
    void Tick(LumoraMenu* menu, int id, bool ticked);
    void Push(LumoraState* screen);
    void PushEdit(int title, char* buffer, bool masked, int limit);
    void SendLogin();
    void SendCreate();
    void CheckCreate();
    void ShowError(int code);
    void StartWaiting();
    // Back while waiting: the waits end, a session the service accepted is
    // signed out in the background, and the page goes at once where Back
    // goes from the page beneath.
    void BackWhileWaiting();
    void GoBackFrom(int page);
    // Ends the sign-in's waits on the other components and the chat, and
    // signs out a session the service accepted without waiting for it.
    void AbandonSignIn();
    void LayoutTerms();
    void SetContinueEnabled(bool enabled);
    void ScrollTermsTo(int position);
    void HandleTermsEvent(lumora::_event event);
    void HandleMessageEvent(lumora::_event event);
    void CoastTerms();
    void PaintPage(int subState);
    void PaintFields(int subState);
    void PaintFieldBoxes(int subState);
    void PaintTerms();
    void PaintFieldText(const char* text, bool masked, int x, int y, int height);

    char m_name[NAME_ROOM] = {};
    char m_password[NAME_ROOM] = {};
    char m_confirmation[NAME_ROOM] = {};
    char m_email[EMAIL_ROOM] = {};
    bool m_emailFlag = false;
    LumoraMenu* m_signInMenu = nullptr;
    LumoraMenu* m_createMenu = nullptr;
    LumoraMenu* m_forgottenMenu = nullptr;
    LumoraMenu* m_confirmMenu = nullptr;
    LumoraMenu* m_termsMenu = nullptr;
    bool m_askSignIn = false;
    bool m_passwordRetrieved = false;
    int m_errorCode = 0;
    int m_subState = 0;
    int m_prevSubState = 0;
    // -1 while no request is pending: replies then come too late.
    int m_requestStartTime = -1;
    bool m_termsAccepted = false;
    LoginChain m_chain;
    // The terms page's scrolling.
    int m_textHeight = 0;
    int m_thumbLength = 0;
    int m_scrollPos = 0;
    int m_prevScrollPos = 0;
    int m_lastY = 0;
    int m_velocity = 0;
    bool m_dragText = false;
    bool m_dragThumb = false;
};
