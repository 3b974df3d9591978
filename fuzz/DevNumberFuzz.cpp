// The numbers typed into the developer panel's fields (level, lives, gold, time scale: "12", "-3", "0.5").
#include "FuzzSupport.h"

#include "frame/GMUI.h"

#include <cmath>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Korvani::Plinthra::GMUI;
    using Plinthra::Fuzz::Check;
    Plinthra::Fuzz::QuietLog();
    const std::string text(Plinthra::Fuzz::Text(data, size));
    if (const auto whole = GMUI::ParseInt(text)) {
        Check(text.find_first_not_of("-0123456789") == std::string::npos, "a whole number is digits and a sign");
        // Values are compared rather than text, so "007" may read as 7 and be written as "7". This
        // also catches a misread that the character test above lets through.
        Check(GMUI::ParseInt(std::to_string(*whole)) == whole, "a whole number reads back as written");
    }
    const auto number = GMUI::ParseFloat(text);
    Check(!number || std::isfinite(*number), "a typed number is finite");
    // Compares whether both reads gave a number before comparing the values. The check for finite
    // numbers comes first, so a NaN, which never equals itself, cannot reach this comparison.
    Check(!number == !GMUI::ParseFloat(text) && (!number || *number == *GMUI::ParseFloat(text)),
          "the same text, the same number");
    Check(!GMUI::ParseInt(text) || number, "a whole number is a number too");
    return 0;
}
