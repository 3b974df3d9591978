// The binary data-table format: records of (7-bit encoded length, row bytes) to the end of the file, and
// inside a row the columns in order (int as a 7-bit encoded integer, string as length + UTF-8, bool as one
// byte, float as 4 little-endian bytes). Header-only, so the table compiler shares it without the engine.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Framework::TableFormat {

enum class ColumnType { Int, String, Bool, Float };

struct ColumnSpec {
    std::string_view name;
    ColumnType type;
};

[[nodiscard]] constexpr std::string_view ColumnTypeName(ColumnType type) noexcept {
    switch (type) {
    case ColumnType::Int:
        return "int";
    case ColumnType::String:
        return "string";
    case ColumnType::Bool:
        return "bool";
    case ColumnType::Float:
        return "float";
    }
    return "?";
}

// Reads values from a byte range; the first read past the range (or a malformed value) makes it fail, and
// every later read fails too, so a row parser may read all its columns and check ok() once.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) noexcept : m_data(data) {}

    [[nodiscard]] bool ok() const noexcept { return m_ok; }
    [[nodiscard]] bool AtEnd() const noexcept { return m_pos == m_data.size(); }
    [[nodiscard]] std::size_t position() const noexcept { return m_pos; }
    [[nodiscard]] const std::string& error() const noexcept { return m_error; }

    // At most five bytes; a fifth byte that still asks for more is a format error.
    std::int32_t ReadInt() {
        std::uint32_t value = 0;
        for (int i = 0; i < 5; ++i) {
            if (!Need(1, "integer")) {
                return 0;
            }
            const std::uint8_t b = m_data[m_pos++];
            value |= static_cast<std::uint32_t>(b & 0x7f) << (7 * i);
            if ((b & 0x80) == 0) {
                return static_cast<std::int32_t>(value);
            }
        }
        Fail("integer longer than five bytes");
        return 0;
    }

    std::string ReadString() {
        const std::int32_t length = ReadInt();
        if (!m_ok) {
            return {};
        }
        if (length < 0) {
            Fail("negative string length " + std::to_string(length));
            return {};
        }
        if (!Need(static_cast<std::size_t>(length), "string")) {
            return {};
        }
        std::string s(reinterpret_cast<const char*>(m_data.data() + m_pos), static_cast<std::size_t>(length));
        m_pos += static_cast<std::size_t>(length);
        return s;
    }

    bool ReadBool() {
        if (!Need(1, "bool")) {
            return false;
        }
        return m_data[m_pos++] != 0;
    }

    float ReadFloat() {
        if (!Need(4, "float")) {
            return 0.0f;
        }
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) {
            bits |= static_cast<std::uint32_t>(m_data[m_pos++]) << (8 * i);
        }
        return std::bit_cast<float>(bits);
    }

    // The next `length` bytes as their own range (a record).
    std::span<const std::uint8_t> ReadBytes(std::int32_t length) {
        if (!m_ok) {
            return {};
        }
        if (length < 0) {
            Fail("negative length " + std::to_string(length));
            return {};
        }
        if (!Need(static_cast<std::size_t>(length), "record")) {
            return {};
        }
        auto bytes = m_data.subspan(m_pos, static_cast<std::size_t>(length));
        m_pos += static_cast<std::size_t>(length);
        return bytes;
    }

private:
    bool Need(std::size_t count, const char* what) {
        if (!m_ok) {
            return false;
        }
        if (count > m_data.size() - m_pos) {
            Fail(std::string(what) + " of " + std::to_string(count) + " bytes at offset " + std::to_string(m_pos) +
                 " runs past the end (" + std::to_string(m_data.size()) + " bytes)");
            return false;
        }
        return true;
    }
    void Fail(std::string why) {
        if (m_ok) {
            m_ok = false;
            m_error = std::move(why);
        }
    }

    std::span<const std::uint8_t> m_data;
    std::size_t m_pos = 0;
    bool m_ok = true;
    std::string m_error;
};

inline void WriteInt(std::vector<std::uint8_t>& out, std::int32_t value) {
    auto v = static_cast<std::uint32_t>(value);
    while (v >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}

inline void WriteString(std::vector<std::uint8_t>& out, std::string_view text) {
    WriteInt(out, static_cast<std::int32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

inline void WriteBool(std::vector<std::uint8_t>& out, bool value) {
    out.push_back(value ? 1 : 0);
}

inline void WriteFloat(std::vector<std::uint8_t>& out, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
}

// One record: the row's length, then the row.
inline void WriteRecord(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> row) {
    WriteInt(out, static_cast<std::int32_t>(row.size()));
    out.insert(out.end(), row.begin(), row.end());
}

} // namespace Framework::TableFormat
