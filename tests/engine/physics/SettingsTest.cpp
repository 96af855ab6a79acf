// Project settings and the content rules of colliders and bodies: errors
// name the file and the JSON pointer.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "PhysicsFixture.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ProjectSettings.h"
#include "engine/core/scene/SceneBuilder.h"
#include "engine/math/LayerMask.h"

namespace physicstest {
namespace {

using engine::ProjectSettings;

// Follows the settings through three stages: loaded into a value, put in force by Apply, and gone
// again with a new Application. The layer numbers are looked up by name after Apply and then used
// to ask the loaded value, the physics world and finally the fresh defaults about the same pairs.
TEST_F(PhysicsFixture, TheProjectFileNamesLayersAndFillsTheWorld) {
    const ProjectSettings s = ProjectSettings::Load(std::string(BD_CONTENT_DIR) + "/config/project.json");
    s.Apply();
    const int player = engine::LayerMask::NameToLayer("UnitsPlayer");
    const int bullets = engine::LayerMask::NameToLayer("Bullets");
    const int npcBullets = engine::LayerMask::NameToLayer("NpcBullets");
    const int enemy = engine::LayerMask::NameToLayer("UnitsEnemy");
    // Asserted because a name that is not known gives -1, and the checks below would then ask
    // about a layer that does not exist.
    ASSERT_GE(player, 0);
    ASSERT_GE(bullets, 0);
    EXPECT_GE(engine::LayerMask::NameToLayer("IOFloor"), 0);
    EXPECT_TRUE(s.Ignores(bullets, player));
    EXPECT_TRUE(s.Ignores(player, bullets));  // symmetric
    // A layer can be paired with itself: bullets pass through one another.
    EXPECT_TRUE(s.Ignores(bullets, bullets));
    EXPECT_TRUE(s.Ignores(npcBullets, enemy));
    // The two kinds of bullet mirror each other: each ignores the units of its own side and meets
    // those of the other.
    EXPECT_FALSE(s.Ignores(bullets, enemy));
    EXPECT_FALSE(s.Ignores(npcBullets, player));
    EXPECT_TRUE(s.Ignores(engine::LayerMask::NameToLayer("Traps"), npcBullets));
    EXPECT_NEAR(s.gravity.y, -9.81f, 1e-6f);
    EXPECT_FLOAT_EQ(s.fixedStep, 0.02f);
    // Asserted before the result is used, since FindAgent answers null for a name it does not
    // find.
    ASSERT_NE(s.FindAgent("Unit"), nullptr);
    EXPECT_FLOAT_EQ(s.FindAgent("Unit")->radius, 1);
    EXPECT_FLOAT_EQ(s.FindAgent("Unit")->height, 2.4f);
    // A world made after Apply reads them.
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(bullets, player));
    EXPECT_NEAR(engine::Physics::gravity().y, -9.81f, 1e-6f);
    // A new Application starts from the defaults.
    m_App.reset();
    m_App = std::make_unique<engine::Application>();
    // With the names gone, the lookup gives -1. The numbers found earlier are still valid indices,
    // so the next line can ask the default matrix about the same pair.
    EXPECT_EQ(engine::LayerMask::NameToLayer("UnitsPlayer"), -1);
    EXPECT_FALSE(ProjectSettings::Current().Ignores(bullets, player));
}

TEST_F(PhysicsFixture, SettingsErrorsNameTheFileAndThePointer) {
    struct Case {
        const char* text;
        // JSON pointer to the offending value, with indices from 0: "/ignore/0/1" is the second
        // name of the first pair.
        const char* pointer;
        // A part of the message and not the whole, so the wording around it may change.
        const char* fragment;
    };
    // An error points at the value that breaks the rule, so a clash of layers is reported at the
    // second name, B, and not at A. A missing "name" has no value to point at and is reported at
    // the agent itself. The fixedStep values 0 and -1 break two different rules and must give
    // different messages.
    const Case cases[] = {
        {R"({"layers": {"A": 32}})", "/layers/A", "0-31"},
        {R"({"layers": {"A": -1}})", "/layers/A", "0-31"},
        {R"({"layers": {"A": 8, "B": 8}})", "/layers/B", "already named"},
        {R"({"layers": {"A": 8}, "ignore": [["A", "Nope"]]})", "/ignore/0/1", "unknown layer name \"Nope\""},
        {R"({"ignore": [[3, 40]]})", "/ignore/0/1", "0-31"},
        {R"({"ignore": [["Default"]]})", "/ignore/0", "pair"},
        {R"({"gravity": [0, "x", 0]})", "/gravity/1", "number"},
        {R"({"fixedStep": 0})", "/fixedStep", "above 0"},
        {R"({"fixedStep": -1})", "/fixedStep", "0 or more"},
        {R"({"agents": [{"name": "A", "radius": -1}]})", "/agents/0/radius", "0 or more"},
        {R"({"agents": [{"radius": 1}]})", "/agents/0", "needs \"name\""},
        {R"({"agents": [{"name": "A"}, {"name": "A"}]})", "/agents/1/name", "twice"},
        {R"({"extra": 1})", "/extra", "unknown key"},
    };
    for (const Case& c : cases) {
        try {
            ProjectSettings::Parse(c.text, "project.json");
            // Reached when Parse does not throw. It records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(e.File(), "project.json") << c.text;
            EXPECT_EQ(e.Pointer(), c.pointer) << c.text;
            EXPECT_NE(e.Message().find(c.fragment), std::string::npos) << e.what();
        }
    }
    // A failed load changes nothing in force.
    EXPECT_EQ(engine::LayerMask::NameToLayer("A"), -1);
    // A file that cannot be read has to surface as a ContentError too, so callers need to catch
    // one type.
    EXPECT_THROW(ProjectSettings::Load("/nonexistent/project.json"), engine::ContentError);
}

// The error a scene text fails with.
std::string BuildError(const std::string& text, std::string& pointer) {
    // Made anew for each text, so one failed scene leaves nothing in the builder for the next.
    engine::SceneBuilder builder;
    try {
        engine::ContentLoader::BuildText(text, "scene.json", builder);
    } catch (const engine::ContentError& e) {
        // Written on failure alone; after a success the caller's string keeps what it held before.
        pointer = e.Pointer();
        return e.Message();
    }
    // An empty message stands for a scene that built without an error, which the layer check below
    // relies on.
    return "";
}

TEST_F(PhysicsFixture, BadShapesAndLayersInContentAreLoadErrorsAtTheirField) {
    // Applied first because the layer check near the end refers to "Scenery" by name.
    ProjectSettings::Parse(R"({"layers": {"Scenery": 12}})", "p.json").Apply();
    struct Case {
        const char* component;
        const char* fields;
        const char* pointer;
        const char* fragment;
        // Empty by default, so the rows whose field is wrong by itself can leave it out.
        const char* pose = "";  // the object's position or scale, when it matters
    };
    const std::string at = "/objects/0/components/0/fields/";
    // In the first mesh row the third index is 3 while the vertices run from 0 to 2, hence the
    // pointer ending in /2. In the last four rows the pose is at fault but the error is placed at
    // the size field. A size of 10 scaled by 3e38 passes the largest float, about 3.4e38, and
    // becomes infinite; the position 1e30 is finite but still refused, and so is 2000.
    const Case cases[] = {
        {"BoxCollider", R"({"m_Size": [1, -2, 1]})", "m_Size", "negative"},
        {"SphereCollider", R"({"m_Radius": -0.5})", "m_Radius", "negative"},
        {"CapsuleCollider", R"({"m_Height": -1})", "m_Height", "negative"},
        {"CapsuleCollider", R"({"m_Direction": 3})", "m_Direction", "direction"},
        {"CharacterController", R"({"m_SkinWidth": -0.1})", "m_SkinWidth", "negative"},
        {"Rigidbody", R"({"m_Mass": 0})", "m_Mass", "above 0"},
        {"Rigidbody", R"({"m_AngularDrag": -1})", "m_AngularDrag", "negative"},
        {"MeshCollider", R"({"m_Vertices": [[0,0,0],[1,0,0],[0,0,1]], "m_Triangles": [0, 1, 3]})", "m_Triangles/2",
         "outside"},
        {"MeshCollider", R"({"m_Vertices": [[0,0,0],[1,0,0],[0,0,1]], "m_Triangles": [0, 1]})", "m_Triangles",
         "three indices"},
        // Sizes fine in themselves whose world bounds are not finite or lie far out.
        {"BoxCollider", R"({"m_Size": [10, 1, 1]})", "m_Size", "beyond", R"("scale": [3e38, 1, 1], )"},
        {"SphereCollider", R"({"m_Radius": 1})", "m_Radius", "beyond", R"("position": [0, 1e30, 0], )"},
        {"CapsuleCollider", R"({"m_Height": 2})", "m_Height", "beyond", R"("position": [2000, 0, 0], )"},
        {"MeshCollider", R"({"m_Vertices": [[0,0,0],[1,0,0],[0,0,1]], "m_Triangles": [0, 1, 2]})", "m_Vertices",
         "beyond", R"("scale": [1e36, 1, 1e36], )"},
    };
    for (const Case& c : cases) {
        std::string pointer;
        // The pose goes in ahead of "components" and brings its own trailing comma, so an empty
        // one still leaves valid JSON.
        const std::string message = BuildError(std::string(R"({"objects": [{"name": "A", )") + c.pose +
                                                    R"("components": [{"type": ")" + c.component + R"(", "fields": )" + c.fields + "}]}]}",
                                                pointer);
        EXPECT_EQ(pointer, at + c.pointer) << c.component << " " << c.fields;
        EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
    }
    // NaN cannot be written in JSON, and a value beyond the float range is refused by the reader.
    std::string pointer;
    // 1e39 is a valid JSON number but is larger than the largest float, about 3.4e38.
    EXPECT_NE(BuildError(R"({"objects": [{"name": "A", "components": [{"type": "SphereCollider", "fields": {"m_Radius": 1e39}}]}]})",
                         pointer).find("range"), std::string::npos);
    // Layers by name; an unknown name or an index outside 0-31 is refused.
    EXPECT_EQ(BuildError(R"({"objects": [{"name": "A", "layer": "Scenery"}]})", pointer), "");
    EXPECT_NE(BuildError(R"({"objects": [{"name": "A", "layer": "Nowhere"}]})", pointer).find("unknown layer name"),
              std::string::npos);
    // Reads the pointer left by the failed build just above, so no other build may come between
    // the two.
    EXPECT_EQ(pointer, "/objects/0/layer");
    EXPECT_NE(BuildError(R"({"objects": [{"name": "A", "layer": 32}]})", pointer).find("0-31"), std::string::npos);
}

}  // namespace
}  // namespace physicstest
