/*
 * Looks up its widgets by reference name in OnInit, resets them on each opening, and moves the bar
 * and the percentage with the progress events that arrive while it is open. The subscription lives
 * in m_progress, which OnOpen fills and OnClose empties.
 */
#include "forms/LoadingForm.h"

#include "forms/FormEvents.h"
#include "platform/templates/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "services/analytics/DataAnalyticsStaticBaseClass.h"

#include <algorithm>
#include <cmath>

namespace Korvani::Plinthra {

std::string LoadingForm::PercentText(float progress) {
    // The fraction is cut, not rounded: 0.456 gives 45% and 0.999 stays at 99%. Anything above 1
    // is held at 100%.
    return std::to_string(static_cast<int>(std::trunc(std::min(progress, 1.0f) * 100.0f))) + "%";
}

void LoadingForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    FadeTime = 0;
    if (auto* refs = GetComponent<Engine::TemplateInstance>()) {
        m_imgFG = refs->Reference<Engine::Image>("imgFG");
        m_txtTips = refs->Reference<Engine::Label>("txtTips");
        m_txtPrg = refs->Reference<Engine::Label>("txtPrg");
    }
    // The bar fills from the left.
    if (Engine::Image* fill = m_imgFG.Get()) {
        fill->type = Engine::ImageType::Filled;
        fill->fillMethod = Engine::FillMethod::Horizontal;
        fill->fillOrigin = 0;
    }
}

void LoadingForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    // Cleared before adding, so that a second opening without a close between does not handle each
    // event twice.
    m_progress.Clear();
    m_progress.Add(LoadingFormUpdateProgressEventArgs::EventId,
                   [this](void* sender, Framework::GameEventArgs& e) { OnProgressUpdate(sender, e); });
    SetText(m_txtTips.Get(), "Loading...");
    // Label and bar start from zero here, since a form opened again would otherwise show its last
    // progress until the first event.
    SetText(m_txtPrg.Get(), "0%");
    if (Engine::Image* fill = m_imgFG.Get()) {
        fill->fillAmount = 0;
    }
    DataAnalyticsStaticBaseClass::LogThinkingAnalyticsEvent(AnalyticsEvent::loading,
                                                            {{"loading", std::string("gameplay_loading_start")}});
}

void LoadingForm::OnProgressUpdate(void* /*sender*/, Framework::GameEventArgs& e) {
    // The cast relies on this handler being subscribed under this event's id alone.
    const float p = static_cast<LoadingFormUpdateProgressEventArgs&>(e).Progress;
    SetText(m_txtPrg.Get(), PercentText(p));
    if (Engine::Image* fill = m_imgFG.Get()) {
        // The bar is given the fraction as it came; the cap at 1 applies to the text.
        fill->fillAmount = p;
    }
}

void LoadingForm::OnClose(bool isShutdown, const std::any& userData) {
    FormBase::OnClose(isShutdown, userData);
    m_progress.Clear();
}

} // namespace Korvani::Plinthra
