#include "platform/sdk/SdkServices.h"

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
} // namespace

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
void SdkServices::Reset() {
    SocialSlot().reset();
    GameSignInSlot().reset();
}

} // namespace Engine
