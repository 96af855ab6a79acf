// Re-binding bundle materials to the application's own shaders: single
// materials, renderers, UI graphics, object trees, loaded assets, whole
// bundles and the scenes that come from bundles.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "assets/bundles/ReplaceShaderFromAssetBundle.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/content/bundle/AssetBundle.h"
#include "engine/content/bundle/AssetBundleWriter.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/ISceneSource.h"
#include "engine/core/scene/SceneBuilder.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/assets/AssetsFixture.h"

namespace {

using engine::GameObject;
using engine::Material;
using engine::Shader;
using R = Zestrun::ReplaceShaderFromAssetBundle;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

class ReplaceShaderTest : public assets_test::AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        // The application's own shaders.
        for (const char* name : {"Standard", "UI/Default", "Unlit/Color"})
            Write(std::string("resources/Shaders/") + name + ".json",
                  std::string(R"({"assets": [{"type": "Shader", "name": ")") + name + "\"}]}");
    }

    // A shader as a bundle carries it: same name, another object.
    static Shader* BundleShader(const std::string& name) {
        auto s = std::make_unique<Shader>();
        s->SetName(name);
        return static_cast<Shader*>(engine::AssetStore::Adopt(std::move(s)));
    }
    static Material* MaterialWith(Shader* shader) {
        return static_cast<Material*>(engine::AssetStore::Adopt(std::make_unique<Material>(shader)));
    }
    static engine::Renderer* RendererOn(GameObject* go, std::vector<Material*> materials) {
        auto* r = go->AddComponent<engine::Renderer>();
        r->SetSharedMaterials(materials);
        return r;
    }
    static bool IsLocal(const Material* m) {
        return m->shader() && m->shader() == Shader::Find(m->shader()->GetName());
    }
};

TEST_F(ReplaceShaderTest, FindGivesTheApplicationsOwnShaderOnly) {
    Shader* standard = Shader::Find("Standard");
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->GetName(), "Standard");
    EXPECT_EQ(Shader::Find("Standard"), standard);  // one object while it lives
    EXPECT_EQ(Shader::Find("UI/Default")->GetName(), "UI/Default");
    for (const char* name : {"", "Missing", "../Standard", "UI//Default", "/Standard"})
        EXPECT_EQ(Shader::Find(name), nullptr) << name;
    // A file whose shader has another name does not answer for its path.
    Write("resources/Shaders/Renamed.json", R"({"assets": [{"type": "Shader", "name": "Other"}]})");
    EXPECT_EQ(Shader::Find("Renamed"), nullptr);
}

TEST_F(ReplaceShaderTest, ReplaceMaterialShaderSwitchesOnlyToAFoundShaderAndReportsUnderANameOnly) {
    struct Case {
        const char* shader;      // the bundle shader's name; null: the material has none
        const char* reportName;  // "" reports nothing
        bool replaced;           // ends on the local shader of that name
        bool reported;           // the name joins the report
    };
    const Case cases[] = {
        {"Standard", "Robot", true, true},
        {"Unlit/Color", "", true, false},
        {"Custom/Missing", "Robot", false, false},
        {nullptr, "Robot", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shader ? c.shader : "(none)");
        Shader* own = c.shader ? BundleShader(c.shader) : nullptr;
        Material* m = MaterialWith(own);
        const std::set<std::string> before = R::shaderReplacmentReport();
        R::ReplaceMaterialShader(m, c.reportName);
        if (c.replaced) {
            EXPECT_NE(m->shader(), own);
            EXPECT_EQ(m->shader(), Shader::Find(c.shader));
        } else {
            EXPECT_EQ(m->shader(), own);
        }
        std::set<std::string> expected = before;
        if (c.reported) expected.insert(c.shader);
        EXPECT_EQ(R::shaderReplacmentReport(), expected);
    }
    R::ReplaceMaterialShader(nullptr, "Robot");  // none: nothing happens
    EXPECT_EQ(R::shaderReplacmentReport(), (std::set<std::string>{"Standard"}));
}

TEST_F(ReplaceShaderTest, ReportStartsEmptyWithEachApplication) {
    R::ReplaceMaterialShader(MaterialWith(BundleShader("Standard")), "Robot");
    EXPECT_EQ(R::shaderReplacmentReport().size(), 1u);
    m_Loader.reset();
    m_App.reset();
    m_App = std::make_unique<engine::Application>();
    EXPECT_TRUE(R::shaderReplacmentReport().empty());
}

