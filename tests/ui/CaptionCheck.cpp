/*
 * Walks the labels under a form's root and reports captions that do not come from the language
 * table or do not fit their frames. FindOverflows asks a TextSource for each bound text in each
 * table language, measures it with the font picked for it and keeps those past the frame.
 * FindLiteralCaptions works in the current language only: it collects the known texts once, then
 * tries to build each visible unbound caption out of them. The opened fonts are shared between
 * calls through a static map.
 */
#include "CaptionCheck.h"

#include "frame/GameEntry.h"
#include "frame/LanguageManager.h"
#include "frame/LocalizationText.h"
#include "frame/UtilityToolsComponent.h"
#include "frame/datatable/DRLanguageconfig.h"
#include "platform/core/DataFolder.h"
#include "platform/framework/DataTable.h"
#include "platform/render/Font.h"
#include "platform/render/FontCatalog.h"
#include "platform/render/Utf8.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <tuple>

namespace Plinthra::Test {
namespace K = Korvani::Plinthra;
using Engine::SystemLanguage;

namespace {

// Climbs from the node and puts each parent's name in front: "Text", then "BtnOk/Text", then
// "Bg/BtnOk/Text". The root's own name is left out, so the root itself gives an empty path.
std::string PathOf(const Engine::GameObject& node, const Engine::GameObject& root) {
    std::string path;
    for (const Engine::GameObject* at = &node; at != nullptr && at != &root; at = at->parent()) {
        path = path.empty() ? at->name() : at->name() + "/" + path;
    }
    return path;
}

// One face per file, size and index for the whole run: opening fonts is the slow part.
std::shared_ptr<Engine::Font> FontFor(const Engine::FontFace& face, int pixelSize) {
    static std::map<std::tuple<std::string, int, int>, std::shared_ptr<Engine::Font>> open;
    auto& font = open[{face.file.string(), pixelSize, face.faceIndex}];
    // A face that failed to open leaves a null entry, so the next call for it tries again.
    if (!font) {
        std::string why;
        font = Engine::Font::Open(face.file, pixelSize, face.faceIndex, &why);
    }
    return font;
}

// Digits, spaces and common punctuation fall outside these ranges; 0xD7 and 0xF7 are the
// multiplication and division signs amid the accented letters.
bool IsLetter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x370 && c <= 0x52F) ||
           (c >= 0x5D0 && c <= 0x6FF) || (c >= 0x3040 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF);
}

int LetterCount(const std::string& text) {
    int letters = 0;
    for (char32_t c : Engine::DecodeUtf8(text)) {
        letters += IsLetter(c) ? 1 : 0;
    }
    return letters;
}

// Whether `text` is `format` with each "{n}" standing for any run of characters.
bool MatchesFormat(std::u32string_view format, std::u32string_view text) {
    // Only the first placeholder is handled here; the recursion takes the others. What stands
    // between the braces is not looked at, and a format without a complete pair must equal the
    // text.
    const std::size_t open = format.find(U'{');
    const std::size_t close = open == std::u32string_view::npos ? open : format.find(U'}', open);
    if (close == std::u32string_view::npos) {
        return format == text;
    }
    const std::u32string_view head = format.substr(0, open);
    if (text.substr(0, head.size()) != head) {
        return false;
    }
    const std::u32string_view rest = format.substr(close + 1);
    // For "Level {0}!" and "Level 12!" the rest "!" is tried at 6, 7 and 8 and matches at 8. The
    // end of the text is tried as well, so a placeholder may stand for nothing.
    for (std::size_t at = head.size(); at <= text.size(); ++at) {
        if (MatchesFormat(rest, text.substr(at))) {
            return true;
        }
    }
    return false;
}

