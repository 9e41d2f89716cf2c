/*
 * Signs the player in, registers accounts and asks for forgotten passwords, as one screen whose
 * sub-states are its pages. Menu clicks check the typed fields, send a request and enter
 * SUB_WAITING; replies the screen does not handle itself go to m_chain, whose steps lead to the
 * terms page or on through further requests until the chat connects and the menu screen is pushed.
 * The pages share one set of field buffers, which SetSubState clears or keeps according to the
 * page left. m_prevSubState names the page painted beneath a wait or a message and returned to
 * afterwards, and m_requestStartTime is -1 while no reply is awaited.
 */
#include "client/screens/LumoraStateLogin.h"

#include "client/app/CLumora.h"
#include "client/app/LumoraStateHandler.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/graphics/CLumoraFont.h"
#include "client/graphics/CLumoraGraphics.h"
#include "client/screens/LumoraStateEdit.h"
#include "client/screens/LumoraStateMenu.h"
#include "client/screens/LumoraStateProfile.h"
#include "client/screens/ScreenBasics.h"
#include "client/screens/ScreenIds.h"
#include "client/text/ServerLanguage.h"
#include "client/text/StringManager.h"
#include "client/ui/CLumoraMessageBox.h"
#include "client/ui/LumoraMenu.h"
#include "client/ui/LumoraMenuItem.h"
#include "client/ui/ScreenArt.h"

#include "services/chat/KorvoChat.h"
#include "services/korvo/KVApi.h"
#include "services/korvo/KorvoLogin.h"
#include "services/korvo/KorvoMessage.h"
#include "services/korvo/KorvoUser.h"
#include "services/korvo/KorvoUserFriend.h"

#include <algorithm>
#include <cstring>

// The country sent with a new account: room for three characters and the terminating zero.
// SendCreate writes US into it when it is empty, and that value then stays for later
// registrations.
char lmo_country[4] = "";

namespace {
const int LANGUAGE_COUNT = 6;

// Requests the screen handles besides the chain.
const int REQUEST_RELOAD = 1;
const int REQUEST_REGISTER = 11;
const int REQUEST_RETRIEVE_PASSWORD = 52;
// Failures after which nothing more than the message happens.
const int QUIET_FAILURES[] = {11, 15, 52, 67, 70, 73, 74, 81, 98, 99};

// Pictures of the pages: backgrounds carry their own positions.
const int FRAME_HEADER = 14;
const int FRAME_LOGO = 31;
const int FRAME_SIGN_IN_FIELDS = 108;
const int FRAME_CREATE_FIELDS = 15;
const int FRAME_FIELD_BOX = 83;
const int FRAME_TERMS_PAGE = 96;
const int FRAME_SCROLL_TRACK = 95;
const int FRAME_SCROLL_THUMB = 98;
const int FRAME_TICKED = 16;
const int FRAME_UNTICKED = 17;
const int FRAME_TICK_HIGHLIGHT = 18;
const int FRAME_GO_RETRIEVE = 84;
const int FRAME_GO_RETRIEVE_PRESSED = 85;
const int FRAME_CONTINUE = 209;
const int FRAME_CONTINUE_DISABLED = 211;

// Texts.
const int STRING_SIGN_IN = 6;
const int STRING_FORGOTTEN = 7;
const int STRING_FORGOTTEN_HELP = 8;
const int STRING_CREATE = 15;
const int STRING_NAME = 4;
const int STRING_PASSWORD = 5;
const int STRING_REMEMBER = 46;
const int STRING_NEW_NAME = 10;
const int STRING_NEW_EMAIL = 11;
const int STRING_NEW_PASSWORD = 12;
const int STRING_NEW_CONFIRMATION = 13;
const int STRING_ACCEPT = 203;
const int STRING_RETRIEVE_TITLE = 42;
const int STRING_REGISTERED = 205;
const int STRING_PASSWORD_SENT = 186;

// Fonts.
const int FONT_FIELD = 3;
// The page's buttons' labels where a word is wider than the button in its
// own font.
const int FONT_NARROW_LABEL = 10;
const int FONT_SIGN_IN = 5;
const int FONT_TERMS = 6;
const int FONT_HELP = 3;
const int FIELD_TEXT_INSET = 10;
// A field holds its title in its top band and, under it, the typed text,
// in a box on the pages whose fields have one: a title above the field
// would run into the panels around the fields.
const int FIELD_TITLE_TOP = 3;
const int FIELD_TITLE_BAND = 21;

// The middle of a field's part under its title, where its text and box lie.
int FieldValueMiddle(int y, int height)
{
    // The title band takes the top 21 pixels and the rest belongs to the value. For the sign-in
    // name field, y 92 and height 53, the value lies from 113 to 145 and its middle is 92 + 74 / 2
    // = 129.
    return y + (FIELD_TITLE_BAND + height) / 2;
}

// The terms page.
const int TERMS_THUMB_X = 436;
// The touch square is 30 pixels high, so with the thumb at the top its middle is 49 + 15 = 64,
// next to THUMB_DRAG_Y. Pressing the middle of the thumb therefore hardly moves the text; change
// these values together.
const int THUMB_TOUCH_Y = 49;
const int THUMB_TOUCH_SIZE = 30;
const int THUMB_DRAG_Y = 65;
const int THUMB_PAINT_X = 442;
const int THUMB_PAINT_Y = 55;
const int THUMB_MIN_LENGTH = 10;
const int TRACK_X = 448;
const int TRACK_Y = 65;
// The square of the 160-pixel text area. Divided by the text's height it gives the thumb's share
// of the track: a text of 640 pixels gets a thumb of 40, a quarter of the area, just as a quarter
// of the text is in view.
const int THUMB_SCALE = 25600;
const int COAST_FRICTION = 5;

// Copies at most room - 1 characters and takes null as an empty text. strncpy leaves out the
// terminating zero when the source fills the space, so the last byte is set by hand; room must be
// at least 1.
void copyField(char* out, const char* in, int room)
{
    std::strncpy(out, in ? in : "", static_cast<size_t>(room - 1));
    out[room - 1] = '\0';
}
} // namespace

