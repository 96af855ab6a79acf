#include "fx/unit/Trail3D.h"

BD_REGISTER_TYPE(Trail3D)

void Trail3D::Reflect(engine::TypeBuilder<Trail3D>& type) {
    type.Base<engine::Component>()
        .Field("outwardStartColor", &Trail3D::outwardStartColor)
        .Field("outwardEndColor", &Trail3D::outwardEndColor)
        .Field("inwardStartColor", &Trail3D::inwardStartColor)
        .Field("inwardEndColor", &Trail3D::inwardEndColor)
        .Field("isTakingSample", &Trail3D::isTakingSample);
}
