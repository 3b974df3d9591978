// Picks the font file that has the letters of a string, since SDL2_ttf has no fallback between faces:
// DejaVu Sans for Latin, Greek, Cyrillic, Hebrew and Arabic, WenQuanYi Micro Hei for Chinese, Japanese and Korean.
#pragma once

#include "platform/render/TextScript.h"

#include <filesystem>
#include <string_view>

namespace Engine {

enum class FontWeight { Regular, Bold };

struct FontFace {
    std::filesystem::path file;
    int faceIndex = 0;
    bool syntheticBold = false; // the file has no bold cut: set TextStyle::bold
    TextScript script = TextScript::Common;
};

class FontCatalog {
public:
    static constexpr const char* kSans = "DejaVuSans.ttf";
    static constexpr const char* kSansBold = "DejaVuSans-Bold.ttf";
    static constexpr const char* kCjk = "wqy-microhei.ttc";
    static constexpr const char* kEmoji = "NotoColorEmoji.ttf";

    // fontFolder holds the files above (the build copies them to assets/fonts).
    explicit FontCatalog(std::filesystem::path fontFolder) : m_folder(std::move(fontFolder)) {}

    [[nodiscard]] FontFace Pick(std::string_view utf8, FontWeight weight = FontWeight::Regular) const;
    // Colour emoji, drawn apart from text: a bitmap face that comes out at about 136x128 px whatever the size.
    [[nodiscard]] FontFace Emoji() const;
    [[nodiscard]] const std::filesystem::path& Folder() const noexcept { return m_folder; }

private:
    std::filesystem::path m_folder;
};

} // namespace Engine
