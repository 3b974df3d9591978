/*
 * Checks the path from a text id to the string on screen, and that the shipped tables have a text
 * for the ids in use. The Texts fixture builds a three-row language table in memory whose strings
 * end in their column's name, so a result shows which column was read. LanguageManager holds the
 * current language for the whole process, lookups choose the column by it, and bound
 * LocalizationText labels are redrawn when it changes. The ShippedTexts tests load the compiled
 * tables instead and follow the text ids found in them.
 */
#include "frame/GameEntry.h"
#include "frame/LanguageManager.h"
#include "frame/LoadedTables.h"
#include "frame/LocalizationText.h"
#include "frame/TextId.h"
#include "frame/UtilityToolsComponent.h"
#include "frame/datatable/DRAchievement.h"
#include "frame/datatable/DRBooster.h"
#include "frame/datatable/DRGuide.h"
#include "frame/datatable/DRLanguageconfig.h"
#include "frame/datatable/DRLevel.h"
#include "frame/datatable/DRStartBoosterGuide.h"
#include "frame/datatable/DRStory.h"
#include "platform/framework/DataTableFormat.h"
#include "platform/scene/GameObject.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <utility>
#include <vector>

using namespace Korvani::Plinthra;
using Engine::SystemLanguage;
using Plinthra::Test::GameHarness;

