// Starts loading a game table by name into the framework's data-table component: the row type is "DR"
// followed by the name's first part; the end arrives as the framework's load-data-table event.
#pragma once

#include <string>
#include <string_view>

namespace Framework {
class DataTableBase;
class DataTableComponent;
} // namespace Framework

namespace Korvani::Plinthra {

class DataTableExtension {
public:
    static constexpr std::string_view DataRowClassPrefixName = "Korvani.Plinthra.DR";

    // An empty name, one with more than one "_", or one without a row type loads nothing and says nothing.
    static void LoadDataTable(Framework::DataTableComponent* dataTableComponent, const std::string& dataTableName,
                              const std::string& dataTableAssetName, void* userData);

    // The component's table of the row type named "DR" + `rowName`, made when absent; null for no such type.
    static Framework::DataTableBase* GetOrCreateTable(Framework::DataTableComponent& component,
                                                      std::string_view rowName, const std::string& tableName);
};

} // namespace Korvani::Plinthra
