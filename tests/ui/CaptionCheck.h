// Checks of the captions a form shows: that each comes from the language table, and that each fits its
// label's frame in every language the table has, laid out with the real fonts as the label lays it out.
#pragma once

#include "platform/core/Device.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Plinthra::Test {

// The twelve languages of the table, with the column names they go by.
struct TableLanguage {
    Engine::SystemLanguage language;
    const char* column;
};
[[nodiscard]] const std::vector<TableLanguage>& TableLanguages();

// A text of the table by id in a language; the shipped table unless a test feeds its own.
using TextSource = std::function<std::string(int textId, Engine::SystemLanguage language)>;
[[nodiscard]] TextSource ShippedTexts();

struct CaptionOverflow {
    std::string form;
    std::string node; // path from the form's root
    std::string language;
    int textId = 0;
    float overWidth = 0; // canvas units past the frame (0: inside)
    float overHeight = 0;
    std::string text; // as laid out
    float frameWidth = 0;
    float frameHeight = 0;
};
[[nodiscard]] std::string Describe(const CaptionOverflow& overflow);

// Every label under `root` bound to a text id, its text (with the label's arguments) laid out in each
// language at the label's size, style and wrapping; one entry for each text that passes its frame.
[[nodiscard]] std::vector<CaptionOverflow> FindOverflows(const std::string& form, const Engine::GameObject& root,
                                                         const TextSource& texts);

struct LiteralCaption {
    std::string form;
    std::string node;
    std::string text;  // what it shows
    int missingId = 0; // the id it is bound to, when the table lacks it
};
// Labels under `root` that show words (two letters or more) neither bound to a text id nor made of texts of
// the table in the current language (their placeholders filled, numbers and signs beside them) or of the
// `fixedMarks` that read the same in every language; and labels bound to an id the table lacks.
[[nodiscard]] std::vector<LiteralCaption> FindLiteralCaptions(const std::string& form, const Engine::GameObject& root,
                                                              const std::vector<std::string>& fixedMarks);

} // namespace Plinthra::Test
