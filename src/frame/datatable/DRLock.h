// A row of the table "Lock": one episode lock on the map.
#pragma once

#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableFormat.h"

#include <string>

namespace Korvani::Plinthra {

// Holds an id and a position text, both filled by ParseDataRow; the position is not interpreted
// here.
class DRLock final : public Framework::DataRowBase {
public:
    static constexpr std::string_view TableName = "Lock";

    [[nodiscard]] int Id() const noexcept override { return m_Id; }
    [[nodiscard]] const std::string& Pos() const noexcept { return m_Pos; }

    // True only when both columns were read and the data ends right there, so an added column
    // needs a read of its own.
    [[nodiscard]] bool ParseDataRow(std::span<const std::uint8_t> data) override {
        Framework::TableFormat::ByteReader reader(data);
        m_Id = reader.ReadInt();
        m_Pos = reader.ReadString();
        return reader.ok() && reader.AtEnd();
    }

private:
    int m_Id = 0;
    std::string m_Pos;
};

} // namespace Korvani::Plinthra
