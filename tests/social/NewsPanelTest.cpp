// The news pager without news: it never asks to be shown; shown anyway it
// is up while its object is active.

#include <gtest/gtest.h>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "social/news/NewsPanel.h"

namespace {

TEST(NewsPanelTest, WithoutNewsItNeverAsksAndIsUpWhileItsObjectIsActive) {
    engine::Application app;
    engine::GameObject* window = engine::GameObject::Create("NewsPanel");
    auto* pager = window->AddComponent<NewsPanel>();
    window->SetActive(false);  // authored hidden
    EXPECT_FALSE(pager->IsDisplay());
    EXPECT_FALSE(pager->CanDisplay());

    pager->Display();
    EXPECT_TRUE(window->activeSelf());
    EXPECT_TRUE(pager->IsDisplay());
    EXPECT_FALSE(pager->CanDisplay());  // shown once: never again this run

    window->SetActive(false);  // closed by its window
    EXPECT_FALSE(pager->IsDisplay());
    EXPECT_FALSE(pager->CanDisplay());
}

}  // namespace
