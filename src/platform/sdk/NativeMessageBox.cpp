/*
 * Reports an error by logging it, recording its message in a process-wide list and then, unless
 * the application is headless, opening a modal SDL box.
 */
#include "platform/sdk/NativeMessageBox.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"

#include <SDL.h>

namespace Engine {
namespace {
std::vector<std::string>& ShownList() {
    static std::vector<std::string> shown;
    return shown;
}
} // namespace

void NativeMessageBox::ShowError(const std::string& title, const std::string& message) {
    Log::Error("Platform", "message box: " + title + ": " + message);
    // Recorded before the headless test, so the list also holds messages for which no box
    // appeared. The title is not kept.
    ShownList().push_back(message);
    if (Application::isHeadless()) {
        return;
    }
    // SDL returns 0 on success. The null parent ties the box to no window.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) != 0) {
        Log::Error("Platform", std::string("message box could not be shown: ") + SDL_GetError());
    }
}

// Returns the live list, not a copy, so a held reference sees later additions and is emptied by
// ClearShown.
const std::vector<std::string>& NativeMessageBox::Shown() noexcept {
    return ShownList();
}

void NativeMessageBox::ClearShown() noexcept {
    ShownList().clear();
}

} // namespace Engine
