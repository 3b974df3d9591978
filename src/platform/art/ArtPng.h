// Writes an art image to a PNG file, for the art tool's review pictures.
#pragma once

#include "platform/art/ArtImage.h"

#include <filesystem>
#include <string>

namespace Engine {

// False and the reason when the file cannot be written.
[[nodiscard]] bool WritePng(const ArtImage& image, const std::filesystem::path& file, std::string* error = nullptr);

} // namespace Engine
