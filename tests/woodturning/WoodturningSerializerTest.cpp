// Keeping a turned piece and showing it again: record, picture file, skin,
// and the design ids that must never reach the file system.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Material.h"
#include "engine/PngCodec.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Texture2D.h"
#include "geometry/PolygonExtension.h"
#include "progress/ItemDataCollectionProxy.h"
#include "progress/UserData.h"
#include "woodturning/LatheRig.h"
#include "woodturning/TurningMeshBuilder.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningSerializer.h"

namespace ws {
namespace {

namespace fs = std::filesystem;

// Checks that a turned piece survives being kept and shown again, and that a refused or failed
// keep changes nothing. Every test runs on a fixture with its own temporary folder, a two-log
// catalogue and a painted lathe log. Shape and paint are changed on the log, Save puts them into
// the record and a picture file, and Load puts a record entry back on a log, filling that entry's
// texture cache. The log's material links the two halves: it gives the skin id and carries the
// painting as _PaintTex, so Load replaces what the fixture bound there.
std::shared_ptr<Material> LogMaterial(const std::string& name) {
  auto m = std::make_shared<Material>("Woodshop/Log");
  m->name = name;
  return m;
}

// Lists folders as well as files, at every depth. The order is whatever the file system gives, so
// two listings are comparable as long as the folder has not changed between them.
std::vector<fs::path> Files(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) out.push_back(e.path());
  return out;
}

// A lathe log wearing the catalogue's pine material, painted through a small render
// texture, and a catalogue of two logs named as the game names their materials.
class KeptPieceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    auto catalogue = std::make_shared<ItemDataCollection>();
    for (const char* id : {"log_pine", "log_oak"}) {
      ItemDataLog& item = catalogue->itemDataLogs.emplace_back();
      item.id = id;
      item.mainMaterial = LogMaterial(std::string(id) + "_material");
    }
    // Both pointers are taken before the catalogue is moved into the proxy below, which leaves the
    // local pointer null. They share the catalogue's own material objects, so tests can compare
    // materials by identity.
    pine = catalogue->itemDataLogs[0].mainMaterial;
    oak = catalogue->itemDataLogs[1].mainMaterial;
    scene.CreateObject("ItemDataCollectionProxy").AddComponent<ItemDataCollectionProxy>().itemDataCollection =
        std::move(catalogue);
    lathe = &MakeLog("Log", pine);
    pine->SetTexture("_PaintTex", &paint);
    Paint(Color32(200, 30, 30, 255));
  }
  void TearDown() override { fs::remove_all(dir); }

  // A null material is allowed and gives a log without a skin. The mesh builder is initiated
  // before InitOrResetState shapes the log.
  WoodShapeController& MakeLog(const std::string& name, std::shared_ptr<Material> material) {
    SceneObject& o = scene.CreateObject(name);
    o.AddComponent<MeshFilter>();
    o.AddComponent<MeshRenderer>().SetMaterial(std::move(material));
    auto& wood = o.AddComponent<WoodShapeController>();
    o.AddComponent<TurningMeshBuilder>().Initiate();
    wood.InitOrResetState();
    return wood;
  }
  // The left half painted `c`, the rest left bare.
  void Paint(Color32 c) {
    // With the 8 by 4 texture this fills columns 0 to 3 of each row, 16 of 32 texels. Texel (0, 0)
    // is in the painted half, which is why later checks can sample it alone.
    auto texels = paint.MutablePixels();
    for (int y = 0; y < paint.height(); ++y)
      for (int x = 0; x < paint.width() / 2; ++x) texels[static_cast<size_t>(y * paint.width() + x)] = c;
    paint.MarkChanged();
  }
  // The blade is a rectangle rising from y = -2 to depth above y = -1. Cut(-0.2, 0.1, 0.3) spans x
  // from -0.2 to 0.1 with its top at y = -0.7.
  void Cut(float x0, float x1, float depth) {
    const std::vector<Vector2> blade{{x0, -2}, {x1, -2}, {x1, -1 + depth}, {x0, -1 + depth}};
    lathe->Clip(PolygonExtension::ToPolygon(blade));
  }
  // Spelled out here instead of asking the serializer, so reading a kept picture through this path
  // also checks the file name.
  std::string PicturePath(const std::string& id) const { return (dir / "data" / ("woodturning_" + id + ".png")).string(); }

  // The process id and test name keep tests running at the same time out of each other's folders.
  // It must stay declared above serializer, whose initializer reads it.
  fs::path dir = fs::temp_directory_path() / ("ws-kept-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  ManualClock clock;
  Scene scene{clock};
  std::shared_ptr<Material> pine, oak;
  RenderTexture paint{8, 4};
  WoodShapeController* lathe = nullptr;
  UserData record;
  WoodturningSerializer serializer{(dir / "data").string()};
};

