/*
 * Builds a PNG in memory from RGBA pixels and can write it to disk. The rows are filtered into one
 * buffer, that buffer is compressed in a single zlib call, and the result is framed as the
 * signature followed by the IHDR, IDAT and IEND chunks. WritePngFile runs the encoder to
 * completion before it touches the file.
 */
#include "platform/codec/PngEncode.h"

#include <zlib.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

namespace Engine {

namespace {

// PNG stores integers with the high byte first: 800 is 0x320 and is written as 00 00 03 20.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// The length field counts the data alone, while the checksum covers the type and the data, hence
// size + 4. The start is kept as an index because the inserts may move the vector's storage.
void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::uint8_t* data, std::size_t size) {
    PutU32(out, static_cast<std::uint32_t>(size));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0) {
        out.insert(out.end(), data, data + size);
    }
    const auto crc = crc32(0L, out.data() + start, static_cast<uInt>(size + 4));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

// Returns false so that a bool function can report and leave in one statement; a null error
// pointer means the caller does not want the reason.
bool Fail(std::string* error, const char* why) {
    if (error != nullptr) {
        *error = why;
    }
    return false;
}

} // namespace

std::optional<std::vector<std::uint8_t>> EncodePng(const std::uint8_t* rgba, int width, int height, int stride,
                                                   std::string* error) {
    constexpr int kMaxSide = 1 << 15;
    // The order matters: width is bounded before it is multiplied, so width * 4 is at most 131072
    // and cannot overflow int.
    if (rgba == nullptr || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || stride < width * 4) {
        Fail(error, "not a picture's size");
        return std::nullopt;
    }
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    // Each row filtered by its left neighbour ("Sub"): cheap, and flat interface colours become runs of zeros.
    std::vector<std::uint8_t> raw((rowBytes + 1) * static_cast<std::size_t>(height));
    std::uint8_t* dst = raw.data();
    for (int y = 0; y < height; ++y) {
        // Rows are found by stride, so bytes beyond width * 4 at the end of a row are skipped.
        const std::uint8_t* row = rgba + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
        *dst++ = 1;
        // The first pixel has no left neighbour, which the filter treats as zero, so its four
        // bytes are stored unchanged.
        std::memcpy(dst, row, 4);
        // Four bytes back is the same channel of the previous pixel. Differences wrap modulo 256:
        // 5 after 250 is stored as 11, and a decoder gets 250 + 11 = 261, which is 5 again. The
        // source row is read, not dst, since dst already holds differences.
        for (std::size_t i = 4; i < rowBytes; ++i) {
            dst[i] = static_cast<std::uint8_t>(row[i] - row[i - 4]);
        }
        dst += rowBytes;
    }
    // Goes into compress2 as the buffer's capacity and comes back as the bytes used. packed is not
    // shrunk, so later steps must use packedSize and not packed.size().
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK) {
        Fail(error, "zlib could not compress the picture");
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    // The framing takes 57 bytes: 8 for the signature, 25 for IHDR and 12 each around IDAT and
    // IEND. So 64 spares a reallocation.
    out.reserve(packedSize + 64);
    static constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.insert(out.end(), kSignature.begin(), kSignature.end());
    std::vector<std::uint8_t> header;
    PutU32(header, static_cast<std::uint32_t>(width));
    PutU32(header, static_cast<std::uint32_t>(height));
    // 8 bits a channel, colour type 6 (RGBA), deflate, adaptive filtering, no interlace.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    PutChunk(out, "IHDR", header.data(), header.size());
    PutChunk(out, "IDAT", packed.data(), packedSize);
    PutChunk(out, "IEND", nullptr, 0);
    return out;
}

bool WritePngFile(const std::filesystem::path& file, const std::uint8_t* rgba, int width, int height, int stride,
                  std::string* error) {
    // Encoding comes first, so a rejected picture leaves an existing file as it was; opening with
    // "wb" would empty it.
    const auto bytes = EncodePng(rgba, width, height, stride, error);
    if (!bytes) {
        return false;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(file.string().c_str(), "wb"), std::fclose);
    if (!out) {
        return Fail(error, "the file cannot be opened for writing");
    }
    if (std::fwrite(bytes->data(), 1, bytes->size(), out.get()) != bytes->size()) {
        return Fail(error, "the file could not be written whole");
    }
    // Buffered bytes may reach the disk only now, so a full disk can first show up here. release()
    // hands the file over so that the unique_ptr does not close it a second time.
    if (std::fclose(out.release()) != 0) {
        return Fail(error, "the file could not be closed");
    }
    return true;
}

} // namespace Engine
