/*
 * Runs the dialog behaviour common to both answers, leaving OK to the derived class through a
 * virtual call. The close event is fired from OnClose and not from the buttons, so it does not
 * matter what closed the form.
 */
#include "map/HavingFunAnswerForm.h"

#include "forms/UIHelper.h"
#include "levelscreens/LevelScreenEvents.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"

namespace Korvani::Plinthra {

Engine::TemplateInstance* HavingFunAnswerForm::refs() const {
    return GetComponent<Engine::TemplateInstance>();
}

void HavingFunAnswerForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    // When binding fails, no listeners are added.
    if (!m_dialog.Bind(refs(), m_texts)) {
        return;
    }
    UIHelper::AddButtonListener(m_dialog.closeBtn.Get(), [this] { Close(true); });
    // No does just what the close button does; listeners of the event cannot tell them apart.
    UIHelper::AddButtonListener(m_dialog.noBtn.Get(), [this] { Close(true); });
    UIHelper::AddButtonListener(m_dialog.okBtn.Get(), [this] { OnClickBthOk(); });
}

void HavingFunAnswerForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    UIHelper::GetDlgScaleInAction(m_dialog.aniNode.Get());
}

void HavingFunAnswerForm::OnClose(bool isShutdown, const std::any& userData) {
    FormBase::OnClose(isShutdown, userData);
    if (auto* events = Framework::Events()) {
        events->Fire(this, HavingFunFormCloseEventArgs::Acquire());
    }
}

} // namespace Korvani::Plinthra
