// A PNG writer for RGBA frames that favours speed over size: a screenshot of a launch or a test is written
// once and read back by a decoder, so its deflate runs at zlib's fastest level with one row filter.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// The PNG file bytes of `width` x `height` 8-bit RGBA pixels, rows top to bottom, `stride` bytes apart.
// nullopt when the size is not a picture's or zlib fails (the reason in `error`).
[[nodiscard]] std::optional<std::vector<std::uint8_t>> EncodePng(const std::uint8_t* rgba, int width, int height,
                                                                 int stride, std::string* error = nullptr);

// The same, written to `file`; false with the reason in `error`.
[[nodiscard]] bool WritePngFile(const std::filesystem::path& file, const std::uint8_t* rgba, int width, int height,
                                int stride, std::string* error = nullptr);

} // namespace Engine
