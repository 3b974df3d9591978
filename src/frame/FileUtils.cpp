/*
 * Copies one file over another, then logs a message chosen by looking for the target.
 */
#include "frame/FileUtils.h"

#include "frame/DebugUtils.h"

namespace Korvani::Plinthra {

void FileUtils::CopyFile(const std::filesystem::path& source, const std::filesystem::path& target) {
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
    // With ec, a failed check logs the second message instead of throwing.
    std::error_code ec;
    DebugUtils::Info("File", std::filesystem::exists(target, ec) ? "文件拷贝成功！" : "文件拷贝失败！");
}

} // namespace Korvani::Plinthra
