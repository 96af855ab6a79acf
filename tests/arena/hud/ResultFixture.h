#pragma once
// The ranking, retry and result panel tests: the HUD fixture with a text
// table that holds the deaths, lost-score and count lines (texts 6, 7 and
// 14 of group Text), rankings built from (index, score) pairs, and a face
// given to the default robot's definition so that rows can show it.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "arena/data/CharInfo.h"
#include "arena/data/StaticResManager.h"
#include "engine/content/assets/Sprite.h"
#include "engine/io/Folders.h"
#include "engine/ui/Image.h"
#include "tests/arena/hud/HudFixture.h"

namespace arena_hud {

inline const char* const kResultTexts =
    "en\n[Attribute]\n[UILabel]\n[Text]\n-\n{0} got {1} with {2}\nNotice {0}: {1}\n{0} x4\n{0} x8\n{0} x10\n"
    "Deaths {0}\nLost {0}\n-\n-\n-\n-\n-\n-\n{0} s\n[PanelTitle]\n";

// A fresh preference folder, set before the Application is made.
class FreshDataDir {
public:
    FreshDataDir()
        : dataDir(std::filesystem::temp_directory_path() / ("bd_arena_results_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dataDir);
        engine::Folders::SetPersistentDataPath(dataDir);
    }
    ~FreshDataDir() {
        engine::Folders::Reset();
        std::filesystem::remove_all(dataDir);
    }
    std::filesystem::path dataDir;
};

class ResultFixture : private FreshDataDir, public HudFixture {
public:
    ResultFixture() {
        auto* table = engine::GameObject::Create("ResultTexts")->AddComponent<Zestrun::LanguageString>();
        LangStringContent lang;
        lang.LoadFileText(kResultTexts);
        table->AddLangContent(&lang);
        Zestrun::TextResLang::textResInstance = engine::Ref<Zestrun::LanguageString>(table);
        face = engine::Sprite::Create(nullptr, {0, 0, 1, 1}, {0.5f, 0.5f});
        if (auto robot = Zestrun::StaticResManager::GetInfoByID<Zestrun::CharInfo>(10006))
            const_cast<Zestrun::CharInfo&>(*robot).headIcon = engine::Ref<engine::Sprite>(face);
    }
    ~ResultFixture() {
        if (auto robot = Zestrun::StaticResManager::GetInfoByID<Zestrun::CharInfo>(10006))
            const_cast<Zestrun::CharInfo&>(*robot).headIcon = {};
    }

    // A ranking of (index, score) entries in that order, named "P<index>".
    static std::shared_ptr<Pb::TopRankInfo> Ranking(std::initializer_list<std::pair<uint32_t, int64_t>> rows) {
        auto top = std::make_shared<Pb::TopRankInfo>();
        for (const auto& [index, score] : rows) {
            Pb::RankInfo* row = top->add_rankinfos();
            row->set_id(index);
            row->set_score(score);
            row->set_name("P" + std::to_string(index));
        }
        return top;
    }
    static engine::Image* Picture(const char* name) {
        return engine::GameObject::Create<engine::RectTransform>(name)->AddComponent<engine::Image>();
    }
    static engine::GameObject* Object(const char* name) { return engine::GameObject::Create<engine::RectTransform>(name); }

    engine::Sprite* face = nullptr;
};

}  // namespace arena_hud
