// The table compiler: the bytes it writes, and the sources it refuses with file, line and column.
#include "tablec/TableCompiler.h"
#include "platform/framework/DataTableFormat.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace Korvani::Plinthra::Tools {
namespace {
namespace fs = std::filesystem;

// The header lists Volume first, yet the bytes must follow the order Id, AssetName, Priority,
// Volume. The rows also mix both line endings, and the carriage return must not end up in a cell.
TEST(TableCompiler, WritesRecordsInColumnOrderWhateverTheHeaderOrder) {
    const std::string source = "# comment lines and blank lines are skipped\n"
                               "\n"
                               "Volume\tId\tPriority\tAssetName\r\n"
                               "1\t1\t64\tA\r\n"
                               "0.5\t-1\t0\t\n";
    TableCompileResult result = CompileTable("Music", source, "Music.tsv");
    ASSERT_TRUE(result.ok()) << result.errors[0];
    EXPECT_EQ(result.rows, 2);
    // A record opens with the number of bytes after it, 8 and then 11. The second is longer
    // although its text is empty, because -1 takes five bytes as an int of variable length.
    const std::vector<std::uint8_t> expected = {
        0x08, 0x01, 0x01, 'A',  0x40, 0x00, 0x00, 0x80, 0x3f,                   // 1, "A", 64, 1.0
        0x0b, 0xff, 0xff, 0xff, 0xff, 0x0f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3f, // -1, "", 0, 0.5
    };
    EXPECT_EQ(result.bytes, expected);
}

// The messages are compared whole, so the position counts too. Lines and columns start at 1,
// comment lines count as lines, and a tab is one column: "Loud" follows 29 characters and is
// reported at 30. A missing column is reported just past the end of the header.
TEST(TableCompiler, RefusesBadSourcesNamingFileLineAndColumn) {
    const std::string header = "Id\tAssetName\tPriority\tVolume\n";
    // The bad bool case needs a table with a bool column, which the Music header does not have.
    const std::string formHeader = "Id\tAssetName\tUIGroupName\tAllowMultiInstance\tPauseCoveredUIForm\tUILayer\t"
                                   "UIResponseReturn\tUIResponseBgClose\n";
    struct Case {
        const char* what;
        std::string table;
        std::string source;
        std::string message;
    };
    const Case cases[] = {
        {"unknown column", "Music", "Id\tAssetName\tPriority\tVolume\tLoud\n",
         "Music.tsv:1:30: error: the table Music has no column \"Loud\""},
        {"missing column", "Music", "# tracks\nId\tAssetName\tVolume\n1\ta\t1\n",
         "Music.tsv:2:20: error: the column \"Priority\" (int) is missing"},
        {"text in an int column", "Music", header + "1\ta\tlow\t1\n",
         "Music.tsv:2:5: error: the column \"Priority\" wants int, got \"low\""},
        {"int out of range", "Music", header + "4294967296\ta\t1\t1\n",
         "Music.tsv:2:1: error: the column \"Id\" wants int, got \"4294967296\""},
        {"bad float", "Music", header + "1\ta\t1\t1,5\n",
         "Music.tsv:2:7: error: the column \"Volume\" wants float, got \"1,5\""},
        {"bad bool", "UIForm", formHeader + "1\tDialogForm\tDialog\tyes\t0\t1\t1\t1\n",
         "UIForm.tsv:2:21: error: the column \"AllowMultiInstance\" wants bool, got \"yes\""},
        {"duplicate id", "Music", header + "7\ta\t1\t1\n7\tb\t1\t1\n",
         "Music.tsv:3:1: error: the id 7 is already used on line 2"},
        {"wrong cell count", "Music", header + "1\ta\t1\n", "Music.tsv:2:1: error: 3 cells for 4 columns"},
        {"unknown table", "Musik", header, "Musik.tsv:1:1: error: no row type reads a table named \"Musik\""},
        {"no header", "Music", "# nothing\n", "Music.tsv:1:1: error: the table has no header line of column names"},
    };
    for (const Case& c : cases) {
        TableCompileResult result = CompileTable(c.table, c.source, c.table + ".tsv");
        ASSERT_FALSE(result.ok()) << c.what;
        // Only the first error is compared; a source may give more after it.
        EXPECT_EQ(result.errors[0], c.message) << c.what;
        EXPECT_TRUE(result.bytes.empty()) << c.what;
    }
}

TEST(TableCompiler, TheToolFailsTheBuildAndWritesNothingForABadTable) {
    const fs::path dir = ::Plinthra::Test::GameHarness::MakeTempDir("plinthra-tablec");
    // Both rows use id 1, which makes this the bad table. The unnamed stream closes at the end of
    // the statement, so the file is complete before the tool reads it.
    std::ofstream(dir / "Lock.tsv") << "Id\tPos\n1\t4_0_40\n1\t5_0_40\n";
    std::ofstream(dir / "Story.tsv") << "Id\tChar\tText\n1\t2\t101201\n";
    // The tool is started by a relative path, so the test has to run in the folder that holds it.
    const std::string run = "./tablec " + (dir / "out").string() + " ";
    EXPECT_NE(std::system((run + (dir / "Lock.tsv").string() + " 2>/dev/null").c_str()), 0);
    EXPECT_FALSE(fs::exists(dir / "out" / "Lock.bytes"));
    EXPECT_EQ(std::system((run + (dir / "Story.tsv").string()).c_str()), 0);
    // One length byte, one each for 1 and 2, and three for 101201, which needs more than 14 bits
    // but no more than 21, make 6.
    EXPECT_EQ(fs::file_size(dir / "out" / "Story.bytes"), 6u);
    fs::remove_all(dir);
}

} // namespace
} // namespace Korvani::Plinthra::Tools
