/*
 * Compresses and expands gzip data in memory by driving zlib's streaming calls through a fixed 64
 * KiB buffer. Both directions run the same cycle: hand zlib the next stretch of input once it has
 * used up the last, let it fill the buffer, then append what it produced to the result. ZStream
 * ties zlib's cleanup to scope, which is what lets the loops return from the middle on an error.
 * Decompression also checks an output limit on each pass and starts over at member boundaries.
 */
#include "platform/codec/Gzip.h"

#include "platform/core/Log.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>

namespace Engine {
namespace {
// windowBits 15 plus 16 selects the gzip wrapper instead of zlib's own.
constexpr int kGzipWindowBits = 15 + 16;
constexpr size_t kBufferSize = size_t{64} * 1024;
// avail_in is a uInt, so input longer than this has to be handed over in several pieces.
constexpr size_t kMaxFeed = std::numeric_limits<uInt>::max();

// Owns one z_stream for deflate or inflate; zlib state is freed however the function exits.
class ZStream {
public:
    enum class Mode { Deflate, Inflate };
    explicit ZStream(Mode mode) : m_mode(mode) {
        m_ok = (mode == Mode::Deflate) ? deflateInit2(&m_z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8,
                                                      Z_DEFAULT_STRATEGY) == Z_OK
                                       : inflateInit2(&m_z, kGzipWindowBits) == Z_OK;
    }
    ~ZStream() {
        // After a failed init there is no zlib state to release, so the End call is skipped.
        if (!m_ok) {
            return;
        }
        if (m_mode == Mode::Deflate) {
            deflateEnd(&m_z);
        } else {
            inflateEnd(&m_z);
        }
    }
    // zlib's internal state points back to the z_stream it was set up with, so a copy would not be
    // usable and would free the same state twice.
    ZStream(const ZStream&) = delete;
    ZStream& operator=(const ZStream&) = delete;

    [[nodiscard]] bool Ok() const noexcept { return m_ok; }
    z_stream& Get() noexcept { return m_z; }

private:
    // Zeroed before the init call, because zlib reads zalloc, zfree and opaque from it; null there
    // selects its default allocator.
    z_stream m_z{};
    Mode m_mode;
    bool m_ok = false;
};

// zlib leaves msg null for some failures, so the numeric code stands in, as in "zlib code -2".
std::string ZError(const z_stream& z, int code) {
    return z.msg ? std::string(z.msg) : "zlib code " + std::to_string(code);
}
} // namespace

// Empty input goes straight to Z_FINISH and still gives a valid gzip stream, one that expands to
// nothing.
std::optional<std::string> Gzip::Compress(std::string_view bytes) {
    ZStream stream(ZStream::Mode::Deflate);
    if (!stream.Ok()) {
        Log::Error("Codec", "gzip: cannot start the compressor");
        return std::nullopt;
    }
    z_stream& z = stream.Get();
    std::string out;
    out.reserve(bytes.size() / 2 + 64);
    std::array<char, kBufferSize> buffer{};
    size_t fed = 0;
    int code = Z_OK;
    do {
        if (z.avail_in == 0 && fed < bytes.size()) {
            const size_t take = std::min(kMaxFeed, bytes.size() - fed);
            // zlib declares next_in without const by default but only reads through it, so the
            // cast does not lead to writes into the caller's bytes.
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + fed));
            z.avail_in = static_cast<uInt>(take);
            fed += take;
        }
        // Z_FINISH may be passed only once the last input has been handed over, and must then be
        // repeated until Z_STREAM_END. Both hold because fed only grows and is updated just above.
        const int flush = (fed == bytes.size()) ? Z_FINISH : Z_NO_FLUSH;
        z.next_out = reinterpret_cast<Bytef*>(buffer.data());
        z.avail_out = static_cast<uInt>(buffer.size());
        code = deflate(&z, flush);
        if (code == Z_STREAM_ERROR) {
            Log::Error("Codec", "gzip: compression failed: " + ZError(z, code));
            return std::nullopt;
        }
        out.append(buffer.data(), buffer.size() - z.avail_out);
    } while (code != Z_STREAM_END);
    return out;
}

std::optional<std::string> Gzip::Decompress(std::string_view gzip, size_t maxOutput) {
    if (gzip.empty()) {
        Log::Warning("Codec", "gzip: empty input");
        return std::nullopt;
    }
    ZStream stream(ZStream::Mode::Inflate);
    if (!stream.Ok()) {
        Log::Error("Codec", "gzip: cannot start the decompressor");
        return std::nullopt;
    }
    z_stream& z = stream.Get();
    std::string out;
    std::array<char, kBufferSize> buffer{};
    size_t fed = 0;
    // Set when a member has ended, so that the next pass can decide between the end of the data
    // and another member.
    bool memberDone = false;
    for (;;) {
        if (z.avail_in == 0 && fed < gzip.size()) {
            const size_t take = std::min(kMaxFeed, gzip.size() - fed);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzip.data() + fed));
            z.avail_in = static_cast<uInt>(take);
            fed += take;
        }
        // Tested after the refill, so avail_in == 0 here means the whole input is used up. Bytes
        // still waiting must begin another member; inflateReset keeps next_in and avail_in, and
        // trailing garbage then fails in inflate's header check.
        if (memberDone) {
            if (z.avail_in == 0) {
                return out;
            }
            if (inflateReset(&z) != Z_OK) {
                Log::Error("Codec", "gzip: cannot restart for the next member");
                return std::nullopt;
            }
            memberDone = false;
        }
        z.next_out = reinterpret_cast<Bytef*>(buffer.data());
        z.avail_out = static_cast<uInt>(buffer.size());
        const int code = inflate(&z, Z_NO_FLUSH);
        const size_t produced = buffer.size() - z.avail_out;
        // out never grows past maxOutput, so the subtraction cannot wrap, whereas adding the sizes
        // could. With a limit of 100000, a first full buffer of 65536 leaves 34464; a second pass
        // producing 40000 is refused, one producing exactly 34464 is accepted.
        if (produced > maxOutput - out.size()) {
            Log::Warning("Codec", "gzip: output exceeds the limit of " + std::to_string(maxOutput) + " bytes");
            return std::nullopt;
        }
        out.append(buffer.data(), produced);
        if (code == Z_STREAM_END) {
            memberDone = true;
            continue;
        }
        // Z_BUF_ERROR only says that no progress was possible. It means truncation when no input
        // is left either; otherwise the loop goes on with a fresh buffer.
        if (code == Z_BUF_ERROR && z.avail_in == 0 && fed == gzip.size()) {
            Log::Warning("Codec", "gzip: input is truncated");
            return std::nullopt;
        }
        if (code != Z_OK && code != Z_BUF_ERROR) {
            Log::Warning("Codec", "gzip: input is corrupt: " + ZError(z, code));
            return std::nullopt;
        }
    }
}

} // namespace Engine
