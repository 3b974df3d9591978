// The binary table format and the row types: the byte layout of values, records read by their length, and
// corrupt files failing cleanly with no rows kept.
#include "frame/datatable/DRLanguageconfig.h"
#include "frame/datatable/DRLevel.h"
#include "frame/datatable/DRMusic.h"
#include "frame/datatable/DRUIForm.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableFormat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace Korvani::Plinthra {
namespace {
namespace F = Framework::TableFormat;
using Bytes = std::vector<std::uint8_t>;

// Prefixes the row with its length through WriteRecord, so tests can damage a row first and still
// frame it with a length that matches the damaged bytes.
Bytes Record(const Bytes& row) {
    Bytes out;
    F::WriteRecord(out, row);
    return out;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// The fields go out in the order id, asset name, priority, volume. With an id from 0 to 127 the id
// takes one byte, which puts the length byte of the asset name at index 1; the corrupt-file test
// relies on that.
Bytes MusicRow(int id, std::string_view asset, int priority, float volume) {
    Bytes row;
    F::WriteInt(row, id);
    F::WriteString(row, asset);
    F::WriteInt(row, priority);
    F::WriteFloat(row, volume);
    return row;
}

TEST(TableFormat, IntegersAndStringsHaveTheirByteForms) {
    struct Case {
        std::int32_t value;
        Bytes bytes;
    };
    // Each byte carries seven bits, lowest group first, and its high bit says that another byte
    // follows. 100001 is 0x21 + (0x0d << 7) + (0x06 << 14) = 33 + 1664 + 98304. Negative values
    // are written as their unsigned 32-bit pattern and so take five bytes, the last holding only
    // the top four bits.
    const Case cases[] = {
        {0, {0x00}},
        {127, {0x7f}},
        {128, {0x80, 0x01}},
        {133, {0x85, 0x01}},
        {100001, {0xa1, 0x8d, 0x06}},
        {-1, {0xff, 0xff, 0xff, 0xff, 0x0f}},
        {INT32_MIN, {0x80, 0x80, 0x80, 0x80, 0x08}},
    };
    for (const Case& c : cases) {
        Bytes written;
        F::WriteInt(written, c.value);
        EXPECT_EQ(written, c.bytes) << c.value;
        // Reading back must consume exactly the bytes of the case: ok() alone would miss a reader
        // that stopped early, hence AtEnd() as well.
        F::ByteReader reader(c.bytes);
        EXPECT_EQ(reader.ReadInt(), c.value);
        EXPECT_TRUE(reader.ok() && reader.AtEnd()) << c.value;
    }
    Bytes empty;
    F::WriteString(empty, "");
    EXPECT_EQ(empty, Bytes{0x00});
}

TEST(TableFormat, ARecordOfLength133IsReadAsOneRow) {
    // A language row of exactly 133 bytes: the id (3 bytes), then twelve texts with their length bytes.
    Bytes row;
    F::WriteInt(row, 100001);
    std::vector<std::string> texts(12, std::string(9, 'a'));
    // The last text takes up what is left: 130 - 12 length bytes - 99 letters = 19, so the row is
    // 3 + 12 + 99 + 19 = 133 bytes.
    texts[11] = std::string(130 - 12 - 11 * 9, 'z');
    for (const auto& t : texts) {
        F::WriteString(row, t);
    }
    ASSERT_EQ(row.size(), 133u);
    const Bytes file = Record(row);
    // 133 needs two length bytes, 0x85 and 0x01. The first one, taken as a plain byte, is also
    // 133, so a reader that ignored the continuation bit would get the right length but start the
    // row one byte early, at the 0x01.
    ASSERT_EQ(file[0], 0x85);
    ASSERT_EQ(file[1], 0x01);

    Framework::DataTable<DRLanguageconfig> table("");
    std::string error;
    ASSERT_TRUE(table.ParseData(file, &error)) << error;
    ASSERT_EQ(table.Count(), 1u);
    const DRLanguageconfig* text = table.GetDataRow(100001);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->En(), texts[0]);
    EXPECT_EQ(text->It(), texts[11]);
}

TEST(TableFormat, FlagsAreOneByteAndTheVolumeIsTheLastFourBytes) {
    Bytes form;
    F::WriteInt(form, 50);
    F::WriteString(form, "ForceUpdateFrom");
    F::WriteString(form, "Dialog");
    F::WriteBool(form, true);
    F::WriteBool(form, false);
    F::WriteInt(form, 1);
    F::WriteInt(form, 0);
    F::WriteInt(form, 1);
    // One byte for the id, 1 + 15 and 1 + 6 for the two texts, one for each flag and one for each
    // of the three small numbers.
    ASSERT_EQ(form.size(), 1u + 16 + 7 + 1 + 1 + 3);

    const Bytes music = MusicRow(3, "LevelTheme", 64, 0.3f);
    std::uint32_t tail = 0;
    std::memcpy(&tail, music.data() + music.size() - 4, 4);
    EXPECT_EQ(tail, std::bit_cast<std::uint32_t>(0.3f));

    Framework::DataTable<DRUIForm> forms("");
    Framework::DataTable<DRMusic> tracks("");
    ASSERT_TRUE(forms.ParseData(Record(form), nullptr));
    ASSERT_TRUE(tracks.ParseData(Record(music), nullptr));
    const DRUIForm* f = forms.GetDataRow(50);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->AssetName(), "ForceUpdateFrom");
    EXPECT_TRUE(f->AllowMultiInstance());
    EXPECT_FALSE(f->PauseCoveredUIForm());
    EXPECT_EQ(f->UIResponseBgClose(), 1);
    EXPECT_FLOAT_EQ(tracks.GetDataRow(3)->Volume(), 0.3f);
    EXPECT_EQ(tracks.GetDataRow(4), nullptr);
}

