// A row of the table "Booster": one booster or skill: unlock level, price, stock at unlock, looks, texts and bundles.
#pragma once

#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableFormat.h"

#include <string>

namespace Korvani::Plinthra {

// Holds one booster record, decoded in a single pass by ParseDataRow and unchanged afterwards, as
// the accessors only read. Name and description are numbers, while icons, the purchase columns and
// the item name are strings.
class DRBooster final : public Framework::DataRowBase {
public:
    static constexpr std::string_view TableName = "Booster";

    [[nodiscard]] int Id() const noexcept override { return m_Id; }
    [[nodiscard]] int UnlockLevel() const noexcept { return m_UnlockLevel; }
    [[nodiscard]] int Price() const noexcept { return m_Price; }
    [[nodiscard]] int InitNum() const noexcept { return m_InitNum; }
    [[nodiscard]] int Type() const noexcept { return m_Type; }
    [[nodiscard]] const std::string& Icon() const noexcept { return m_Icon; }
    [[nodiscard]] const std::string& IconGray() const noexcept { return m_IconGray; }
    [[nodiscard]] int Name() const noexcept { return m_Name; }
    [[nodiscard]] int Desc() const noexcept { return m_Desc; }
    // The three purchase columns are handed out as the raw text of the table; this class neither
    // splits nor converts them, so a malformed value does not show up while parsing.
    [[nodiscard]] const std::string& BuyCount() const noexcept { return m_BuyCount; }
    [[nodiscard]] const std::string& BuyPrice() const noexcept { return m_BuyPrice; }
    [[nodiscard]] const std::string& BuyDiscount() const noexcept { return m_BuyDiscount; }
    [[nodiscard]] const std::string& ItemName() const noexcept { return m_ItemName; }

    // Fields must be read in exactly this order, because the row is read one value after another.
    // Swapping two neighbouring integers, such as price and initial number, would still parse and
    // silently exchange their values. The final check rejects a row with bytes left over, for
    // instance after a column was added to the table only.
    [[nodiscard]] bool ParseDataRow(std::span<const std::uint8_t> data) override {
        Framework::TableFormat::ByteReader reader(data);
        m_Id = reader.ReadInt();
        m_UnlockLevel = reader.ReadInt();
        m_Price = reader.ReadInt();
        m_InitNum = reader.ReadInt();
        m_Type = reader.ReadInt();
        m_Icon = reader.ReadString();
        m_IconGray = reader.ReadString();
        m_Name = reader.ReadInt();
        m_Desc = reader.ReadInt();
        m_BuyCount = reader.ReadString();
        m_BuyPrice = reader.ReadString();
        m_BuyDiscount = reader.ReadString();
        m_ItemName = reader.ReadString();
        return reader.ok() && reader.AtEnd();
    }

private:
    int m_Id = 0;
    int m_UnlockLevel = 0;
    int m_Price = 0;
    int m_InitNum = 0;
    int m_Type = 0;
    std::string m_Icon;
    std::string m_IconGray;
    int m_Name = 0;
    int m_Desc = 0;
    std::string m_BuyCount;
    std::string m_BuyPrice;
    std::string m_BuyDiscount;
    std::string m_ItemName;
};

} // namespace Korvani::Plinthra
