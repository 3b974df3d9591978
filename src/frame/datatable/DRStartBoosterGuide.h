// A row of the table "StartBoosterGuide": one start-booster tutorial: the level and the booster tray it teaches.
#pragma once

#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableFormat.h"

namespace Korvani::Plinthra {

// Holds one row as plain ints. The members keep their zero defaults until ParseDataRow fills them.
class DRStartBoosterGuide final : public Framework::DataRowBase {
public:
    static constexpr std::string_view TableName = "StartBoosterGuide";

    [[nodiscard]] int Id() const noexcept override { return m_Id; }
    [[nodiscard]] int Level() const noexcept { return m_Level; }
    [[nodiscard]] int Text() const noexcept { return m_Text; }
    [[nodiscard]] int Trigger() const noexcept { return m_Trigger; }

    // Reads in the column order of TableSchemas::kStartBoosterGuide. The four columns are ints, so
    // swapping two reads would still parse and merely exchange their values.
    [[nodiscard]] bool ParseDataRow(std::span<const std::uint8_t> data) override {
        Framework::TableFormat::ByteReader reader(data);
        m_Id = reader.ReadInt();
        m_Level = reader.ReadInt();
        m_Text = reader.ReadInt();
        m_Trigger = reader.ReadInt();
        // Leftover bytes fail the row too, so data with an extra column is refused. The members
        // are already overwritten by then.
        return reader.ok() && reader.AtEnd();
    }

private:
    int m_Id = 0;
    int m_Level = 0;
    int m_Text = 0;
    int m_Trigger = 0;
};

} // namespace Korvani::Plinthra