TEST_F(ReplaceShaderTest, RendererSlotsAreTreatedInOrderSkippingNoneAndShaderless) {
    GameObject* go = GameObject::Create("Body");
    Material* a = MaterialWith(BundleShader("Standard"));
    Material* bare = MaterialWith(nullptr);
    Material* b = MaterialWith(BundleShader("Unlit/Color"));
    Material* keep = MaterialWith(BundleShader("Custom/Missing"));
    Shader* keepShader = keep->shader();
    engine::Renderer* r = RendererOn(go, {a, nullptr, bare, b, keep});
    R::ExploreRendererShader(r, "Body");
    EXPECT_TRUE(IsLocal(a));
    EXPECT_TRUE(IsLocal(b));
    EXPECT_EQ(bare->shader(), nullptr);
    EXPECT_EQ(keep->shader(), keepShader);
    EXPECT_EQ(r->sharedMaterials(), (std::vector<Material*>{a, nullptr, bare, b, keep}));
    R::ExploreRendererShader(nullptr, "Body");  // none: nothing happens
}

TEST_F(ReplaceShaderTest, GraphicTreatsItsMaterialAndADifferentDefault) {
    auto* image = GameObject::Create<engine::RectTransform>("Icon")->AddComponent<engine::Image>();
    Material* fallback = image->defaultMaterial();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(image->material(), fallback);  // nothing set: the default
    EXPECT_EQ(fallback->shader(), Shader::Find("UI/Default"));

    struct Case {
        const char* name;
        bool ownMaterial;  // a material set on the graphic, apart from the default
    };
    for (const Case c : {Case{"material is the default", false}, Case{"own material", true}}) {
        SCOPED_TRACE(c.name);
        fallback->SetShader(BundleShader("UI/Default"));  // as a bundle's copy would bind it
        Material* own = c.ownMaterial ? MaterialWith(BundleShader("Standard")) : nullptr;
        image->SetMaterial(own);
        R::ExploreUIGraphicShader(image, "Icon");
        EXPECT_TRUE(IsLocal(fallback));
        if (own) EXPECT_TRUE(IsLocal(own));
    }
    R::ExploreUIGraphicShader(nullptr, "Icon");  // none: nothing happens
}

TEST_F(ReplaceShaderTest, ObjectTreesRecursiveIncludeInactiveDescendantsOtherwiseOnlyTheObject) {
    struct Case {
        bool recursive;
        bool childTreated;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.recursive ? "recursive" : "own object");
        GameObject* root = GameObject::Create("Root");
        GameObject* mid = GameObject::Create("Mid", root->transform());
        GameObject* leaf = GameObject::Create("Leaf", mid->transform());
        mid->SetActive(false);
        Material* rootMat = MaterialWith(BundleShader("Standard"));
        Material* leafMat = MaterialWith(BundleShader("Standard"));
        Material* uiMat = MaterialWith(BundleShader("Unlit/Color"));
        RendererOn(root, {rootMat});
        RendererOn(leaf, {leafMat});
        auto* ui = GameObject::Create<engine::RectTransform>("Label", mid->transform())->AddComponent<engine::Image>();
        ui->SetMaterial(uiMat);
        R::ExploreGameObjectShader(root, c.recursive, "Root");
        EXPECT_TRUE(IsLocal(rootMat));
        EXPECT_EQ(IsLocal(leafMat), c.childTreated);
        EXPECT_EQ(IsLocal(uiMat), c.childTreated);
    }
    R::ExploreGameObjectShader(nullptr, true, "Root");  // none: nothing happens
}