// The order matters: entering the sign-in page can clear the name and password, so the saved
// profile is loaded after it. A saved name with a password is sent at once and the screen opens
// waiting; otherwise the player starts with an empty password.
LumoraStateLogin::LumoraStateLogin(LumoraStateHandler* handler)
    : LumoraState(handler, true), m_chain(LoginChain::Services())
{
    EnableGo(false);
    SetSubState(SUB_SIGN_IN);
    m_messageBox = new CLumoraMessageBox("", "");
    m_chain.SetTimeStamp(0);
    LoadProfile();
    // For this moment the flag means that a password was saved, which is what decides on the
    // automatic sign-in below.
    SetRememberMe(m_password[0] != '\0');
    m_requestStartTime = -1;
    if (m_bAutoLogin && m_name[0]) {
        SendLogin();
        StartWaiting();
    } else {
        m_password[0] = '\0';
    }
    // The box starts ticked on every visit, whatever the file said.
    SetRememberMe(true);
    m_confirmMenu = CLumoraMessageBox::GenerateConfirmMenu(this);
    // Built here and not on the first visit like the other pages' menus: SetContinueEnabled uses
    // it without a null check as soon as the terms page is entered.
    BuildTermsMenu();
}

LumoraStateLogin::~LumoraStateLogin()
{
    delete m_signInMenu;
    delete m_createMenu;
    delete m_forgottenMenu;
    delete m_confirmMenu;
    delete m_termsMenu;
}

// Indices 0 to 5 pick their own entry; anything else, such as -1 or 6, falls back to the first
// one.
const char* LumoraStateLogin::ServerLanguage(int languageIndex)
{
    return languageIndex >= 0 && languageIndex < LANGUAGE_COUNT ? LANG_FOR_SERVER[languageIndex] : LANG_FOR_SERVER[0];
}

// Overwrites all four field buffers. A null argument empties its field, and a text too long for
// its buffer is cut.
void LumoraStateLogin::SetFields(const char* name, const char* password, const char* confirmation, const char* email)
{
    copyField(m_name, name, NAME_ROOM);
    copyField(m_password, password, NAME_ROOM);
    copyField(m_confirmation, confirmation, NAME_ROOM);
    copyField(m_email, email, EMAIL_ROOM);
}

// Null for SUB_WAITING and SUB_MESSAGE, which have no page of their own, and for a page not
// visited yet, since SetSubState builds these menus on first entry.
LumoraMenu* LumoraStateLogin::GetPageMenu(int subState) const
{
    switch (subState) {
    case SUB_SIGN_IN:
        return m_signInMenu;
    case SUB_CREATE:
        return m_createMenu;
    case SUB_FORGOTTEN:
        return m_forgottenMenu;
    case SUB_TERMS:
        return m_termsMenu;
    default:
        return nullptr;
    }
}

// Menus.

void LumoraStateLogin::AddField(LumoraMenu* menu, int id, int label, int x, int y, int width, int height)
{
    // The menu item gives the field its touch area and title only. The typed text is painted apart
    // by PaintFieldText, which repeats this position, so a field moved here must be moved in
    // PaintFields too.
    menu->AddMenuItem(this, id, text(label), lumora::_TouchRect::Of(x, y, width, height));
    LumoraMenuItem* item = menu->GetItemById(id);
    item->SetFont(FONT_FIELD, -1);
    item->SetTitlePos(FIELD_TEXT_INSET, FIELD_TITLE_TOP, ANCHOR_TOP_LEFT, width - 2 * FIELD_TEXT_INSET);
}

// The box is a square as wide as the item is high, and the label starts 8 pixels after it. With a
// height of 25 and a width of 210 the label begins at 33 and has 177 pixels of room. The whole
// item, label included, takes the touch.
void LumoraStateLogin::AddTickBox(LumoraMenu* menu, int id, int label, int x, int y, int width, int height, bool ticked)
{
    menu->AddMenuItem(this, id, text(label), lumora::_TouchRect::Of(x, y, width, height));
    LumoraMenuItem* item = menu->GetItemById(id);
    item->SetFont(FONT_FIELD, -1);
    item->SetTitlePos(height + 8, height / 2, ANCHOR_LEFT_MIDDLE, width - height - 8);
    item->SetSelPic(MENU_SPRITE, FRAME_TICK_HIGHLIGHT, x - 5, y - 5);
    Tick(menu, id, ticked);
}

// Does nothing without a menu or item, so the flags can be set before the page that shows them has
// been built. The picture is placed at the item's own corner, unlike the page buttons, whose
// frames carry their positions.
void LumoraStateLogin::Tick(LumoraMenu* menu, int id, bool ticked)
{
    LumoraMenuItem* item = menu ? menu->GetItemById(id) : nullptr;
    if (!item)
        return;
    const lumora::_TouchRect rect = item->GetRect();
    item->SetPic(MENU_SPRITE, ticked ? FRAME_TICKED : FRAME_UNTICKED, rect.x, rect.y);
}

void LumoraStateLogin::BuildSignInMenu()
{
    m_signInMenu = new LumoraMenu(0, 0);
    const struct {
        int id, label, x, y, width, height, frame, font;
    } buttons[] = {{ID_SIGN_IN, STRING_SIGN_IN, 174, 250, 163, 63, 25, FONT_SIGN_IN},
                   {ID_CREATE_PAGE, STRING_CREATE, 341, 249, 62, 65, 27, FONT_FIELD},
                   {ID_FORGOTTEN, STRING_FORGOTTEN, 406, 249, 66, 65, 29, FONT_FIELD}};
    for (const auto& b : buttons) {
        m_signInMenu->AddMenuItem(this, b.id, text(b.label), lumora::_TouchRect::Of(b.x, b.y, b.width, b.height));
        LumoraMenuItem* item = m_signInMenu->GetItemById(b.id);
        item->SetPic(MENU_SPRITE, b.frame, 0, 0);
        // A button's pressed picture is the frame right after its normal one, so the table needs
        // only the first.
        item->SetSelPic(MENU_SPRITE, b.frame + 1, 0, 0);
        item->SetFont(b.font, -1);
        item->SetNarrowFont(FONT_NARROW_LABEL);
        item->SetTitlePos(b.width / 2, b.height / 2, ANCHOR_CENTRE, b.width - 4);
    }
    AddTickBox(m_signInMenu, ID_REMEMBER, STRING_REMEMBER, 58, 210, 210, 25, m_bAutoLogin);
    AddField(m_signInMenu, ID_EDIT_NAME, STRING_NAME, 58, 92, 366, 53);
    AddField(m_signInMenu, ID_EDIT_PASSWORD, STRING_PASSWORD, 58, 149, 366, 53);
}

