/*
 * Looks up the dialog's widgets by template path, writes its captions from text ids and starts the
 * pulse on both answers.
 */
#include "forms/AnswerDialog.h"

#include "forms/UIExpand.h"
#include "forms/UIHelper.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace Korvani::Plinthra {

bool AnswerDialog::Bind(Engine::TemplateInstance* refs, const Texts& texts) {
    if (refs == nullptr) {
        return false;
    }
    aniNode = refs->Child("Ani");
    okBtn = refs->Child<Engine::Button>("Ani/Bg/BtnOk");
    noBtn = refs->Child<Engine::Button>("Ani/Bg/BtnNo");
    closeBtn = refs->Child<Engine::Button>("Ani/Bg/BtnClose");
    // The labels are needed only for their captions, so they are not kept as the buttons are.
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/TitleBg/Title"), texts.title);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/Tip"), texts.tip);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/BtnNo/Text"), texts.no);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/BtnOk/Text"), texts.ok);
    for (Engine::Button* pulsing : {okBtn.Get(), noBtn.Get()}) {
        // A layout may lack an answer; the check keeps gameObject() from being called on null.
        if (pulsing != nullptr) {
            UIHelper::GetButtonStandbyAction(pulsing->gameObject());
        }
    }
    // True means the template was there, not that every widget was found: callers still check the
    // references.
    return true;
}

} // namespace Korvani::Plinthra