TEST_F(ReplaceShaderTest, AssetsAreTreatedByWhatTheyAre) {
    GameObject* go = GameObject::Create("Prop");
    GameObject* child = GameObject::Create("Part", go->transform());
    Material* onChild = MaterialWith(BundleShader("Standard"));
    RendererOn(child, {onChild});
    Material* single = MaterialWith(BundleShader("Standard"));
    Shader* textShader = BundleShader("Standard");  // an asset of another kind is left alone

    R::ExploreAssetShader(single, "x");
    EXPECT_TRUE(IsLocal(single));
    R::ExploreAssetShader(textShader, "x");
    R::ExploreAssetShader(nullptr, "x");
    R::ExploreAssetShader(go->transform(), "x");  // a component: its object, recursively
    EXPECT_TRUE(IsLocal(onChild));

    GameObject* other = GameObject::Create("Other");
    GameObject* deep = GameObject::Create("Deep", other->transform());
    Material* deepMat = MaterialWith(BundleShader("Unlit/Color"));
    RendererOn(deep, {deepMat});
    R::ExploreAssetShader(other, "x");  // an object: recursively
    EXPECT_TRUE(IsLocal(deepMat));
}

TEST_F(ReplaceShaderTest, StartTreatsItsTreeUnlessToldToStayOnItsObject) {
    for (bool onlyOwn : {false, true}) {
        SCOPED_TRACE(onlyOwn ? "dontExploreChildComponents" : "children too");
        GameObject* root = GameObject::Create(onlyOwn ? "Alone" : "Family");
        GameObject* child = GameObject::Create("Child", root->transform());
        child->SetActive(false);
        Material* own = MaterialWith(BundleShader("Standard"));
        Material* childMat = MaterialWith(BundleShader("Standard"));
        Shader* childShader = childMat->shader();
        RendererOn(root, {own});
        RendererOn(child, {childMat});
        auto* c = root->AddComponent<R>();
        c->dontExploreChildComponents = onlyOwn;
        EXPECT_FALSE(IsLocal(own));  // nothing before its first frame
        Frame();
        EXPECT_TRUE(IsLocal(own));
        if (onlyOwn) EXPECT_EQ(childMat->shader(), childShader);  // keeps its bundle shader
        else EXPECT_TRUE(IsLocal(childMat));
    }
}

// A bundle built here: a material bound to the bundle's own copy of
// "Standard", one bound to a shader the application lacks, a shaderless
// one, and a scene whose object renders with the first.
class BundleShaderTest : public ReplaceShaderTest {
protected:
    engine::AssetBundle* OpenBundle() {
        engine::AssetBundleWriter w("art/props");
        w.AddFile("Assets/Art/Props.json", engine::BundlePayloadKind::Document,
                  {{"Crate", "Material"}, {"Odd", "Material"}, {"Bare", "Material"}, {"Standard", "Shader"},
                   {"Custom/Odd", "Shader"}},
                  Bytes(R"({"assets": [
                      {"type": "Material", "name": "Crate",
                       "fields": {"m_Shader": {"asset": "Assets/Art/Props.json", "name": "Standard"}}},
                      {"type": "Material", "name": "Odd",
                       "fields": {"m_Shader": {"asset": "Assets/Art/Props.json", "name": "Custom/Odd"}}},
                      {"type": "Material", "name": "Bare"},
                      {"type": "Shader", "name": "Standard"},
                      {"type": "Shader", "name": "Custom/Odd"}]})"));
        w.AddScene("Assets/Art/Scenes/Yard.json", Bytes(R"({"objects": [{"name": "Yard", "children": [
                      {"name": "Crate", "active": false, "components": [{"type": "Renderer", "fields":
                        {"m_Materials": [{"asset": "Assets/Art/Props.json", "name": "Crate"}]}}]}]}]})"));
        return engine::AssetBundle::LoadFromMemory(w.Write());
    }
    static Material* Named(engine::AssetBundle* bundle, const std::string& name) {
        for (engine::Object* o : bundle->LoadAssetWithSubAssets("Props", engine::TypeOf<Material>()))
            if (o->GetName() == name) return static_cast<Material*>(o);
        return nullptr;
    }
};

TEST_F(BundleShaderTest, ExploreAssetBundleTreatsEveryMaterialWithAShader) {
    engine::AssetBundle* bundle = OpenBundle();
    ASSERT_NE(bundle, nullptr);
    auto* crate = Named(bundle, "Crate");
    auto* odd = Named(bundle, "Odd");
    ASSERT_TRUE(crate && odd && crate->shader() && odd->shader());
    Shader* bundled = crate->shader();
    Shader* oddShader = odd->shader();
    EXPECT_NE(bundled, Shader::Find("Standard"));  // the bundle's own copy

    R::ExploreAssetBundle(bundle, "art/props");
    EXPECT_EQ(crate->shader(), Shader::Find("Standard"));
    EXPECT_EQ(odd->shader(), oddShader);  // no local shader of that name
    ASSERT_NE(Named(bundle, "Bare"), nullptr);
    EXPECT_EQ(Named(bundle, "Bare")->shader(), nullptr);
    EXPECT_EQ(R::shaderReplacmentReport(), (std::set<std::string>{"Standard"}));
    R::ExploreAssetBundle(nullptr, "art/props");  // none: nothing happens
}