void LumoraStateLogin::BuildCreateMenu()
{
    m_createMenu = new LumoraMenu(0, 0);
    m_createMenu->AddMenuItem(this, ID_CREATE, text(STRING_CREATE), lumora::_TouchRect::Of(406, 249, 62, 65));
    LumoraMenuItem* create = m_createMenu->GetItemById(ID_CREATE);
    // The sign-in page's new-account pictures, moved to this page's button.
    create->SetPic(MENU_SPRITE, 27, 65, 0);
    // The offset of 65 is the distance from the sign-in page's button at x 341 to this one at 406;
    // both lie at y 249, so there is no vertical shift.
    create->SetSelPic(MENU_SPRITE, 28, 65, 0);
    create->SetFont(FONT_FIELD, -1);
    create->SetNarrowFont(FONT_NARROW_LABEL);
    create->SetTitlePos(31, 32, ANCHOR_CENTRE, 58);
    AddField(m_createMenu, ID_CREATE_NAME, STRING_NEW_NAME, 36, 98, 200, 48);
    AddField(m_createMenu, ID_CREATE_EMAIL, STRING_NEW_EMAIL, 243, 98, 200, 48);
    AddField(m_createMenu, ID_CREATE_PASSWORD, STRING_NEW_PASSWORD, 35, 155, 200, 48);
    AddField(m_createMenu, ID_CREATE_CONFIRM, STRING_NEW_CONFIRMATION, 243, 155, 200, 48);
    AddTickBox(m_createMenu, ID_EMAIL_FLAG, STRING_EMAIL_FLAG, 35, 207, 300, 25, m_emailFlag);
}

void LumoraStateLogin::BuildForgottenMenu()
{
    m_forgottenMenu = new LumoraMenu(0, 0);
    AddField(m_forgottenMenu, ID_FORGOTTEN_NAME, STRING_NAME, 55, 120, 366, 53);
}

void LumoraStateLogin::BuildTermsMenu()
{
    m_termsMenu = new LumoraMenu(0, 0);
    AddTickBox(m_termsMenu, ID_ACCEPT, STRING_ACCEPT, 90, 240, 370, 25, false);
    m_termsMenu->AddMenuItem(this, ID_CONTINUE, nullptr, lumora::_TouchRect::Of(355, 276, 113, 28));
    SetContinueEnabled(false);
}

void LumoraStateLogin::SetContinueEnabled(bool enabled)
{
    LumoraMenuItem* item = m_termsMenu->GetItemById(ID_CONTINUE);
    // Each art language has three frames in a row: normal, pressed and disabled. For language 0
    // they are 209, 210 and 211, for language 1 212, 213 and 214. A disabled button uses its one
    // frame for both pictures, so a touch does not change its look.
    const int frame = (enabled ? FRAME_CONTINUE : FRAME_CONTINUE_DISABLED) + 3 * artLanguage();
    item->SetPic(MENU_SPRITE, frame, 0, 0);
    item->SetSelPic(MENU_SPRITE, enabled ? frame + 1 : frame, 0, 0);
    item->SetEnable(enabled);
}

// Sets the flag and its tick together. The flag is also what SaveProfile hands over with the name
// and password.
void LumoraStateLogin::SetRememberMe(bool remember)
{
    m_bAutoLogin = remember;
    Tick(m_signInMenu, ID_REMEMBER, remember);
}

void LumoraStateLogin::SetEmailFlag(bool flag)
{
    // The box is built from m_emailFlag and changed only here, so an unchanged flag means that the
    // picture is right already.
    if (flag == m_emailFlag)
        return;
    m_emailFlag = flag;
    Tick(m_createMenu, ID_EMAIL_FLAG, flag);
}

// Fills the name and password buffers directly. The chain takes the saved time stamp only when the
// read returns 1; otherwise it keeps the one it has.
void LumoraStateLogin::LoadProfile()
{
    int stamp = 0;
    if (CLumora::ReadUserInfo(m_name, NAME_ROOM, m_password, NAME_ROOM, &stamp) == 1)
        m_chain.SetTimeStamp(stamp);
}

void LumoraStateLogin::SaveProfile()
{
    CLumora::SaveUserInfo(m_bAutoLogin, m_name, m_password, m_chain.GetTimeStamp());
}

// The fields are emptied by hand before the load, because SetSubState leaves them alone when the
// sign-in page is already on show or when a message is being left.
void LumoraStateLogin::ShowAfterDrop()
{
    SetSubState(SUB_SIGN_IN);
    m_requestStartTime = -1;
    m_name[0] = m_password[0] = '\0';
    LoadProfile();
    SetRememberMe(true);
}

// Sub-states.

void LumoraStateLogin::SetSubState(int subState)
{
    // Asking for the sub-state already on show changes nothing: no field is cleared and
    // m_prevSubState stays.
    if (subState == m_subState)
        return;
    // The page before the one being left, needed when a wait ends in a message. From sign-in to
    // waiting to message, the previous sub-state would become SUB_WAITING; this value puts
    // SUB_SIGN_IN back.
    const int before = m_prevSubState;
    m_prevSubState = m_subState;
    m_subState = subState;
    EnableGo(false);
    switch (subState) {
    case SUB_SIGN_IN:
        if (!m_signInMenu)
            BuildSignInMenu();
        // Closing a message keeps what the player typed, so that he can correct it. Coming from
        // any other sub-state starts with empty fields, which matters because the account and
        // password pages write to the same buffers.
        if (m_prevSubState != SUB_MESSAGE)
            m_name[0] = m_password[0] = '\0';
        break;
    case SUB_CREATE:
        if (!m_createMenu)
            BuildCreateMenu();
        // An account form is long to fill in, so neither an error message nor a wait empties it.
        // Coming from the terms page starts a new one.
        if (m_prevSubState != SUB_MESSAGE && m_prevSubState != SUB_WAITING) {
            m_name[0] = m_password[0] = m_confirmation[0] = m_email[0] = '\0';
            SetEmailFlag(false);
        }
        break;
    case SUB_FORGOTTEN:
        // This page sends with the base screen's go button, dressed here with its own pictures and
        // title. The EnableGo(false) above takes the button away again on every other page.
        EnableGo(true);
        if (LumoraMenuItem* go = m_menu->GetItemById(ID_GO)) {
            go->SetPic(0, FRAME_GO_RETRIEVE, 0, 0);
            go->SetSelPic(0, FRAME_GO_RETRIEVE_PRESSED, 0, 0);
            go->SetTitle(text(STRING_RETRIEVE_TITLE));
        }
        if (!m_forgottenMenu)
            BuildForgottenMenu();
        m_name[0] = '\0';
        break;
    case SUB_TERMS:
        // Each visit asks for consent anew: the tick is taken off and the continue button
        // disabled, whatever the last visit left. The layout then measures the chain's present
        // text, so that text must be in place before this page is entered.
        m_termsAccepted = false;
        Tick(m_termsMenu, ID_ACCEPT, false);
        SetContinueEnabled(false);
        LayoutTerms();
        break;
    case SUB_MESSAGE:
        // The box is filled from m_errorCode, so the code must be set before this sub-state is
        // entered. Messages that are not errors either assign m_subState directly or replace the
        // text afterwards.
        m_messageBox->SetTitle(text(STRING_ERROR_TITLE));
        m_messageBox->SetText(GetErrorString(m_errorCode));
        // Closing the message returns to the page that sent the request.
        if (m_prevSubState == SUB_WAITING)
            m_prevSubState = before;
        break;
    default:
        break;
    }
}

