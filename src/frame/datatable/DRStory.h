// A row of the table "Story": one line of the first-run story.
#pragma once

#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableFormat.h"

namespace Korvani::Plinthra {

class DRStory final : public Framework::DataRowBase {
public:
    static constexpr std::string_view TableName = "Story";

    [[nodiscard]] int Id() const noexcept override { return m_Id; }
    [[nodiscard]] int Char() const noexcept { return m_Char; }
    [[nodiscard]] int Text() const noexcept { return m_Text; }

    // The reads follow TableSchemas::kStory: Id, Char, Text. Change both together, since three
    // ints in another order would parse without an error.
    [[nodiscard]] bool ParseDataRow(std::span<const std::uint8_t> data) override {
        Framework::TableFormat::ByteReader reader(data);
        m_Id = reader.ReadInt();
        m_Char = reader.ReadInt();
        m_Text = reader.ReadInt();
        // Requires both good reads and a fully consumed row; on false the members may hold partial
        // data.
        return reader.ok() && reader.AtEnd();
    }

private:
    int m_Id = 0;
    int m_Char = 0;
    int m_Text = 0;
};

} // namespace Korvani::Plinthra
