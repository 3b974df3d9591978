// The framework's scene-load events: a scene load finished, failed, or made progress; each carries the
// scene's asset name and the user data of the call that started the load.
#pragma once

#include "platform/framework/GameEvent.h"

#include <string>

namespace Framework {

class LoadSceneSuccessEventArgs : public GameEventArgsOf<LoadSceneSuccessEventArgs> {
public:
    std::string SceneAssetName;
    float Duration = 0;
    void* UserData = nullptr;
    void Clear() override {
        SceneAssetName.clear();
        Duration = 0;
        UserData = nullptr;
    }
};

class LoadSceneFailureEventArgs : public GameEventArgsOf<LoadSceneFailureEventArgs> {
public:
    std::string SceneAssetName;
    std::string ErrorMessage;
    void* UserData = nullptr;
    void Clear() override {
        SceneAssetName.clear();
        ErrorMessage.clear();
        UserData = nullptr;
    }
};

class LoadSceneUpdateEventArgs : public GameEventArgsOf<LoadSceneUpdateEventArgs> {
public:
    std::string SceneAssetName;
    float Progress = 0;
    void* UserData = nullptr;
    void Clear() override {
        SceneAssetName.clear();
        Progress = 0;
        UserData = nullptr;
    }
};

} // namespace Framework
