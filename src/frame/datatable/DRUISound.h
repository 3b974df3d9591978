// A row of the table "UISound": one interface or board sound.
#pragma once

#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableFormat.h"

#include <string>

namespace Korvani::Plinthra {

class DRUISound final : public Framework::DataRowBase {
public:
    static constexpr std::string_view TableName = "UISound";

    [[nodiscard]] int Id() const noexcept override { return m_Id; }
    [[nodiscard]] const std::string& AssetName() const noexcept { return m_AssetName; }
    [[nodiscard]] int Priority() const noexcept { return m_Priority; }
    [[nodiscard]] float Volume() const noexcept { return m_Volume; }

    // Same layout as TableSchemas::kUISound: Id, AssetName, Priority, Volume. A column added there
    // needs a read here at the same position, or AtEnd() turns the row down.
    [[nodiscard]] bool ParseDataRow(std::span<const std::uint8_t> data) override {
        Framework::TableFormat::ByteReader reader(data);
        m_Id = reader.ReadInt();
        m_AssetName = reader.ReadString();
        m_Priority = reader.ReadInt();
        // Stored as read, with no clamping to a range, so callers get the table's number
        // unchanged.
        m_Volume = reader.ReadFloat();
        return reader.ok() && reader.AtEnd();
    }

private:
    int m_Id = 0;
    std::string m_AssetName;
    int m_Priority = 0;
    float m_Volume = 0;
};

} // namespace Korvani::Plinthra
