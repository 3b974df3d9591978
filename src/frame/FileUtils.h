// File helpers of the game's frame.
#pragma once

#include <filesystem>

namespace Korvani::Plinthra {

class FileUtils {
public:
    // Copies the file over the target and logs whether the target now exists. Throws
    // std::filesystem::filesystem_error when the copy fails, for the caller to handle.
    static void CopyFile(const std::filesystem::path& source, const std::filesystem::path& target);
};

} // namespace Korvani::Plinthra