void LumoraStateLogin::StartWaiting()
{
    // The mask drops the sign bit, so a start time can never equal -1, the mark for no request.
    m_requestStartTime = static_cast<int>(lumora::KV_API_GET_TIME() & 0x7FFFFFFF);
    SetSubState(SUB_WAITING);
}

void LumoraStateLogin::ShowError(int code)
{
    m_errorCode = code;
    SetSubState(SUB_MESSAGE);
}

// Requests.

void LumoraStateLogin::SendLogin()
{
    // Sends the fields as they stand, together with the chain's time stamp, so it has to run
    // before a page change that clears them. The callers then enter the wait themselves.
    if (!m_gl_login)
        return;
    m_gl_login->SendLogin(m_name, m_password, m_chain.GetTimeStamp(), 1, 0,
                          g_pLumoraInstance ? g_pLumoraInstance->GetCreationText() : nullptr, ServerLanguage(language()),
                          g_pLumoraInstance ? g_pLumoraInstance->GetLoginText() : "");
}

void LumoraStateLogin::SendCreate()
{
    // The fallback needs three of the buffer's four bytes.
    if (!lmo_country[0])
        std::strcpy(lmo_country, "US");
    if (m_gl_user)
        m_gl_user->sendRegister(m_name, m_password, m_email, lmo_country, m_emailFlag ? 1 : 0,
                                g_pLumoraInstance ? g_pLumoraInstance->GetCreationText() : nullptr,
                                ServerLanguage(language()), g_pLumoraInstance ? g_pLumoraInstance->GetLoginText() : "");
    StartWaiting();
    m_prevSubState = SUB_CREATE;
}

// The first check that fails decides the message. With an empty name and two different passwords
// the player is told of the name alone, and of the passwords on the next try. Closing the message
// leaves the form filled in.
void LumoraStateLogin::CheckCreate()
{
    if (!m_name[0])
        ShowError(ERROR_NO_NAME);
    else if (!CheckInput(m_name) || !CheckInput(m_password) || !CheckInput(m_confirmation))
        ShowError(ERROR_BAD_CHARACTERS);
    else if (!m_password[0] || !m_confirmation[0])
        ShowError(ERROR_NO_ACCOUNT_PASSWORD);
    else if (std::strcmp(m_password, m_confirmation) != 0)
        ShowError(ERROR_PASSWORDS_DIFFER);
    else if (!m_email[0])
        ShowError(ERROR_NO_EMAIL);
    else if (!CheckEmail(m_email))
        ShowError(ERROR_BAD_EMAIL);
    else
        SendCreate();
}

// Hands the screen to the handler's stack. When the stack refuses it, the screen still belongs to
// this method and is deleted here.
void LumoraStateLogin::Push(LumoraState* screen)
{
    // A full stack keeps the screen below, which takes the services back.
    if (!m_handler->PushLumoraState(screen)) {
        delete screen;
        if (LumoraState* top = m_handler->GetCurState())
            top->RegisterOnlineObject();
    }
}

// The edit screen works on the given buffer itself, which is a member of this screen and so
// outlives it. The limit must be the buffer's size less one, to leave the terminating zero its
// place.
void LumoraStateLogin::PushEdit(int title, char* buffer, bool masked, int limit)
{
    if (m_handler)
        Push(new LumoraStateEdit(m_handler, text(title), buffer, masked, static_cast<unsigned>(limit)));
}

