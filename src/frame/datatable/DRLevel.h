// A row of the table "Level": one level of the map: its level file, its place on the map, goal kind and tutorial.
#pragma once

#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableFormat.h"

#include <string>

namespace Korvani::Plinthra {

// Holds one level record, filled by ParseDataRow. The row id and the level number are separate
// columns, so one must not be used in place of the other. Position and teaching columns stay raw
// text for the caller to interpret.
class DRLevel final : public Framework::DataRowBase {
public:
    static constexpr std::string_view TableName = "Level";

    [[nodiscard]] int Id() const noexcept override { return m_Id; }
    [[nodiscard]] int Level() const noexcept { return m_Level; }
    [[nodiscard]] const std::string& Pos() const noexcept { return m_Pos; }
    [[nodiscard]] int Tartget() const noexcept { return m_Tartget; }
    [[nodiscard]] int Hard() const noexcept { return m_Hard; }
    [[nodiscard]] const std::string& GraphTeachImg() const noexcept { return m_GraphTeachImg; }
    [[nodiscard]] const std::string& GraphTeachText() const noexcept { return m_GraphTeachText; }
    [[nodiscard]] int Rate() const noexcept { return m_Rate; }

    // Reads the columns in table order. Strings sit between the integers, so a missing or extra
    // column shifts what follows; the last line refuses the row if a read failed or bytes remain.
    [[nodiscard]] bool ParseDataRow(std::span<const std::uint8_t> data) override {
        Framework::TableFormat::ByteReader reader(data);
        m_Id = reader.ReadInt();
        m_Level = reader.ReadInt();
        m_Pos = reader.ReadString();
        m_Tartget = reader.ReadInt();
        m_Hard = reader.ReadInt();
        m_GraphTeachImg = reader.ReadString();
        m_GraphTeachText = reader.ReadString();
        m_Rate = reader.ReadInt();
        return reader.ok() && reader.AtEnd();
    }

private:
    int m_Id = 0;
    int m_Level = 0;
    std::string m_Pos;
    int m_Tartget = 0;
    int m_Hard = 0;
    std::string m_GraphTeachImg;
    std::string m_GraphTeachText;
    int m_Rate = 0;
};

} // namespace Korvani::Plinthra
