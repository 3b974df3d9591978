// The tutorials' fields as the level screen reads them: a "Level" row's "GraphTeachText" (the picture
// tutorial's text id) on the first line of the input, a "Guide" row's "Finish" (what ends a text tutorial's
// step) on the rest.
#include "FuzzSupport.h"

#include "levelscreens/LevelNoticeForms.h"
#include "levelscreens/TextTeachForm.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

// Splits the input at its first newline and checks the two tutorial fields independently of each
// other. The text id is written out and read again, while the step's kind is held to rules that
// together leave one possible answer for a given field.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Korvani::Plinthra;
    using Plinthra::Fuzz::Check;
    Plinthra::Fuzz::QuietLog();
    const std::string_view text = Plinthra::Fuzz::Text(data, size);
    const std::size_t cut = text.find('\n');
    const std::string_view field = text.substr(0, cut);
    // Without a newline the step's field is empty. The case needs its own branch because npos + 1
    // wraps to 0, which would make the whole input the field.
    const std::string finish(cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1));

    const auto id = GraphTeachForm::ParseTextId(field);
    Check(id == GraphTeachForm::ParseTextId(field), "the same field, the same text id");
    if (id) {
        Check(*id > 0, "a text id is a positive number");
        Check(
            std::all_of(field.begin(), field.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }),
            "a text id is read from digits only");
        const std::string written = std::to_string(*id);
        Check(GraphTeachForm::ParseTextId(written) == id, "a text id written as the table writes it reads back");
        // A field "007" gives the id 7, written as "7", which must match the field's last
        // character.
        Check(field.size() >= written.size() && field.substr(field.size() - written.size()) == written,
              "the field is the id, perhaps after zeros");
    }

    const std::string kind = TextTeachForm::FinishKind(finish);
    Check(kind.find('_') == std::string::npos, "a step's kind holds no separator");
    Check(finish.starts_with(kind), "a step's kind is the start of its field");
    // With the two checks above, "3_12" can only give "3", a field without a separator gives
    // itself, and "_x" gives an empty kind.
    Check(kind.size() == finish.size() || finish[kind.size()] == '_', "a step's kind runs to the first separator");
    // The test is on the whole field, not on its kind: "_x" has an empty kind but must not show
    // the mask.
    Check(TextTeachForm::MaskShownFor(finish) == (finish.empty() || kind == "3"),
          "the mask shows for a step any press ends or one the skill bubbles end");
    Check(TextTeachForm::FinishKind(kind) == kind, "a step's kind is its own kind");
    return 0;
}