namespace {

// Starts with a marker text, so a test can tell a label that was not touched from one that was set
// to an empty string.
struct RecordingLabel : ILocalizedLabel {
    void SetLabelText(const std::string& t) override { shown = t; }
    std::string shown = "unchanged";
};

// A small language table with one text per column, a line break and a format argument.
class Texts : public ::testing::Test {
protected:
    void SetUp() override {
        h.Step();
        ASSERT_NE(GameEntry::DataTable, nullptr);
        // Builds one binary row: the id, then twelve strings. The column names go in only as part
        // of the texts, so the position alone decides the column and this order must match the one
        // in which DRLanguageconfig reads them.
        auto row = [](int id, const std::string& prefix) {
            std::vector<std::uint8_t> bytes;
            Framework::TableFormat::WriteInt(bytes, id);
            for (const char* column : {"En", "De", "Fr", "Es", "Pt", "Jp", "Kr", "Ru", "Ar", "Cn", "Tw", "It"}) {
                Framework::TableFormat::WriteString(bytes, prefix + column);
            }
            return bytes;
        };
        std::vector<std::uint8_t> file;
        Framework::TableFormat::WriteRecord(file, row(1, "text-"));
        // The table holds a backslash and the letter n as two characters. Turning them into a real
        // line break is the lookup's work, which LookupRules checks.
        Framework::TableFormat::WriteRecord(file, row(2, "Line\\nBreak "));
        Framework::TableFormat::WriteRecord(file, row(3, "Got {0} of {1} "));
        auto* table = GameEntry::DataTable->CreateDataTable<DRLanguageconfig>();
        std::string error;
        // Parsing must succeed before a test body runs, since a failed ASSERT in SetUp makes the
        // framework skip the body.
        ASSERT_TRUE(table->ParseData(file, &error)) << error;
    }
    // The language override belongs to the device layer and not to the fixture, so it would
    // otherwise carry over into the next test.
    void TearDown() override { Engine::Device::ClearOverrides(); }
    GameHarness h;
};

// Languages without a column of their own, here Unknown and Other, fall back to English. Chinese
// without a script reads the simplified column.
TEST_F(Texts, EachLanguageReadsItsColumn) {
    const std::pair<SystemLanguage, const char*> cases[] = {
        {SystemLanguage::Unknown, "text-En"},
        {SystemLanguage::Other, "text-En"},
        {SystemLanguage::English, "text-En"},
        {SystemLanguage::German, "text-De"},
        {SystemLanguage::French, "text-Fr"},
        {SystemLanguage::Spanish, "text-Es"},
        {SystemLanguage::Portuguese, "text-Pt"},
        {SystemLanguage::Japanese, "text-Jp"},
        {SystemLanguage::Korean, "text-Kr"},
        {SystemLanguage::Russian, "text-Ru"},
        {SystemLanguage::Arabic, "text-Ar"},
        {SystemLanguage::Chinese, "text-Cn"},
        {SystemLanguage::ChineseSimplified, "text-Cn"},
        {SystemLanguage::ChineseTraditional, "text-Tw"},
        {SystemLanguage::Italian, "text-It"},
    };
    for (const auto& [language, expected] : cases) {
        LanguageManager::Instance()->SetCurLanguage(language);
        EXPECT_EQ(UtilityToolsComponent::ReadLanguageconfig(1), expected) << static_cast<int>(language);
    }
}

TEST_F(Texts, LookupRules) {
    EXPECT_EQ(LanguageManager::Instance()->CurLanguage(), SystemLanguage::Unknown); // English until preloaded
    EXPECT_EQ(UtilityToolsComponent::ReadLanguageconfig(2), "Line\nBreak En");
    // An unknown id gives an empty text, not an error.
    EXPECT_EQ(UtilityToolsComponent::ReadLanguageconfig(999999), "");
    // A language passed in wins over the current one, which is still Unknown at this point.
    EXPECT_EQ(UtilityToolsComponent::ReadLanguageconfig(1, SystemLanguage::Korean), "text-Kr");

    Engine::Device::OverrideLanguage(SystemLanguage::Other); // a Turkish phone
    LanguageManager::Instance()->StoreSystemLanguage();
    EXPECT_EQ(UtilityToolsComponent::ReadLanguageconfig(1), "text-En");
}

TEST_F(Texts, BoundLabelsFormatScaleAndFollowTheLanguage) {
    auto* object = Engine::GameObject::Create("Label");
    auto* text = object->AddComponent<LocalizationText>();
    // Bound by pointer and written again on each language change below, so it has to stay alive
    // through them.
    RecordingLabel label;

    // Id 0 means no text: the label is not even cleared.
    text->SetText(&label, 0);
    EXPECT_EQ(label.shown, "unchanged");

    // Arguments may be numbers or strings, mixed in one list.
    text->SetText(&label, 3, {5, "9"});
    EXPECT_EQ(label.shown, "Got 5 of 9 En");
    EXPECT_EQ(object->transform().localScale.x, 1.0f);

    // No second SetText is needed: the component keeps the id and the arguments 5 and "9" and
    // formats them anew with the other column's text.
    LanguageManager::Instance()->ChangeLanguage(SystemLanguage::ChineseTraditional);
    EXPECT_EQ(label.shown, "Got 5 of 9 Tw");
    // Traditional Chinese is drawn at nine tenths of the size. The scale is put on the object's
    // transform, so anything else that sets localScale on it would compete with this.
    EXPECT_EQ(object->transform().localScale.x, 0.9f);
    EXPECT_EQ(object->transform().localScale.z, 0.9f);

    LanguageManager::Instance()->ChangeLanguage(SystemLanguage::Korean);
    EXPECT_EQ(label.shown, "Got 5 of 9 Kr");
    // Leaving that language restores the full scale, so the factor doesn't pile up over repeated
    // changes.
    EXPECT_EQ(object->transform().localScale.y, 1.0f);
}

TEST(TextFormat, Placeholders) {
    // Indexes may come in any order. A placeholder without an argument stays as written, so "{0}
    // and {2}" with one argument gives "x and {2}". Doubled braces stand for literal ones, which
    // is why "{{0}}" comes out as "{0}" and not as 7.
    const std::tuple<const char*, std::vector<LocalizationArg>, const char*> cases[] = {
        {"Level {0}", {30}, "Level 30"}, {"{1}/{0}", {"a", "b"}, "b/a"}, {"{0} and {2}", {"x"}, "x and {2}"},
        {"{{0}} {0}", {7}, "{0} 7"},     {"no args", {}, "no args"},
    };
    for (const auto& [format, args, expected] : cases) {
        EXPECT_EQ(LocalizationText::Format(format, args), expected) << format;
    }
}

// The row of `id` exists and each of its twelve columns is written, keeps the format argument of the English
// text and, for a longer text, is not the English text copied.
void ExpectWrittenInEveryLanguage(const Framework::DataTable<DRLanguageconfig>& table, int id,
                                  const std::string& user) {
    const DRLanguageconfig* row = table.GetDataRow(id);
    // In a helper, ASSERT returns from the helper alone, so the caller goes on and a single run
    // reports all missing ids.
    ASSERT_NE(row, nullptr) << id << " (" << user << ")";
    const std::string* columns[] = {&row->En(), &row->De(), &row->Fr(), &row->Es(), &row->Pt(), &row->Jp(),
                                    &row->Kr(), &row->Ru(), &row->Ar(), &row->Cn(), &row->Tw(), &row->It()};
    // The English text decides: a translation has to contain {0} when the English does and must
    // not when it doesn't. Higher indexes are not compared.
    const bool formatted = row->En().find("{0}") != std::string::npos;
    for (size_t c = 0; c < std::size(columns); ++c) {
        EXPECT_FALSE(columns[c]->empty()) << id << " column " << c;
        EXPECT_EQ(columns[c]->find("{0}") != std::string::npos, formatted) << id << " column " << c;
        // Short texts and single words may rightly be the same in two languages, so the comparison
        // needs a space and more than 12 characters. "Level {0}" has 9 and is exempt. Column 0 is
        // the English text itself.
        if (c > 0 && row->En().find(' ') != std::string::npos && row->En().size() > 12) {
            EXPECT_NE(*columns[c], row->En()) << id << " column " << c << " is the English text";
        }
    }
}

// The shipped table: every id the code names is there, with all twelve columns written.
TEST(ShippedTexts, EveryTextIdHasAllTwelveLanguages) {
    GameHarness h;
    h.Step();
    auto* table = Plinthra::Test::LoadCompiledTable<DRLanguageconfig>();
    ASSERT_NE(table, nullptr);
    for (int id : TextId::kAll) {
        ExpectWrittenInEveryLanguage(*table, id, "TextId");
    }
}

// Every text id the shipped data tables point at (names, descriptions, story lines, tutorials) is written too.
TEST(ShippedTexts, EveryTextIdOfTheDataTablesHasAllTwelveLanguages) {
    GameHarness h;
    h.Step();
    auto* texts = Plinthra::Test::LoadCompiledTable<DRLanguageconfig>();
    auto* achievements = Plinthra::Test::LoadCompiledTable<DRAchievement>();
    auto* boosters = Plinthra::Test::LoadCompiledTable<DRBooster>();
    auto* guides = Plinthra::Test::LoadCompiledTable<DRGuide>();
    auto* startGuides = Plinthra::Test::LoadCompiledTable<DRStartBoosterGuide>();
    auto* story = Plinthra::Test::LoadCompiledTable<DRStory>();
    auto* levels = Plinthra::Test::LoadCompiledTable<DRLevel>();
    // The loops below dereference these pointers, so one table that fails to load ends the test
    // here.
    ASSERT_TRUE(texts && achievements && boosters && guides && startGuides && story && levels);

    std::vector<std::pair<int, std::string>> used; // id, the table row that uses it
    // Ids are gathered first and checked at the end. The label, such as "Guide 4", tells which row
    // asked for a missing text.
    auto use = [&used](int id, const char* table, int row) {
        used.emplace_back(id, std::string(table) + " " + std::to_string(row));
    };
    // A text id written as decimal text; a blank is no id, anything else must be one.
    auto useText = [&use](const std::string& id, const char* table, int row) {
        if (id.empty()) {
            return;
        }
        int value = 0;
        const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), value);
        // The whole string has to be used up: "12a" would parse as 12 but stop at the letter and
        // fail. As an EXPECT it lets the scan go on to the remaining rows.
        EXPECT_TRUE(ec == std::errc() && end == id.data() + id.size()) << table << " " << row << ": " << id;
        use(value, table, row);
    };
    for (const DRAchievement* row : achievements->GetAllDataRows()) {
        use(row->Name(), "Achievement", row->Id());
        const std::string& des = row->Des();
        // A description may hold two ids divided by a bar: "810|811" yields 810 and 811. Without a
        // bar, find returns npos and substr(0, npos) takes the whole string as one id.
        const std::size_t bar = des.find('|');
        useText(des.substr(0, bar), "Achievement", row->Id());
        if (bar != std::string::npos) {
            useText(des.substr(bar + 1), "Achievement", row->Id());
        }
    }
    for (const DRBooster* row : boosters->GetAllDataRows()) {
        // These ids are plain integers and have no blank form, so a 0 here would be looked up like
        // any other id and reported as missing.
        use(row->Name(), "Booster", row->Id());
        use(row->Desc(), "Booster", row->Id());
    }
    for (const DRGuide* row : guides->GetAllDataRows()) {
        use(row->Text(), "Guide", row->Id());
    }
    for (const DRStartBoosterGuide* row : startGuides->GetAllDataRows()) {
        use(row->Text(), "StartBoosterGuide", row->Id());
    }
    for (const DRStory* row : story->GetAllDataRows()) {
        use(row->Text(), "Story", row->Id());
    }
    for (const DRLevel* row : levels->GetAllDataRows()) {
        useText(row->GraphTeachText(), "Level", row->Id());
    }
    // With empty tables the last loop would have nothing to check and the test would pass, so a
    // minimum count is required.
    EXPECT_GE(used.size(), 70u); // the tables themselves were read
    for (const auto& [id, user] : used) {
        ExpectWrittenInEveryLanguage(*texts, id, user);
    }
}

} // namespace
