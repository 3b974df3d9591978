// The game's setting helper for the framework's settings store: the run's settings table, kept in the
// encrypted file "Plinthra.dat" in the persistent data folder.
#pragma once

#include "platform/framework/SettingComponent.h"
#include "playerdata/DataStore/DataService.h"
#include "playerdata/DataStore/JsonSettingSerializer.h"
#include "playerdata/DataStore/SettingsJsonHelper.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Korvani::Plinthra::DataStore {

class JsonSettingHelper : public Framework::ISettingHelper {
public:
    // The name the start-up configuration gives the settings store.
    static constexpr const char* kTypeName = "Korvani.Plinthra.DataStore.JsonSettingHelper";
    static constexpr const char* kFileName = "Plinthra.dat";
    static void Register();

    // The file in the data folder unless a path is given.
    explicit JsonSettingHelper(std::filesystem::path filePath = {});

    [[nodiscard]] int Count() const { return m_dataService->Count(); }
    [[nodiscard]] const std::string& FilePath() const noexcept { return m_filePath; }

    // False for a wrong header or version (table unchanged); an unreadable payload loads as an empty table.
    bool Load() override;
    // Writes through the atomic replace; false, with the old file whole, when anything fails.
    bool Save() override;

    [[nodiscard]] std::vector<std::string> GetAllSettingNames() const override;
    // Throws std::invalid_argument("Results is invalid.") for a null list.
    void GetAllSettingNames(std::vector<std::string>* results) const;
    [[nodiscard]] bool HasSetting(const std::string& name) const override;
    bool RemoveSetting(const std::string& name) override;
    void RemoveAllSettings() override;

    // A value stored with another type is logged and reads as the default.
    [[nodiscard]] bool GetBool(const std::string& name, bool defaultValue = false) const override;
    [[nodiscard]] int GetInt(const std::string& name, int defaultValue = 0) const override;
    [[nodiscard]] float GetFloat(const std::string& name, float defaultValue = 0.0f) const override;
    [[nodiscard]] std::string GetString(const std::string& name, const std::string& defaultValue) const override;
    // The stored value's text form whatever its type; nullopt when absent.
    [[nodiscard]] std::optional<std::string> GetString(const std::string& name) const;
    void SetBool(const std::string& name, bool value) override;
    void SetInt(const std::string& name, int value) override;
    void SetFloat(const std::string& name, float value) override;
    void SetString(const std::string& name, const std::string& value) override;

    template <class T> [[nodiscard]] T GetObject(const std::string& name) const {
        return SettingsJsonHelper::ToObject<T>(GetString(name, std::string{}));
    }
    template <class T> [[nodiscard]] T GetObject(const std::string& name, const T& defaultValue) const {
        return HasSetting(name) ? GetObject<T>(name) : defaultValue;
    }
    template <class T> void SetObject(const std::string& name, const T& value) {
        SetString(name, SettingsJsonHelper::ToJson(value));
    }

private:
    template <class T> [[nodiscard]] T Typed(const std::string& name, T defaultValue, const char* typeName) const;

    std::string m_filePath;
    // The file could not be read while the configuration was unreadable too: it may only need the configured
    // pass phrase, so this run leaves it exactly as it is and does not save over it.
    bool m_leaveFile = false;
    IDataService* m_dataService;
    JsonSettingSerializer m_serializer;
};

} // namespace Korvani::Plinthra::DataStore
