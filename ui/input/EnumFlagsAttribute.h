#pragma once
// EnumFlagsAttribute and Zestrun::EnumFlagsAttribute — markers for an
// editor that shows an enumeration field as a set of flags. The engine has
// no editor and no field attributes, so they are plain registered records
// with no members and no effect at run time; flag enumerations are
// described by their own reflection (EnumBuilder::Flags).

#include "engine/core/reflect/Reflection.h"

struct EnumFlagsAttribute {
    BD_REFLECT_RECORD(EnumFlagsAttribute)
};

namespace Zestrun {

struct EnumFlagsAttribute {
    BD_REFLECT_RECORD(EnumFlagsAttribute)
};

}  // namespace Zestrun
