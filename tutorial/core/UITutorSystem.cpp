#include "tutorial/core/UITutorSystem.h"

engine::Static<bool> UITutorSystem::InTutorMode{false};
