/*
 * Converts between bottom-up RGBA8 texels and PNG bytes, in memory or on disk, with libspng
 * handling the format. Encoding checks the texel count, flips the rows and copies the result out
 * of the encoder's own buffer. Decoding walks the chunk structure first, then holds the header
 * against the limits, and only then allocates the pixel buffers and decompresses. The file
 * variants wrap the in-memory ones.
 */
#include "engine/PngCodec.h"

#include <spng.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>

#include "engine/BoundedFile.h"
#include "engine/Log.h"
#include "engine/SafeFile.h"

namespace ws {

namespace {
struct CtxFree {
  void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};
using Ctx = std::unique_ptr<spng_ctx, CtxFree>;

// libspng allocates the encoded buffer with malloc by default and hands over ownership, so it has
// to go back through free, not delete.
struct BufferFree {
  void operator()(void* p) const { std::free(p); }
};

constexpr uint8_t kColorTypeRgba = 6;
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The CRC-32 that PNG uses, with all bits inverted before and after. The table is built on the
// first call and holds the remainder for each byte value, so the main loop takes a whole byte per
// step.
uint32_t Crc32(const uint8_t* p, size_t n) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return ~c;
}

// PNG stores integers with the most significant byte first: 00 00 01 00 reads as 256. Each byte is
// widened before its shift, so the top one never lands in the sign bit of an int.
uint32_t ReadBE(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The decoder stops once it has every scanline and so never sees a damaged
// checksum after that point, nor a missing end. Walk every chunk up to IEND
// first: complete, in bounds, checksums right. Returns the fault or nullptr.
const char* CheckChunks(std::span<const uint8_t> b) {
  if (b.size() < 8 || std::memcmp(b.data(), kSignature, 8) != 0) return "not a PNG";
  size_t pos = 8;
  for (;;) {
    // A chunk takes at least 12 bytes: 4 each for length, type and checksum. pos never passes the
    // end of the data, so the subtraction cannot wrap.
    if (b.size() - pos < 12) return "truncated";
    const uint32_t len = ReadBE(b.data() + pos);
    if (len > 0x7FFFFFFFu) return "chunk length out of range";
    // Comparing with what is left, rather than adding len to pos, avoids a sum that could overflow
    // a 32-bit size_t.
    if (b.size() - pos - 12 < len) return "truncated";
    const uint8_t* type = b.data() + pos + 4;
    // The checksum covers the type and the data but not the length field, hence 4 + len bytes
    // starting at the type.
    if (Crc32(type, 4 + size_t{len}) != ReadBE(type + 4 + len)) return "checksum mismatch";
    pos += 12 + size_t{len};
    // Tested only after the checksum, so IEND itself is verified too. Bytes after it are not
    // examined here.
    if (std::memcmp(type, "IEND", 4) == 0) return nullptr;
  }
}
}  // namespace

std::vector<uint8_t> PngCodec::Encode(int width, int height, std::span<const Color32> pixels) {
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    log::error("PNG encode: {}x{} image with {} texels", width, height, pixels.size());
    return {};
  }
  Ctx ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) return {};
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  ihdr.width = static_cast<uint32_t>(width);
  ihdr.height = static_cast<uint32_t>(height);
  ihdr.bit_depth = 8;
  ihdr.color_type = kColorTypeRgba;
  if (int err = spng_set_ihdr(ctx.get(), &ihdr)) {
    log::error("PNG encode: {}", spng_strerror(err));
    return {};
  }
  // PNG rows run top-down; ours bottom-up.
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> flipped(row * static_cast<size_t>(height));
  // Our row 0 is the bottom one and lands in the last PNG row: with height 3, y = 0 goes to row 2.
  // The destination offset counts bytes, the source offset texels.
  for (int y = 0; y < height; ++y)
    std::memcpy(flipped.data() + row * static_cast<size_t>(height - 1 - y), pixels.data() + static_cast<size_t>(y) * width, row);
  // Finalizing writes the end chunk; the buffer can be fetched only from a finished PNG.
  if (int err = spng_encode_image(ctx.get(), flipped.data(), flipped.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE)) {
    log::error("PNG encode: {}", spng_strerror(err));
    return {};
  }
  size_t len = 0;
  int err = 0;
  std::unique_ptr<void, BufferFree> buf(spng_get_png_buffer(ctx.get(), &len, &err));
  if (!buf || err) {
    log::error("PNG encode: {}", spng_strerror(err));
    return {};
  }
  const auto* bytes = static_cast<const uint8_t*>(buf.get());
  return std::vector<uint8_t>(bytes, bytes + len);
}

