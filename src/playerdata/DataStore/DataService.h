// The settings table: text keys to typed values (bool, 32-bit int, 32-bit float, text), one per run, with
// its own fixed binary form so a settings file never feeds a generic object reader.
#pragma once

#include "frame/Singleton.h"

#include <cstdint>
#include <istream>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Korvani::Plinthra::DataStore {

using SettingValue = std::variant<bool, std::int32_t, float, std::string>;

class IDataService {
public:
    virtual ~IDataService() = default;
    virtual void SetValue(const std::string& key, SettingValue value) = 0;
    [[nodiscard]] virtual std::optional<SettingValue> GetValue(const std::string& key) const = 0;
    virtual void Remove(const std::string& key) = 0;
    virtual void RemoveAllData() = 0;
    [[nodiscard]] virtual int Count() const = 0;
    [[nodiscard]] virtual std::vector<std::string> GetAllKeys() const = 0;
    // Appends the encrypted table; false when it could not be encoded or encrypted (nothing appended).
    [[nodiscard]] virtual bool Serialize(std::ostream& stream) const = 0;
    // Reads the rest of the stream as an encrypted table; anything unreadable leaves an empty table.
    // False when the payload could not be read; the table is then empty.
    virtual bool Deserialize(std::istream& stream) = 0;
};

class DataService : public IDataService, public Singleton<DataService> {
public:
    void SetValue(const std::string& key, SettingValue value) override;
    [[nodiscard]] std::optional<SettingValue> GetValue(const std::string& key) const override;
    void Remove(const std::string& key) override;
    void RemoveAllData() override;
    [[nodiscard]] int Count() const override { return static_cast<int>(m_dataStore.size()); }
    [[nodiscard]] std::vector<std::string> GetAllKeys() const override;
    [[nodiscard]] bool Serialize(std::ostream& stream) const override;
    bool Deserialize(std::istream& stream) override;

    // The plain binary form inside the encryption: count, then key, type tag and value per entry, all
    // little-endian. Decode refuses anything that is not exactly one well-formed table.
    [[nodiscard]] static std::string Encode(const std::map<std::string, SettingValue>& table);
    [[nodiscard]] static std::optional<std::map<std::string, SettingValue>> Decode(std::string_view bytes);

    static std::mutex WriteLock;

private:
    friend class Singleton<DataService>;
    DataService() = default;

    std::map<std::string, SettingValue> m_dataStore;
};

// Hands out the run's settings table.
class Services {
public:
    [[nodiscard]] static IDataService* GetDataService() { return DataService::Instance(); }
};

} // namespace Korvani::Plinthra::DataStore
