#pragma once
// Base of everything a scene owns. Carries the life token that weak handles
// watch, so a handle knows when its target has been destroyed.
#include <memory>
#include <string>

namespace ws {

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // Shared with every Handle to this object; expires when the object dies.
  std::weak_ptr<const int> LifeToken() const { return life_; }
  // True between Destroy() and the end of the frame that removes the object.
  bool IsDestroying() const { return destroying_; }

 protected:
  bool destroying_ = false;

 private:
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

}  // namespace ws