TEST_F(BundleShaderTest, ScenesFromBundlesAreScannedAndTreated) {
    Write("scenes/Alpha.json", R"({"objects": [{"name": "A"}]})");
    Write("scenes/Town.json", R"({"objects": [{"name": "Square", "components": [{"type": "Renderer"}]}]})");
    engine::AssetBundle* bundle = OpenBundle();
    ASSERT_NE(bundle, nullptr);
    auto* crate = Named(bundle, "Crate");
    ASSERT_NE(crate, nullptr);

    // A scene of the content folder keeps its place in the folder's list.
    engine::SceneManager::LoadScene("Town", engine::LoadSceneMode::Additive);
    Frame();
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Town").buildIndex(), 1);
    EXPECT_TRUE(R::ScanLoadingScenes().empty());  // nothing loading, the start-up scene is no bundle's

    engine::SceneManager::LoadScene("Yard", engine::LoadSceneMode::Additive);
    Frame();
    engine::Scene yard = engine::SceneManager::GetSceneByName("Yard");
    ASSERT_TRUE(yard.isLoaded());
    EXPECT_EQ(yard.buildIndex(), -1);
    EXPECT_TRUE(R::ScanLoadingScenes().empty());

    // A scene name that is not loaded, and a content scene, change nothing.
    R::ExploreSceneShader("Nowhere");
    R::ExploreScenesShader(std::vector<std::string>{"Town"});
    EXPECT_NE(crate->shader(), Shader::Find("Standard"));

    // The routine started with no bundle scene loading treats every loaded
    // bundle scene after one frame, its inactive objects too, reported
    // under the scene's name.
    engine::RoutineHandle h = m_Host->StartRoutine(R::DetectChangeSceneRoutine());
    EXPECT_NE(crate->shader(), Shader::Find("Standard"));
    Frame();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(crate->shader(), Shader::Find("Standard"));
    EXPECT_EQ(R::shaderReplacmentReport(), (std::set<std::string>{"Standard"}));

    // While a bundle scene is valid but not loaded (here: its unload under
    // way), the scan lists it; a content scene never.
    std::vector<std::vector<std::string>> seen;
    engine::SceneManager::AddSceneUnloadedListener([&](engine::Scene) { seen.push_back(R::ScanLoadingScenes()); });
    engine::SceneManager::UnloadSceneAsync("Yard");
    engine::SceneManager::UnloadSceneAsync("Town");
    Frame();
    EXPECT_EQ(seen, (std::vector<std::vector<std::string>>{{"Yard"}, {}}));
}

TEST_F(BundleShaderTest, TheScanListsABundleSceneWhileItIsBuilt) {
    // A scene source standing in for a bundle, which scans while it builds.
    struct Source : engine::ISceneSource {
        std::vector<std::string> scanned;
        bool Build(const std::string& name, engine::SceneBuilder& builder, std::string&) override {
            builder.SetBuildIndex(name == "Bundled" ? -1 : 0);
            builder.CreateObject("Root");
            scanned = R::ScanLoadingScenes();
            return true;
        }
    } source;
    engine::ISceneSource* previous = engine::SceneManager::SetSceneSource(&source);
    engine::SceneManager::LoadScene("Bundled", engine::LoadSceneMode::Additive);
    Frame();
    EXPECT_EQ(source.scanned, (std::vector<std::string>{"Bundled"}));
    EXPECT_TRUE(R::ScanLoadingScenes().empty());  // loaded now
    engine::SceneManager::LoadScene("Local", engine::LoadSceneMode::Additive);
    Frame();
    EXPECT_TRUE(source.scanned.empty());
    engine::SceneManager::SetSceneSource(previous);
}

}  // namespace
