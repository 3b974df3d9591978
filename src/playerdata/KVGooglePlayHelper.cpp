#include "playerdata/KVGooglePlayHelper.h"

#include "platform/core/DataFolder.h"
#include "platform/framework/GameEvent.h"
#include "playerdata/AccountRefreshEventArgs.h"

#include <filesystem>

namespace Korvani::Plinthra {
namespace {
KVGooglePlayHelper* g_instance = nullptr;
} // namespace

KVGooglePlayHelper* KVGooglePlayHelper::Instance() noexcept {
    return g_instance;
}

void KVGooglePlayHelper::Awake() {
    g_instance = this;
}

void KVGooglePlayHelper::OnDestroy() {
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

void KVGooglePlayHelper::LogOut(bool /*isCommit*/) {
    _isLoggedin = false;
    std::error_code ec;
    std::filesystem::remove(Engine::DataFolder::Path() / "GoogleLogin.dat", ec);
    if (auto* events = Framework::Events()) {
        events->Fire(this, AccountRefreshEventArgs::Acquire());
    }
}

} // namespace Korvani::Plinthra
