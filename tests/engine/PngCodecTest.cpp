/*
 * Checks PNG encoding and decoding with whole, damaged and oversized input. The fixture encodes
 * one small pattern, and most tests start from those bytes: they decode them, load them into a
 * texture, cut them short, flip bits or rewrite the header. Failure shows as an empty image, an
 * empty byte list or a false result. One test also decodes with libspng directly, which fixes the
 * row order independently of the codec.
 */
#include <gtest/gtest.h>
#include <spng.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/PngCodec.h"
#include "engine/Random.h"
#include "engine/Texture2D.h"

namespace ws {
namespace {

// Each channel depends on the position in its own way, so swapped channels, swapped axes or
// flipped rows give a different image. At x 3, y 4 the texel is (21, 52, 7, 35).
std::vector<Color32> Pattern(int w, int h) {
  std::vector<Color32> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[y * w + x] = Color32(x * 7, y * 13, (x ^ y) & 0xFF, (x + y) * 5 & 0xFF);
  return px;
}

// CRC-32 as PNG uses it, one bit at a time: it starts from all ones and is inverted at the end.
uint32_t Crc(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // 0u - (c & 1u) is all ones when the low bit is set and 0 otherwise, so the polynomial goes in
    // only for set bits, without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// Writes in big-endian order, as PNG stores its numbers: 13 becomes 00 00 00 0D. The vector must
// already reach at least at + 3.
void PutBE(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  v[at] = x >> 24;
  v[at + 1] = x >> 16;
  v[at + 2] = x >> 8;
  v[at + 3] = x;
}

// A real file with its header's size changed and the header's checksum fixed,
// so only the size limits stand between it and a huge allocation.
std::vector<uint8_t> WithClaimedSize(std::vector<uint8_t> png, uint32_t w, uint32_t h) {
  // After the 8-byte signature come the header chunk's length at 8 and its type at 12, so the
  // width is at 16 and the height at 20. Its 13 data bytes end at 29, where the checksum sits.
  // That covers type and data, 4 + 13 = 17 bytes from 12.
  PutBE(png, 16, w);
  PutBE(png, 20, h);
  PutBE(png, 29, Crc(png.data() + 12, 17));
  return png;
}

class PngCodecTest : public ::testing::Test {
 protected:
  static constexpr int kW = 13, kH = 9;
  // Must be declared before png, since members are initialised in order and png is encoded from
  // these pixels.
  std::vector<Color32> pixels = Pattern(kW, kH);
  std::vector<uint8_t> png = PngCodec::Encode(kW, kH, pixels);
};

TEST_F(PngCodecTest, RoundTripKeepsEveryTexelAndTheOrientation) {
  ASSERT_GT(png.size(), 8u);
  const PngImage back = PngCodec::Decode(png);
  ASSERT_EQ(back.width, kW);
  ASSERT_EQ(back.height, kH);
  EXPECT_EQ(back.pixels, pixels);
  EXPECT_EQ(PngCodec::Encode(kW, kH, pixels), png) << "encoding is deterministic";

  // The file's first row is the image's top row (our last).
  spng_ctx* ctx = spng_ctx_new(0);
  spng_set_png_buffer(ctx, png.data(), png.size());
  std::vector<uint8_t> raw(kW * kH * 4);
  ASSERT_EQ(spng_decode_image(ctx, raw.data(), raw.size(), SPNG_FMT_RGBA8, 0), 0);
  spng_ctx_free(ctx);
  const Color32 topLeft(raw[0], raw[1], raw[2], raw[3]);
  // Our rows run from the bottom up, so the file's first texel is ours at index (9 - 1) * 13 =
  // 104.
  EXPECT_EQ(topLeft, pixels[(kH - 1) * kW]);
}

TEST_F(PngCodecTest, TextureLoadAndEncode) {
  Texture2D t(1, 1);
  ASSERT_TRUE(t.LoadImage(png));
  EXPECT_EQ(t.width(), kW);
  EXPECT_EQ(t.GetPixel32(3, 4), pixels[4 * kW + 3]);
  EXPECT_EQ(t.EncodeToPNG(), png);
  const std::vector<uint8_t> junk{1, 2, 3};
  EXPECT_FALSE(t.LoadImage(junk));
  EXPECT_EQ(t.width(), kW) << "a failed load leaves the image as it was";
}

TEST_F(PngCodecTest, FilesAreReplacedWhole) {
  // The process id keeps test runs at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("ws_png_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "woodturning_a.png").string();
  ASSERT_TRUE(PngCodec::EncodeToFile(path, 2, 2, Pattern(2, 2)));
  // The file already holds a smaller picture, so bytes left over from it would spoil the decode
  // below.
  ASSERT_TRUE(PngCodec::EncodeToFile(path, kW, kH, pixels));
  const PngImage back = PngCodec::DecodeFile(path);
  EXPECT_EQ(back.pixels, pixels);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  EXPECT_TRUE(PngCodec::DecodeFile((dir / "missing.png").string()).empty());
  EXPECT_FALSE(PngCodec::EncodeToFile((dir / "no" / "such" / "dir.png").string(), kW, kH, pixels));
  // 13 * 9 = 117 texels do not match a 2 x 2 image, so nothing is encoded.
  EXPECT_TRUE(PngCodec::Encode(2, 2, pixels).empty()) << "texel count must match";
  std::filesystem::remove_all(dir);
}

TEST_F(PngCodecTest, TruncatedFilesDecodeToNothing) {
  // Even a file cut after complete image data is damaged: it fails whole.
  for (size_t n = 0; n < png.size(); ++n)
    EXPECT_TRUE(PngCodec::Decode(std::span(png.data(), n)).empty()) << "prefix " << n;
}

TEST_F(PngCodecTest, BitFlipsNeverGiveAWrongPicture) {
  // Every chunk carries a checksum, the image data's included: any flipped
  // bit fails the decode instead of giving a different picture.
  for (size_t i = 0; i < png.size(); ++i)
    for (int bit : {0, 3, 7}) {
      std::vector<uint8_t> bad = png;
      bad[i] ^= static_cast<uint8_t>(1u << bit);
      EXPECT_TRUE(PngCodec::Decode(bad).empty()) << "byte " << i << " bit " << bit;
    }
}

TEST_F(PngCodecTest, RandomBytesDecodeToNothing) {
  Random::InitState(1234);
  for (int round = 0; round < 200; ++round) {
    // Lengths run from 0 to 299, so empty input can come up too.
    std::vector<uint8_t> bytes(static_cast<size_t>(Random::Range(0, 300)));
    for (auto& b : bytes) b = static_cast<uint8_t>(Random::Next());
    if (round % 2 == 0 && bytes.size() >= 8) std::copy_n(png.begin(), 8, bytes.begin());  // past the signature
    EXPECT_TRUE(PngCodec::Decode(bytes).empty());
  }
}

TEST_F(PngCodecTest, HugeClaimedSizesAreRefusedBeforeAllocating) {
  EXPECT_TRUE(PngCodec::Decode(WithClaimedSize(png, 100000, 100000)).empty());
  // 8192 * 8192 is 67,108,864 texels, or 256 MiB at 4 bytes each.
  EXPECT_TRUE(PngCodec::Decode(WithClaimedSize(png, 8192, 8192)).empty()) << "within each side, too many texels";
  EXPECT_TRUE(PngCodec::Decode(WithClaimedSize(png, 0x7FFFFFFF, 1)).empty());
  // The picture is 13 wide, so this limit refuses it although the data is intact.
  EXPECT_TRUE(PngCodec::Decode(png, PngLimits{.maxWidth = 8}).empty()) << "caller's own limits";
  EXPECT_FALSE(PngCodec::Decode(WithClaimedSize(png, kW, kH)).empty()) << "the re-checksummed header itself is sound";
}

TEST_F(PngCodecTest, OversizedChunkIsRefused) {
  // A text chunk claiming 2 GiB after the header.
  std::vector<uint8_t> bad(png.begin(), png.begin() + 33);
  // The first four bytes claim 0x7FFFFFFF bytes of data, but only three follow the type.
  const uint8_t chunk[] = {0x7F, 0xFF, 0xFF, 0xFF, 't', 'E', 'X', 't', 'a', 0, 'b'};
  // The signature takes 8 bytes and the whole header chunk 25, so after 33 bytes the new chunk
  // lands between two complete ones.
  bad.insert(bad.end(), std::begin(chunk), std::end(chunk));
  bad.insert(bad.end(), png.begin() + 33, png.end());
  EXPECT_TRUE(PngCodec::Decode(bad).empty());
}

}  // namespace
}  // namespace ws
