// A row of the table "Guide": one text-tutorial step of a level.
#pragma once

#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableFormat.h"

#include <string>

namespace Korvani::Plinthra {

// Holds one tutorial step, read from a binary row by ParseDataRow. The text is a number, whereas
// the finish column is kept as a raw string.
class DRGuide final : public Framework::DataRowBase {
public:
    static constexpr std::string_view TableName = "Guide";

    [[nodiscard]] int Id() const noexcept override { return m_Id; }
    [[nodiscard]] int Level() const noexcept { return m_Level; }
    [[nodiscard]] int Text() const noexcept { return m_Text; }
    [[nodiscard]] int Trigger() const noexcept { return m_Trigger; }
    [[nodiscard]] int Arrow() const noexcept { return m_Arrow; }
    [[nodiscard]] const std::string& Finish() const noexcept { return m_Finish; }

    // Five integers come first and the string last. The row is accepted only if every read worked
    // and no bytes remain; an exchange of two integers would pass unnoticed.
    [[nodiscard]] bool ParseDataRow(std::span<const std::uint8_t> data) override {
        Framework::TableFormat::ByteReader reader(data);
        m_Id = reader.ReadInt();
        m_Level = reader.ReadInt();
        m_Text = reader.ReadInt();
        m_Trigger = reader.ReadInt();
        m_Arrow = reader.ReadInt();
        m_Finish = reader.ReadString();
        return reader.ok() && reader.AtEnd();
    }

private:
    int m_Id = 0;
    int m_Level = 0;
    int m_Text = 0;
    int m_Trigger = 0;
    int m_Arrow = 0;
    std::string m_Finish;
};

} // namespace Korvani::Plinthra