TEST_F(KeptPieceTest, SkinIdIsTheCatalogueLogWithoutItsPrefix) {
  // The material is matched to the catalogue entry log_pine, and dropping log_ leaves pine.
  EXPECT_EQ(lathe->GetSkinId(), "pine") << "the material is called log_pine_material";
  // The expected id is in lower case, so the fallback changes the name's case too.
  EXPECT_EQ(MakeLog("Scene", LogMaterial("Cherry")).GetSkinId(), "cherry") << "a material no log wears: its name";
  EXPECT_EQ(MakeLog("Bare", nullptr).GetSkinId(), "");
}

TEST_F(KeptPieceTest, KeptPieceComesBackWithItsShapeSkinAndPicture) {
  Cut(-0.2f, 0.1f, 0.3f);
  ASSERT_TRUE(serializer.Save(*lathe, "vase_01", record));
  ASSERT_EQ(record.woodturingProductDatas.size(), 1u);
  WoodturningProductData& piece = record.woodturingProductDatas.front();
  EXPECT_EQ(piece.skinId, "pine");
  EXPECT_EQ(piece.edges, lathe->Edge());
  EXPECT_FALSE(piece.paintTexture) << "the cache fills when the piece is first shown";

  // Through the stored form, as after a restart.
  std::string error;
  // The edges are compared exactly further down, so the JSON has to carry each float without loss.
  auto reloaded = UserData::FromJson(record.ToJson(), error);
  ASSERT_TRUE(reloaded) << error;
  WoodturningProductData& stored = reloaded->woodturingProductDatas.front();
  // Starts out in oak, so finding pine after Load proves the material was switched and not merely
  // left alone.
  WoodShapeController& gallery = MakeLog("Gallery", oak);
  serializer.Load(gallery, stored);

  EXPECT_EQ(gallery.GetComponent<Renderer>()->material(), pine) << "the log material is found again";
  EXPECT_EQ(gallery.Edge(), lathe->Edge());
  ASSERT_TRUE(stored.paintTexture);
  EXPECT_EQ(pine->GetTexture(Shader::PropertyToID("_PaintTex")), stored.paintTexture.get());
  // Stops the test on a mismatch because std::equal takes its length from paint alone and could
  // read past the end of a smaller picture.
  ASSERT_EQ(stored.paintTexture->width(), paint.width());
  EXPECT_TRUE(std::equal(paint.Pixels().begin(), paint.Pixels().end(), stored.paintTexture->Pixels().begin()));
}

TEST_F(KeptPieceTest, KeepingADesignAgainReplacesItInPlace) {
  ASSERT_TRUE(serializer.Save(*lathe, "vase_01", record));
  WoodturningProductData& piece = record.woodturingProductDatas.front();
  // Fills the cache, so the second Save meets a texture already in use. It also binds that texture
  // to pine, which is why the new painting is supplied through oak below.
  serializer.Load(*lathe, piece);
  const Texture2D* shown = piece.paintTexture.get();

  Cut(-0.4f, 0.4f, 0.2f);
  lathe->GetComponent<Renderer>()->SetMaterial(oak);
  oak->SetTexture("_PaintTex", &paint);
  Paint(Color32(10, 200, 10, 255));
  ASSERT_TRUE(serializer.Save(*lathe, "vase_01", record));

  // Checked before piece is used again: that reference points into the record and relies on the
  // second keep adding no entry.
  ASSERT_EQ(record.woodturingProductDatas.size(), 1u);
  EXPECT_EQ(piece.skinId, "oak");
  EXPECT_EQ(piece.edges, lathe->Edge());
  EXPECT_EQ(piece.paintTexture.get(), shown) << "a bound material keeps a live texture";
  EXPECT_EQ(piece.paintTexture->GetPixel32(0, 0), Color32(10, 200, 10, 255)) << "the cache shows the new picture";
  EXPECT_EQ(PngCodec::DecodeFile(PicturePath("vase_01")).pixels.front(), Color32(10, 200, 10, 255));
  EXPECT_EQ(Files(dir / "data").size(), 1u) << "no temporary file is left beside the picture";
}

