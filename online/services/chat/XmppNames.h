#pragma once

// The XMPP library's classes under the names the chat layer uses. The
// invitation handler, the room and the client are the chat layer's own
// (MUCInvitationHandler.h, MUCRoom.h, LumoraClient.h).

#include <gloox/chatstatefilter.h>
#include <gloox/chatstatehandler.h>
#include <gloox/connectionlistener.h>
#include <gloox/discohandler.h>
#include <gloox/jid.h>
#include <gloox/message.h>
#include <gloox/messageeventfilter.h>
#include <gloox/messageeventhandler.h>
#include <gloox/messagehandler.h>
#include <gloox/messagesession.h>
#include <gloox/messagesessionhandler.h>
#include <gloox/mucroomconfighandler.h>
#include <gloox/mucroomhandler.h>
#include <gloox/rosterlistener.h>
#include <gloox/tag.h>

namespace lumora {

using gloox::ChatStateFilter;
using gloox::ChatStateHandler;
using gloox::ConnectionListener;
using gloox::DiscoHandler;
using gloox::JID;
using gloox::MessageEventFilter;
using gloox::MessageEventHandler;
using gloox::MessageHandler;
using gloox::MessageSession;
using gloox::MessageSessionHandler;
using gloox::MUCRoomConfigHandler;
using gloox::MUCRoomHandler;
using gloox::RosterListener;
using gloox::Tag;

} // namespace lumora
