/*
 * Builds a black PNG in memory and writes it to the persistent-data folder in one step.
 * CaptureScreenshot checks the name and then the size, and only then assembles the signature and
 * the header, image data and end chunks in that order. BlankImageData supplies the compressed
 * pixels and PutChunk frames each chunk. The disk is not written until the picture is complete.
 */
#include "engine/render/ScreenCapture.h"

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/app/Log.h"
#include "engine/io/AtomicWrite.h"
#include "engine/io/Folders.h"
#include "engine/io/ResourcePath.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {

void PutBig32(std::string& out, uint32_t v) {
    // PNG stores numbers with the high byte first: 1280 is 0x500 and becomes the bytes 00 00 05
    // 00.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// One chunk: length, type, data, CRC of type and data.
void PutChunk(std::string& out, const char type[4], const std::string& data) {
    PutBig32(out, static_cast<uint32_t>(data.size()));
    // Marks the type's first byte, after the length, because the checksum leaves the length out.
    const size_t start = out.size();
    out.append(type, 4);
    out += data;
    // Taken after the appends, since growing the string may move its bytes.
    const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + start);
    PutBig32(out, static_cast<uint32_t>(crc32(0, bytes, static_cast<uInt>(out.size() - start))));
}

// The zlib stream of `height` rows of `rowBytes` zero bytes, each after a
// filter byte of 0, deflated a row at a time so the raw picture is never
// held whole.
bool BlankImageData(int rowBytes, int height, std::string& out) {
    // Zeroed so that zlib finds null allocator fields and uses its own allocator.
    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) return false;
    const std::vector<Bytef> row(static_cast<size_t>(rowBytes) + 1, 0);
    std::vector<Bytef> buffer(64 * 1024);
    bool ok = true;
    // Runs one pass more than there are rows; the extra pass has no input and finishes the stream.
    for (int y = 0; y <= height && ok; ++y) {
        const bool last = y == height;
        z.next_in = last ? nullptr : const_cast<Bytef*>(row.data());
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        int rc;
        // A full output buffer may mean more is waiting, so deflate is called again. The last pass
        // also repeats until zlib reports the end of the stream.
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            rc = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            if (rc == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - z.avail_out);
        } while (z.avail_out == 0 || (last && rc != Z_STREAM_END));
    }
    // Errors leave the loops through ok instead of returning, so the stream is released on either
    // path.
    deflateEnd(&z);
    return ok;
}

}  // namespace

bool ScreenCapture::CaptureScreenshot(std::string_view path, int superSize) {
    const std::string name(path);
    const auto file = ResolveInsideFolder(Folders::PersistentDataPath(), name);
    if (!file) {
        Log::Error("ScreenCapture: '" + name + "' is not a name inside the persistent-data folder; nothing is written");
        return false;
    }
    // Widened before multiplying, so a huge superSize cannot overflow. At 1280 pixels, a superSize
    // of 12 gives 15360 and passes, while 13 gives 16640 and is refused.
    const long long width = static_cast<long long>(Screen::width()) * superSize;
    const long long height = static_cast<long long>(Screen::height()) * superSize;
    if (superSize < 1 || width > kMaxSide || height > kMaxSide) {
        Log::Error("ScreenCapture: '" + name + "' at super size " + std::to_string(superSize) +
                   " is not a picture of 1 to " + std::to_string(kMaxSide) + " pixels a side; nothing is written");
        return false;
    }
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutBig32(header, static_cast<uint32_t>(width));
    PutBig32(header, static_cast<uint32_t>(height));
    // The explicit length keeps the zero bytes; without it the string would end after the second
    // byte.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter set, no interlace
    PutChunk(png, "IHDR", header);
    std::string data;
    // The size check above limits a row to 16384 * 3 = 49152 bytes, well within an int.
    if (!BlankImageData(static_cast<int>(width) * 3, static_cast<int>(height), data)) {
        Log::Error("ScreenCapture: '" + name + "' could not be compressed; nothing is written");
        return false;
    }
    PutChunk(png, "IDAT", data);
    PutChunk(png, "IEND", {});
    std::string error;
    if (!AtomicWrite(*file, png, &error)) {
        Log::Error("ScreenCapture: '" + name + "' could not be written: " + error);
        return false;
    }
    return true;
}

}  // namespace engine