// The table's texts in the current language, and the marks shown alike in every language.
std::vector<std::u32string> KnownTexts(const std::vector<std::string>& fixedMarks) {
    std::vector<std::u32string> known;
    const auto* table = K::GameEntry::DataTable->GetDataTable<K::DRLanguageconfig>();
    if (table != nullptr) {
        for (const K::DRLanguageconfig* row : table->GetAllDataRows()) {
            const std::string shown = K::UtilityToolsComponent::ReadLanguageconfig(row->Id());
            // A text such as "{0}" has no letters and must stay out: its placeholder would match
            // any caption, and no literal would ever be found.
            if (LetterCount(shown) > 0) {
                known.push_back(Engine::DecodeUtf8(shown));
            }
        }
    }
    for (const std::string& mark : fixedMarks) {
        known.push_back(Engine::DecodeUtf8(mark));
    }
    return known;
}

// Whether `text` is made of known texts (their placeholders filled) and of characters that are no letters,
// as a form puts a number or a dash beside a text of the table.
bool IsMadeOfKnownTexts(const std::u32string& text, const std::vector<std::u32string>& known) {
    // reached[i] says that the first i characters can be split into allowed pieces. With "OK"
    // known, "OK 5" reaches 2, 3 and 4 and passes, while "OKs 5" stops at 2 because no piece
    // starts with the "s".
    std::vector<bool> reached(text.size() + 1, false);
    reached[0] = true;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!reached[at]) {
            continue;
        }
        if (!IsLetter(text[at])) {
            reached[at + 1] = true;
        }
        const std::u32string_view rest = std::u32string_view(text).substr(at);
        for (const std::u32string& k : known) {
            if (k.find(U'{') == std::u32string::npos) {
                if (rest.substr(0, k.size()) == k) {
                    reached[at + k.size()] = true;
                }
                continue;
            }
            // A placeholder has no fixed length, so each possible end is tried; ends already
            // reached are skipped to save the costly match.
            for (std::size_t end = at + 1; end <= text.size(); ++end) {
                if (!reached[end] && MatchesFormat(k, rest.substr(0, end - at))) {
                    reached[end] = true;
                }
            }
        }
    }
    return reached[text.size()];
}

} // namespace

const std::vector<TableLanguage>& TableLanguages() {
    static const std::vector<TableLanguage> languages = {
        {SystemLanguage::English, "En"},
        {SystemLanguage::German, "De"},
        {SystemLanguage::French, "Fr"},
        {SystemLanguage::Spanish, "Es"},
        {SystemLanguage::Portuguese, "Pt"},
        {SystemLanguage::Japanese, "Jp"},
        {SystemLanguage::Korean, "Kr"},
        {SystemLanguage::Russian, "Ru"},
        {SystemLanguage::Arabic, "Ar"},
        {SystemLanguage::ChineseSimplified, "Cn"},
        {SystemLanguage::ChineseTraditional, "Tw"},
        {SystemLanguage::Italian, "It"},
    };
    return languages;
}

TextSource ShippedTexts() {
    // The language is passed on explicitly, so the result does not hang on the one the game is
    // running in.
    return [](int textId, SystemLanguage language) {
        return K::UtilityToolsComponent::ReadLanguageconfig(textId, language);
    };
}

std::string Describe(const CaptionOverflow& o) {
    std::ostringstream out;
    out << o.form << " " << o.node << " [" << o.language << "] text " << o.textId << ":";
    if (o.overWidth > 0) {
        out << " " << std::lround(o.overWidth) << " too wide";
    }
    if (o.overHeight > 0) {
        out << " " << std::lround(o.overHeight) << " too tall";
    }
    out << " for its " << std::lround(o.frameWidth) << "x" << std::lround(o.frameHeight) << " frame: \"" << o.text
        << "\"";
    return out.str();
}

