// A message box of the operating system, for errors that happen before the game can show its own dialogs.
#pragma once

#include <string>
#include <vector>

namespace Engine {

class NativeMessageBox {
public:
    // Blocks until the player closes it; headless runs only log and record it.
    static void ShowError(const std::string& title, const std::string& message);
    [[nodiscard]] static const std::vector<std::string>& Shown() noexcept;
    static void ClearShown() noexcept;
};

} // namespace Engine
