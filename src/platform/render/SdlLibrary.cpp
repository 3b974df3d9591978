/*
 * Keeps one user count for each SDL library and starts or stops the real library only when that
 * count leaves or returns to zero. Acquire raises the count and hands out a lease; destroying that
 * lease, or assigning another over it, lowers the count again. One mutex covers the counts and the
 * start and stop calls, so no thread finds a library counted but half started.
 */
#include "platform/render/SdlLibrary.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <array>
#include <mutex>

namespace Engine {
namespace {

std::mutex g_mutex;
// Indexed by the enumerator's value, so the size must grow with SdlLibrary.
std::array<int, 5> g_counts{};

bool Start(SdlLibrary library, std::string* error) {
    bool ok = true;
    switch (library) {
    case SdlLibrary::Video:
        ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        break;
    case SdlLibrary::Audio:
        ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        break;
    case SdlLibrary::Ttf:
        ok = TTF_Init() == 0;
        break;
    case SdlLibrary::Image:
        ok = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
        break;
    case SdlLibrary::Mixer:
        // Mix_Init only matters for compressed formats; WAV always works, so a missing codec is no failure.
        Mix_Init(MIX_INIT_OGG);
        break;
    }
    if (!ok && error != nullptr) {
        *error = SDL_GetError();
    }
    return ok;
}

void Stop(SdlLibrary library) {
    switch (library) {
    case SdlLibrary::Video:
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        break;
    case SdlLibrary::Audio:
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        break;
    case SdlLibrary::Ttf:
        TTF_Quit();
        break;
    case SdlLibrary::Image:
        IMG_Quit();
        break;
    case SdlLibrary::Mixer:
        Mix_Quit();
        break;
    }
}

} // namespace

SdlLease SdlLease::Acquire(SdlLibrary library, std::string* error) {
    std::lock_guard lock(g_mutex);
    auto& count = g_counts[static_cast<std::size_t>(library)];
    // A failed start leaves the count at zero, so the next Acquire tries again.
    if (count == 0 && !Start(library, error)) {
        return {};
    }
    ++count;
    return SdlLease(library);
}

SdlLease::~SdlLease() {
    Release();
}

SdlLease::SdlLease(SdlLease&& other) noexcept : m_library(other.m_library), m_held(other.m_held) {
    other.m_held = false;
}

SdlLease& SdlLease::operator=(SdlLease&& other) noexcept {
    // Without this check, assigning a lease to itself would release its own reference.
    if (this != &other) {
        Release();
        m_library = other.m_library;
        m_held = other.m_held;
        other.m_held = false;
    }
    return *this;
}

void SdlLease::Release() noexcept {
    if (!m_held) {
        return;
    }
    // Cleared first, so a second call returns early and the count cannot drop twice.
    m_held = false;
    std::lock_guard lock(g_mutex);
    auto& count = g_counts[static_cast<std::size_t>(m_library)];
    if (--count == 0) {
        Stop(m_library);
    }
}

} // namespace Engine
