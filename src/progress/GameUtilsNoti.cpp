#include "progress/GameUtilsNoti.h"

#include "engine/Scene.h"
#include "progress/NotificationView.h"

namespace ws::GameUtils {

void ShowNoti(const std::string& message) {
  // Never create a banner on demand: no banner in the scene, no notice.
  NotificationView* view = nullptr;
  if (NotificationView::IsInstanceExisting()) view = NotificationView::Instance();
  if (!view)
    if (Scene* scene = Scene::Active()) view = scene->FindObjectOfType<NotificationView>(true);
  if (view) view->Show(message);
}

}  // namespace ws::GameUtils