TEST_F(KeptPieceTest, MissingOrDamagedPictureShowsBlankOncePerRun) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;  // empty: no file
  };
  // A PNG's signature and header chunk take 8 + 25 = 33 bytes, so the 40-byte cut below leaves a
  // readable size but no pixel data.
  std::vector<uint8_t> png = PngCodec::Encode(2, 2, std::vector<Color32>(4, Color32(1, 2, 3, 255)));
  const std::vector<Case> cases = {{"missing", {}},
                                   {"garbage", {'n', 'o', 't', ' ', 'p', 'n', 'g'}},
                                   {"truncated", std::vector<uint8_t>(png.begin(), png.begin() + 40)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WoodturningProductData piece;
    piece.id = c.name;
    piece.skinId = "pine";
    piece.edges = {{-0.5f, 0.9f}, {0.5f, 0.9f}};
    if (!c.bytes.empty())
      std::ofstream(PicturePath(c.name), std::ios::binary)
          .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
    serializer.Load(*lathe, piece);
    ASSERT_TRUE(piece.paintTexture);
    // A blank has the serializer's own picture size, not one taken from the damaged file.
    EXPECT_EQ(piece.paintTexture->width(), WoodturningSerializer::kPictureSize);
    for (Color32 t : piece.paintTexture->Pixels()) ASSERT_EQ(t, Color32(0, 0, 0, 0));
    EXPECT_EQ(lathe->Edge(), piece.edges) << "the shape shows all the same";

    // Decoded once a run: a good file appearing later is not read again.
    std::ofstream(PicturePath(c.name), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // The good file's texels are (1, 2, 3, 255), so a second read would show in the colour as well
    // as in the pointer.
    const Texture2D* first = piece.paintTexture.get();
    EXPECT_EQ(serializer.LoadPaintTexture(piece).get(), first);
    EXPECT_EQ(first->GetPixel32(0, 0), Color32(0, 0, 0, 0));
  }
}

TEST_F(KeptPieceTest, IdsThatAreNotPlainNamesNeverReachTheFileSystem) {
  // "x/../../secret" would resolve to dir/secret.png through the folder woodturning_x.
  fs::create_directories(dir / "data" / "woodturning_x");
  const std::vector<Color32> red(4, Color32(255, 0, 0, 255));
  ASSERT_TRUE(PngCodec::EncodeToFile((dir / "secret.png").string(), 2, 2, red));
  // Taken after the folder and the red picture are made, so anything extra at the end came from
  // the serializer.
  const auto before = Files(dir);

  // The explicit length 9 keeps the zero byte and what follows it; without it the string would end
  // at "vase", a valid id. The 65-character id is one past the longest accepted, checked at the
  // end of the test.
  const std::vector<std::string> ids = {"x/../../secret", "../../x", "/tmp/woodturning_abs", std::string(10240, 'a'),
                                        std::string("vase\0../x", 9), "", "a b", "vase.png", "caf\xc3\xa9",
                                        std::string(65, 'b')};
  for (const std::string& id : ids) {
    SCOPED_TRACE(id.size() < 40 ? id : std::to_string(id.size()) + " characters");
    EXPECT_FALSE(serializer.GetTexturePath(id));
    EXPECT_FALSE(serializer.Save(*lathe, id, record));
    EXPECT_TRUE(record.woodturingProductDatas.empty()) << "a refused keep leaves the record as it was";

    // Built by hand, as an entry read from a stored record could be, because Save refuses to
    // create one with such an id.
    WoodturningProductData hostile;
    hostile.id = id;
    hostile.skinId = "pine";
    hostile.edges = {{-0.5f, 0.9f}, {0.5f, 0.9f}};
    serializer.Load(*lathe, hostile);
    ASSERT_TRUE(hostile.paintTexture);
    EXPECT_EQ(hostile.paintTexture->GetPixel32(0, 0), Color32(0, 0, 0, 0)) << "blank, not the file outside";
  }
  EXPECT_EQ(Files(dir), before) << "nothing was written";
  EXPECT_TRUE(WoodturningSerializer::IsPlainId(std::string(64, 'b')));
  EXPECT_TRUE(WoodturningSerializer::IsPlainId("Vase-01_b"));
}

// The record changes only once the picture is on disk: a keep that fails leaves it
// exactly as it was, whether the design is new or kept before.
TEST_F(KeptPieceTest, AKeepThatCannotWriteItsPictureLeavesTheRecordAsItWas) {
  ASSERT_TRUE(serializer.Save(*lathe, "vase_01", record));
  const std::string before = record.ToJson();
  // Changes the shape after the snapshot, so a keep that updated the vase_01 entry before writing
  // its picture would alter the JSON.
  Cut(-0.4f, 0.4f, 0.2f);
  for (const char* id : {"vase_01", "bowl_01"}) {
    SCOPED_TRACE(id);
    fs::remove_all(PicturePath(id));
    // The inner folder keeps this one from being empty, so neither renaming a file onto it nor a
    // plain remove can clear the way.
    fs::create_directories(fs::path(PicturePath(id)) / "x");  // a folder where the picture goes
    EXPECT_FALSE(serializer.Save(*lathe, id, record));
    EXPECT_EQ(record.ToJson(), before);
  }
}

TEST_F(KeptPieceTest, PiecesPastTheRecordsLimitsAreRefused) {
  // As many designs as may be kept: a new one is refused, one kept before is still replaced.
  for (size_t i = 0; i < UserData::kMaxKeptPieces; ++i)
    record.GetWoodturningProductData("design_" + std::to_string(i)).edges = {{0, 1}, {1, 1}};
  const std::string full = record.ToJson();
  // The refusal must also leave no picture behind, since no record entry would refer to it.
  EXPECT_FALSE(serializer.Save(*lathe, "one_more", record));
  EXPECT_EQ(record.ToJson(), full);
  EXPECT_FALSE(fs::exists(PicturePath("one_more")));
  EXPECT_TRUE(serializer.Save(*lathe, "design_3", record));
  // Entries were added in counting order, so design_3 sits at index 3 and must stay there when
  // replaced.
  EXPECT_EQ(record.woodturingProductDatas[3].edges, lathe->Edge());
  EXPECT_EQ(record.woodturingProductDatas.size(), UserData::kMaxKeptPieces);

  // A piece larger than the lathe's log is no piece the game keeps.
  lathe->SetEdge(std::vector<Vector2>{{-5, 1}, {5, 1}});
  // Emptied so that the refusal below can come from the piece's size and not from a full record.
  record.woodturingProductDatas.clear();
  EXPECT_FALSE(serializer.Save(*lathe, "vase_01", record));
  EXPECT_TRUE(record.woodturingProductDatas.empty());
}

TEST_F(KeptPieceTest, TheLathesFreshLogIsAPieceTheRecordKeeps) {
  // Hides the fixture's lathe pointer; in this test the name means the rig's default options.
  const LatheRigOptions lathe;
  WoodShapeController& fresh = MakeLog("Fresh", pine);
  fresh.width = lathe.logWidth;
  fresh.height = lathe.logHeight;
  // MakeLog already shaped the log at its default size, so it is shaped again for the new width
  // and height to count.
  fresh.InitOrResetState();
  WoodturningProductData piece;
  piece.edges = fresh.Edge();
  EXPECT_EQ(piece.Fault(), "") << "the record's bounds hold the lathe's log";
}

}  // namespace
}  // namespace ws
