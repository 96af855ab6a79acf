// The card image generator: a picture per character inside the data folder,
// and a path that would leave it skipped with one error naming the card.

#include <gtest/gtest.h>

#include <filesystem>

#include "debug/UICardImageGenerator.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/io/Folders.h"
#include "profile/defs/CharInfo.h"
#include "tests/engine/io/TempFolder.h"

using namespace engine;

namespace {

TEST(CardImageGenerator, EachCardIsCapturedInsideTheDataFolderAndAnEscapingNameIsSkippedWithOneError) {
    engine::testing::TempFolder data;
    Application app;
    Folders::SetPersistentDataPath(data / "data");
    LogCapture log;
    GameObject* table = GameObject::Create("Chars");
    auto* res = table->AddComponent<CharInfoRes>();
    for (int id : {1001, 1002}) {
        auto* info = GameObject::Create("Char" + std::to_string(id))->AddComponent<CharInfo>();
        info->charUniqueNameId = id;  // no text table: the names are the missing-text forms, one per id
        res->charInfoArray.emplace_back(info);
        if (id == 1001) res->charInfoArray.emplace_back(nullptr);  // a hole is skipped
    }
    auto* gen = GameObject::Create("Generator")->AddComponent<UICardImageGenerator>();
    gen->charInfoRes = res;
    struct Row {
        const char* folder;
        int written;
        int errors;
    };
    for (const Row& r : {Row{"cards/", 2, 0}, Row{"../x", 0, 2}, Row{"/tmp/", 0, 2}}) {
        SCOPED_TRACE(r.folder);
        LogCapture one;
        gen->m_ImageFolderName = r.folder;
        gen->StartRoutine(gen->GenerateStart());
        for (int i = 0; i < 6; ++i) Application::StepFrame(0.02);
        EXPECT_EQ(gen->m_Written, r.written);
        EXPECT_EQ(one.Count(LogLevel::Error, "UICardImageGenerator"), r.errors);
        if (r.errors) EXPECT_EQ(one.Count(LogLevel::Error, "the card of Char1001 is skipped"), 1);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data / "data" / "cards"),
                            std::filesystem::directory_iterator()),
              2);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.Path()), std::filesystem::directory_iterator()),
              1)
        << "nothing beside the data folder";
    // A display name from the table holding ".." is refused the same way.
    EXPECT_FALSE(UICardImageGenerator::CardImagePath("cards/", "../x").has_value());
    EXPECT_EQ(UICardImageGenerator::CardImagePath("cards/", "Ranger"), "cards/Ranger.png");
    Folders::Reset();
}

}  // namespace
