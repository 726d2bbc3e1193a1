/*
 * Builds the meshes, textures, camera and mesh objects that window tests place in a scene, and
 * runs a client offscreen to get a frame. Run tries in the current process first and hands over to
 * DelegateToXvfb only on status 3 or 4. That starts this same test program again for the one
 * current test and turns the child's exit status into this test's result. An environment variable
 * marks the child, so it can't delegate a second time.
 */
#include "WindowTestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/Camera.h"

namespace ws::testing {

std::shared_ptr<Mesh> MakeQuad(float w, float h) {
  auto m = std::make_shared<Mesh>();
  const Vector3 v[4] = {{-w / 2, -h / 2, 0}, {-w / 2, h / 2, 0}, {w / 2, h / 2, 0}, {w / 2, -h / 2, 0}};
  const Vector2 t[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  const Vector3 n[4] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
  // Clockwise as seen from -z, the side the normals face and where AddCamera puts its camera.
  const int tri[6] = {0, 1, 2, 0, 2, 3};
  m->SetVertices(v);
  m->SetUVs(0, t);
  m->SetNormals(n);
  m->SetTriangles(tri);
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> MakeSphere(float r, int seg) {
  auto m = std::make_shared<Mesh>();
  std::vector<Vector3> v, n;
  std::vector<Vector2> t;
  std::vector<int> tri;
  // Both loops run to seg inclusive: the last column repeats the first one's positions but has u =
  // 1, so the texture doesn't run backwards across the seam. seg must be at least 1, as it
  // divides.
  for (int i = 0; i <= seg; ++i) {
    const float th = kPi * static_cast<float>(i) / static_cast<float>(seg);
    for (int j = 0; j <= seg; ++j) {
      const float ph = 2 * kPi * static_cast<float>(j) / static_cast<float>(seg);
      const Vector3 d(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph));
      v.push_back(d * r);
      n.push_back(d);
      t.emplace_back(static_cast<float>(j) / static_cast<float>(seg), static_cast<float>(i) / static_cast<float>(seg));
    }
  }
  for (int i = 0; i < seg; ++i)
    for (int j = 0; j < seg; ++j) {
      // b lies one row below a. With seg 4, i = 1 and j = 2, a is 7 and b is 12, giving triangles
      // 7, 12, 8 and 8, 12, 13.
      const int a = i * (seg + 1) + j, b = a + seg + 1;
      tri.insert(tri.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  m->SetVertices(v);
  m->SetNormals(n);
  m->SetUVs(0, t);
  m->SetTriangles(tri);
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Texture2D> MakeSolidTexture(Color32 c, int w, int h) {
  auto t = std::make_shared<Texture2D>(w, h);
  std::vector<Color32> px(static_cast<size_t>(w * h), c);
  t->SetPixels32(px);
  t->Apply();
  return t;
}

SceneObject& AddCamera(Scene& scene, Color background) {
  SceneObject& o = scene.CreateObject("Main Camera");
  o.tag = "MainCamera";
  o.transform().localPosition = {0, 0, -5};
  Camera& c = o.AddComponent<Camera>();
  c.backgroundColor = background;
  c.fieldOfView = 60;
  return o;
}

MeshRenderer& AddMesh(Scene& scene, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, Vector3 p) {
  SceneObject& o = scene.CreateObject("Mesh");
  o.transform().localPosition = p;
  o.AddComponent<MeshFilter>().mesh = std::move(mesh);
  MeshRenderer& r = o.AddComponent<MeshRenderer>();
  r.SetMaterial(std::move(material));
  return r;
}

int Diff(Color32 a, Color32 b) {
  int d = 0;
  // Alpha is left out. (10, 20, 30) against (13, 15, 30) gives 5.
  for (int i = 0; i < 3; ++i) d = std::max(d, std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i])));
  return d;
}

bool WindowSmokeTest::Run(SceneClient& client, int frames, OffscreenFrame& out) {
  out = RunOffscreen(client, {.width = kWidth, .height = kHeight, .frames = frames});
  if (out.ok()) return true;
  // Exit statuses 3 and 4: no display or no GL context. Anything else is a
  // fault of the run itself.
  if (out.status != 3 && out.status != 4) {
    ADD_FAILURE() << "window run failed with status " << out.status;
    return false;
  }
  // Still false when the child passes: `out` holds no usable frame here, so the caller must skip
  // its checks.
  DelegateToXvfb();
  return false;
}

void WindowSmokeTest::DelegateToXvfb() {
  if (std::getenv("WOODSHOP_UNDER_XVFB") || ::access("/usr/bin/xvfb-run", X_OK) != 0) {
    ADD_FAILURE() << "no GL context: neither SDL's offscreen driver nor Xvfb could make one";
    return;
  }
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  char self[4096];
  // readlink adds no terminator, so one byte is kept back for it.
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) {
    ADD_FAILURE() << "cannot find the test program to run under Xvfb";
    return;
  }
  self[n] = '\0';
  const std::string cmd = std::string("xvfb-run -a env SDL_VIDEODRIVER=x11 WOODSHOP_UNDER_XVFB=1 '") + self +
                          "' --gtest_filter='" + info->test_suite_name() + "." + info->name() + "' >/dev/null 2>&1";
  const int raw = std::system(cmd.c_str());
  // WEXITSTATUS has meaning only after a normal exit, hence the order.
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << "under Xvfb: " << cmd;
}

}  // namespace ws::testing

