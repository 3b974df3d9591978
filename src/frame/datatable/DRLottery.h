// A row of the table "Lottery": one prize of the lottery wheel with its weight.
#pragma once

#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableFormat.h"

namespace Korvani::Plinthra {

// Holds one prize record of four integers, filled by ParseDataRow. The probability is handed out
// as stored: no range or sum over the rows is checked here.
class DRLottery final : public Framework::DataRowBase {
public:
    static constexpr std::string_view TableName = "Lottery";

    [[nodiscard]] int Id() const noexcept override { return m_Id; }
    [[nodiscard]] int RewardType() const noexcept { return m_RewardType; }
    [[nodiscard]] int RewardNum() const noexcept { return m_RewardNum; }
    [[nodiscard]] int Probability() const noexcept { return m_Probability; }

    // As all columns are integers, a wrong read order cannot be detected; the check at the end
    // notices only failed reads and leftover bytes.
    [[nodiscard]] bool ParseDataRow(std::span<const std::uint8_t> data) override {
        Framework::TableFormat::ByteReader reader(data);
        m_Id = reader.ReadInt();
        m_RewardType = reader.ReadInt();
        m_RewardNum = reader.ReadInt();
        m_Probability = reader.ReadInt();
        return reader.ok() && reader.AtEnd();
    }

private:
    int m_Id = 0;
    int m_RewardType = 0;
    int m_RewardNum = 0;
    int m_Probability = 0;
};

} // namespace Korvani::Plinthra
