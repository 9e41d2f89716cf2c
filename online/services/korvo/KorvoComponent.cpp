/*
 * Keeps the component's user id as its own heap copy, replaced whole and freed with the component.
 */
#include "services/korvo/KorvoComponent.h"

#include "services/korvo/KVApi.h"

namespace lumora {

KorvoComponent::~KorvoComponent() { delete[] m_uid; }

void KorvoComponent::SetUID(const char* uid)
{
    if (!uid)
        return;
    // Copied before the old id is freed, so uid may point into m_uid itself.
    char* copy = KV_API_STRNEW(uid);
    delete[] m_uid;
    m_uid = copy;
}

} // namespace lumora
