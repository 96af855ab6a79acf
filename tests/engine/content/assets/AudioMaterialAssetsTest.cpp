/*
 * Checks that audio clips and materials go through the same asset loading as other kinds: by path
 * and kind, and through references in scene text. The single test writes two asset documents,
 * loads from them directly, then builds a scene whose component refers to them, and ends with a
 * reference of the wrong kind.
 */
#include <gtest/gtest.h>

#include "tests/engine/content/ContentFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/Resources.h"
#include "engine/core/object/GameObject.h"
#include "engine/render/Material.h"

// A component that plays a clip and paints with a material, as effects do.
class SoundAndLook : public engine::Component {
    BD_REFLECT_OBJECT(SoundAndLook)
public:
    engine::Ref<engine::AudioClip> m_Clip;     // sound played on use
    engine::Ref<engine::Material> m_Material;  // surface shown
};
BD_REGISTER_TYPE(SoundAndLook)
void SoundAndLook::Reflect(engine::TypeBuilder<SoundAndLook>& type) {
    // Scene text uses these two names as keys under "fields".
    type.Base<engine::Component>().Field("m_Clip", &SoundAndLook::m_Clip).Field("m_Material", &SoundAndLook::m_Material);
}

namespace content_test {
namespace {

using engine::AudioClip;
using engine::Material;
using engine::Resources;

TEST_F(ContentFixture, AudioClipsAndMaterialsLoadByKindAndFromReferences) {
    // The two lengths differ, so a length alone tells which clip was picked.
    Write("resources/Sounds/Hit.json", R"({"assets": [{"type": "AudioClip", "fields": {"m_Length": 1.25}},
        {"type": "AudioClip", "name": "Echo", "fields": {"m_Length": 0.5}}]})");
    Write("resources/Looks/Steel.json", R"({"assets": [{"type": "Material"}]})");
    auto* hit = Resources::Load<AudioClip>("Sounds/Hit");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetName(), "Hit");
    EXPECT_FLOAT_EQ(hit->length(), 1.25f);
    auto* steel = Resources::Load<Material>("Looks/Steel");
    ASSERT_NE(steel, nullptr);
    EXPECT_EQ(steel->GetName(), "Steel");
    EXPECT_EQ(Resources::Load<Material>("Sounds/Hit"), nullptr);  // another kind: none

    LoadScene("Fx", R"({"objects": [{"name": "Fx", "components": [{"type": "SoundAndLook", "fields": {
        "m_Clip": {"resource": "Sounds/Hit", "name": "Echo"}, "m_Material": {"resource": "Looks/Steel"}}}]}]})");
    auto* user = engine::GameObject::Find("Fx")->GetComponent<SoundAndLook>();
    ASSERT_NE(user, nullptr);
    ASSERT_TRUE(user->m_Clip);
    // 0.5 is Echo's length; the main clip would give 1.25, so the "name" in the reference was
    // followed.
    EXPECT_FLOAT_EQ(user->m_Clip->length(), 0.5f);
    EXPECT_EQ(user->m_Material.Get(), steel);

    const engine::ContentError e = BuildError(R"({"objects": [{"name": "A", "components": [{"type": "SoundAndLook",
        "fields": {"m_Material": {"resource": "Sounds/Hit"}}}]}]})");
    EXPECT_NE(e.Pointer().find("/fields/m_Material/resource"), std::string::npos) << e.what();
    // The message names the kind that was found, an audio clip, where the field wants a material.
    EXPECT_NE(e.Message().find("engine::AudioClip"), std::string::npos) << e.what();
}

}  // namespace
}  // namespace content_test
