// The loading screen: start-up progress as a bar and a percentage; it shows and hides without fading.
#pragma once

#include "forms/FormBase.h"

namespace Engine {
class Image;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class LoadingForm : public FormBase {
public:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    [[nodiscard]] Engine::Image* imgFG() const noexcept { return m_imgFG.Get(); }
    [[nodiscard]] Engine::Label* txtTips() const noexcept { return m_txtTips.Get(); }
    [[nodiscard]] Engine::Label* txtPrg() const noexcept { return m_txtPrg.Get(); }

    // The percent text of a progress: the integer part of min(p, 1) x 100, then "%".
    [[nodiscard]] static std::string PercentText(float progress);

private:
    void OnProgressUpdate(void* sender, Framework::GameEventArgs& e);

    Engine::WeakRef<Engine::Image> m_imgFG;
    Engine::WeakRef<Engine::Label> m_txtTips;
    Engine::WeakRef<Engine::Label> m_txtPrg;
    Framework::EventSubscriptions m_progress;
};

} // namespace Korvani::Plinthra
