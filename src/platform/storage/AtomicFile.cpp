/*
 * Replaces files by writing a sibling temporary, flushing it and renaming it over the target, with
 * the previous content kept as a backup. Reading goes the other way: it prefers the main file and
 * turns to the backup when the main one is missing or rejected. The two sides depend on each
 * other, since a write turns the current main file into the backup, so a rejected main file has to
 * be moved away first.
 */
#include "platform/storage/AtomicFile.h"

#include "platform/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Engine {
namespace fs = std::filesystem;

namespace {
bool WriteAndSync(const fs::path& path, std::string_view bytes) {
    // Truncating discards what an interrupted earlier write may have left in the temporary.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Storage", "cannot open " + path.string() + ": " + std::strerror(errno));
        return false;
    }
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            // A signal interrupted the call before anything was written, so the same bytes are
            // tried again.
            if (errno == EINTR) {
                continue;
            }
            Log::Error("Storage", "cannot write " + path.string() + ": " + std::strerror(errno));
            ::close(fd);
            return false;
        }
        // write() may take fewer bytes than asked: if 4 of 10 go out, the loop continues at offset
        // 4 with 6 left.
        data += n;
        left -= static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the new name pointing
    // at incomplete content.
    if (::fsync(fd) != 0) {
        Log::Error("Storage", "cannot flush " + path.string() + ": " + std::strerror(errno));
        ::close(fd);
        return false;
    }
    return ::close(fd) == 0;
}

void SyncFolder(const fs::path& folder) {
    // A bare file name has an empty parent path, which stands for the current folder. Flushing the
    // folder makes the rename itself durable.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::optional<std::string> ReadWhole(const fs::path& path, std::size_t maxBytes) {
    std::string error;
    auto bytes = PlainFile::Read(path, maxBytes, &error);
    if (!bytes) {
        Log::Error("Storage", path.string() + " " + error);
    }
    return bytes;
}
} // namespace

bool AtomicFile::Write(const fs::path& path, std::string_view bytes) {
    std::error_code ec;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec) {
            Log::Error("Storage", "cannot create folder " + path.parent_path().string() + ": " + ec.message());
            return false;
        }
    }
    fs::path tmp = path;
    tmp += ".tmp";
    fs::path bak = path;
    bak += ".bak";
    if (!WriteAndSync(tmp, bytes)) {
        fs::remove(tmp, ec);
        return false;
    }
    // Keep the previous copy: a hard link leaves `path` in place, so there is never a moment without it.
    if (fs::exists(path, ec)) {
        // link() fails if its target exists, so the older backup has to go first.
        fs::remove(bak, ec);
        if (::link(path.c_str(), bak.c_str()) != 0) {
            // For file systems without hard links.
            fs::copy_file(path, bak, fs::copy_options::overwrite_existing, ec);
        }
    }
    // The temporary sits in the same folder, so this stays within one file system, where rename()
    // replaces the target in a single step.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        Log::Error("Storage", "cannot replace " + path.string() + ": " + std::strerror(errno));
        fs::remove(tmp, ec);
        return false;
    }
    SyncFolder(path.parent_path());
    return true;
}

std::optional<std::string> AtomicFile::Read(const fs::path& path, const Accept& accept, std::size_t maxBytes) {
    std::error_code ec;
    fs::path bak = path;
    bak += ".bak";
    if (!fs::exists(path, ec)) {
        if (fs::exists(bak, ec)) {
            Log::Warning("Storage", "reading the previous copy of " + path.string());
            // `accept` is not asked here, as there is no other copy to choose.
            return ReadWhole(bak, maxBytes);
        }
        return std::nullopt;
    }
    std::optional<std::string> bytes = ReadWhole(path, maxBytes);
    // Without `accept`, even a failed read is returned as it is; the backup is not tried.
    if (!accept || (bytes && accept(*bytes)) || !fs::exists(bak, ec)) {
        return bytes;
    }
    std::optional<std::string> previous = ReadWhole(bak, maxBytes);
    if (!previous || !accept(*previous)) {
        // Still nullopt if the main copy could not be read.
        return bytes;
    }
    // With `path` gone, the next Write finds nothing to back up and leaves the good backup alone.
    // If the move fails, the backup's bytes are returned all the same.
    auto aside = MoveAside(path);
    Log::Warning("Storage", path.string() + " cannot be read; using its previous copy " + bak.string() +
                                (aside ? " and keeping the unreadable one as " + aside->string() : std::string()));
    return previous;
}

std::optional<fs::path> AtomicFile::MoveAside(const fs::path& path) {
    const std::string base = path.string() + ".corrupt";
    fs::path aside = base;
    std::error_code ec;
    // exists() follows links and reports false for a dangling one, hence the second test. With
    // "a.corrupt" taken, the next name tried is "a.corrupt-1".
    for (int n = 1; fs::exists(aside, ec) || fs::is_symlink(aside, ec); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    fs::rename(path, aside, ec);
    if (ec) {
        Log::Error("Storage", "cannot move " + path.string() + " aside: " + ec.message());
        return std::nullopt;
    }
    // Not flushed: a rename lost to a crash leaves the file where it was, to be set aside again.
    return aside;
}

} // namespace Engine
