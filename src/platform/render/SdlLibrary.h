// Reference-counted start-up and shut-down of SDL subsystems and the SDL satellite libraries, so renderers,
// fonts and audio can come and go in any order within one process. Internal to the platform layer.
#pragma once

#include <string>

namespace Engine {

enum class SdlLibrary { Video, Audio, Ttf, Image, Mixer };

// Holds one reference to a library; the library shuts down when the last lease goes.
class SdlLease {
public:
    SdlLease() = default;
    ~SdlLease();
    SdlLease(SdlLease&& other) noexcept;
    SdlLease& operator=(SdlLease&& other) noexcept;
    SdlLease(const SdlLease&) = delete;
    SdlLease& operator=(const SdlLease&) = delete;

    // An empty lease means the library failed to start; error says why.
    [[nodiscard]] static SdlLease Acquire(SdlLibrary library, std::string* error);
    [[nodiscard]] bool Held() const noexcept { return m_held; }

private:
    explicit SdlLease(SdlLibrary library) : m_library(library), m_held(true) {}
    void Release() noexcept;

    SdlLibrary m_library = SdlLibrary::Video;
    bool m_held = false;
};

} // namespace Engine
