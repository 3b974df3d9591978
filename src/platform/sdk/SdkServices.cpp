/*
 * Keeps one process-wide shared pointer per service interface, each in a function-local static
 * that setters overwrite and getters copy out. The two sign-in slots are returned as they are, so
 * callers can get null, while a kit slot found empty is first filled with its desktop
 * implementation. A test double has to be set before the first getter call, or earlier callers go
 * on holding the desktop object.
 */
#include "platform/sdk/SdkServices.h"

#include "platform/sdk/DesktopAdMediation.h"
#include "platform/sdk/DesktopCrashReporting.h"
#include "platform/sdk/DesktopEventAnalytics.h"

namespace Engine {
namespace {
std::shared_ptr<ISocialSignIn>& SocialSlot() {
    static std::shared_ptr<ISocialSignIn> slot;
    return slot;
}
std::shared_ptr<IGameSignIn>& GameSignInSlot() {
    static std::shared_ptr<IGameSignIn> slot;
    return slot;
}
// Each Interface instantiates its own function, and so owns a separate slot.
template <class Interface> std::shared_ptr<Interface>& KitSlot() {
    static std::shared_ptr<Interface> slot;
    return slot;
}
template <class Interface, class Desktop> std::shared_ptr<Interface> KitOrDesktop() {
    auto& slot = KitSlot<Interface>();
    if (!slot) {
        // Stored before it is returned, so later calls share this instance and its state.
        slot = std::make_shared<Desktop>();
    }
    return slot;
}
} // namespace

std::shared_ptr<IEventAnalytics> SdkServices::Analytics() {
    return KitOrDesktop<IEventAnalytics, DesktopEventAnalytics>();
}
// Passing null empties the slot, and the next Analytics() call creates a desktop one again.
void SdkServices::SetAnalytics(std::shared_ptr<IEventAnalytics> analytics) {
    KitSlot<IEventAnalytics>() = std::move(analytics);
}
std::shared_ptr<IAttribution> SdkServices::Attribution() {
    return KitOrDesktop<IAttribution, DesktopAttribution>();
}
void SdkServices::SetAttribution(std::shared_ptr<IAttribution> attribution) {
    KitSlot<IAttribution>() = std::move(attribution);
}
std::shared_ptr<ICrashReporting> SdkServices::CrashReporting() {
    return KitOrDesktop<ICrashReporting, DesktopCrashReporting>();
}
void SdkServices::SetCrashReporting(std::shared_ptr<ICrashReporting> crashReporting) {
    KitSlot<ICrashReporting>() = std::move(crashReporting);
}
std::shared_ptr<IAdMediation> SdkServices::AdMediation() {
    return KitOrDesktop<IAdMediation, DesktopAdMediation>();
}
void SdkServices::SetAdMediation(std::shared_ptr<IAdMediation> adMediation) {
    KitSlot<IAdMediation>() = std::move(adMediation);
}

// Null until SetSocial installs something; no desktop fallback is created here.
std::shared_ptr<ISocialSignIn> SdkServices::Social() {
    return SocialSlot();
}
void SdkServices::SetSocial(std::shared_ptr<ISocialSignIn> social) {
    SocialSlot() = std::move(social);
}
std::shared_ptr<IGameSignIn> SdkServices::GameSignIn() {
    return GameSignInSlot();
}
void SdkServices::SetGameSignIn(std::shared_ptr<IGameSignIn> gameSignIn) {
    GameSignInSlot() = std::move(gameSignIn);
}
// Callers still holding a pointer keep their old object alive.
void SdkServices::Reset() {
    SocialSlot().reset();
    GameSignInSlot().reset();
    KitSlot<IEventAnalytics>().reset();
    KitSlot<IAttribution>().reset();
    KitSlot<ICrashReporting>().reset();
    KitSlot<IAdMediation>().reset();
}

} // namespace Engine
