// Every form of the form table opened through the real game loop, one after the other over a level in play,
// each with what its caller hands it, so a test can look at it as the player would.
#pragma once

#include "frame/UIFormId.h"
#include "platform/core/Device.h"
#include "support/BoardHarness.h"

#include <functional>
#include <string>

namespace Korvani::Plinthra {
class FormBase;
}

namespace Plinthra::Test {

class FormTour {
public:
    // `render`: draw every frame, for pictures; off, the layout still runs. Every text is in `language`.
    FormTour(bool render, Engine::SystemLanguage language);

    // True once the level plays and every table the forms read is loaded.
    [[nodiscard]] bool ready() const noexcept { return m_ready; }
    [[nodiscard]] BoardHarness& board() noexcept { return m_board; }

    // Opens each form in turn (the screens last), lets its opening play, hands it to `visit`, then closes
    // it and whatever it opened. Reports every form that did not open as the one on top.
    void VisitEveryForm(const std::function<void(Korvani::Plinthra::UIFormId, Korvani::Plinthra::FormBase&)>& visit);

    [[nodiscard]] static std::string AssetOf(Korvani::Plinthra::UIFormId id);

private:
    BoardHarness m_board;
    bool m_ready = false;
};

} // namespace Plinthra::Test
