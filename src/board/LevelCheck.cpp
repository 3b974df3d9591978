/*
 * Turns level files into lists of readable problems and a process exit code. Run first resolves
 * its arguments to a list of files, then passes each one to CheckFile, which reads the text and
 * hands it to CheckText. Parsing comes first there, because the later checks need a complete
 * record; after it, the checks append to one shared list, so a single pass shows several mistakes
 * at once. An empty list is the only sign of success, and nothing is kept from one file to the
 * next.
 */
#include "board/LevelCheck.h"

#include "board/BoardGrid.h"
#include "board/BubbleCode.h"
#include "board/BubbleTypes.h"
#include "board/LevelData.h"
#include "frame/Config.h"
#include "platform/storage/PlainFile.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <sstream>

namespace Korvani::Plinthra {

namespace fs = std::filesystem;

namespace {

// Compares only codes whose colour rule is Fixed, since the other rules name no colour of their
// own to hold against the limit. With ColorNum 4, a fixed colour 4 passes and a fixed colour 5 is
// reported with its index counted from 0.
void CheckColours(const std::vector<int>& codes, const char* key, int colorNum, std::vector<std::string>& problems) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const BubbleCode code = DecodeBubbleCode(codes[i]);
        if (code.colorRule == BubbleColorRule::Fixed && code.color > colorNum) {
            problems.push_back(std::string(key) + "[" + std::to_string(i) + "] = " + std::to_string(codes[i]) +
                               " has colour " + std::to_string(code.color) + " but ColorNum is " +
                               std::to_string(colorNum));
        }
    }
}

void CheckGoal(const LevelData& level, std::vector<std::string>& problems) {
    // Returns early because a goal of 0 or less could never exceed the count below, so the
    // reachability test would say nothing useful about it.
    if (level.GoalNum < 1) {
        problems.push_back("GoalNum " + std::to_string(level.GoalNum) + " is below 1");
        return;
    }
    int reachable = 0;
    std::string what;
    // TargetType throws for a mode that names no goal; the record must come from LevelData::Parse,
    // which refuses such modes.
    if (level.TargetType() == GameTargetType::Pet) {
        what = "animal bubbles";
        reachable = static_cast<int>(std::count_if(level.BubbleMap.begin(), level.BubbleMap.end(), [](int c) {
            return DecodeBubbleCode(c).baseType == BubbleTypes::ANIMAL_BUBBLE;
        }));
    } else {
        // Stars sit behind the top row; a star is collected with the bubble in front of it.
        what = "bubbles in the top row";
        // Caps the range at the map's own length, so a map of only 7 codes is counted up to its
        // end and the iterator never passes it.
        const auto top = std::min<std::size_t>(level.BubbleMap.size(), Config::GAME_MAX_COL);
        reachable = static_cast<int>(std::count_if(level.BubbleMap.begin(),
                                                   level.BubbleMap.begin() + static_cast<std::ptrdiff_t>(top),
                                                   [](int c) { return c > 0; }));
    }
    if (reachable < level.GoalNum) {
        problems.push_back("GoalNum " + std::to_string(level.GoalNum) + " cannot be reached: the board has " +
                           std::to_string(reachable) + " " + what);
    }
}

} // namespace

