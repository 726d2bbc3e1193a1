#pragma once
// 3D physics: rigid bodies without gravity and ray casts against one mesh.
#include "engine/physics3d/ForceMode.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/physics3d/RaycastHit.h"
#include "engine/physics3d/Rigidbody.h"
