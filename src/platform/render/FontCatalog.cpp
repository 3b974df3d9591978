#include "platform/render/FontCatalog.h"

#include "platform/render/Utf8.h"

#include <algorithm>

namespace Engine {

FontFace FontCatalog::Pick(std::string_view utf8, FontWeight weight) const {
    const std::u32string text = DecodeUtf8(utf8);
    FontFace face;
    face.script = DetectScript(text);
    // One CJK character is enough: DejaVu would draw it as a box, while wqy also has Latin letters and digits.
    if (std::any_of(text.begin(), text.end(), IsCjk)) {
        face.file = m_folder / kCjk;
        face.syntheticBold = weight == FontWeight::Bold;
        return face;
    }
    face.file = m_folder / (weight == FontWeight::Bold ? kSansBold : kSans);
    return face;
}

FontFace FontCatalog::Emoji() const {
    FontFace face;
    face.file = m_folder / kEmoji;
    return face;
}

} // namespace Engine
