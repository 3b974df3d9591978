// The executable's command line: the input split at zero bytes into the arguments after the program name.
#include "FuzzSupport.h"

#include "app/CommandLine.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Korvani::Plinthra;
    using Plinthra::Fuzz::Check;
    Plinthra::Fuzz::QuietLog();
    const std::string text(Plinthra::Fuzz::Text(data, size));
    std::vector<std::string> words{"plinthra"};
    // The min turns "no zero byte found" into the end of the text, so the last piece needs no
    // terminator. Two zero bytes in a row give an empty argument, while one at the very end adds
    // none.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\0', at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    // These pointers refer into the strings of words, so words must be complete before this loop
    // and stay unchanged until parsing is done.
    std::vector<const char*> argv;
    for (const std::string& word : words) {
        argv.push_back(word.c_str());
    }
    // Ends the array with a null as main's argv does; the count passed below leaves it out.
    argv.push_back(nullptr);

    CommandLine flags;
    std::ostringstream out;
    std::ostringstream err;
    const auto code = ParseCommandLine(static_cast<int>(words.size()), argv.data(), flags, out, err);
    // A returned code means the program should stop, so the flags are checked only when there is
    // none.
    if (code) {
        Check(*code == 0 || *code == 2, "the program stops with 0 after the help or 2 after a bad flag");
        Check(*code != 0 || !out.str().empty(), "a stop for the help shows it");
        Check(*code != 2 || !err.str().empty(), "a bad flag is explained");
        return 0;
    }
    Check(flags.frames >= -1, "the frame count is a count or none");
    // Exactly 0 is accepted as a case of its own; any other value must lie within the loop's
    // limits.
    Check(flags.fixedDt == 0.0f ||
              (std::isfinite(flags.fixedDt) && flags.fixedDt >= kMinFrameTime && flags.fixedDt <= kMaxFrameTime),
          "a frame time is one the loop can advance by");
    return 0;
}
