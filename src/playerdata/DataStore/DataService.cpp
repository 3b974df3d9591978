/*
 * Keeps the settings in a sorted map and converts them to and from a compact binary form. On
 * saving, Encode flattens the map and FileIoHelper encrypts the result into the stream; on
 * loading, FileIoHelper decrypts, Decode checks and rebuilds a map, and that map replaces the
 * current one as a whole. Decode works on a local table, so a half-read payload never reaches the
 * live settings.
 */
#include "playerdata/DataStore/DataService.h"

#include "frame/DebugUtils.h"
#include "playerdata/DataStore/FileIoHelper.h"

#include <bit>
#include <cstring>

namespace Korvani::Plinthra::DataStore {
namespace {

// These numbers are written into the settings file, so changing one would make existing files
// decode wrongly.
enum class Tag : std::uint8_t { Bool = 0, Int = 1, Float = 2, Text = 3 };

// Lowest byte first, whatever the machine's own byte order: 258 is written as 02 01 00 00.
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

void PutText(std::string& out, const std::string& text) {
    PutU32(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

// A bounds-checked cursor over the decoded bytes. m_pos never passes the end, so the subtractions
// below cannot wrap. A failed Text may already have consumed its length, so a caller has to give
// up after a false.
class Reader {
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}
    [[nodiscard]] bool AtEnd() const noexcept { return m_pos == m_bytes.size(); }
    bool U8(std::uint8_t& v) {
        if (m_bytes.size() - m_pos < 1) {
            return false;
        }
        v = static_cast<std::uint8_t>(m_bytes[m_pos++]);
        return true;
    }
    bool U32(std::uint32_t& v) {
        if (m_bytes.size() - m_pos < 4) {
            return false;
        }
        v = 0;
        for (int i = 0; i < 4; ++i) {
            // The step through uint8_t stops sign extension: where char is signed, a byte FF would
            // otherwise widen to FFFFFFFF and fill the higher bytes too.
            v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(m_bytes[m_pos++])) << (8 * i);
        }
        return true;
    }
    bool Text(std::string& v) {
        std::uint32_t n = 0;
        // Compares the length with what is left instead of adding it to m_pos, so a huge length
        // cannot overflow the check.
        if (!U32(n) || m_bytes.size() - m_pos < n) {
            return false;
        }
        v.assign(m_bytes.substr(m_pos, n));
        m_pos += n;
        return true;
    }

private:
    std::string_view m_bytes;
    size_t m_pos = 0;
};

} // namespace

std::mutex DataService::WriteLock;

void DataService::SetValue(const std::string& key, SettingValue value) {
    m_dataStore[key] = std::move(value);
}

std::optional<SettingValue> DataService::GetValue(const std::string& key) const {
    auto it = m_dataStore.find(key);
    if (it == m_dataStore.end()) {
        return std::nullopt;
    }
    return it->second;
}

void DataService::Remove(const std::string& key) {
    std::lock_guard lock(WriteLock);
    m_dataStore.erase(key);
}

void DataService::RemoveAllData() {
    m_dataStore = {};
}

std::vector<std::string> DataService::GetAllKeys() const {
    std::vector<std::string> keys;
    keys.reserve(m_dataStore.size());
    for (const auto& entry : m_dataStore) {
        keys.push_back(entry.first);
    }
    return keys;
}

// A table holding just "a" = true takes 11 bytes: count 01 00 00 00, key length 01 00 00 00, key
// 61, tag 00, value 01. The map is sorted, so equal tables give equal bytes.
std::string DataService::Encode(const std::map<std::string, SettingValue>& table) {
    std::string out;
    PutU32(out, static_cast<std::uint32_t>(table.size()));
    for (const auto& [key, value] : table) {
        PutText(out, key);
        if (const bool* b = std::get_if<bool>(&value)) {
            out.push_back(static_cast<char>(Tag::Bool));
            out.push_back(*b ? 1 : 0);
        } else if (const std::int32_t* i = std::get_if<std::int32_t>(&value)) {
            out.push_back(static_cast<char>(Tag::Int));
            PutU32(out, static_cast<std::uint32_t>(*i));
        } else if (const float* f = std::get_if<float>(&value)) {
            out.push_back(static_cast<char>(Tag::Float));
            // Stores the exact bit pattern, so the value comes back without rounding: 1.0f is
            // written as 00 00 80 3F.
            PutU32(out, std::bit_cast<std::uint32_t>(*f));
        } else {
            out.push_back(static_cast<char>(Tag::Text));
            PutText(out, std::get<std::string>(value));
        }
    }
    return out;
}

std::optional<std::map<std::string, SettingValue>> DataService::Decode(std::string_view bytes) {
    Reader in(bytes);
    std::uint32_t count = 0;
    if (!in.U32(count)) {
        return std::nullopt;
    }
    std::map<std::string, SettingValue> table;
    // The count is not used to reserve memory; a count larger than the data ends at the first read
    // that runs short.
    for (std::uint32_t n = 0; n < count; ++n) {
        std::string key;
        std::uint8_t tag = 0;
        if (!in.Text(key) || !in.U8(tag)) {
            return std::nullopt;
        }
        // Tag has a fixed underlying type, so casting an unknown byte is well defined and lands in
        // the default branch.
        switch (static_cast<Tag>(tag)) {
        case Tag::Bool: {
            std::uint8_t b = 0;
            if (!in.U8(b) || b > 1) {
                return std::nullopt;
            }
            table[key] = b == 1;
            break;
        }
        case Tag::Int: {
            std::uint32_t v = 0;
            if (!in.U32(v)) {
                return std::nullopt;
            }
            table[key] = static_cast<std::int32_t>(v);
            break;
        }
        case Tag::Float: {
            std::uint32_t v = 0;
            if (!in.U32(v)) {
                return std::nullopt;
            }
            table[key] = std::bit_cast<float>(v);
            break;
        }
        case Tag::Text: {
            std::string v;
            if (!in.Text(v)) {
                return std::nullopt;
            }
            table[key] = std::move(v);
            break;
        }
        default:
            return std::nullopt;
        }
    }
    // Refuses trailing bytes and repeated keys: a count of 2 with the same key twice leaves one
    // entry, and 1 != 2.
    if (!in.AtEnd() || table.size() != count) {
        return std::nullopt;
    }
    return table;
}

// Even an empty table encodes to its four count bytes, so the payload written here is not empty.
bool DataService::Serialize(std::ostream& stream) const {
    return FileIoHelper::Save(stream, Encode(m_dataStore));
}

bool DataService::Deserialize(std::istream& stream) {
    std::optional<std::string> plain = FileIoHelper::Load(stream);
    if (plain && plain->empty()) {
        // Header and version alone: a file written with nothing in it, readable as an empty table.
        m_dataStore = {};
        return true;
    }
    std::optional<std::map<std::string, SettingValue>> table;
    if (plain) {
        table = Decode(*plain);
    }
    // Covers both a failed decryption and a failed decode. The earlier contents are dropped as
    // well, so old and new settings never mix.
    if (!table) {
        DebugUtils::Error("Setting", "settings payload is unreadable; starting from an empty table");
        m_dataStore = {};
        return false;
    }
    m_dataStore = std::move(*table);
    return true;
}

} // namespace Korvani::Plinthra::DataStore
