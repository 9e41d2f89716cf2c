/*
 * Carries a name as a child element of a message: filterString tells the library where to find it,
 * newInstance reads its text, and tag writes it out again.
 */
#include "services/chat/InvitorName.h"

#include <gloox/tag.h>

namespace lumora {

const char* const InvitorName::ELEMENT = "invitorName";

InvitorName::InvitorName(const std::string& name) : gloox::StanzaExtension(EXTENSION_TYPE), m_name(name)
{
}

const std::string& InvitorName::filterString() const
{
    static const std::string filter = std::string("/message/") + ELEMENT;
    return filter;
}

// A null tag gives an empty name, for which tag() writes no element.
gloox::StanzaExtension* InvitorName::newInstance(const gloox::Tag* tag) const
{
    return new InvitorName(tag ? tag->cdata() : std::string());
}

gloox::Tag* InvitorName::tag() const
{
    if (m_name.empty())
        return nullptr;
    return new gloox::Tag(ELEMENT, m_name);
}

} // namespace lumora