// Cases that break also reach the base screen's handler at the end; those that return have dealt
// with the click fully. Back relies on this: on an inner page it must not reach the base, which
// would leave the screen.
void LumoraStateLogin::OnMenuItemClicked(int itemId)
{
    switch (itemId) {
    case ID_SIGN_IN:
        if (!m_name[0])
            ShowError(ERROR_NO_NAME);
        else if (!m_password[0])
            ShowError(ERROR_NO_PASSWORD);
        else {
            SendLogin();
            StartWaiting();
        }
        break;
    case ID_CREATE_PAGE:
        // The account page is reached through the terms. This asks for their text, and ID_CONTINUE
        // on the terms page then opens SUB_CREATE.
        if (m_gl_user)
            m_gl_user->sendGetGeneralCondition(ServerLanguage(language()));
        m_requestStartTime = static_cast<int>(lumora::KV_API_GET_TIME() & 0x7FFFFFFF);
        m_prevSubState = SUB_SIGN_IN;
        m_subState = SUB_WAITING;
        break;
    case ID_FORGOTTEN:
        SetSubState(SUB_FORGOTTEN);
        break;
    case ID_REMEMBER:
        SetRememberMe(!m_bAutoLogin);
        break;
    case ID_EMAIL_FLAG:
        // No flag without an address.
        SetEmailFlag(!m_emailFlag && m_email[0]);
        break;
    case ID_CREATE:
        CheckCreate();
        break;
    case ID_GO:
        if (m_subState == SUB_FORGOTTEN) {
            if (!m_name[0])
                ShowError(ERROR_NO_NAME);
            else {
                if (m_gl_user)
                    m_gl_user->sendRetrievalPassword(m_name);
                StartWaiting();
            }
        }
        break;
    case ID_ACCEPT:
        m_termsAccepted = !m_termsAccepted;
        Tick(m_termsMenu, ID_ACCEPT, m_termsAccepted);
        SetContinueEnabled(m_termsAccepted);
        break;
    case ID_CONTINUE:
        // Two ways lead to the terms page. After a sign-in that found changed terms the
        // interrupted chain goes on from here; on the way to a new account the form comes next.
        if (m_chain.TermsChanged()) {
            m_chain.ContinueAfterTerms(m_name);
            m_requestStartTime = static_cast<int>(lumora::KV_API_GET_TIME() & 0x7FFFFFFF);
            SetSubState(SUB_WAITING);
        } else {
            SetSubState(SUB_CREATE);
        }
        break;
    case CLumoraMessageBox::ID_YES:
        // The sign-in uses the name and password still in the fields from the registration.
        // m_subState is assigned directly so that m_prevSubState stays SUB_CREATE, by which
        // OnChatConnected knows a new account.
        m_askSignIn = false;
        SendLogin();
        m_requestStartTime = static_cast<int>(lumora::KV_API_GET_TIME() & 0x7FFFFFFF);
        m_subState = SUB_WAITING;
        break;
    case CLumoraMessageBox::ID_NO:
        m_askSignIn = false;
        // Since the page left is a message, the new account's name and password stay filled in on
        // the sign-in page.
        SetSubState(SUB_SIGN_IN);
        break;
    case ID_BACK:
        if (m_subState == SUB_WAITING) {
            BackWhileWaiting();
            return;
        }
        if (m_subState == SUB_TERMS) {
            // Terms shown after a sign-in leave its session open: it goes.
            if (m_chain.TermsChanged())
                AbandonSignIn();
            // Cleared only after the test above has read it. Left set, a later visit to the terms
            // for a new account would continue the sign-in given up here instead of opening the
            // form.
            m_chain.ClearTermsChanged();
            SetSubState(SUB_SIGN_IN);
            return;
        }
        if (m_subState == SUB_CREATE || m_subState == SUB_FORGOTTEN) {
            SetSubState(SUB_SIGN_IN);
            return;
        }
        PaintLoading();
        break;
    case ID_EDIT_NAME:
    case ID_FORGOTTEN_NAME:
        PushEdit(STRING_NAME, m_name, false, NAME_ROOM - 1);
        break;
    case ID_CREATE_NAME:
        PushEdit(STRING_NEW_NAME, m_name, false, NAME_ROOM - 1);
        break;
    case ID_EDIT_PASSWORD:
        PushEdit(STRING_PASSWORD, m_password, true, NAME_ROOM - 1);
        break;
    case ID_CREATE_PASSWORD:
        PushEdit(STRING_NEW_PASSWORD, m_password, true, NAME_ROOM - 1);
        break;
    case ID_CREATE_CONFIRM:
        PushEdit(STRING_NEW_CONFIRMATION, m_confirmation, true, NAME_ROOM - 1);
        break;
    case ID_CREATE_EMAIL:
        PushEdit(STRING_NEW_EMAIL, m_email, false, EMAIL_ROOM - 1);
        break;
    default:
        break;
    }
    LumoraState::OnMenuItemClicked(itemId);
}

// Ends the wait first, so a reply that still comes in is dropped by OnRequestSuccess, then gives
// up the sign-in and goes back from the page beneath.
void LumoraStateLogin::BackWhileWaiting()
{
    const int page = m_prevSubState;
    m_requestStartTime = -1;
    AbandonSignIn();
    GoBackFrom(page);
}

void LumoraStateLogin::GoBackFrom(int page)
{
    switch (page) {
    case SUB_TERMS:
        m_chain.ClearTermsChanged();
        SetSubState(SUB_SIGN_IN);
        break;
    case SUB_CREATE:
    case SUB_FORGOTTEN:
        SetSubState(SUB_SIGN_IN);
        break;
    default:
        // Back from the sign-in page leaves the client.
        PaintLoading();
        // The base handler is called by name because OnMenuItemClicked returns right after
        // BackWhileWaiting and never reaches its own call.
        LumoraState::OnMenuItemClicked(ID_BACK);
        break;
    }
}

// Undoes whatever part of a sign-in has been reached: the request, the chat's sign-in, then the
// service's session or the sign-in call still out. Only one of the last two applies. Another kind
// of request on the login service is not cancelled here.
void LumoraStateLogin::AbandonSignIn()
{
    CancelRequest();
    if (m_gl_chat && m_gl_chat->IsSigningIn())
        m_gl_chat->Logout();
    if (!m_gl_login)
        return;
    // A session the service took is signed out once, without waiting.
    if (SignOutInBackground())
        return;
    // A sign-in still out opened no session the page knows of: it is dropped.
    if (m_gl_login->IsBusy() && m_gl_login->GetRequestId() == LoginChain::SIGN_IN)
        m_gl_login->Cancel();
}

// Replies.

