// Sends the whole player save to the game server as its cloud copy. One upload at a time: a second one
// asked for while one runs is refused, not queued. Survives scene loads.
#pragma once

#include "frame/SceneSingleton.h"

#include <functional>

namespace Korvani::Plinthra {

class UserDataUploader : public SceneSingleton<UserDataUploader> {
public:
    static constexpr double kUploadTimeoutSeconds = 10.0;
    // True when the server took the upload; false when it was refused or failed.
    using UploadComplete = std::function<void(bool)>;

    // Starts the upload and returns at once. The save is captured now; later changes go with the next one.
    void UploadAllData(bool showLoading, UploadComplete uploadComplete);
    [[nodiscard]] bool isUploading() const noexcept { return _isUploading; }

protected:
    void OnCreated() override;

private:
    Engine::Routine UploadTask(bool showLoading, UploadComplete uploadComplete);

    bool _isUploading = false;
};

} // namespace Korvani::Plinthra
