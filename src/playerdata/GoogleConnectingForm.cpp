/*
 * Prepares the connecting dialog in OnInit, which looks up the template nodes and starts the
 * spinner, and starts the sign-in from the callback of the drop-in animation that OnOpen runs. The
 * node references are weak, so they are read through Get at the moment of use.
 */
#include "playerdata/GoogleConnectingForm.h"

#include "forms/UIExpand.h"
#include "forms/UIHelper.h"
#include "frame/Global.h"
#include "frame/TextId.h"
#include "platform/scene/Transform.h"
#include "platform/templates/Template.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Label.h"
#include "playerdata/KVGooglePlayHelper.h"

namespace Korvani::Plinthra {
void GoogleConnectingForm::StartSpinner(Engine::GameObject* rotateNode) {
    if (rotateNode == nullptr) {
        return;
    }
    // Ends a tween still running on the node; a second start would otherwise leave two rotations
    // working against each other.
    Engine::Tweens::Kill(rotateNode);
    rotateNode->transform().localRotation = 0;
    // Clockwise, the whole way round each time.
    Engine::Tweens::RotateLocal(rotateNode, -359.0f, 6.0f, Engine::RotateMode::FastBeyond360)
        .SetEase(Engine::Ease::Linear)
        .SetLoops(-1);
}

void GoogleConnectingForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        return;
    }
    m_aniNode = refs->Reference("aniNode");
    m_rotateNode = refs->Reference("rotateNode");
    m_titleText = refs->Reference<Engine::Label>("titleText");
    UIExpand::SetLocalizationText(m_titleText.Get(), TextId::kConnectingTitle);
    StartSpinner(m_rotateNode.Get());
}

void GoogleConnectingForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    Global::ResumeFromDesktop = false;
    UIHelper::GetUpDlgInAction(m_aniNode.Get(), [] {
        if (auto* google = KVGooglePlayHelper::Instance()) {
            // False marks a sign-in that is not automatic, so Login puts up the waiting mask.
            google->Login(false);
        }
    });
}

} // namespace Korvani::Plinthra
