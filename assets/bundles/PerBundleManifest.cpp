/*
 * Reads the asset paths out of a per-bundle manifest and writes such a manifest. The parser walks
 * the text once, line by line, with one flag for whether the asset list is open, and hands each
 * path to the callback as it meets it.
 */
#include "assets/bundles/PerBundleManifest.h"

namespace Zestrun {

void parsePerBundleManifest(std::string_view text, const std::function<void(const std::string&)>& onAssetPath) {
    bool open = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Takes CR LF as one line end; a lone LF left over would only read as a blank line.
        if (end < text.size() && text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;

        size_t indent = 0;
        while (indent < line.size() && line[indent] == ' ') ++indent;
        if (indent == line.size()) continue;  // empty or spaces only
        if (indent > 0) continue;             // indented: ignored, the list stays open
        if (open) {
            if (line.size() >= 2 && line[0] == '-' && line[1] == ' ') {
                // Everything after "- " is the path, trailing spaces included.
                onAssetPath(std::string(line.substr(2)));
                continue;
            }
            // In "Assets:", "- a", "Assets:", "- b" the second "Assets:" only closes the list, so
            // b is not reported.
            open = false;  // closes the list; not examined as a new list
            continue;
        }
        if (line.size() >= 7 && line.substr(0, 7) == "Assets:") {
            // An inline list ("Assets: []") opens nothing.
            const size_t bracket = line.find('[', 7);
            const bool inlineList = bracket != std::string_view::npos && line.find(']', bracket + 1) != std::string_view::npos;
            open = !inlineList;
        }
    }
}

// The "Dependencies" line must follow the assets: it closes the list for the parser, which would
// otherwise report the dependency names as asset paths.
std::string WritePerBundleManifest(const std::vector<std::string>& assetPaths,
                                   const std::vector<std::string>& dependencies) {
    std::string text = "ManifestFileVersion: 0\n";
    text += assetPaths.empty() ? "Assets: []\n" : "Assets:\n";
    for (const auto& path : assetPaths) text += "- " + path + "\n";
    text += dependencies.empty() ? "Dependencies: []\n" : "Dependencies:\n";
    for (const auto& d : dependencies) text += "- " + d + "\n";
    return text;
}

}  // namespace Zestrun
