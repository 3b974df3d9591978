#include "services/analytics/TALogUserPropertyManager.h"

#include "playerdata/UserDataManager.h"

void TALogUserPropertyManager::OnCreated() {
    SceneSingleton::OnCreated();
    gameObject()->DontDestroyOnLoad();
}

void TALogUserPropertyManager::TALogCommonPropertys() {
    auto* manager = Korvani::Plinthra::UserDataManager::Instance();
    if (manager == nullptr) {
        return;
    }
    // Makes sure a save exists; no common property is taken from it, so nothing is sent.
    (void)manager->GetUserData();
}
