// A row of the table "Languageconfig": one text in the twelve languages; ids are the six-digit text ids.
#pragma once

#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableFormat.h"

#include <string>

namespace Korvani::Plinthra {

// Holds one text in all its languages, so a row costs memory for every column and not just for the
// language in use. ParseDataRow fills it, and the accessors return references into the row, which
// end with it or change when it is parsed again. Choosing the column for a language is left to the
// caller.
class DRLanguageconfig final : public Framework::DataRowBase {
public:
    static constexpr std::string_view TableName = "Languageconfig";

    [[nodiscard]] int Id() const noexcept override { return m_Id; }
    [[nodiscard]] const std::string& En() const noexcept { return m_En; }
    [[nodiscard]] const std::string& De() const noexcept { return m_De; }
    [[nodiscard]] const std::string& Fr() const noexcept { return m_Fr; }
    [[nodiscard]] const std::string& Es() const noexcept { return m_Es; }
    [[nodiscard]] const std::string& Pt() const noexcept { return m_Pt; }
    [[nodiscard]] const std::string& Jp() const noexcept { return m_Jp; }
    [[nodiscard]] const std::string& Kr() const noexcept { return m_Kr; }
    [[nodiscard]] const std::string& Ru() const noexcept { return m_Ru; }
    [[nodiscard]] const std::string& Ar() const noexcept { return m_Ar; }
    [[nodiscard]] const std::string& Cn() const noexcept { return m_Cn; }
    [[nodiscard]] const std::string& Tw() const noexcept { return m_Tw; }
    [[nodiscard]] const std::string& It() const noexcept { return m_It; }

    // Twelve strings follow the id, and nothing in the data is checked against a language. If two
    // reads were swapped, the row would still parse and players would see the wrong language, so a
    // new column must be read at the same place as in the table. Empty texts are not rejected
    // here.
    [[nodiscard]] bool ParseDataRow(std::span<const std::uint8_t> data) override {
        Framework::TableFormat::ByteReader reader(data);
        m_Id = reader.ReadInt();
        m_En = reader.ReadString();
        m_De = reader.ReadString();
        m_Fr = reader.ReadString();
        m_Es = reader.ReadString();
        m_Pt = reader.ReadString();
        m_Jp = reader.ReadString();
        m_Kr = reader.ReadString();
        m_Ru = reader.ReadString();
        m_Ar = reader.ReadString();
        m_Cn = reader.ReadString();
        m_Tw = reader.ReadString();
        m_It = reader.ReadString();
        return reader.ok() && reader.AtEnd();
    }

private:
    int m_Id = 0;
    std::string m_En;
    std::string m_De;
    std::string m_Fr;
    std::string m_Es;
    std::string m_Pt;
    std::string m_Jp;
    std::string m_Kr;
    std::string m_Ru;
    std::string m_Ar;
    std::string m_Cn;
    std::string m_Tw;
    std::string m_It;
};

} // namespace Korvani::Plinthra
