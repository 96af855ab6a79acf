#include "campaign/battle/RadarObjectHost.h"

BD_REGISTER_TYPE(RadarObjectHost)

void RadarObjectHost::Reflect(engine::TypeBuilder<RadarObjectHost>& type) { type.Base<engine::Component>(); }
