/*
 * Stores settings as text behind a replaceable helper and decides when they are written out.
 * SettingComponent starts on the in-memory helper, Awake may swap in one built by a registered
 * factory, and only then loads, so factories must be registered before Awake. Deferred saves share
 * one pending flag, which the end-of-frame hook or OnDestroy turns into a single Save.
 */
#include "platform/framework/SettingComponent.h"

#include "platform/core/Log.h"
#include "platform/scene/Runtime.h"

#include <charconv>
#include <sstream>

namespace Framework {
namespace {
// Built on first use, so a registration made during static initialization still finds a
// constructed map.
std::map<std::string, SettingComponent::HelperFactory>& factories() {
    static std::map<std::string, SettingComponent::HelperFactory> f;
    return f;
}
} // namespace

std::vector<std::string> MemorySettingHelper::GetAllSettingNames() const {
    std::vector<std::string> names;
    for (const auto& [k, v] : m_values) {
        names.push_back(k);
    }
    return names;
}

bool MemorySettingHelper::GetBool(const std::string& name, bool defaultValue) const {
    auto it = m_values.find(name);
    if (it == m_values.end()) {
        return defaultValue;
    }
    // A stored text outside these three reads as false; defaultValue is only for a missing name.
    return it->second == "1" || it->second == "true" || it->second == "True";
}

int MemorySettingHelper::GetInt(const std::string& name, int defaultValue) const {
    auto it = m_values.find(name);
    if (it == m_values.end()) {
        return defaultValue;
    }
    int v = defaultValue;
    // Parses the leading number and ignores the rest: "12abc" gives 12, while "abc" or an
    // out-of-range number gives defaultValue.
    auto [p, ec] = std::from_chars(it->second.data(), it->second.data() + it->second.size(), v);
    return ec == std::errc{} ? v : defaultValue;
}

float MemorySettingHelper::GetFloat(const std::string& name, float defaultValue) const {
    auto it = m_values.find(name);
    if (it == m_values.end()) {
        return defaultValue;
    }
    std::istringstream in(it->second);
    in.imbue(std::locale::classic());
    float v = defaultValue;
    return (in >> v) ? v : defaultValue;
}

void MemorySettingHelper::SetFloat(const std::string& name, float value) {
    std::ostringstream out;
    // The classic locale keeps the decimal point a "." whatever the global locale, matching what
    // GetFloat reads.
    out.imbue(std::locale::classic());
    out << value;
    m_values[name] = out.str();
}

std::string MemorySettingHelper::GetString(const std::string& name, const std::string& defaultValue) const {
    auto it = m_values.find(name);
    return it == m_values.end() ? defaultValue : it->second;
}

SettingComponent::SettingComponent() : m_helper(std::make_unique<MemorySettingHelper>()) {}

void SettingComponent::RegisterHelper(const std::string& typeName, HelperFactory factory) {
    factories()[typeName] = std::move(factory);
}

bool SettingComponent::UseHelper(const std::string& typeName) {
    auto it = factories().find(typeName);
    if (it == factories().end()) {
        Engine::Log::Error("Setting", "no setting helper named " + typeName + "; settings stay in memory");
        return false;
    }
    SetHelper(it->second());
    return true;
}

void SettingComponent::SetHelper(std::unique_ptr<ISettingHelper> helper) {
    // A null helper is ignored, so m_helper can be dereferenced without a check. Values in the
    // replaced helper are not copied over.
    if (helper) {
        m_helper = std::move(helper);
    }
}

void SettingComponent::Awake() {
    FrameworkComponent::Awake();
    if (!settingHelperTypeName.empty()) {
        UseHelper(settingHelperTypeName);
    }
    if (!m_helper->Load()) {
        Engine::Log::Warning("Setting", "settings could not be loaded; starting with defaults");
    }
}

void SettingComponent::OnDestroy() {
    SavePending();
    if (m_saveHook != 0) {
        if (Engine::Runtime* run = Engine::Runtime::Current()) {
            run->RemoveHook(m_saveHook);
        }
        m_saveHook = 0;
    }
    FrameworkComponent::OnDestroy();
}

void SettingComponent::SaveAtEndOfFrame() {
    Engine::Runtime* run = Engine::Runtime::Current();
    if (run == nullptr) {
        Save();
        return;
    }
    m_savePending = true;
    if (m_saveHook == 0) {
        // The hook is added once and stays for later frames; the weak reference makes it do
        // nothing once the component is gone.
        Engine::WeakRef<SettingComponent> self(this);
        m_saveHook = run->AddHook(Engine::FramePhase::EndOfFrame, [self] {
            if (SettingComponent* setting = self.Get()) {
                setting->SavePending();
            }
        });
    }
}

void SettingComponent::SavePending() {
    if (m_savePending) {
        // Cleared before writing, so a save requested during Save() stays pending.
        m_savePending = false;
        Save();
    }
}

} // namespace Framework
