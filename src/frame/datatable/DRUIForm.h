// A row of the table "UIForm": one form: its template, group and the form manager's options; ids are UIFormId values.
#pragma once

#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableFormat.h"

#include <string>

namespace Korvani::Plinthra {

// Keeps its own copies of the two strings, and the accessors hand out references to them. Such a
// reference lasts as long as the row and shows new text if the row is parsed again.
class DRUIForm final : public Framework::DataRowBase {
public:
    static constexpr std::string_view TableName = "UIForm";

    [[nodiscard]] int Id() const noexcept override { return m_Id; }
    [[nodiscard]] const std::string& AssetName() const noexcept { return m_AssetName; }
    [[nodiscard]] const std::string& UIGroupName() const noexcept { return m_UIGroupName; }
    [[nodiscard]] bool AllowMultiInstance() const noexcept { return m_AllowMultiInstance; }
    [[nodiscard]] bool PauseCoveredUIForm() const noexcept { return m_PauseCoveredUIForm; }
    [[nodiscard]] int UILayer() const noexcept { return m_UILayer; }
    [[nodiscard]] int UIResponseReturn() const noexcept { return m_UIResponseReturn; }
    [[nodiscard]] int UIResponseBgClose() const noexcept { return m_UIResponseBgClose; }

    // Follows TableSchemas::kUIForm column by column: int, two strings, two bools, three ints. A
    // string or bool read out of turn would shift the reads after it, while swapping the three
    // closing ints would go unnoticed.
    [[nodiscard]] bool ParseDataRow(std::span<const std::uint8_t> data) override {
        Framework::TableFormat::ByteReader reader(data);
        m_Id = reader.ReadInt();
        m_AssetName = reader.ReadString();
        m_UIGroupName = reader.ReadString();
        m_AllowMultiInstance = reader.ReadBool();
        m_PauseCoveredUIForm = reader.ReadBool();
        m_UILayer = reader.ReadInt();
        m_UIResponseReturn = reader.ReadInt();
        m_UIResponseBgClose = reader.ReadInt();
        // Checked once after the last read rather than after each one, so a false result can leave
        // some members already changed.
        return reader.ok() && reader.AtEnd();
    }

private:
    int m_Id = 0;
    std::string m_AssetName;
    std::string m_UIGroupName;
    bool m_AllowMultiInstance = false;
    bool m_PauseCoveredUIForm = false;
    int m_UILayer = 0;
    int m_UIResponseReturn = 0;
    int m_UIResponseBgClose = 0;
};

} // namespace Korvani::Plinthra
