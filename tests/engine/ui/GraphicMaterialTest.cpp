// A graphic's material: the one set on it, else the UI's shared default,
// which lives as long as its Application and is made anew in the next.

#include <gtest/gtest.h>

#include <memory>

#include "UIFixture.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/core/object/Ref.h"
#include "engine/render/Material.h"

namespace {

using ui_test::UIFixture;

TEST_F(UIFixture, AGraphicUsesItsOwnMaterialElseTheSharedDefault) {
    engine::GameObject* canvas = MakeCanvas();
    auto* a = MakeImage("A", canvas, {0, 0}, {10, 10})->GetComponent<engine::Image>();
    auto* b = MakeImage("B", canvas, {20, 0}, {10, 10})->GetComponent<engine::Image>();
    engine::Material* fallback = a->defaultMaterial();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(b->defaultMaterial(), fallback);  // one shared default
    EXPECT_EQ(a->material(), fallback);

    auto* own = static_cast<engine::Material*>(engine::AssetStore::Adopt(std::make_unique<engine::Material>()));
    engine::Application::StepFrame(1.0 / 60.0);
    const int builds = a->meshBuildCount();
    a->SetMaterial(own);
    EXPECT_EQ(a->material(), own);
    EXPECT_EQ(b->material(), fallback);
    engine::Application::StepFrame(1.0 / 60.0);
    EXPECT_EQ(a->meshBuildCount(), builds + 1);  // a new material marks the mesh
    a->SetMaterial(nullptr);
    EXPECT_EQ(a->material(), fallback);

    engine::Ref<engine::Material> held(fallback);
    engine::AssetStore::UnloadUnused();  // the default is held, never unused
    EXPECT_TRUE(held);
    EXPECT_EQ(b->material(), fallback);
    m_App.reset();
    EXPECT_FALSE(held);  // freed with its Application
    m_App = std::make_unique<engine::Application>();
    EXPECT_NE(engine::Graphic::defaultGraphicMaterial(), nullptr);
}

}  // namespace
