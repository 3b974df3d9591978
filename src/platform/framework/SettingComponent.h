// The framework's settings store: typed values by name behind a pluggable helper that decides where they
// are kept. The default helper keeps them in memory; the game plugs in its encrypted file.
#pragma once

#include "platform/framework/FrameworkComponent.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Framework {

class ISettingHelper {
public:
    virtual ~ISettingHelper() = default;
    virtual bool Load() = 0;
    virtual bool Save() = 0;
    [[nodiscard]] virtual bool HasSetting(const std::string& name) const = 0;
    virtual bool RemoveSetting(const std::string& name) = 0;
    virtual void RemoveAllSettings() = 0;
    [[nodiscard]] virtual std::vector<std::string> GetAllSettingNames() const = 0;
    [[nodiscard]] virtual bool GetBool(const std::string& name, bool defaultValue) const = 0;
    virtual void SetBool(const std::string& name, bool value) = 0;
    [[nodiscard]] virtual int GetInt(const std::string& name, int defaultValue) const = 0;
    virtual void SetInt(const std::string& name, int value) = 0;
    [[nodiscard]] virtual float GetFloat(const std::string& name, float defaultValue) const = 0;
    virtual void SetFloat(const std::string& name, float value) = 0;
    [[nodiscard]] virtual std::string GetString(const std::string& name, const std::string& defaultValue) const = 0;
    virtual void SetString(const std::string& name, const std::string& value) = 0;
};

// Values as texts in memory; what the store holds until a file-backed helper is plugged in.
class MemorySettingHelper : public ISettingHelper {
public:
    bool Load() override { return true; }
    bool Save() override { return true; }
    [[nodiscard]] bool HasSetting(const std::string& name) const override { return m_values.contains(name); }
    bool RemoveSetting(const std::string& name) override { return m_values.erase(name) > 0; }
    void RemoveAllSettings() override { m_values.clear(); }
    [[nodiscard]] std::vector<std::string> GetAllSettingNames() const override;
    [[nodiscard]] bool GetBool(const std::string& name, bool defaultValue) const override;
    void SetBool(const std::string& name, bool value) override { m_values[name] = value ? "1" : "0"; }
    [[nodiscard]] int GetInt(const std::string& name, int defaultValue) const override;
    void SetInt(const std::string& name, int value) override { m_values[name] = std::to_string(value); }
    [[nodiscard]] float GetFloat(const std::string& name, float defaultValue) const override;
    void SetFloat(const std::string& name, float value) override;
    [[nodiscard]] std::string GetString(const std::string& name, const std::string& defaultValue) const override;
    void SetString(const std::string& name, const std::string& value) override { m_values[name] = value; }

protected:
    std::map<std::string, std::string> m_values;
};

class SettingComponent : public FrameworkComponent {
public:
    SettingComponent();
    // Helpers registered by type name, as the start-up configuration names them.
    using HelperFactory = std::function<std::unique_ptr<ISettingHelper>()>;
    static void RegisterHelper(const std::string& typeName, HelperFactory factory);
    bool UseHelper(const std::string& typeName);
    void SetHelper(std::unique_ptr<ISettingHelper> helper);
    [[nodiscard]] ISettingHelper& Helper() noexcept { return *m_helper; }

    void Awake() override;
    // A write still asked for is made before the store goes.
    void OnDestroy() override;

    // Writes now; false when the helper could not store the settings.
    bool Save() { return m_helper->Save(); }
    // Asks for one write at the end of this frame, however many changes the frame makes; writes at once
    // when no frame loop runs.
    void SaveAtEndOfFrame();
    [[nodiscard]] bool savePending() const noexcept { return m_savePending; }
    [[nodiscard]] bool HasSetting(const std::string& name) const { return m_helper->HasSetting(name); }
    bool RemoveSetting(const std::string& name) { return m_helper->RemoveSetting(name); }
    void RemoveAllSettings() { m_helper->RemoveAllSettings(); }
    [[nodiscard]] bool GetBool(const std::string& name, bool defaultValue = false) const {
        return m_helper->GetBool(name, defaultValue);
    }
    void SetBool(const std::string& name, bool value) { m_helper->SetBool(name, value); }
    [[nodiscard]] int GetInt(const std::string& name, int defaultValue = 0) const {
        return m_helper->GetInt(name, defaultValue);
    }
    void SetInt(const std::string& name, int value) { m_helper->SetInt(name, value); }
    [[nodiscard]] float GetFloat(const std::string& name, float defaultValue = 0) const {
        return m_helper->GetFloat(name, defaultValue);
    }
    void SetFloat(const std::string& name, float value) { m_helper->SetFloat(name, value); }
    [[nodiscard]] std::string GetString(const std::string& name, const std::string& defaultValue = {}) const {
        return m_helper->GetString(name, defaultValue);
    }
    void SetString(const std::string& name, const std::string& value) { m_helper->SetString(name, value); }

    // The helper type the start scene names; empty keeps the in-memory helper.
    std::string settingHelperTypeName;

private:
    void SavePending();

    std::unique_ptr<ISettingHelper> m_helper;
    bool m_savePending = false;
    int m_saveHook = 0;
};

} // namespace Framework
