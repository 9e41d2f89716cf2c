#pragma once

// The common base of the player-service components: whom they report to, the
// game id and the signed-in player's user id.

#include <cstdint>

namespace lumora {

class KorvoObserver;

class KorvoComponent
{
public:
    KorvoComponent() {}
    virtual ~KorvoComponent();
    KorvoComponent(const KorvoComponent&) = delete;
    KorvoComponent& operator=(const KorvoComponent&) = delete;

    // Drives the component once per frame.
    virtual void Update() = 0;

    // The previous observer is simply replaced.
    void RegisterObserver(KorvoObserver* observer) { m_observer = observer; }
    KorvoObserver* GetObserver() const { return m_observer; }
    void SetGGI(uint32_t id) { m_ggi = id; }
    uint32_t GetGGI() const { return m_ggi; }
    // Keeps a copy; a null id is ignored.
    void SetUID(const char* uid);
    const char* GetUID() const { return m_uid; }

protected:
    KorvoObserver* m_observer = nullptr;
    uint32_t m_ggi = 0;
    char* m_uid = nullptr;
};

} // namespace lumora
