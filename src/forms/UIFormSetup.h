// Makes the form manager ready for the game: the UI groups of the form table (Root, Dialog, Guide, Loading,
// Tip from the bottom), their helpers and the input mask of the start scene.
#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace Framework {
class UIComponent;
}

namespace Korvani::Plinthra {

class UIFormSetup {
public:
    static constexpr std::array<std::pair<std::string_view, int>, 5> kUIGroups = {
        {{"Root", 0}, {"Dialog", 1}, {"Guide", 2}, {"Loading", 3}, {"Tip", 4}}};

    static void Install(Framework::UIComponent* ui);
};

} // namespace Korvani::Plinthra
