/*
 * Frames the settings payload and picks the callback that handles it by version number. Writing
 * uses the highest registered version, while reading follows the version byte in the stream, so
 * older readers can stay registered beside a newer writer.
 */
#include "playerdata/DataStore/JsonSettingSerializer.h"

#include "playerdata/DataStore/DataService.h"

namespace Korvani::Plinthra::DataStore {

void JsonSettingSerializer::RegisterSerializeCallback(std::uint8_t version, Writer writer) {
    m_writers[version] = std::move(writer);
}

void JsonSettingSerializer::RegisterDeserializeCallback(std::uint8_t version, Reader reader) {
    m_readers[version] = std::move(reader);
}

bool JsonSettingSerializer::Serialize(std::ostream& stream, const IDataService& data) const {
    if (m_writers.empty()) {
        return false;
    }
    // The map is sorted by version, so its last entry is the newest: with writers 0 and 2, version
    // 2 writes.
    const auto& [version, writer] = *m_writers.rbegin();
    std::string_view header = GetHeader();
    stream.write(header.data(), static_cast<std::streamsize>(header.size()));
    stream.put(static_cast<char>(version));
    // Header and version are already in the stream if the writer fails, so the caller must discard
    // the output.
    return static_cast<bool>(stream) && writer(stream, data);
}

DeserializeResult JsonSettingSerializer::Deserialize(std::istream& stream) const {
    std::string_view header = GetHeader();
    char read[3] = {};
    if (!stream.read(read, 3) || std::string_view(read, 3) != header) {
        return DeserializeResult::InvalidHeader;
    }
    char version = 0;
    if (!stream.get(version)) {
        return DeserializeResult::InvalidHeader;
    }
    auto it = m_readers.find(static_cast<std::uint8_t>(version));
    if (it == m_readers.end()) {
        return DeserializeResult::MissingCallback;
    }
    return it->second(stream) != nullptr ? DeserializeResult::Ok : DeserializeResult::Failed;
}

} // namespace Korvani::Plinthra::DataStore