void LumoraStateLogin::OnRequestSuccess(int requestId, const char* text, int length)
{
    // A failure or time-out was shown already: this reply comes too late.
    if (m_requestStartTime == -1)
        return;
    // Replies the page answers itself return from the switch; all others fall through to the
    // chain. The parameter named text hides the function that looks strings up, hence the ::text
    // in these cases.
    switch (requestId) {
    case REQUEST_REGISTER:
        m_messageBox->SetTitle(::text(STRING_INFORMATION_TITLE));
        m_messageBox->SetText(::text(STRING_REGISTERED));
        m_messageBox->SetButtonType(1);
        // m_subState is assigned directly, because SetSubState would overwrite the title and text
        // just set with those of an error. m_askSignIn puts the yes and no buttons under the
        // message.
        m_subState = SUB_MESSAGE;
        m_prevSubState = SUB_CREATE;
        m_askSignIn = true;
        m_requestStartTime = -1;
        m_chain.CacheTermsVersion(m_name);
        return;
    case REQUEST_RETRIEVE_PASSWORD:
        m_messageBox->SetTitle(::text(STRING_INFORMATION_TITLE));
        m_messageBox->SetText(::text(STRING_PASSWORD_SENT));
        m_subState = SUB_MESSAGE;
        m_prevSubState = SUB_FORGOTTEN;
        m_passwordRetrieved = true;
        m_requestStartTime = -1;
        return;
    case KEEP_ALIVE_REQUEST:
        return;
    case REQUEST_LOGOUT:
        SetSubState(SUB_SIGN_IN);
        return;
    case REQUEST_RELOAD:
        // Kept: the components stay (creating them anew would lose the old ones).
        LoadProfile();
        SetRememberMe(m_password[0] != '\0');
        // The same start as in the constructor: a saved name with a password is signed in at once,
        // anything else shows the sign-in page. The flag first tells whether a password was saved
        // and is then set back to ticked.
        if (m_bAutoLogin && m_name[0]) {
            SendLogin();
            StartWaiting();
        } else {
            SetSubState(SUB_SIGN_IN);
        }
        SetRememberMe(true);
        return;
    default:
        break;
    }
    // Gathered anew for each reply, so the chain works with the service pointers and language of
    // this moment.
    LoginChain::Services services;
    services.login = m_gl_login;
    services.user = m_gl_user;
    services.message = m_gl_message;
    services.friends = m_gl_userFriend;
    services.chat = m_gl_chat;
    services.client = g_pLumoraInstance;
    services.language = ServerLanguage(language());
    m_chain.SetServices(services);
    const LoginChain::Step step = m_chain.OnReply(requestId, text, length, m_name, m_password);
    // Saved after the chain has seen the reply, so that the file gets the time stamp the chain now
    // holds. The fields still contain the name and password that were sent.
    if (requestId == LoginChain::SIGN_IN)
        SaveProfile();
    if (step == LoginChain::STEP_TERMS) {
        // Reading the terms is not a wait, so the mark is taken off. For steps other than this one
        // the start time and SUB_WAITING are left as they are, and the wait runs on through the
        // chain's next request.
        m_requestStartTime = -1;
        SetSubState(SUB_TERMS);
    } else if (step == LoginChain::STEP_NOT_MINE) {
        LumoraState::OnRequestSuccess(requestId, text, length);
    }
}

// A failed keep-alive goes to the base alone, and a failed logout counts as signed out. Any other
// failure ends the wait, gives up the sign-in and shows its message; the base hears of it too
// unless the request is in QUIET_FAILURES.
void LumoraStateLogin::OnRequestFailure(int requestId, int code)
{
    if (requestId == KEEP_ALIVE_REQUEST) {
        LumoraState::OnRequestFailure(requestId, code);
        return;
    }
    if (requestId == REQUEST_LOGOUT) {
        // A message on show (why the session was signed out) stays until it
        // is closed, which returns to the sign-in page all the same.
        if (m_subState != SUB_MESSAGE)
            SetSubState(SUB_SIGN_IN);
        return;
    }
    m_requestStartTime = -1;
    // A sign-in that fails after the service took it signs its session out.
    if (requestId != REQUEST_RELOAD)
        AbandonSignIn();
    ShowError(code);
    if (std::find(std::begin(QUIET_FAILURES), std::end(QUIET_FAILURES), requestId) == std::end(QUIET_FAILURES))
        LumoraState::OnRequestFailure(requestId, code);
}

// The end of a successful sign-in. m_prevSubState has to be read before SetSubState changes it.
// The fields are cleared by hand as well, because SetSubState does nothing if the sign-in page is
// already on show, and the password should not wait there for the player's return.
void LumoraStateLogin::OnChatConnected()
{
    if (m_handler) {
        Push(new LumoraStateMenu(m_handler));
        // A new account goes on to its profile, over the menu.
        if (m_prevSubState == SUB_CREATE)
            Push(new LumoraStateProfile(m_handler));
    }
    SetSubState(SUB_SIGN_IN);
    m_requestStartTime = -1;
    m_name[0] = m_password[0] = '\0';
}

void LumoraStateLogin::OnChatDisconnect(int error)
{
    if (m_subState != SUB_WAITING)
        return;
    // Without the chat the service session the sign-in opened is of no use:
    // it is signed out, and the page names the server that failed.
    AbandonSignIn();
    // Set before the message is entered: SetSubState sees the wait end and restores this value, so
    // closing the message leads to the sign-in page even when the wait began on another one.
    m_prevSubState = SUB_SIGN_IN;
    m_errorCode = error;
    m_requestStartTime = -1;
    SetSubState(SUB_MESSAGE);
    // Comes after SetSubState, which fills the box with the text for m_errorCode.
    m_messageBox->SetText(text(STRING_CHAT_UNREACHABLE));
}

void LumoraStateLogin::SwitchState()
{
    SetRememberMe(m_bAutoLogin);
    // Only on this page do the name and password belong to a sign-in. On the account page the same
    // buffers hold a form that may be half filled, which must not replace the saved profile.
    if (m_subState == SUB_SIGN_IN)
        SaveProfile();
    m_requestStartTime = -1;
}

// Touch.

void LumoraStateLogin::HandleEvent(lumora::_event event)
{
    // The page's own menu has the first say, and the base screen, which holds back and go, gets
    // what it leaves. The three pages' menus exist by now because SetSubState builds each on
    // entry.
    switch (m_subState) {
    case SUB_SIGN_IN:
    case SUB_CREATE:
    case SUB_FORGOTTEN:
        if (!GetPageMenu(m_subState)->HandleEvent(event))
            LumoraState::HandleEvent(event);
        break;
    case SUB_TERMS:
        HandleTermsEvent(event);
        break;
    case SUB_MESSAGE:
        HandleMessageEvent(event);
        break;
    case SUB_WAITING:
        // Only the back button: it ends the wait.
        LumoraState::HandleEvent(event);
        break;
    default:
        break;
    }
}

