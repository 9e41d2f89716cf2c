#include "services/chat/LumoraClient.h"

#include "services/chat/InvitorName.h"
#include "services/chat/RoomInvitation.h"

#include <gloox/tag.h>

namespace lumora {

LumoraClient::LumoraClient(const JID& jid, const std::string& password, int port)
    : gloox::Client(jid, password, port)
{
    registerStanzaExtension(new InvitorName());
}

namespace {

// The stream error conditions by their element names.
const struct {
    const char* name;
    gloox::StreamError error;
} STREAM_ERRORS[] = {
    {"bad-format", gloox::StreamErrorBadFormat},
    {"bad-namespace-prefix", gloox::StreamErrorBadNamespacePrefix},
    {"conflict", gloox::StreamErrorConflict},
    {"connection-timeout", gloox::StreamErrorConnectionTimeout},
    {"host-gone", gloox::StreamErrorHostGone},
    {"host-unknown", gloox::StreamErrorHostUnknown},
    {"improper-addressing", gloox::StreamErrorImproperAddressing},
    {"internal-server-error", gloox::StreamErrorInternalServerError},
    {"invalid-from", gloox::StreamErrorInvalidFrom},
    {"invalid-id", gloox::StreamErrorInvalidId},
    {"invalid-namespace", gloox::StreamErrorInvalidNamespace},
    {"invalid-xml", gloox::StreamErrorInvalidXml},
    {"not-authorized", gloox::StreamErrorNotAuthorized},
    {"policy-violation", gloox::StreamErrorPolicyViolation},
    {"remote-connection-failed", gloox::StreamErrorRemoteConnectionFailed},
    {"resource-constraint", gloox::StreamErrorResourceConstraint},
    {"restricted-xml", gloox::StreamErrorRestrictedXml},
    {"see-other-host", gloox::StreamErrorSeeOtherHost},
    {"system-shutdown", gloox::StreamErrorSystemShutdown},
    {"undefined-condition", gloox::StreamErrorUndefinedCondition},
    {"unsupported-encoding", gloox::StreamErrorUnsupportedEncoding},
    {"unsupported-stanza-type", gloox::StreamErrorUnsupportedStanzaType},
    {"unsupported-version", gloox::StreamErrorUnsupportedVersion},
    {"xml-not-well-formed", gloox::StreamErrorXmlNotWellFormed},
};

bool isStreamError(const gloox::Tag* tag)
{
    return tag->name() == "stream:error" || (tag->name() == "error" && tag->prefix() == "stream");
}

} // namespace

gloox::StreamError LumoraClient::ReadStreamError(const gloox::Tag* error)
{
    if (!error)
        return gloox::StreamErrorUndefined;
    for (const gloox::Tag* child : error->children())
        for (const auto& known : STREAM_ERRORS)
            if (child->name() == known.name)
                return known.error;
    return gloox::StreamErrorUndefined;
}

gloox::StreamError LumoraClient::streamError() const
{
    // The library leaves the condition of some well-formed errors unread.
    return m_streamError != gloox::StreamErrorUndefined ? m_streamError : gloox::Client::streamError();
}

void LumoraClient::handleConnect(const gloox::ConnectionBase* connection)
{
    m_inbound = ChatStreamGuard();
    gloox::Client::handleConnect(connection);
}

void LumoraClient::handleReceivedData(const gloox::ConnectionBase* connection, const std::string& data)
{
    // Neither encryption nor compression is used: these are the stream's
    // own bytes, as the library's parser reads them.
    const bool refused = m_inbound.Broken();
    const size_t taken = m_inbound.Take(data.data(), data.size());
    if (taken == data.size())
        gloox::Client::handleReceivedData(connection, data);
    else if (taken > 0)
        gloox::Client::handleReceivedData(connection, data.substr(0, taken));
    if (m_inbound.Broken() && !refused)
        RefuseStream();
}

void LumoraClient::RefuseStream()
{
    // What came before may have ended the stream already.
    if (state() == gloox::StateDisconnected)
        return;
    auto* error = new gloox::Tag("stream:error");
    new gloox::Tag(error, "policy-violation", "xmlns", gloox::XMLNS_XMPP_STREAM);
    send(error);
    // As the library ends a stream it cannot parse (its client's own
    // override is out of reach; the client is not used again).
    gloox::ClientBase::disconnect(gloox::ConnParseError);
}

void LumoraClient::handleTag(gloox::Tag* tag)
{
    if (tag && isStreamError(tag))
        m_streamError = ReadStreamError(tag);
    RoomInvitation invitation;
    if (m_invitationHandler && RoomInvitation::Read(tag, invitation)) {
        // An invitation ends here: no session or message handler sees it.
        m_invitationHandler->handleMUCInvitation(invitation.room, invitation.from, invitation.reason,
                                                 invitation.body, invitation.password, invitation.cont,
                                                 invitation.invitorName);
        return;
    }
    gloox::Client::handleTag(tag);
}

} // namespace lumora
