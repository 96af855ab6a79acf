#pragma once
// BulletEmitter — marks where a gun model's bullets start, and which bullet
// it fires (the special one when the build's special-bullet switch is on).

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

class Bullet;

class BulletEmitter : public engine::Component {
    BD_REFLECT_OBJECT(BulletEmitter)
public:
    engine::Ref<Bullet> bulletPrefab;         // the bullet template
    engine::Ref<Bullet> specialBulletPrefab;  // fired instead under the special-bullet switch, or none
};