void LumoraStateLogin::HandleTermsEvent(lumora::_event event)
{
    if (m_termsMenu->HandleEvent(event))
        return;
    // Turns the scroll position into the thumb's place on its track. With a text of 640 pixels, a
    // 160-pixel area and a thumb of 40, position 240 gives 240 * 120 / 480 = 60. The height test
    // also avoids a division by zero for a text that just fits.
    const int thumbPos = m_textHeight > TERMS_HEIGHT ? m_scrollPos * (TERMS_HEIGHT - m_thumbLength) / (m_textHeight - TERMS_HEIGHT) : 0;
    // A text that fits its area does not scroll.
    const bool scrolls = m_textHeight > TERMS_HEIGHT;
    switch (event.type) {
    case lumora::_event::TYPE_PRESS:
        if (scrolls
            && inside(event.x, event.y, TERMS_THUMB_X, thumbPos + THUMB_TOUCH_Y, THUMB_TOUCH_SIZE, THUMB_TOUCH_SIZE))
            m_dragThumb = true;
        else if (scrolls && inside(event.x, event.y, TERMS_X, TERMS_Y, TERMS_WIDTH, TERMS_HEIGHT)) {
            m_dragText = true;
            m_lastY = event.y;
        }
        break;
    case lumora::_event::TYPE_HELD:
        if (m_dragThumb) {
            // The reverse of the thumb's place. With the same text a finger at y 125 is 60 pixels
            // down the track, and 60 * 480 / 120 = 240. A thumb drag starts only when the text is
            // higher than its area, so the divisor is above zero.
            ScrollTermsTo((event.y - THUMB_DRAG_Y) * (m_textHeight - TERMS_HEIGHT) / (TERMS_HEIGHT - m_thumbLength));
        } else if (m_dragText) {
            if (!inside(event.x, event.y, TERMS_X, TERMS_Y, TERMS_WIDTH, TERMS_HEIGHT)) {
                m_dragText = false;
            } else {
                // Kept for CoastTerms, which takes the last step of the drag as its speed. A
                // finger that rests before it lifts makes both positions equal, and the text stays
                // where it is.
                m_prevScrollPos = m_scrollPos;
                // The text follows the finger: from y 150 to y 140 the position grows by 10.
                // m_lastY then moves along, so that each event adds only its own step.
                ScrollTermsTo(m_lastY + m_scrollPos - event.y);
                m_lastY = event.y;
            }
        }
        break;
    case lumora::_event::TYPE_RELEASE:
        m_dragText = m_dragThumb = false;
        break;
    default:
        break;
    }
    // The base screen's buttons get presses and releases only, so that a finger scrolling the text
    // does not slide onto them as a held touch.
    if (event.type == lumora::_event::TYPE_PRESS || event.type == lumora::_event::TYPE_RELEASE)
        LumoraState::HandleEvent(event);
}

// Keeps the position between 0 and the point where the last line meets the area's lower edge, 480
// for a text of 640. Reaching either end stops any motion, and a text that fits its area stays at
// 0.
void LumoraStateLogin::ScrollTermsTo(int position)
{
    const int end = std::max(0, m_textHeight - TERMS_HEIGHT);
    if (position <= 0 || position >= end)
        m_velocity = 0;
    m_scrollPos = std::min(std::max(position, 0), end);
}

void LumoraStateLogin::HandleMessageEvent(lumora::_event event)
{
    // While the question is up only its yes and no buttons end the message. Both clear
    // m_askSignIn; without that the next message would take its touches to them too.
    if (m_askSignIn) {
        m_confirmMenu->HandleEvent(event);
        return;
    }
    if (m_passwordRetrieved) {
        // The first event after the reply, usually the empty one, uses the flag up.
        m_passwordRetrieved = false;
        if (event.type == lumora::_event::TYPE_PRESS) {
            // Makes SetSubState see the password page as the one being left. Left at SUB_MESSAGE,
            // it would keep the name typed there on the sign-in page.
            m_subState = SUB_FORGOTTEN;
            SetSubState(SUB_SIGN_IN);
        }
        return;
    }
    if (m_messageBox && event.type == lumora::_event::TYPE_RELEASE)
        SetSubState(m_prevSubState);
}

// Animation.

void LumoraStateLogin::UpdateAnimation()
{
    // The menus are updated whether or not their page is on show. One that reports true ends this
    // round, and the terms and the base screen wait for the next.
    for (LumoraMenu* menu : {m_signInMenu, m_createMenu, m_forgottenMenu}) {
        if (menu && menu->Update())
            return;
    }
    // The edit screen changes the address without telling this page, so an address emptied there
    // is noticed here and its flag dropped.
    if (m_subState == SUB_CREATE && m_emailFlag && !m_email[0])
        SetEmailFlag(false);
    if (m_subState == SUB_MESSAGE && m_askSignIn)
        m_confirmMenu->Update();
    if (m_subState == SUB_TERMS) {
        CoastTerms();
        m_termsMenu->Update();
    }
    LumoraState::UpdateAnimation();
}

// While the text is dragged this measures its speed as the way moved since the last update. After
// the finger lifts, the speed loses 5 each update before it is applied: 12 moves the text by 7,
// then by 2, then stops. Speeds between -5 and 5 become zero, which keeps the friction from
// turning the motion round.
void LumoraStateLogin::CoastTerms()
{
    if (m_dragText) {
        m_velocity = m_scrollPos - m_prevScrollPos;
        m_prevScrollPos = m_scrollPos;
        return;
    }
    if (m_velocity > -COAST_FRICTION && m_velocity < COAST_FRICTION)
        m_velocity = 0;
    else
        m_velocity += m_velocity > 0 ? -COAST_FRICTION : COAST_FRICTION;
    m_scrollPos += m_velocity;
    // Kept: a coasting text stops 188 pixels before its end, a dragged one at 160.
    const int end = std::max(0, m_textHeight - TERMS_COAST_END);
    if (m_scrollPos < 0) {
        m_scrollPos = 0;
        m_velocity = 0;
    }
    if (m_scrollPos > end) {
        m_scrollPos = end;
        m_velocity = 0;
    }
}

// Breaks the text into lines to learn its height, from which the scroll range and the thumb
// follow. Without a font the height is 0 and nothing scrolls. Motion left from an earlier visit is
// cleared too.
void LumoraStateLogin::LayoutTerms()
{
    CLumoraFont* font = m_handler ? m_handler->GetFont(FONT_TERMS) : nullptr;
    const int lines = font ? font->InitPage(m_chain.GetTermsText(), TERMS_WIDTH) : 0;
    m_textHeight = font ? lines * font->GetLineHeight() : 0;
    // An empty text has no thumb to size.
    m_thumbLength = m_textHeight > 0 ? THUMB_SCALE / m_textHeight : 0;
    m_scrollPos = m_prevScrollPos = m_velocity = 0;
    m_dragText = m_dragThumb = false;
}

// Painting.

void LumoraStateLogin::Paint()
{
    // A wait and a message have no picture of their own and are laid over the page in
    // m_prevSubState. That member must therefore name a real page whenever one of them is entered,
    // or nothing is painted beneath.
    m_handler->ClearScreen();
    switch (m_subState) {
    case SUB_SIGN_IN:
    case SUB_CREATE:
    case SUB_FORGOTTEN:
    case SUB_TERMS:
        PaintPage(m_subState);
        break;
    case SUB_WAITING:
        PaintPage(m_prevSubState);
        PaintLoading();
        break;
    case SUB_MESSAGE:
        PaintPage(m_prevSubState);
        m_messageBox->Repaint(m_handler);
        if (m_askSignIn)
            m_confirmMenu->Repaint(m_handler);
        break;
    default:
        break;
    }
}

