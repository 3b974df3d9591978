// The developer panel ("GM"): pairs of an input and a button that set the level, add lives or diamonds, hide
// or show a section of the map and set the time scale. Its "Button" opens and closes the rows ("BG").
// While it is enabled the game reports the panel open.
#pragma once

#include "platform/scene/Behaviour.h"

#include <optional>
#include <string_view>

namespace Engine {
class Button;
class InputField;
} // namespace Engine

namespace Korvani::Plinthra {

class GMUI : public Engine::Behaviour {
public:
    Engine::WeakRef<Engine::InputField> levelIpt;
    Engine::WeakRef<Engine::Button> levelBtn;
    Engine::WeakRef<Engine::InputField> lifeIpt;
    Engine::WeakRef<Engine::Button> lifeBtn;
    Engine::WeakRef<Engine::InputField> goldIpt;
    Engine::WeakRef<Engine::Button> goldBtn;
    Engine::WeakRef<Engine::InputField> hideLevelIpt;
    Engine::WeakRef<Engine::Button> hideLevelBtn;
    Engine::WeakRef<Engine::InputField> showLevelIpt;
    Engine::WeakRef<Engine::Button> showLevelBtn;
    Engine::WeakRef<Engine::InputField> timeScaleIpt;
    Engine::WeakRef<Engine::Button> timeScaleBtn;

    // Takes the fields from the template's references, hides "BG", shows "Button" and wires the buttons.
    void Wire();

    void OnClickLevel();
    void OnClickLife();
    void OnClickGold();
    void OnClickHideLevel();
    void OnClickShowLevel();
    void OnClickTimeScale();

    // The save's level becomes `level` (1 to the number of levels, else refused): records of that level
    // and above go, the levels below get 3 stars, and the map moves its marker.
    static bool SetLevel(int level);

    // The whole text as a number; nullopt for anything else (a time scale must also be finite).
    [[nodiscard]] static std::optional<int> ParseInt(std::string_view text);
    [[nodiscard]] static std::optional<float> ParseFloat(std::string_view text);

    void OnEnable() override;
    void OnDisable() override;

private:
    void SetLevelActivity(const Engine::WeakRef<Engine::InputField>& input, bool show);
};

} // namespace Korvani::Plinthra