// The ids run downwards and one is negative, so a table that sorted its rows by id would return -5
// first and fail the order check.
TEST(TableFormat, RowsKeepTableOrderAndAreFoundById) {
    const Bytes file =
        Concat({Record(MusicRow(7, "b", 1, 1)), Record(MusicRow(2, "a", 1, 1)), Record(MusicRow(-5, "c", 1, 1))});
    Framework::DataTable<DRMusic> table("");
    ASSERT_TRUE(table.ParseData(file, nullptr));
    auto rows = table.GetAllDataRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->Id(), 7);
    EXPECT_EQ(rows[2]->Id(), -5);
    EXPECT_EQ(table.GetDataRow(-5)->AssetName(), "c");
}

TEST(TableFormat, CorruptFilesLoadNoRows) {
    const Bytes good = Record(MusicRow(1, "MapTheme", 64, 1));
    Bytes stringTooLong = MusicRow(2, "x", 1, 1);
    stringTooLong[1] = 40; // the asset name claims 40 bytes inside a 9-byte row
    Bytes negativeString;
    F::WriteInt(negativeString, 2);
    F::WriteInt(negativeString, -3);
    Bytes extra = MusicRow(3, "y", 1, 1);
    extra.push_back(0);
    // Dropping the last byte leaves three bytes for the volume, while Record still writes a length
    // that fits the shortened row.
    Bytes shortFloat = MusicRow(4, "z", 1, 1);
    shortFloat.pop_back();

    struct Case {
        const char* what;
        Bytes file;
    };
    // Each file starts with a valid record, so a failure comes after a row has already been read
    // and shows that this row is dropped too. In the first case 0x20 claims 32 bytes where two
    // follow; in the second the five length bytes decode to -1.
    const Case cases[] = {
        {"record length past the end of the file", Concat({good, Bytes{0x20, 0x01, 0x02}})},
        {"negative record length", Concat({good, Bytes{0xff, 0xff, 0xff, 0xff, 0x0f, 0x00}})},
        {"sixth continuation byte", Concat({good, Bytes{0x80, 0x80, 0x80, 0x80, 0x80, 0x01}})},
        {"length cut off at the end of the file", Concat({good, Bytes{0x85}})},
        {"string length past the record", Concat({good, Record(stringTooLong)})},
        {"negative string length", Concat({good, Record(negativeString)})},
        {"bytes left over in a record", Concat({good, Record(extra)})},
        {"float cut short", Concat({good, Record(shortFloat)})},
        {"duplicate id", Concat({good, good})},
    };
    for (const Case& c : cases) {
        Framework::DataTable<DRMusic> table("");
        std::string error;
        EXPECT_FALSE(table.ParseData(c.file, &error)) << c.what;
        EXPECT_FALSE(table.IsLoaded()) << c.what;
        EXPECT_EQ(table.Count(), 0u) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(TableFormat, AnEmptyFileIsAnEmptyTable) {
    Framework::DataTable<DRLevel> table("");
    // No bytes is a success with zero rows, unlike a corrupt file, which leaves IsLoaded() false;
    // Count() alone could not tell the two apart.
    ASSERT_TRUE(table.ParseData({}, nullptr));
    EXPECT_TRUE(table.IsLoaded());
    EXPECT_EQ(table.Count(), 0u);
}

} // namespace
} // namespace Korvani::Plinthra
