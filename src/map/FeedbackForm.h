// The feedback dialog (form 137): a mail to the support address. Closing it, whatever was chosen, ends the
// having-fun prompt.
#pragma once

#include "map/HavingFunAnswerForm.h"

namespace Korvani::Plinthra {

class FeedbackForm : public HavingFunAnswerForm {
public:
    static constexpr int kTitleText = 100106;
    static constexpr int kTipText = 100107;
    static constexpr int kNoText = 100108;
    static constexpr int kOkText = 100109;

    FeedbackForm() : HavingFunAnswerForm({kTitleText, kTipText, kNoText, kOkText}) {}
    // The feedback mail; the dialog stays open.
    void OnClickBthOk() override;
};

} // namespace Korvani::Plinthra
