// The level file reader, and the level checker that runs over the same text.
#include "FuzzSupport.h"

#include "board/LevelCheck.h"
#include "board/LevelData.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Korvani::Plinthra;
    using Plinthra::Fuzz::Check;
    Plinthra::Fuzz::QuietLog();
    const std::string_view text = Plinthra::Fuzz::Text(data, size);
    std::string error;
    const auto level = LevelData::Parse(text, &error);
    Check(level.has_value() || !error.empty(), "a refused level file says why");
    if (level) {
        // A record that Parse made always names a goal; this throws otherwise, which ends the run as a finding.
        (void)level->TargetType();
    }
    const auto problems = LevelCheck::CheckText(text);
    Check(level.has_value() || !problems.empty(), "the checker passes no file that the reader refuses");
    return 0;
}
