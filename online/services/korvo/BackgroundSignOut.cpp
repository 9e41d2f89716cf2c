#include "services/korvo/BackgroundSignOut.h"

#include "services/korvo/KorvoLogin.h"

#include <memory>
#include <vector>

namespace lumora {

namespace {

std::vector<std::unique_ptr<KorvoLogin>>& underWay()
{
    static std::vector<std::unique_ptr<KorvoLogin>> s_underWay;
    return s_underWay;
}

} // namespace

bool BackgroundSignOut::Start(KorvoLogin& login)
{
    if (!login.IsLoggedIn())
        return false;
    auto signOut = std::make_unique<KorvoLogin>();
    signOut->TakeSessionOf(login);
    // Whatever the shared component was doing for this session (a
    // keep-alive) ends with it.
    login.Cancel();
    login.SetLoggedIn(false);
    signOut->SendLogout();
    // A sign-out refused before it went has ended already.
    if (signOut->IsBusy())
        underWay().push_back(std::move(signOut));
    return true;
}

void BackgroundSignOut::Update()
{
    std::vector<std::unique_ptr<KorvoLogin>>& list = underWay();
    for (auto it = list.begin(); it != list.end();) {
        (*it)->Update();
        // Answered, failed or timed out alike: the component is idle again.
        if ((*it)->IsBusy())
            ++it;
        else
            it = list.erase(it);
    }
}

int BackgroundSignOut::Pending() { return static_cast<int>(underWay().size()); }

void BackgroundSignOut::Drop() { underWay().clear(); }

} // namespace lumora
