#include "map/SuperStreakQuitForm.h"

#include "frame/DebugUtils.h"
#include "playerdata/UserDataUploader.h"

#include <utility>

namespace Korvani::Plinthra {

void SuperStreakQuitForm::OnOpen(const std::any& userData) {
    CommonTipsForm::OnOpen(userData);
    m_answered = false;
    if (const auto* type = std::any_cast<GameLogic::FinishLevelType>(&userData)) {
        m_finishLevel = *type;
    } else {
        DebugUtils::Log(DebugType::UI, "streak quit dialog opened without the way the level ended: taken as a quit");
        m_finishLevel = GameLogic::FinishLevelType::quit;
    }
}

void SuperStreakQuitForm::OnClickContinue() {
    if (std::exchange(m_answered, true)) {
        return;
    }
    Close();
    GameLogic::Instance()->PurchaseContinue();
}

void SuperStreakQuitForm::OnClickClose() {
    if (std::exchange(m_answered, true)) {
        return;
    }
    Close();
    if (UserDataUploader* uploader = UserDataUploader::Instance()) {
        uploader->UploadAllData(false, nullptr);
    }
    GameLogic::Instance()->LogFinishLevel(m_finishLevel);
}

} // namespace Korvani::Plinthra
