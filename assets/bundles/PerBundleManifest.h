#pragma once
// The per-bundle manifest ("<name with "/" as "-">.manifest"): a text of the
// bundle build, of which only the asset list is read:
//
//     ManifestFileVersion: 0
//     Assets:
//     - Assets/Bundled/Units/Robot.json
//     Dependencies:
//     - prefab/common
//
// Lines end at LF, CR or CR LF. The list opens at a line at indent 0 that
// begins with "Assets:" (unless the rest holds an inline "[...]" list), each
// following indent-0 line "- path" gives one path, and the first other
// indent-0 line closes it; blank and indented lines change nothing.
// Manifests are not signed: they only choose which bundle to open, and
// assets come only from verified bundles.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Zestrun {

void parsePerBundleManifest(std::string_view text, const std::function<void(const std::string&)>& onAssetPath);

// The manifest text the bundle build writes for a bundle's asset paths and
// dependency names, in the shape the reader expects.
std::string WritePerBundleManifest(const std::vector<std::string>& assetPaths,
                                   const std::vector<std::string>& dependencies);

}  // namespace Zestrun
