// The template cache: assets by key, loaded once per run and kept across scene loads (the board's
// templates, the guide-line dot, the win star).
#pragma once

#include "forms/AddressableManager.h"
#include "frame/SceneSingleton.h"

#include <map>
#include <memory>
#include <string>

namespace Korvani::Plinthra {

class AddressablePreload : public SceneSingleton<AddressablePreload> {
public:
    // A failed load is not remembered, so the next call tries again.
    template <class T = Engine::Asset> [[nodiscard]] std::shared_ptr<T> GetAsset(const std::string& key) {
        if (auto it = cachex.find(key); it != cachex.end()) {
            if (auto cached = std::dynamic_pointer_cast<T>(it->second)) {
                return cached;
            }
        }
        std::shared_ptr<T> loaded = AddressableManager::LoadSys<T>(key);
        if (loaded) {
            cachex[key] = loaded;
        }
        return loaded;
    }
    [[nodiscard]] std::size_t CachedCount() const noexcept { return cachex.size(); }

protected:
    void OnCreated() override;

private:
    std::map<std::string, std::shared_ptr<Engine::Asset>> cachex;
};

} // namespace Korvani::Plinthra
