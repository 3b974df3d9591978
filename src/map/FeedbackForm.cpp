/*
 * Answers the OK tap by starting a mail, with no call to Close.
 */
#include "map/FeedbackForm.h"

#include "frame/Utils.h"

namespace Korvani::Plinthra {

void FeedbackForm::OnClickBthOk() {
    Utils::SendEMail();
}

} // namespace Korvani::Plinthra
