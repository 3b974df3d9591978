/*
 * Replaces a save file so that an interruption leaves a whole old or new text to be found. Write
 * puts the text in a temporary beside the save, flushes it, gives the old save a second name,
 * renames the temporary over the save, flushes the folder and then drops the second name. Read
 * turns to that second name when the save is missing. KeepCopy and KeepAside preserve a save under
 * a free time-stamped name, the first by copying, the second by renaming. The order of the steps
 * in Write is what keeps a whole copy on disk throughout.
 */
#include "platform/storage/SaveSerializer.h"

#include "platform/core/Log.h"
#include "platform/core/WallClock.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/PlainFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace Engine {
namespace fs = std::filesystem;

namespace {
constexpr const char* kCategory = "Storage";

// The save is capped like every file read at start: a huge one is refused, not read whole.
std::optional<std::string> ReadWhole(const fs::path& path) {
    std::string error;
    auto bytes = PlainFile::Read(path, PlainFile::kDefaultMaxBytes, &error);
    if (!bytes) {
        Log::Error(kCategory, path.string() + " " + error);
    }
    return bytes;
}

// A rename lasts through a power cut only once the folder holding the names is on disk, hence this
// flush. Failure is ignored, since the rename has already taken effect. An empty folder, the
// parent of a bare file name, means the current one.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The temporary is written and flushed in place: it is never read as a save, so it needs no exchange of
// its own, only its bytes on disk before it replaces the save.
bool WriteFlushed(const fs::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error(kCategory, "cannot open " + path.string() + ": " + std::strerror(errno));
        return false;
    }
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            Log::Error(kCategory, "cannot write " + path.string() + ": " + std::strerror(errno));
            ::close(fd);
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // Must come before the caller's rename: otherwise the new name could reach the disk ahead of
    // the bytes, and a power cut would leave an empty or partial save.
    if (::fsync(fd) != 0) {
        Log::Error(kCategory, "cannot flush " + path.string() + ": " + std::strerror(errno));
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        Log::Error(kCategory, "cannot close " + path.string() + ": " + std::strerror(errno));
        return false;
    }
    return true;
}

// UTC, so a change of local time does not disturb the names, and largest unit first with leading
// zeros, so they sort by time. It is exact only to the second, which is why FreeName may add a
// number.
std::string Stamp() {
    std::time_t seconds = static_cast<std::time_t>(WallClock::NowUnixSeconds());
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}
} // namespace

fs::path SaveSerializer::TempPath(const fs::path& path) {
    fs::path p = path;
    p += ".tmp";
    return p;
}

fs::path SaveSerializer::BackupPath(const fs::path& path) {
    fs::path p = path;
    p += ".tmp.bak";
    return p;
}

bool SaveSerializer::Write(const fs::path& path, std::string_view text) {
    const fs::path tmp = TempPath(path);
    const fs::path bak = BackupPath(path);
    std::error_code ec;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec) {
            Log::Error(kCategory, "cannot create folder " + path.parent_path().string() + ": " + ec.message());
            return false;
        }
    }
    // A temporary left by an interrupted write is never a save; it is written afresh.
    fs::remove(tmp, ec);
    if (!WriteFlushed(tmp, text)) {
        fs::remove(tmp, ec);
        return false;
    }
    // When the save is missing, a backup left by an interrupted exchange may be the last whole
    // copy, so it is left alone until the new save is in place.
    if (fs::exists(path, ec)) {
        // link fails when the target name is taken, so an older backup has to go first.
        fs::remove(bak, ec);
        // The old save is held by a second name rather than moved, so the save path never stands empty.
        if (::link(path.c_str(), bak.c_str()) != 0) {
            // Not every file system has hard links, so a plain copy stands in. If that fails as
            // well the write still goes on, because the rename below swaps the files in one step.
            fs::copy_file(path, bak, fs::copy_options::overwrite_existing, ec);
            if (ec) {
                Log::Warning(kCategory, "cannot hold the previous save " + path.string() + ": " + ec.message());
            }
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        Log::Error(kCategory, "cannot replace " + path.string() + ": " + std::strerror(errno));
        fs::remove(tmp, ec);
        // The failed rename left the save as it was, so its second name is no longer needed.
        fs::remove(bak, ec);
        return false;
    }
    // Flushed before the backup is dropped, so that the new entry goes to disk first.
    SyncFolder(path.parent_path());
    fs::remove(bak, ec);
    return true;
}

std::optional<std::string> SaveSerializer::Read(const fs::path& path) {
    std::error_code ec;
    // The backup is tried only when the save is missing, not when it exists but cannot be read;
    // ReadBackup reaches it in that case.
    if (fs::exists(path, ec)) {
        return ReadWhole(path);
    }
    if (fs::exists(BackupPath(path), ec)) {
        Log::Warning(kCategory, path.string() + " is missing; reading the copy held while it was replaced");
        return ReadWhole(BackupPath(path));
    }
    return std::nullopt;
}

std::optional<std::string> SaveSerializer::ReadBackup(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(BackupPath(path), ec)) {
        return std::nullopt;
    }
    return ReadWhole(BackupPath(path));
}

namespace {
fs::path FreeName(const fs::path& path, const std::string& why) {
    const std::string base = path.string() + "." + why + "-" + Stamp();
    fs::path name = base;
    std::error_code ec;
    // A second call within the same second finds the base name taken and gets "-1", the next "-2".
    // The symlink test is needed because exists follows links and says no for one whose target is
    // gone.
    for (int n = 1; fs::exists(name, ec) || fs::is_symlink(name, ec); ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}
} // namespace

std::optional<fs::path> SaveSerializer::KeepCopy(const fs::path& path, const std::string& why) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        return std::nullopt;
    }
    const fs::path copy = FreeName(path, why);
    // Read under the usual size cap, so a save beyond it is not copied and the caller gets
    // nullopt.
    auto bytes = ReadWhole(path);
    if (!bytes || !AtomicFile::Write(copy, *bytes)) {
        Log::Error(kCategory, "cannot keep a copy of " + path.string() + " before it is replaced");
        return std::nullopt;
    }
    Log::Warning(kCategory, path.string() + " is about to be replaced; its values are kept as " + copy.string());
    return copy;
}

std::optional<fs::path> SaveSerializer::KeepAside(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        return std::nullopt;
    }
    const fs::path aside = FreeName(path, "unreadable");
    // The new name is in the same folder, so no bytes are copied and the save's own path becomes
    // free.
    fs::rename(path, aside, ec);
    if (ec) {
        Log::Error(kCategory, "cannot keep " + path.string() + " aside: " + ec.message());
        return std::nullopt;
    }
    SyncFolder(path.parent_path());
    Log::Warning(kCategory, path.string() + " could not be understood and is kept as " + aside.string());
    return aside;
}

} // namespace Engine
