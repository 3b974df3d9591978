// A row of the table "Scene": one scene by its asset key; row 2 is the map's scene, row 3 the level scene.
#pragma once

#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableFormat.h"

#include <string>

namespace Korvani::Plinthra {

class DRScene final : public Framework::DataRowBase {
public:
    static constexpr std::string_view TableName = "Scene";

    [[nodiscard]] int Id() const noexcept override { return m_Id; }
    [[nodiscard]] const std::string& AssetName() const noexcept { return m_AssetName; }
    [[nodiscard]] int BackgroundMusicId() const noexcept { return m_BackgroundMusicId; }

    [[nodiscard]] bool ParseDataRow(std::span<const std::uint8_t> data) override {
        Framework::TableFormat::ByteReader reader(data);
        m_Id = reader.ReadInt();
        m_AssetName = reader.ReadString();
        m_BackgroundMusicId = reader.ReadInt();
        return reader.ok() && reader.AtEnd();
    }

private:
    int m_Id = 0;
    std::string m_AssetName;
    int m_BackgroundMusicId = 0;
};

} // namespace Korvani::Plinthra
