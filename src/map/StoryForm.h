// The first-run story (form 141): the story table line by line, each with its speaker, then the marker's
// first placing on level 1. A root screen, so the back key sends it the back event.
#pragma once

#include "forms/FormBase.h"

#include <vector>

namespace Engine {
class Button;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class StoryForm : public FormBase {
public:
    static constexpr int kCatName = 100117;
    static constexpr int kPrincessName = 100118;
    static constexpr int kDragonName = 100119;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void Next();

    [[nodiscard]] Engine::Button* btn() const noexcept { return m_btn.Get(); }
    [[nodiscard]] Engine::Label* text() const noexcept { return m_text.Get(); }
    [[nodiscard]] int Step() const noexcept { return step; }
    // The character shown now: 1 cat, 2 princess, 3 dragon, 0 none.
    [[nodiscard]] int Speaker() const;

private:
    std::vector<Engine::WeakRef<Engine::GameObject>> chars;
    Engine::WeakRef<Engine::Label> m_text;
    Engine::WeakRef<Engine::Button> m_btn;
    int step = 0;
};

} // namespace Korvani::Plinthra
