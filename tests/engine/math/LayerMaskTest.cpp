/*
 * Checks the table of layer names and the bit masks built from it. The table is static and shared
 * by the whole process, so the fixture restores the default names after each test. A layer number
 * is the position of its bit in the mask.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/LayerMask.h"

namespace {

using engine::LayerMask;

class LayerMaskTest : public ::testing::Test {
protected:
    void TearDown() override { LayerMask::ResetLayerNames(); }
};

TEST_F(LayerMaskTest, NamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Player"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);  // unnamed layers do not answer to ""
    EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    // Reading an out-of-range layer gives an empty name, whereas naming one throws.
    EXPECT_EQ(LayerMask::LayerToName(32), "");

    LayerMask::SetLayerName(8, "Player");
    LayerMask::SetLayerName(31, "Top");
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 8);
    // Unknown names add no bit, so "Nope" leaves the mask unchanged.
    EXPECT_EQ(LayerMask::GetMask({"Player", "UI", "Nope"}), (1 << 8) | (1 << 5));
    // Layer 31 is the sign bit of a 32-bit int, which makes the mask negative.
    EXPECT_EQ(LayerMask::GetMask({"Top"}), INT_MIN);
    EXPECT_EQ(LayerMask::GetMask(std::vector<std::string>{"Default", "Player"}), 1 | (1 << 8));
    EXPECT_EQ(LayerMask::GetMask({}), 0);
    EXPECT_THROW(LayerMask::SetLayerName(32, "x"), std::out_of_range);
    EXPECT_THROW(LayerMask::SetLayerName(-1, "x"), std::out_of_range);

    // The reset drops added names and keeps the built-in ones.
    LayerMask::ResetLayerNames();
    EXPECT_EQ(LayerMask::NameToLayer("Player"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);

    const LayerMask mask = LayerMask::GetMask({"UI"});
    const int asInt = mask;
    EXPECT_EQ(asInt, 32);
    EXPECT_EQ(LayerMask(7).value, 7);
}

}  // namespace
