// Picture files: every damaged or forged PNG decodes to a sound image or to
// the empty one, within the limits it was given.
#include <cctype>
#include <cstring>
#include <string>
#include <utility>

#include "Corpus.h"
#include "FuzzRunner.h"
#include "LogLineCounter.h"
#include "engine/PngCodec.h"

namespace ws::fuzz {
namespace {

void PutBE(std::string& s, uint32_t v) {
  for (int b = 0; b < 4; ++b) s += static_cast<char>(v >> (24 - 8 * b));
}

void Chunk(std::string& png, const char* type, const std::string& data) {
  PutBE(png, static_cast<uint32_t>(data.size()));
  png += type;
  png += data;
  PutBE(png, 0);  // fixed below
}

// zlib data of `raw` in stored (uncompressed) deflate blocks.
std::string StoredZlib(const std::string& raw) {
  std::string z = "\x78\x01";
  size_t pos = 0;
  do {
    const size_t n = std::min<size_t>(raw.size() - pos, 65535);
    z += static_cast<char>(pos + n == raw.size() ? 1 : 0);
    z += static_cast<char>(n & 0xFF);
    z += static_cast<char>(n >> 8);
    z += static_cast<char>(~n & 0xFF);
    z += static_cast<char>((~n >> 8) & 0xFF);
    z += raw.substr(pos, n);
    pos += n;
  } while (pos < raw.size());
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  PutBE(z, (b << 16) | a);
  return z;
}

struct PngShape {
  uint32_t width, height;
  uint8_t bitDepth, colorType;
  bool interlaced = false;
  std::vector<std::pair<const char*, std::string>> extra;  // chunks before the image data
};

int Channels(uint8_t colorType) {
  switch (colorType) {
    case 0: return 1;
    case 2: return 3;
    case 3: return 1;
    case 4: return 2;
    default: return 4;
  }
}

// A well-formed PNG of that shape with varied filter types and made-up samples.
std::string MakePng(const PngShape& shape) {
  const size_t bitsPerPixel = size_t{shape.bitDepth} * Channels(shape.colorType);
  std::string raw;
  uint32_t sample = 7;
  auto rows = [&](uint32_t w, uint32_t h) {
    const size_t rowBytes = (w * bitsPerPixel + 7) / 8;
    for (uint32_t y = 0; y < h; ++y) {
      // Paeth and friends on the first row have no row above: decoders must cope.
      raw += static_cast<char>(y % 5);
      for (size_t x = 0; x < rowBytes; ++x) raw += static_cast<char>((sample = sample * 1103515245u + 12345u) >> 16);
    }
  };
  if (!shape.interlaced) {
    rows(shape.width, shape.height);
  } else {
    static constexpr uint32_t x0[] = {0, 4, 0, 2, 0, 1, 0}, y0[] = {0, 0, 4, 0, 2, 0, 1};
    static constexpr uint32_t dx[] = {8, 8, 4, 4, 2, 2, 1}, dy[] = {8, 8, 8, 4, 4, 2, 2};
    for (int p = 0; p < 7; ++p) {
      const uint32_t w = shape.width > x0[p] ? (shape.width - x0[p] + dx[p] - 1) / dx[p] : 0;
      const uint32_t h = shape.height > y0[p] ? (shape.height - y0[p] + dy[p] - 1) / dy[p] : 0;
      if (w && h) rows(w, h);
    }
  }
  std::string png("\x89PNG\r\n\x1A\n", 8);
  std::string ihdr;
  PutBE(ihdr, shape.width);
  PutBE(ihdr, shape.height);
  ihdr += static_cast<char>(shape.bitDepth);
  ihdr += static_cast<char>(shape.colorType);
  ihdr += '\0';
  ihdr += '\0';
  ihdr += static_cast<char>(shape.interlaced ? 1 : 0);
  Chunk(png, "IHDR", ihdr);
  for (const auto& [type, data] : shape.extra) Chunk(png, type, data);
  const std::string z = StoredZlib(raw);
  // Image data split over two chunks, as encoders with small buffers write it.
  Chunk(png, "IDAT", z.substr(0, z.size() / 2));
  Chunk(png, "IDAT", z.substr(z.size() / 2));
  Chunk(png, "IEND", "");
  RepairPngChecksums(png);
  return png;
}

std::string Palette(int entries) {
  std::string p;
  for (int i = 0; i < entries * 3; ++i) p += static_cast<char>(i * 37);
  return p;
}

std::vector<std::string> PngSeeds() {
  std::vector<Color32> pixels(8 * 8);
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = Color32(static_cast<uint8_t>(i * 9), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * i), static_cast<uint8_t>(i * 4));
  const std::vector<uint8_t> encoded = PngCodec::Encode(8, 8, pixels);
  return {
      std::string(encoded.begin(), encoded.end()),
      MakePng({.width = 5, .height = 3, .bitDepth = 8, .colorType = 0}),
      MakePng({.width = 9, .height = 2, .bitDepth = 1, .colorType = 0}),
      MakePng({.width = 6, .height = 4, .bitDepth = 4, .colorType = 3,
               .extra = {{"PLTE", Palette(16)}, {"tRNS", std::string("\x00\x80\xFF", 3)}}}),
      MakePng({.width = 3, .height = 3, .bitDepth = 16, .colorType = 2,
               .extra = {{"tRNS", std::string("\x00\x01\x00\x02\x00\x03", 6)}}}),
      MakePng({.width = 4, .height = 4, .bitDepth = 8, .colorType = 4,
               .extra = {{"gAMA", std::string("\x00\x00\xB1\x8F", 4)}, {"tEXt", std::string("Comment\0wood", 12)}}}),
      MakePng({.width = 5, .height = 5, .bitDepth = 8, .colorType = 2, .interlaced = true}),
      MakePng({.width = 2, .height = 2, .bitDepth = 16, .colorType = 6}),
  };
}

// Smaller than the shipped limits so forged sizes stay cheap; the code paths are the same.
constexpr PngLimits kFuzzLimits{.maxWidth = 1024, .maxHeight = 1024, .maxPixels = 1u << 18};

std::string CheckDecode(const std::string& input) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(input.data());
  const PngImage image = PngCodec::Decode({bytes, input.size()}, kFuzzLimits);
  if (image.empty()) return image.width == 0 && image.height == 0 ? "" : "an empty image with a size";
  if (image.width <= 0 || image.height <= 0) return "pixels without a size";
  if (uint64_t(image.width) > kFuzzLimits.maxWidth || uint64_t(image.height) > kFuzzLimits.maxHeight ||
      uint64_t(image.width) * uint64_t(image.height) > kFuzzLimits.maxPixels)
    return "an image beyond the limits";
  if (image.pixels.size() != size_t(image.width) * size_t(image.height)) return "pixel count does not match the size";
  // What decoded must survive our own round trip unchanged.
  const std::vector<uint8_t> again = PngCodec::Encode(image.width, image.height, image.pixels);
  const PngImage back = PngCodec::Decode(again, kFuzzLimits);
  if (back.width != image.width || back.height != image.height ||
      std::memcmp(back.pixels.data(), image.pixels.data(), image.pixels.size() * sizeof(Color32)) != 0)
    return "re-encoding the decoded image changes it";
  return {};
}

