// The settings file's versioned frame: the header "GFS", one version byte, then what that version's writer
// wrote. Version 0 holds the encrypted settings table.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <string_view>

namespace Korvani::Plinthra::DataStore {

class IDataService;

enum class DeserializeResult { Ok, InvalidHeader, MissingCallback, Failed };

class JsonSettingSerializer {
public:
    using Writer = std::function<bool(std::ostream&, const IDataService&)>;
    using Reader = std::function<IDataService*(std::istream&)>;

    [[nodiscard]] static std::string_view GetHeader() noexcept { return "GFS"; }

    void RegisterSerializeCallback(std::uint8_t version, Writer writer);
    void RegisterDeserializeCallback(std::uint8_t version, Reader reader);

    // Header, version byte, payload of the newest registered writer. False when there is none or it fails.
    [[nodiscard]] bool Serialize(std::ostream& stream, const IDataService& data) const;
    [[nodiscard]] DeserializeResult Deserialize(std::istream& stream) const;

private:
    std::map<std::uint8_t, Writer> m_writers;
    std::map<std::uint8_t, Reader> m_readers;
};

} // namespace Korvani::Plinthra::DataStore
