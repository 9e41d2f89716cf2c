/*
 * Each callback turns its arguments into one line, the event's name first and then its values, and
 * passes it to add(), which appends it to a shared list. Text arguments go through join(), so a
 * null pointer is recorded instead of being dereferenced. A successful request also leaves its
 * text and length in separate fields, since its line carries only the id. No lock is taken, so
 * callbacks and the code reading the results must not run at the same time.
 */
#pragma once

// An observer that writes down every call it gets as one line of text, in
// order, so tests compare what a component reported with what they expect.

#include "services/korvo/KorvoObserver.h"

#include <string>
#include <vector>

namespace test {

class RecordingObserver : public lumora::KorvoObserver
{
public:
    std::vector<std::string> calls;
    // The text of the last OnRequestSuccess, copied while it was valid.
    std::string lastText;
    // Stays -1 until a success is reported, so a reported length of 0 can be told from no report.
    int lastLength = -1;

    // Resets all three fields together, so a text or length from an earlier step can't pass for a
    // new one.
    void clear()
    {
        calls.clear();
        lastText.clear();
        lastLength = -1;
    }

    void OnMenuItemClicked(int itemId) override { add("MenuItemClicked " + std::to_string(itemId)); }
    void OnNetworkError() override { add("NetworkError"); }
    void OnRequestTimeout(int requestId) override { add("RequestTimeout " + std::to_string(requestId)); }
    void OnRequestSuccess(int requestId, const char* text, int length) override
    {
        // Building a std::string from a null pointer is undefined, hence the check. The copy runs
        // to the terminating zero and ignores length, so lastText.size() and lastLength can
        // differ.
        lastText = text ? text : "(null)";
        lastLength = length;
        add("RequestSuccess " + std::to_string(requestId));
    }
    void OnRequestFailure(int requestId, int code) override
    {
        add("RequestFailure " + std::to_string(requestId) + " " + std::to_string(code));
    }
    void OnChatConnected() override { add("ChatConnected"); }
    void OnChatDisconnect(int error) override { add("ChatDisconnect " + std::to_string(error)); }
    void OnChatRoster(const char* jid, const char* name, const char* group, int value) override
    {
        add("ChatRoster " + join({jid, name, group}) + " " + std::to_string(value));
    }
    void OnChatRosterPresence(const char* jid, const char* name, const char* group, int presence) override
    {
        add("ChatRosterPresence " + join({jid, name, group}) + " " + std::to_string(presence));
    }
    // Even a single text goes through join(), for its null handling.
    void OnChatSession(const char* jid) override { add("ChatSession " + join({jid})); }
    void OnChatMessage(const char* from, const char* body) override { add("ChatMessage " + join({from, body})); }
    void OnChatAddBuddy(const char* jid) override { add("ChatAddBuddy " + join({jid})); }
    void OnChatRemoveBuddy(const char* jid) override { add("ChatRemoveBuddy " + join({jid})); }
    void OnChatBuddyRequest(const char* jid, const char* message) override
    {
        add("ChatBuddyRequest " + join({jid, message}));
    }
    void OnChatRoomInvitation(const char* room, const char* inviter, const char* reason, const char* password,
                              const char* inviterName) override
    {
        add("ChatRoomInvitation " + join({room, inviter, reason, password, inviterName}));
    }
    void OnChatRoomMessage(const char* room, const char* nick, const char* body) override
    {
        add("ChatRoomMessage " + join({room, nick, body}));
    }
    void OnChatRoomFound(const char* jid, const char* name) override { add("ChatRoomFound " + join({jid, name})); }
    void OnChatRoomPresence(const char* room, const char* nick, int presence) override
    {
        add("ChatRoomPresence " + join({room, nick}) + " " + std::to_string(presence));
    }
    void OnChatRoomInvitationDecline(const char* room, const char* invitee, const char* reason) override
    {
        add("ChatRoomInvitationDecline " + join({room, invitee, reason}));
    }
    void OnChatRoomConfigResult(const char* room, bool success) override
    {
        // The parentheses are needed because + binds tighter than ?:.
        add("ChatRoomConfigResult " + join({room}) + (success ? " ok" : " failed"));
    }
    void OnChatRoomLost(const char* room, int why, const char* reason) override
    {
        // The number stands between the two texts, following the parameter order: room "r", why 2
        // and a null reason give "ChatRoomLost r 2 (null)".
        add("ChatRoomLost " + join({room}) + " " + std::to_string(why) + " " + join({reason}));
    }

private:
    void add(const std::string& line) { calls.push_back(line); }

    // Texts separated by "|"; a null text shows as "(null)".
    static std::string join(std::initializer_list<const char*> texts)
    {
        std::string out;
        bool first = true;
        for (const char* t : texts) {
            // A flag decides this rather than out.empty(), so an empty first text keeps its place:
            // {"", "b"} gives "|b", and {"a", nullptr, "c"} gives "a|(null)|c".
            if (!first)
                out += "|";
            first = false;
            out += t ? t : "(null)";
        }
        return out;
    }
};

} // namespace test