class PngFuzz : public QuietLogTest {};

TEST_F(PngFuzz, SeedsAreSoundPictures) {
  for (const std::string& seed : PngSeeds()) {
    const PngImage image = PngCodec::Decode({reinterpret_cast<const uint8_t*>(seed.data()), seed.size()});
    EXPECT_FALSE(image.empty()) << FuzzRunner::Printable(seed, 64);
  }
}

TEST_F(PngFuzz, DamagedPicturesDecodeSoundOrEmpty) {
  Mutator mutator(PngSeeds(), InputKind::Binary);
  // Mostly with checksums made right again, or the checksum test stops every mutant at the door.
  mutator.fixUp = [](std::string& png) { RepairPngChecksums(png); };
  FuzzRunner::Run("PngCodec::Decode", mutator, 4000, 0x5EED0101, CheckDecode);
}

TEST_F(PngFuzz, ForgedSizesAndChunksAreRefused) {
  std::vector<std::string> cases;
  const std::string small = MakePng({.width = 2, .height = 2, .bitDepth = 8, .colorType = 6});
  // The header claims sizes the data does not hold or the limits forbid.
  for (uint32_t w : {0u, 1u, 1025u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
    std::string png = small;
    for (int b = 0; b < 4; ++b) png[16 + b] = static_cast<char>(w >> (24 - 8 * b));
    RepairPngChecksums(png);
    cases.push_back(png);
  }
  // No image data at all; image data after the end; a chunk longer than the file.
  cases.push_back(small.substr(0, 33) + small.substr(small.size() - 12));
  cases.push_back(small + small.substr(33));
  std::string longChunk = small;
  longChunk[33] = '\x7F';
  cases.push_back(longChunk);
  cases.push_back(small.substr(0, 8));
  cases.push_back(std::string());
  FuzzRunner::RunCases("PngCodec::Decode", cases, CheckDecode);
}

// The size a PngSuite file stands for: sNN pictures are NN square, the basic ones 32
// square, the rest say it in their header (read here apart from the decoder).
std::pair<int, int> SuiteSize(const std::string& name, const std::string& bytes) {
  if (name.size() > 3 && name[0] == 's' && std::isdigit(static_cast<unsigned char>(name[1])) &&
      std::isdigit(static_cast<unsigned char>(name[2]))) {
    const int n = std::stoi(name.substr(1, 2));
    return {n, n};
  }
  if (name.rfind("bas", 0) == 0) return {32, 32};
  auto be = [&](size_t at) {
    uint32_t v = 0;
    for (size_t i = at; i < at + 4 && i < bytes.size(); ++i) v = (v << 8) | static_cast<unsigned char>(bytes[i]);
    return static_cast<int>(v);
  };
  return {be(16), be(20)};
}

TEST_F(PngFuzz, SuitePicturesDecodeToTheirSizeOrAreRefusedWithOneLine) {
  const auto files = ReadCorpus("pngsuite/png");
  if (!files) GTEST_SKIP() << "no PngSuite under " << WOODSHOP_CORPORA_DIR;
  std::vector<std::string> inputs;
  for (const CorpusFile& f : *files) inputs.push_back(f.bytes);
  LogLineCounter log;
  size_t next = 0;
  FuzzRunner::RunCases("PngCodec::Decode", inputs, [&](const std::string& input) -> std::string {
    const std::string& name = (*files)[next++].name;
    log.Take();
    const PngImage image = PngCodec::Decode({reinterpret_cast<const uint8_t*>(input.data()), input.size()});
    const int lines = log.Take();
    // x* files are the suite's corrupt ones.
    if (name[0] == 'x') {
      if (!image.empty()) return name + ": a corrupt picture decoded";
      return lines == 1 ? "" : name + ": refused with " + std::to_string(lines) + " log lines";
    }
    if (image.empty()) return name + ": a sound picture was refused (" + log.lastLine() + ")";
    const auto [w, h] = SuiteSize(name, input);
    if (image.width != w || image.height != h)
      return name + ": decoded " + std::to_string(image.width) + "x" + std::to_string(image.height) + ", not " +
             std::to_string(w) + "x" + std::to_string(h);
    const std::string why = CheckDecode(input);
    return why.empty() ? "" : name + ": " + why;
  });
}

}  // namespace
}  // namespace ws::fuzz
