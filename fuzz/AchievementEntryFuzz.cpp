// An achievement group's value in the save ("rowId_progress_shown") as the achievements read it, and the
// text the game writes back for what it read.
#include "FuzzSupport.h"

#include "map/AchievementManager.h"

#include <cstring>
#include <string>

namespace {
using Korvani::Plinthra::AchievementManager;
using Plinthra::Fuzz::Check;

bool Same(const AchievementManager::SavedValue& a, const AchievementManager::SavedValue& b) {
    return a.rowId == b.rowId && a.progress == b.progress && a.shown == b.shown;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Plinthra::Fuzz::QuietLog();
    const std::string text(Plinthra::Fuzz::Text(data, size));
    const auto read = AchievementManager::ReadSaved(text);
    const auto again = AchievementManager::ReadSaved(text);
    Check(read.has_value() == again.has_value() && (!read || Same(*read, *again)), "the same text, the same value");
    if (read) {
        Check(read->progress >= 0, "a counter read is never negative");
        const std::string written = AchievementManager::SavedText(*read);
        const auto back = AchievementManager::ReadSaved(written);
        Check(back.has_value() && Same(*back, *read), "what is written back reads as what was read");
        Check(AchievementManager::SavedText(*back) == written, "a written value is written the same again");
    }

    // The bytes as a value the game may write: the writer's text reads back as it.
    AchievementManager::SavedValue value;
    if (size >= sizeof value.rowId + sizeof value.progress + 1) {
        std::memcpy(&value.rowId, data, sizeof value.rowId);
        std::memcpy(&value.progress, data + sizeof value.rowId, sizeof value.progress);
        value.shown = (data[sizeof value.rowId + sizeof value.progress] & 1U) != 0;
        const auto back = AchievementManager::ReadSaved(AchievementManager::SavedText(value));
        Check(back.has_value(), "every written value reads back");
        Check(back->rowId == value.rowId && back->shown == value.shown, "the row and the flag read back");
        Check(back->progress == (value.progress < 0 ? 0 : value.progress), "the counter reads back");
    }
    return 0;
}
