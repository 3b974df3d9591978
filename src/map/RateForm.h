// The rate dialog (form 136): the store page, except on the Amazon channel, and the turning light behind it.
// Closing it, whatever was chosen, ends the having-fun prompt.
#pragma once

#include "map/HavingFunAnswerForm.h"

namespace Korvani::Plinthra {

class RateForm : public HavingFunAnswerForm {
public:
    static constexpr int kTitleText = 100110;
    static constexpr int kTipText = 100111;
    static constexpr int kNoText = 100108;
    static constexpr int kOkText = 100112;
    static constexpr float kLightTurnSeconds = 20.0f;

    RateForm() : HavingFunAnswerForm({kTitleText, kTipText, kNoText, kOkText}) {}
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    // The store page, except on the Amazon channel; the dialog stays open.
    void OnClickBthOk() override;
    void ShowLightAni();

private:
    Engine::WeakRef<Engine::GameObject> m_light;
};

} // namespace Korvani::Plinthra