std::vector<std::string> LevelCheck::CheckText(std::string_view text) {
    std::string problem;
    // Parse stops at its first failure, so a text it refuses gives exactly one problem and none of
    // the range checks run.
    auto parsed = LevelData::Parse(text, &problem);
    if (!parsed) {
        return {problem};
    }
    const LevelData& level = *parsed;
    std::vector<std::string> problems;
    if (level.BallNum < 1) {
        problems.push_back("BallNum " + std::to_string(level.BallNum) + " is below 1");
    }
    if (level.ColorNum < 1 || level.ColorNum > Config::BUBBLE_COLOR) {
        problems.push_back("ColorNum " + std::to_string(level.ColorNum) + " is outside 1.." +
                           std::to_string(Config::BUBBLE_COLOR));
    }
    // Two comparisons between neighbours are enough for the whole order. Equal thresholds pass:
    // 100, 100, 200 is accepted, while 0, 100, 200 fails on the first test and 100, 300, 200 on
    // the last.
    if (level.Star1Score < 1 || level.Star1Score > level.Star2Score || level.Star2Score > level.Star3Score) {
        problems.push_back("the star scores " + std::to_string(level.Star1Score) + ", " +
                           std::to_string(level.Star2Score) + ", " + std::to_string(level.Star3Score) +
                           " are not positive and rising");
    }
    for (std::size_t k = 0; k < level.Skill.size(); ++k) {
        // SkillChargeNum may be shorter than Skill; a skill without an entry there counts as
        // uncharged, and the length test keeps the index in range.
        const bool charged = k < level.SkillChargeNum.size() && level.SkillChargeNum[k] >= 1;
        if (level.Skill[k] == 1 && !charged) {
            problems.push_back("skill " + std::to_string(k + 1) + " is available but has no charge in SkillChargeNum");
        }
    }
    if (level.BubbleMap.size() > static_cast<std::size_t>(BoardGrid::MaxMapLength())) {
        problems.push_back("BubbleMap has " + std::to_string(level.BubbleMap.size()) + " codes; " +
                           std::to_string(Config::MAX_ROW) + " rows hold " + std::to_string(BoardGrid::MaxMapLength()));
    }
    // Also true for an empty map. Such a level with GoalNum 3 gets this problem and the
    // unreachable goal from CheckGoal as well.
    if (std::none_of(level.BubbleMap.begin(), level.BubbleMap.end(), [](int c) { return c > 0; })) {
        problems.push_back("BubbleMap holds no bubble");
    }
    CheckColours(level.BubbleMap, "BubbleMap", level.ColorNum, problems);
    CheckColours(level.BubbleOrder, "BubbleOrder", level.ColorNum, problems);
    CheckGoal(level, problems);
    return problems;
}

std::vector<std::string> LevelCheck::CheckFile(const fs::path& file) {
    std::string error;
    const std::optional<std::string> text = Engine::PlainFile::Read(file, Engine::PlainFile::kDefaultMaxBytes, &error);
    // A failed read becomes an ordinary problem, so Run counts the file as failed and goes on with
    // the next one.
    if (!text) {
        return {"cannot be read: " + error};
    }
    return CheckText(*text);
}

int LevelCheck::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << "usage: levelcheck <level file or folder>...\n";
        return 2;
    }
    std::vector<fs::path> files;
    // Every path is resolved before any file is checked, so one bad argument ends the run with
    // code 2 and no partial results.
    for (const std::string& arg : args) {
        std::error_code ec;
        if (fs::is_directory(arg, ec)) {
            std::vector<fs::path> inside;
            for (const auto& entry : fs::directory_iterator(arg, ec)) {
                if (entry.is_regular_file() && entry.path().extension() == ".json") {
                    inside.push_back(entry.path());
                }
            }
            // Directory iteration has no defined order; sorting keeps the output the same from run
            // to run. Folders still follow the order of the arguments.
            std::sort(inside.begin(), inside.end());
            files.insert(files.end(), inside.begin(), inside.end());
        } else if (fs::is_regular_file(arg, ec)) {
            files.emplace_back(arg);
        } else {
            err << arg << ": no such file or folder\n";
            return 2;
        }
    }
    int failed = 0;
    for (const fs::path& file : files) {
        const auto problems = CheckFile(file);
        for (const std::string& p : problems) {
            err << file.string() << ": " << p << "\n";
        }
        // Counts files, not problems: a file with five problems adds 1, so the subtraction in the
        // summary cannot go below zero.
        failed += problems.empty() ? 0 : 1;
    }
    out << files.size() - static_cast<std::size_t>(failed) << " of " << files.size() << " level files pass\n";
    return failed == 0 ? 0 : 1;
}

} // namespace Korvani::Plinthra
