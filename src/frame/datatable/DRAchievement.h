// A row of the table "Achievement": one achievement of a group, with its goal and reward.
#pragma once

#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableFormat.h"

#include <string>

namespace Korvani::Plinthra {

// Holds one achievement record, filled from binary data by ParseDataRow and then read through the
// accessors. The row owns its strings, so the references it hands out are valid only while the row
// lives and is not parsed again.
class DRAchievement final : public Framework::DataRowBase {
public:
    static constexpr std::string_view TableName = "Achievement";

    [[nodiscard]] int Id() const noexcept override { return m_Id; }
    [[nodiscard]] int Group() const noexcept { return m_Group; }
    [[nodiscard]] int Name() const noexcept { return m_Name; }
    [[nodiscard]] const std::string& Des() const noexcept { return m_Des; }
    [[nodiscard]] const std::string& Object() const noexcept { return m_Object; }
    [[nodiscard]] const std::string& ObjectAmount() const noexcept { return m_ObjectAmount; }
    [[nodiscard]] int Reward() const noexcept { return m_Reward; }
    [[nodiscard]] int RewardAmount() const noexcept { return m_RewardAmount; }

    // The read order is the column order of the binary row and must change together with the
    // table. Leftover bytes fail the row as well as a read error; the fields may already be
    // overwritten by then, so a row that returned false must not be used.
    [[nodiscard]] bool ParseDataRow(std::span<const std::uint8_t> data) override {
        Framework::TableFormat::ByteReader reader(data);
        m_Id = reader.ReadInt();
        m_Group = reader.ReadInt();
        m_Name = reader.ReadInt();
        m_Des = reader.ReadString();
        m_Object = reader.ReadString();
        m_ObjectAmount = reader.ReadString();
        m_Reward = reader.ReadInt();
        m_RewardAmount = reader.ReadInt();
        return reader.ok() && reader.AtEnd();
    }

private:
    int m_Id = 0;
    int m_Group = 0;
    int m_Name = 0;
    std::string m_Des;
    std::string m_Object;
    std::string m_ObjectAmount;
    int m_Reward = 0;
    int m_RewardAmount = 0;
};

} // namespace Korvani::Plinthra
