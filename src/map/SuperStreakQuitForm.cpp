#include "map/SuperStreakQuitForm.h"

#include "board/BoardEvents.h"
#include "forms/UIFormStateManger.h"
#include "frame/Config.h"
#include "frame/DebugUtils.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"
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
    m_events.Clear();
    // The level ended meanwhile: the streak is left as it is.
    m_events.On<GameFormGameEndEventArgs>([this](void*, GameFormGameEndEventArgs&) {
        m_answered = true;
        Close();
    });
}

void SuperStreakQuitForm::OnClose(bool isShutdown, const std::any& userData) {
    CommonTipsForm::OnClose(isShutdown, userData);
    m_events.Clear();
    // Every way the player leaves it sends the save; the form manager closing every form does not.
    if (UserDataUploader* uploader = UserDataUploader::Instance(); uploader != nullptr && m_answered && !isShutdown) {
        uploader->UploadAllData(false, nullptr);
    }
}

void SuperStreakQuitForm::OnClickContinue() {
    if (m_answered) {
        return;
    }
    if (GameLogic::Instance()->GameFail()) {
        if (!UserDataManager::Instance()->AddGold(-Config::PURCHASE_CONTINUE_PRICE, true)) {
            DebugUtils::Log(DebugType::UI, "too few diamonds to keep the streak's level going");
            return;
        }
        m_answered = true;
        GameLogic::Instance()->PurchaseContinue();
    }
    m_answered = true;
    Close();
}

void SuperStreakQuitForm::OnClickClose() {
    if (std::exchange(m_answered, true)) {
        return;
    }
    if (const auto save = UserDataManager::Instance()->HeldUserData()) {
        save->StreakWinCount(0);
    }
    Close();
    if (UIFormStateManger* queue = UIFormStateManger::Instance()) {
        queue->PushState(UIFormStateType::SuperStreakFormState);
        queue->PushState(UIFormStateType::GameRetryFormState);
    } else {
        DebugUtils::LogError(DebugType::UI, "no popup queue: the retry dialog cannot follow the streak's end");
    }
    GameLogic::Instance()->LogFinishLevel(m_finishLevel);
}

} // namespace Korvani::Plinthra