bool PngCodec::EncodeToFile(const std::string& path, int width, int height, std::span<const Color32> pixels) {
  const std::vector<uint8_t> bytes = Encode(width, height, pixels);
  // A valid PNG is never empty, so an empty result is enough to signal failure, and the path is
  // left untouched.
  if (bytes.empty()) return false;
  std::string error;
  if (!SafeFile::Write(path, bytes, error)) {
    log::error("PNG write failed: {} {}", path, error);
    return false;
  }
  return true;
}

PngImage PngCodec::Decode(std::span<const uint8_t> bytes, const PngLimits& limits) {
  if (bytes.empty()) {
    log::warn("PNG decode: no data");
    return {};
  }
  if (const char* fault = CheckChunks(bytes)) {
    log::warn("PNG decode: {}", fault);
    return {};
  }
  Ctx ctx(spng_ctx_new(0));
  if (!ctx) return {};
  spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_DISCARD);
  spng_set_image_limits(ctx.get(), limits.maxWidth, limits.maxHeight);
  spng_set_chunk_limits(ctx.get(), limits.maxChunkBytes, limits.maxChunkCacheBytes);
  spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());

  spng_ihdr ihdr{};
  if (int err = spng_get_ihdr(ctx.get(), &ihdr)) {
    log::warn("PNG decode: bad header ({})", spng_strerror(err));
    return {};
  }
  // Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass a limit on texels.
  const uint64_t texels = static_cast<uint64_t>(ihdr.width) * ihdr.height;
  if (ihdr.width == 0 || ihdr.height == 0 || ihdr.width > limits.maxWidth || ihdr.height > limits.maxHeight ||
      texels > limits.maxPixels) {
    log::warn("PNG decode: {}x{} is beyond the limits", ihdr.width, ihdr.height);
    return {};
  }
  size_t len = 0;
  // The row copies below rely on exactly four bytes per texel, so the decoder's own figure has to
  // agree.
  if (int err = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &len); err || len != texels * 4) {
    log::warn("PNG decode: unsupported image ({})", spng_strerror(err));
    return {};
  }
  // The parser's boundary: an allocation failure becomes a failed decode.
  try {
    std::vector<uint8_t> raw(len);
    // SPNG_DECODE_TRNS applies a tRNS chunk, so transparency in images without an alpha channel
    // still reaches alpha.
    if (int err = spng_decode_image(ctx.get(), raw.data(), raw.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS)) {
      log::warn("PNG decode: damaged data ({})", spng_strerror(err));
      return {};
    }
    PngImage image;
    image.width = static_cast<int>(ihdr.width);
    image.height = static_cast<int>(ihdr.height);
    image.pixels.resize(texels);
    const size_t row = static_cast<size_t>(ihdr.width) * 4;
    for (uint32_t y = 0; y < ihdr.height; ++y)
      std::memcpy(image.pixels.data() + static_cast<size_t>(ihdr.height - 1 - y) * ihdr.width, raw.data() + row * y, row);
    return image;
  } catch (const std::bad_alloc&) {
    log::warn("PNG decode: out of memory for {}x{}", ihdr.width, ihdr.height);
    return {};
  }
}

PngImage PngCodec::DecodeFile(const std::string& path, const PngLimits& limits) {
  std::string error;
  const auto file = BoundedFile::Read(path, limits.maxFileBytes, error);
  if (!file) {
    log::warn("PNG read: {} {}", path, error);
    return {};
  }
  // The span only views the file's bytes; they outlive the call, and the returned image holds its
  // own texels.
  return Decode(std::span(reinterpret_cast<const uint8_t*>(file->data()), file->size()), limits);
}

}  // namespace ws
