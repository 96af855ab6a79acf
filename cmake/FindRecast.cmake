# Recast and Detour (Debian's librecast-dev) ship no CMake config and no
# pkg-config file: find their headers (under recastnavigation/) and the two
# libraries the navigation layer uses, and give them imported targets.
#
#   Recast::Recast   the navmesh builder (voxelisation, regions, polygons)
#   Recast::Detour   the navmesh and its queries

find_path(Recast_INCLUDE_DIR NAMES recastnavigation/Recast.h)
find_library(Recast_LIBRARY NAMES Recast)
find_library(Detour_LIBRARY NAMES Detour)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Recast REQUIRED_VARS Recast_INCLUDE_DIR Recast_LIBRARY Detour_LIBRARY)

if(Recast_FOUND)
  if(NOT TARGET Recast::Recast)
    add_library(Recast::Recast UNKNOWN IMPORTED)
    set_target_properties(Recast::Recast PROPERTIES
      IMPORTED_LOCATION "${Recast_LIBRARY}"
      INTERFACE_INCLUDE_DIRECTORIES "${Recast_INCLUDE_DIR}")
  endif()
  if(NOT TARGET Recast::Detour)
    add_library(Recast::Detour UNKNOWN IMPORTED)
    set_target_properties(Recast::Detour PROPERTIES
      IMPORTED_LOCATION "${Detour_LIBRARY}"
      INTERFACE_INCLUDE_DIRECTORIES "${Recast_INCLUDE_DIR}")
  endif()
endif()
mark_as_advanced(Recast_INCLUDE_DIR Recast_LIBRARY Detour_LIBRARY)
