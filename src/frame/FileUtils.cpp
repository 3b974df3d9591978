#include "frame/FileUtils.h"

#include "platform/core/Log.h"

namespace Korvani::Plinthra {

void FileUtils::CopyFile(const std::filesystem::path& source, const std::filesystem::path& target) {
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
    std::error_code ec;
    Engine::Log::Info("File", std::filesystem::exists(target, ec) ? "文件拷贝成功！" : "文件拷贝失败！");
}

} // namespace Korvani::Plinthra
