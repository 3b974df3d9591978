/*
 * Fills the deletion prompt with its localized texts and sends the confirm click to
 * AccountManager. The text setter is shared with DelAccountInProcessForm, which passes a number
 * for its content text as well.
 */
#include "playerdata/DelAccountForm.h"

#include "forms/UIExpand.h"
#include "frame/TextId.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "playerdata/AccountManager.h"

namespace Korvani::Plinthra {
namespace {
// A negative id leaves the label as it is, and so does a button without the named child.
void SetButtonLabel(Engine::Button* button, int textId) {
    if (button == nullptr || textId < 0) {
        return;
    }
    if (Engine::GameObject* text = button->gameObject()->FindChild("ConfirmButtonText")) {
        UIExpand::SetLocalizationText(text->GetComponent<Engine::Label>(), textId);
    }
}
} // namespace

void SetDelAccountTexts(CommonTipsForm& form, int title, int content, int confirm, int cancel, int contentArg) {
    UIExpand::SetLocalizationText(form.titleText(), title);
    // Zero is still a real argument; only a negative one, such as the default -1, means none. The
    // number is passed twice, filling two argument slots of the text.
    if (contentArg >= 0) {
        UIExpand::SetLocalizationText(form.contentText(), content, {contentArg, contentArg});
    } else {
        UIExpand::SetLocalizationText(form.contentText(), content);
    }
    SetButtonLabel(form.confirmButton(), confirm);
    SetButtonLabel(form.cancelButton(), cancel);
}

void DelAccountForm::OnInit(const std::any& userData) {
    CommonTipsForm::OnInit(userData);
    SetDelAccountTexts(*this, TextId::kDeleteAccountTitle, TextId::kDeleteAccountContent, TextId::kDeleteAccountConfirm,
                       TextId::kDeleteAccountCancel);
}

// Only starts the deletion; the dialog is not closed here.
void DelAccountForm::ConfirmButtonClicked() {
    if (auto* manager = AccountManager::Instance()) {
        manager->DeleteAccount();
    }
}

void DelAccountForm::CancelButtonClicked() {
    Close();
}

} // namespace Korvani::Plinthra