// Paints from back to front: background, boxes, typed text, then the menu with titles and buttons,
// and the base screen's own controls last. The terms page has a layout of its own and is painted
// apart.
void LumoraStateLogin::PaintPage(int subState)
{
    if (subState == SUB_TERMS) {
        PaintTerms();
        return;
    }
    LumoraMenu* menu = GetPageMenu(subState);
    if (!menu)
        return;
    if (CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE)) {
        lumora::CLumoraGraphics* g = m_handler->GetGraphics();
        for (int frame : {FRAME_BACKGROUND, FRAME_HEADER, FRAME_LOGO})
            sprite->PaintFrame(g, frame, 0, 0, 0);
        if (subState == SUB_SIGN_IN)
            sprite->PaintFrame(g, FRAME_SIGN_IN_FIELDS, 0, 0, 0);
        else if (subState == SUB_CREATE)
            sprite->PaintFrame(g, FRAME_CREATE_FIELDS, 0, 0, 0);
        PaintFieldBoxes(subState);
    }
    PaintFields(subState);
    menu->Repaint(m_handler);
    LumoraState::Paint();
}

// The box is a field's picture, not full-screen art: it goes under each
// field's title, centred on the typed text. The account page's fields lie on
// their panel without boxes.
void LumoraStateLogin::PaintFieldBoxes(int subState)
{
    LumoraMenu* menu = subState == SUB_SIGN_IN ? m_signInMenu : subState == SUB_FORGOTTEN ? m_forgottenMenu : nullptr;
    CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE);
    if (!menu || !sprite)
        return;
    // One list serves both menus: an id the menu does not hold gives no item and is skipped.
    for (int id : {ID_EDIT_NAME, ID_EDIT_PASSWORD, ID_FORGOTTEN_NAME})
        if (const LumoraMenuItem* field = menu->GetItemById(id)) {
            const lumora::_TouchRect rect = field->GetRect();
            const int y = FieldValueMiddle(rect.y, rect.height) - sprite->GetFrameHeight(FRAME_FIELD_BOX) / 2;
            sprite->PaintFrame(m_handler->GetGraphics(), FRAME_FIELD_BOX, rect.x, y, 0);
        }
}

// Draws nothing for an empty value. A masked value is drawn as one star for each byte, so the
// password itself never reaches the font. The star buffer starts zeroed and at most all but its
// last byte is filled, which keeps it terminated.
void LumoraStateLogin::PaintFieldText(const char* value, bool masked, int x, int y, int height)
{
    CLumoraFont* font = m_handler->GetFont(FONT_FIELD);
    if (!font || !value[0])
        return;
    char stars[EMAIL_ROOM] = {};
    if (masked)
        std::memset(stars, '*', std::min(std::strlen(value), sizeof stars - 1));
    font->DrawString(m_handler->GetGraphics(), masked ? stars : value, x + FIELD_TEXT_INSET,
                     FieldValueMiddle(y, height), ANCHOR_LEFT_MIDDLE);
}

// The positions repeat those given to AddField when the menus are built, and the two must change
// together. The sign-in name at x 58, y 92, height 53 is drawn from x 68 around y 129.
void LumoraStateLogin::PaintFields(int subState)
{
    if (subState == SUB_SIGN_IN) {
        PaintFieldText(m_name, false, 58, 92, 53);
        PaintFieldText(m_password, true, 58, 149, 53);
    } else if (subState == SUB_CREATE) {
        PaintFieldText(m_name, false, 36, 98, 48);
        PaintFieldText(m_email, false, 243, 98, 48);
        PaintFieldText(m_password, true, 35, 155, 48);
        PaintFieldText(m_confirmation, true, 243, 155, 48);
    } else if (subState == SUB_FORGOTTEN) {
        PaintFieldText(m_name, false, 55, 120, 53);
        if (CLumoraFont* font = m_handler->GetFont(FONT_HELP)) {
            const char* help = text(STRING_FORGOTTEN_HELP);
            font->InitPage(help, 366);
            font->DrawPage(m_handler->GetGraphics(), help, 55, 185, ANCHOR_TOP_LEFT, 0);
        }
    }
}

void LumoraStateLogin::PaintTerms()
{
    lumora::CLumoraGraphics* g = m_handler->GetGraphics();
    if (CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE)) {
        sprite->PaintFrame(g, FRAME_BACKGROUND, 0, 0, 0);
        sprite->PaintFrame(g, FRAME_TERMS_PAGE, 0, 0, 0);
        g->BeginScale(0.55f, 0.55f, 295, 8);
        sprite->PaintFrame(g, FRAME_LOGO, 211, -10, 0);
        // Ends the scaling before the track and thumb are painted, so that these keep their full
        // size.
        g->EndScale();
        sprite->PaintFrame(g, FRAME_SCROLL_TRACK, TRACK_X, TRACK_Y, 0);
        const int thumbLength = std::max(m_thumbLength, THUMB_MIN_LENGTH);
        const int thumbPos = m_textHeight > TERMS_HEIGHT ? m_scrollPos * (TERMS_HEIGHT - thumbLength) / (m_textHeight - TERMS_HEIGHT) : 0;
        sprite->PaintFrame(g, FRAME_SCROLL_THUMB, THUMB_PAINT_X, thumbPos + THUMB_PAINT_Y, 0);
    }
    if (CLumoraFont* font = m_handler->GetFont(FONT_TERMS)) {
        // Must use the same text, font and width as LayoutTerms; otherwise the lines drawn would
        // not match the height the scrolling reckons with.
        font->InitPage(m_chain.GetTermsText(), TERMS_WIDTH);
        // The page is drawn whole, shifted up by the scroll position, and the clip cuts off what
        // lies outside the area. It is reset before the menu is painted, whose items lie below the
        // text.
        g->SetClip(TERMS_X, TERMS_Y, TERMS_WIDTH, TERMS_HEIGHT);
        font->DrawPage(g, m_chain.GetTermsText(), TERMS_X, TERMS_Y - m_scrollPos, ANCHOR_TOP_LEFT, 0);
        g->ResetClip();
    }
    m_termsMenu->Repaint(m_handler);
}
