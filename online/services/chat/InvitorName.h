#pragma once

// The invitorName element: the inviting player's display name, a child of the
// invitation message itself, beside the room's user element.

#include <gloox/stanzaextension.h>

#include <string>

namespace lumora {

class InvitorName : public gloox::StanzaExtension
{
public:
    static constexpr int EXTENSION_TYPE = gloox::ExtUser + 1;
    static const char* const ELEMENT;

    explicit InvitorName(const std::string& name = std::string());

    const std::string& name() const { return m_name; }

    const std::string& filterString() const override;
    gloox::StanzaExtension* newInstance(const gloox::Tag* tag) const override;
    // Null for an empty name: the element is written only with a name.
    gloox::Tag* tag() const override;
    gloox::StanzaExtension* clone() const override { return new InvitorName(m_name); }

private:
    std::string m_name;
};

} // namespace lumora
