#include "frame/GMConfigManager.h"

#include "platform/scene/GameObject.h"

void GMConfigManager::Awake() {
    instance = this;
    gameObject()->DontDestroyOnLoad();
}

void GMConfigManager::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}