std::vector<CaptionOverflow> FindOverflows(const std::string& form, const Engine::GameObject& root,
                                           const TextSource& texts) {
    std::vector<CaptionOverflow> found;
    const Engine::FontCatalog catalogue(Engine::DataFolder::AssetPath() / "fonts");
    for (Engine::Label* label : root.GetComponentsInChildren<Engine::Label>(true)) {
        const auto* bound = label->gameObject()->GetComponent<K::LocalizationText>();
        const Engine::RectTransform* rt = label->rectTransform();
        // Labels without a text id are left to FindLiteralCaptions.
        if (bound == nullptr || bound->key <= 0 || rt == nullptr) {
            continue;
        }
        const Engine::RectF frame = rt->rect();
        const int pixelSize = std::max(1, static_cast<int>(std::lround(label->fontSize)));
        for (const TableLanguage& l : TableLanguages()) {
            const std::string raw = texts(bound->key, l.language);
            const std::string text = bound->args.empty() ? raw : K::LocalizationText::Format(raw, bound->args);
            if (text.empty()) {
                continue;
            }
            // The face is picked anew for each text, as one label's languages may need different
            // fonts.
            const Engine::FontFace face =
                catalogue.Pick(text, label->bold ? Engine::FontWeight::Bold : Engine::FontWeight::Regular);
            const std::shared_ptr<Engine::Font> font = FontFor(face, pixelSize);
            if (!font) {
                // A font that does not open is reported with both excesses at 0, so the text does
                // not pass unmeasured.
                found.push_back(
                    {form, PathOf(*label->gameObject(), root), l.column, bound->key, 0, 0, text, frame.w, frame.h});
                continue;
            }
            // As the label draws it: wrapped at its width when it wraps, grown by its outline.
            Engine::TextStyle style;
            style.bold = label->bold || face.syntheticBold;
            // In the style 0 turns outline and wrapping off, so a thin outline of 0.3, which
            // rounds to 0, is raised to 1.
            style.outline = label->outline > 0 ? std::max(1, static_cast<int>(std::lround(label->outline))) : 0;
            style.wrapWidth = label->wrap ? std::max(1, static_cast<int>(std::lround(frame.w))) : 0;
            const Engine::TextSize size = font->Measure(text, style);
            // The line boxes have room above the first line's letters and below the last's, which may lean
            // past the frame without a letter doing so.
            const float lineRoom = std::max(0.0f, static_cast<float>(font->LineHeight()) - label->fontSize);
            const float overWidth = static_cast<float>(size.w) - frame.w;
            // With a font size of 40 and a line height of 47, 7 units are forgiven: a text 50 tall
            // in a frame of 42 is 1 over.
            const float overHeight = static_cast<float>(size.h) - frame.h - lineRoom;
            // The wrap width is the frame's width rounded, which can be half a unit wider than the
            // frame; a line filling it is no overflow.
            if (overWidth > 0.5f || overHeight > 0.5f) {
                found.push_back({form, PathOf(*label->gameObject(), root), l.column, bound->key,
                                 std::max(0.0f, overWidth), std::max(0.0f, overHeight), text, frame.w, frame.h});
            }
        }
    }
    return found;
}

std::vector<LiteralCaption> FindLiteralCaptions(const std::string& form, const Engine::GameObject& root,
                                                const std::vector<std::string>& fixedMarks) {
    std::vector<LiteralCaption> found;
    const std::vector<std::u32string> known = KnownTexts(fixedMarks);
    for (Engine::Label* label : root.GetComponentsInChildren<Engine::Label>(true)) {
        const auto* bound = label->gameObject()->GetComponent<K::LocalizationText>();
        if (bound != nullptr && bound->key > 0) {
            // For a bound label only the table entry is checked, not the text it shows at the
            // moment.
            if (K::UtilityToolsComponent::ReadLanguageconfig(bound->key).empty()) {
                found.push_back({form, PathOf(*label->gameObject(), root), label->text, bound->key});
            }
            continue;
        }
        // Hidden labels are filled when they show; what one shows now must be known.
        if (!label->gameObject()->activeInHierarchy() || LetterCount(label->text) < 2 ||
            IsMadeOfKnownTexts(Engine::DecodeUtf8(label->text), known)) {
            continue;
        }
        // missingId stays 0 here, which tells a literal caption from a label bound to an absent
        // id.
        found.push_back({form, PathOf(*label->gameObject(), root), label->text});
    }
    return found;
}

} // namespace Plinthra::Test
