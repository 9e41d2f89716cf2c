#pragma once

// The player's mailbox: the inbox and the sent box as scrolling lists, a
// message with its first web link underlined, reply, delete after a
// question, add the sender as a friend, write to a friend picked from the
// list, and answers to friend requests that arrive as messages.

#include "client/screens/LumoraState.h"
#include "client/text/MessageLink.h"

class LumoraStateMessage : public LumoraState
{
public:
    enum View
    {
        VIEW_INBOX = 0,
        VIEW_READ = 1,
        VIEW_WRITE = 2,
        VIEW_SENT = 3,
        VIEW_WAIT = 4,
        VIEW_BOX = 5
    };
    // Menu ids.
    static constexpr int ID_NEW = 2048;
    static constexpr int ID_DELETE = 2049;
    static constexpr int ID_REFRESH = 2052;
    static constexpr int ID_SENT_BOX = 2053;
    static constexpr int ID_REPLY = 2304;
    static constexpr int ID_READ_DELETE = 2305;
    static constexpr int ID_ADD_FRIEND = 2306;
    static constexpr int ID_PICK = 2817;
    static constexpr int ID_YES = 1792;
    static constexpr int ID_NO = 1793;
    // Message types.
    static constexpr int TYPE_SYSTEM = 1;
    static constexpr int TYPE_PLAYER = 2;
    static constexpr int TYPE_FRIEND_REQUEST = 4;
    static constexpr int TYPE_NOTICE = 32;
    // Buffers and the edit limits of what they hold.
    static constexpr int RECIPIENT_SIZE = 16;
    static constexpr int SUBJECT_SIZE = 32;
    static constexpr int BODY_SIZE = 364;
    static constexpr int RECIPIENT_LIMIT = 15;
    static constexpr int BODY_LIMIT = 179;
    // The lists and the text views.
    static constexpr int ROW_HEIGHT = 46;
    static constexpr int LIST_TOP = 50;
    static constexpr int LIST_HEIGHT = 184;
    static constexpr int VISIBLE_ROWS = 4;
    static constexpr int VISIBLE_LINES = 7;
    static constexpr int BAR_RANGE = 154;
    static constexpr int TEXT_FONT = 6;

    // A friend's name opens the writing view to that friend; null the inbox.
    explicit LumoraStateMessage(LumoraStateHandler* handler, const char* friendName = nullptr);
    ~LumoraStateMessage() override;

    void OnMenuItemClicked(int itemId) override;
    void OnRequestSuccess(int requestId, const char* text, int length) override;
    void OnRequestFailure(int requestId, int code) override;
    void HandleEvent(lumora::_event event) override;
    void SwitchState() override {}
    void Paint() override;
    void UpdateAnimation() override;
    int State() override { return STATE_MESSAGE; }
    bool IsProcess() override { return m_view == VIEW_WAIT; }

    // Messages of the inbox not read yet.
    static int GetNewMsgCount();
    // The date as the language writes it (-1: the client's), within size.
    static void GetDateTimeStrByLang(const char* time, char* out, int size, int language);
    // The byte range of the first web link, -1 and -1 for none.
    static void checkHttpLink(const char* text, int& start, int& end);
    // True when the point lies on the underlined link of the message shown.
    bool IsTouchInLinkArea(int x, int y) const;

    int GetView() const { return m_view; }
    int GetPreviousView() const { return m_previousView; }
    int GetSelectedRow() const { return m_selectedRow; }
    int GetOffset() const { return m_offset; }
    int GetBarPosition() const { return m_barPosition; }
    int GetPageLines() const { return m_pageLines; }
    char* GetRecipient() { return m_recipient; }
    char* GetBody() { return m_body; }
    const char* GetSubject() const { return m_subject; }
    const char* GetLinkText() const { return m_linkText; }
    int GetLinkStart() const { return m_linkStart; }
    int GetLinkEnd() const { return m_linkEnd; }
    const MessageLink::Place& GetLinkPlace() const { return m_linkPlace; }
    bool IsReadingSent() const { return m_readingSent; }
    LumoraMenu* GetTabsMenu() const { return m_tabsMenu; }
    LumoraMenu* GetReadMenu() const { return m_readMenu; }

private:
    void FetchInbox();
    void FetchSentBox();
    void Wait(int previous);
    void ShowBox(int title, const char* text, bool question);
    void StartWriting(const char* recipient);
    void Send();
    void OpenRow();
    void MessageRead(bool sent);
    void FriendsArrived();
    const char* ShownBody() const;
    int CurrentType() const;
    const char* CurrentSender() const;
    int ListCount() const;
    void SelectFirst();

    void ScrollList(int offset);
    void ScrollText(int offset);
    int LargestTextOffset() const;
    void UpdatePageLines();
    void PlaceLink();
    void PushEdit(int title, char* buffer, int limit);

    void HandleList(lumora::_event event);
    void HandleRead(lumora::_event event);
    void HandleWrite(lumora::_event event);
    void HandleBox(lumora::_event event);
    bool DragHeld(lumora::_event event, bool text);

    void PaintView(int view);
    void PaintPage(int title);
    void PaintList(bool sent);
    void PaintRead();
    void PaintWrite();
    void PaintText(const char* text, bool attention);
    void PaintUnderline();

    int m_view;
    int m_previousView;
    int m_selectedRow;
    char m_recipient[RECIPIENT_SIZE];
    const char* m_friendName;
    char m_subject[SUBJECT_SIZE];
    char m_body[BODY_SIZE];
    int m_rowHeight;
    int m_listTop;
    int m_listHeight;
    int m_barPosition;
    int m_offset;
    int m_lastOffset;
    int m_dragY;
    bool m_dragging;
    bool m_moved;
    int m_flingSpeed;
    bool m_thumbHeld;
    LumoraMenu* m_tabsMenu;
    LumoraMenu* m_readMenu;
    LumoraMenu* m_writeMenu;
    LumoraMenu* m_confirmMenu;
    LumoraMenu* m_sentMenu;
    bool m_deletePending;
    bool m_sentPending;
    bool m_openAfterRefresh;
    bool m_readingSent;
    int m_pageLines;
    int m_linkStart;
    int m_linkEnd;
    char* m_linkText;
    MessageLink::Place m_linkPlace;
    bool m_linkPressed;
};
