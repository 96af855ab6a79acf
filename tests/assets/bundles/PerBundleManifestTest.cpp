// The per-bundle manifest's asset list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/bundles/PerBundleManifest.h"

namespace {

// Gathers the paths in the order the parser reports them. A text without a list never calls back
// and gives an empty vector.
std::vector<std::string> Paths(const std::string& text) {
    std::vector<std::string> out;
    Zestrun::parsePerBundleManifest(text, [&](const std::string& p) { out.push_back(p); });
    return out;
}

TEST(PerBundleManifestTest, TheAssetListIsReadAsWritten) {
    using V = std::vector<std::string>;
    // A list ends at the first unindented line that is not "- " plus a path. With "Assets:", "-
    // a", "Assets:", "- b", the second header only closes the list, so "- b" is dropped and the
    // result is {"a"}. "-a" closes it the same way, before "- b" is reached.
    struct Case {
        const char* what;
        std::string text;
        V paths;
    } cases[] = {
        {"two paths", "ManifestFileVersion: 0\nAssets:\n- a/b.json\n- c d.txt\nDependencies:\n- x\n", V{"a/b.json", "c d.txt"}},
        {"CR LF and CR", "Assets:\r\n- a\r- b\r\nDependencies: []\r\n", V{"a", "b"}},
        {"inline empty list", "Assets: []\n- a\n", V{}},
        {"indented lines ignored, list stays open", "Assets:\n  - a\n    b\n- c\nX:\n- d\n", V{"c"}},
        {"blank lines change nothing", "Assets:\n\n   \n- a\n", V{"a"}},
        {"closing line is not a new list", "Assets:\n- a\nAssets:\n- b\n", V{"a"}},
        {"no list (an error page)", "<html><body>404</body></html>", V{}},
        {"Assets: with a bracket but no close", "Assets: [\n- a\n", V{"a"}},
        {"a dash without space", "Assets:\n-a\n- b\n", V{}},
    };
    for (const Case& c : cases) EXPECT_EQ(Paths(c.text), c.paths) << c.what;
}

// The comparison covers order as well as content, and the name passed as second argument must not
// turn up among the paths read back.
TEST(PerBundleManifestTest, WhatTheToolWritesReadsBack) {
    const std::vector<std::string> paths = {"Assets/Bundled/Units/Robot.json", "Assets/Bundled/Scenes/Demo.json"};
    EXPECT_EQ(Paths(Zestrun::WritePerBundleManifest(paths, {"prefab/common"})), paths);
    EXPECT_TRUE(Paths(Zestrun::WritePerBundleManifest({}, {})).empty());
}

}  // namespace
