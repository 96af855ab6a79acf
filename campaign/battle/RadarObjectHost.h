#pragma once
// RadarObjectHost — a unit's screen-edge marker; units turn it off at
// death and on at revival.

#include "engine/core/reflect/Reflection.h"
#include "engine/core/object/Component.h"

class RadarObjectHost : public engine::Component {
    BD_REFLECT_OBJECT(RadarObjectHost)
};
