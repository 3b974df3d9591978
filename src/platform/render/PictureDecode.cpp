/*
 * Reads a picture's size straight from its header bytes and, if it is within the limit, has
 * SDL2_image decode it and repacks the result as RGBA pixels. Decode starts with HeaderSize, which
 * tries PNG and then JPEG, so other formats and oversized pictures are turned away before any
 * decoding. A failure at any step gives an empty optional.
 */
#include "platform/render/PictureDecode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

namespace Engine {
namespace {
// Does no bounds check: the caller makes sure that at + count lies inside bytes. The cast to
// unsigned char stops bytes from 0x80 up being sign-extended; 02 D0 gives 720. Four bytes starting
// at 0x80 or above come out negative, which PngSize refuses.
int BigEndian(std::string_view bytes, std::size_t at, int count) noexcept {
    int value = 0;
    for (int i = 0; i < count; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

std::optional<std::pair<int, int>> PngSize(std::string_view bytes) noexcept {
    // Signature, then the IHDR chunk: length, type, width, height.
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    // 24 bytes reach exactly to the end of the height: 8 of signature, 4 of length, 4 of type, 4 +
    // 4 of size. Testing this first keeps the reads below in range.
    if (bytes.size() < 24 || bytes.substr(0, 8) != std::string_view(kSignature, 8) || bytes.substr(12, 4) != "IHDR") {
        return std::nullopt;
    }
    const int width = BigEndian(bytes, 16, 4);
    const int height = BigEndian(bytes, 20, 4);
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    return std::make_pair(width, height);
}

std::optional<std::pair<int, int>> JpegSize(std::string_view bytes) noexcept {
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xD8) {
        return std::nullopt;
    }
    // The walk over the segments starts behind the two-byte start marker.
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF) {
            return std::nullopt;
        }
        const int marker = static_cast<unsigned char>(bytes[at + 1]);
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        const int length = BigEndian(bytes, at + 2, 2);
        if (length < 2) {
            return std::nullopt;
        }
        // Start-of-frame markers carry the size; 0xC4, 0xC8 and 0xCC share the range but are not frames.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Behind the marker (2), length (2) and sample precision (1) come the height at +5 and
            // the width at +7, so the read ends at +9.
            if (at + 9 > bytes.size()) {
                return std::nullopt;
            }
            const int height = BigEndian(bytes, at + 5, 2);
            const int width = BigEndian(bytes, at + 7, 2);
            if (width <= 0 || height <= 0) {
                return std::nullopt;
            }
            return std::make_pair(width, height);
        }
        // The length counts its own two bytes but not the marker's: from 2 with length 16 the next
        // segment is at 20.
        at += 2 + static_cast<std::size_t>(length);
    }
    return std::nullopt;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const noexcept { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
} // namespace

std::optional<std::pair<int, int>> PictureDecode::HeaderSize(std::string_view bytes) noexcept {
    if (auto png = PngSize(bytes)) {
        return png;
    }
    return JpegSize(bytes);
}

std::optional<DecodedPicture> PictureDecode::Decode(std::string_view bytes, int maxSide) {
    const auto size = HeaderSize(bytes);
    if (!size || size->first > maxSide || size->second > maxSide) {
        return std::nullopt;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr) {
        return std::nullopt;
    }
    // The stream is closed by the load (last argument 1), whatever its outcome.
    const SurfacePtr loaded(IMG_Load_RW(stream, 1));
    // The limit is applied again to the size the decoder itself reports.
    if (!loaded || loaded->w > maxSide || loaded->h > maxSide) {
        return std::nullopt;
    }
    const SurfacePtr converted(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!converted || SDL_LockSurface(converted.get()) != 0) {
        return std::nullopt;
    }
    DecodedPicture picture;
    picture.width = converted->w;
    picture.height = converted->h;
    picture.rgba.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    const auto* rows = static_cast<const unsigned char*>(converted->pixels);
    for (int y = 0; y < picture.height; ++y) {
        // Copied row by row because pitch, the bytes from one row to the next, may exceed width *
        // 4.
        std::memcpy(picture.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width),
                    rows + static_cast<std::ptrdiff_t>(y) * converted->pitch,
                    static_cast<std::size_t>(picture.width) * 4u);
    }
    SDL_UnlockSurface(converted.get());
    return picture;
}

} // namespace Engine
