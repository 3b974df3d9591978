/*
 * Packs the player save and posts it to the server in a coroutine spread over several frames.
 * UploadAllData only starts UploadTask, which makes its refusal checks, serializes the save,
 * compresses it and encodes it as Base64, then waits for the HTTP answer. _isUploading covers the
 * work from the last check to the answer, and each way out after it is set clears it again. The
 * callback, when given, hears true or false once on each path.
 */
#include "playerdata/UserDataUploader.h"

#include "frame/DebugUtils.h"
#include "frame/GMConfigManager.h"
#include "frame/NetworkConfig.h"
#include "platform/codec/Base64.h"
#include "platform/core/Device.h"
#include "playerdata/AccountDialogs.h"
#include "playerdata/CompressTools.h"
#include "playerdata/UserDataManager.h"
#include "playerdata/UserDataNetwork.h"

namespace Korvani::Plinthra {

void UserDataUploader::OnCreated() {
    SceneSingleton::OnCreated();
    // Only an object that is staying is kept across scene loads.
    if (!isDestroying()) {
        gameObject()->DontDestroyOnLoad();
    }
}

void UserDataUploader::UploadAllData(bool showLoading, UploadComplete uploadComplete) {
    StartRoutine(UploadTask(showLoading, std::move(uploadComplete)));
}

Engine::Routine UserDataUploader::UploadTask(bool showLoading, UploadComplete uploadComplete) {
    const auto refuse = [&uploadComplete](const char* why) {
        DebugUtils::Log(DebugType::NetWork, why);
        if (uploadComplete) {
            uploadComplete(false);
        }
    };
    if (GMConfigManager::IsOpen()) {
        refuse("IsGmOpen");
        co_return;
    }
    if (_isUploading) {
        refuse("_isUploading");
        co_return;
    }
    // Until the fetch of a new sign-in has answered, the server's copy of that account is unknown.
    if (auto* network = UserDataNetwork::Instance(); network != nullptr && network->IsSignInFetchRunning()) {
        refuse("a sign-in fetch is running");
        co_return;
    }
    auto* manager = UserDataManager::Instance();
    if (manager == nullptr) {
        refuse("no save to upload");
        co_return;
    }
    if (showLoading) {
        AccountDialogs::ShowLoadingMask();
    }
    // No wait lies between the check of this flag and this line, so two calls on the main thread
    // cannot both get past it.
    _isUploading = true;
    auto save = manager->GetUserData();
    save->DeviceID(Engine::Device::UniqueIdentifier());
    UserDataNetwork::RequestForm form = UserDataNetwork::GetCommonForm();
    // Serialized before the first wait, so changes made to the save in later frames do not reach
    // this upload.
    const std::string bytes = save->Serialize();
    co_await Engine::NextFrame{};

    auto packed = CompressTools::Compress(bytes);
    if (packed) {
        form.emplace_back("userdata", Engine::Base64::Encode(*packed));
    }
    co_await Engine::NextFrame{};
    co_await Engine::NextFrame{};

    if (!packed) {
        // Sending the form without the copy would be taken as an empty save.
        _isUploading = false;
        AccountDialogs::HideLoadingMask();
        DebugUtils::LogError(DebugType::NetWork, "upload：the save could not be compressed");
        if (uploadComplete) {
            uploadComplete(false);
        }
        co_return;
    }
    Engine::HttpHandle upload =
        UserDataNetwork::Post(NetworkConfig::UpdateUserDataAddress(), form, kUploadTimeoutSeconds);
    co_await Engine::Until{[&upload] { return upload.IsDone(); }};
    // Cleared before the callback runs, so a callback that asks for another upload is not refused
    // because of this one.
    _isUploading = false;
    const Engine::HttpResponse& response = upload.Response();
    if (response.Succeeded()) {
        DebugUtils::Log(DebugType::NetWork, "upload:" + response.body);
        if (uploadComplete) {
            uploadComplete(true);
        }
        DebugUtils::Log(DebugType::NetWork, showLoading ? "UpLoadActivity finish" : "uploadComplete");
        AccountDialogs::HideLoadingMask();
    } else {
        AccountDialogs::HideLoadingMask();
        // A failure without an error text is named by its status, so an answer of 500 logs "HTTP
        // status 500".
        const std::string error =
            !response.error.empty() ? response.error : "HTTP status " + std::to_string(response.status);
        DebugUtils::LogError(DebugType::NetWork, "upload：" + error);
        if (uploadComplete) {
            uploadComplete(false);
        }
    }
}

} // namespace Korvani::Plinthra
