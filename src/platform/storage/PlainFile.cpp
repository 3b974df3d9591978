/*
 * Reads files whole into memory, adds bytes at their end and fetches their last byte, straight
 * through POSIX descriptors. Each operation opens its own descriptor, puts it in an Fd that closes
 * it on the way out, and keeps no state between calls. A failure comes back as an empty result or
 * false, with the reason in the caller's string where the operation takes one.
 */
#include "platform/storage/PlainFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

namespace {
void Say(std::string* error, std::string text) {
    if (error != nullptr) {
        *error = std::move(text);
    }
}

class Fd {
public:
    // Takes ownership, and accepts the negative result of a failed open too: the destructor then
    // has nothing to close.
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    [[nodiscard]] int get() const { return m_fd; }
    // Gives up ownership, so a caller can close the descriptor itself and see the result without
    // the destructor closing the same number again.
    int release() {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};
} // namespace

std::optional<std::string> PlainFile::Read(const std::filesystem::path& path, std::size_t maxBytes,
                                           std::string* error) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        Say(error, errno == ENOENT ? "does not exist" : std::string("cannot be opened: ") + std::strerror(errno));
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        Say(error, std::string("cannot be read: ") + std::strerror(errno));
        return std::nullopt;
    }
    if (S_ISDIR(info.st_mode)) {
        Say(error, "is a folder");
        return std::nullopt;
    }
    // Checked before the first read, so an oversized file costs no memory. A size of exactly
    // maxBytes passes.
    if (info.st_size > 0 && static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        Say(error,
            "is " + std::to_string(info.st_size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed");
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0));
    char chunk[16384];
    for (;;) {
        // A read may return less than a full chunk before the end is reached, so only 0 counts as
        // the end.
        ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            Say(error, std::string("cannot be read: ") + std::strerror(errno));
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        // A file that grows while it is read (or a device with no size) is held to the same cap.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            Say(error, "is more than the " + std::to_string(maxBytes) + " bytes allowed");
            return std::nullopt;
        }
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    return bytes;
}

bool PlainFile::Append(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    if (fd.get() < 0) {
        Say(error, "cannot open " + path.string() + " to add to it: " + std::strerror(errno));
        return false;
    }
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    // A write may take only part of the bytes: with 10 left and 4 taken, data moves on by 4 and 6
    // remain. Empty input skips the loop, though the open has already created a missing file.
    while (left > 0) {
        ssize_t n = ::write(fd.get(), data, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            Say(error, "cannot add to " + path.string() + ": " + std::strerror(errno));
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // Closed by hand because a delayed write error can first show up here, and the destructor
    // would drop it.
    if (::close(fd.release()) != 0) {
        Say(error, "cannot close " + path.string() + ": " + std::strerror(errno));
        return false;
    }
    return true;
}

std::optional<char> PlainFile::LastByte(const std::filesystem::path& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return std::nullopt;
    }
    char last = 0;
    // On an empty file the seek would land before the start and fails, which gives the nullopt for
    // "no last byte".
    if (::lseek(fd.get(), -1, SEEK_END) < 0 || ::read(fd.get(), &last, 1) != 1) {
        return std::nullopt;
    }
    return last;
}

} // namespace Engine
