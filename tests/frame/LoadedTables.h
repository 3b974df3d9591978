// Loads a compiled data table from the build's assets into the running game's data-table component.
#pragma once

#include "frame/GameEntry.h"
#include "platform/framework/DataTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Plinthra::Test {

// The path is relative and built from Row::TableName, so tests must run from the folder that holds
// "assets". A missing table component gives null back; a file that fails to open or parse only
// marks the test as failed, and the table is still returned.
template <class Row> Framework::DataTable<Row>* LoadCompiledTable() {
    auto* tables = Korvani::Plinthra::GameEntry::DataTable;
    EXPECT_NE(tables, nullptr);
    if (tables == nullptr) {
        return nullptr;
    }
    const std::string file = "assets/tables/" + std::string(Row::TableName) + ".bytes";
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in) << file;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto* table = tables->CreateDataTable<Row>();
    std::string error;
    EXPECT_TRUE(table->ParseData(bytes, &error)) << error;
    return table;
}

} // namespace Plinthra::Test
