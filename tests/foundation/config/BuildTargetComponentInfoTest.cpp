/*
 * Checks a component that, on activation, goes through a list of entries and switches the target
 * of those whose build mask matches the current edition. Scenes are assembled with a SceneBuilder,
 * the entries are filled in, and Activate() then applies them; results are read straight after it,
 * with no frame step. The second test covers an entry that has no target.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/app/Log.h"
#include "engine/core/scene/SceneBuilder.h"
#include "foundation/config/BuildTargetComponentInfo.h"

namespace {

// An empty component, so its enabled flag changes only from outside.
class Switched : public engine::Component {};

using BT = GameConfig::BuildTarget;

// One row: the entry's mask, the target's flag before, the flag and extra text the entry asks for,
// and the target's enabled flag and its object's active flag afterwards.
struct Case {
    int mask;
    bool enabledBefore;
    bool enabledSet;
    const char* extra;
    bool enabledAfter;
    bool activeAfter;
};

TEST(BuildTargetComponentInfoTest, SwitchesComponentsOfMatchingEditions) {
    // The masks below are chosen against this edition, so the table means nothing under another
    // one and the test stops here.
    ASSERT_EQ(GameConfig::GameBuildTarget, BT::PAVIK_DEFAULT);
    const Case cases[] = {
        {6, true, false, "", false, true},               // shares PAVIK_DEFAULT: disabled
        {2, false, true, "", true, true},                // enabled
        {1, true, false, "", true, true},                // DEBUG only: left as authored
        {512 | 1024, false, true, "Inactive", false, true},
        {2, true, true, "Inactive", true, false},        // deactivates the object
        {2, true, false, "inactive", false, true},       // exact case only
    };
    engine::Application app;
    engine::SceneBuilder b;
    std::vector<Switched*> targets;
    BuildTargetComponentInfo* info = b.AddComponent<BuildTargetComponentInfo>(b.CreateObject("Editions"));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Each row gets an object of its own, so the row that deactivates its object cannot
        // disturb the others.
        Switched* target = b.AddComponent<Switched>(b.CreateObject("Target" + std::to_string(i)));
        target->SetEnabled(cases[i].enabledBefore);
        targets.push_back(target);
        BuildTargetComponentInfo::ComponentInfo entry;
        entry.m_BuildTarget = static_cast<BT>(cases[i].mask);
        entry.m_Component = target;
        entry.m_Enabled = cases[i].enabledSet;
        entry.m_ExtraParam = cases[i].extra;
        info->m_ComponentInfoArray.push_back(entry);
    }
    // The entries have to be complete by now, since activation is what applies them.
    b.Activate();
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The component's own flag and the object's active flag are checked apart: in the fifth
        // row the component stays enabled while its object is deactivated.
        EXPECT_EQ(targets[i]->enabled(), cases[i].enabledAfter) << i;
        EXPECT_EQ(targets[i]->gameObject()->activeSelf(), cases[i].activeAfter) << i;
    }
}

TEST(BuildTargetComponentInfoTest, EntryWithoutComponentIsLoggedAndSkipped) {
    engine::Application app;
    engine::LogCapture capture;
    engine::SceneBuilder b;
    BuildTargetComponentInfo* info = b.AddComponent<BuildTargetComponentInfo>(b.CreateObject("Editions"));
    Switched* target = b.AddComponent<Switched>(b.CreateObject("Target"));
    BuildTargetComponentInfo::ComponentInfo empty;
    // The mask matches the edition, so the entry is not passed over for its mask and the absent
    // component is what gets reported.
    empty.m_BuildTarget = BT::PAVIK_DEFAULT;
    BuildTargetComponentInfo::ComponentInfo after;
    after.m_BuildTarget = BT::PAVIK_DEFAULT;
    after.m_Component = target;
    after.m_Enabled = false;
    // The empty entry comes first, so a loop that stopped at the error would leave the target
    // enabled and fail the last check.
    info->m_ComponentInfoArray = {empty, after};
    b.Activate();
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "No assign component error"), 1);
    EXPECT_FALSE(target->enabled());
}

}  // namespace
