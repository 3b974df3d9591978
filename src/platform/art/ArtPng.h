// Writes an art image to a PNG file, for the art tool's review pictures, and reads one back (screenshots).
#pragma once

#include "platform/art/ArtImage.h"

#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

// False and the reason when the file cannot be written.
[[nodiscard]] bool WritePng(const ArtImage& image, const std::filesystem::path& file, std::string* error = nullptr);
// The pixels of a PNG file; nullopt and the reason when it cannot be read.
[[nodiscard]] std::optional<ArtImage> ReadPng(const std::filesystem::path& file, std::string* error = nullptr);

} // namespace Engine
