/*
 * Loads the character tables when the component starts and then converts text towards the
 * edition's script through static calls. OnStarted registers the instance and fills the tables;
 * the static methods reach them through that registration, and without it text passes through
 * unchanged. A conversion first asks available whether a character can stay, and looks for a
 * counterpart only if not.
 */
#include "foundation/text/GameLangTranslator.h"

#include <algorithm>

#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "foundation/config/GameConfig.h"
#include "foundation/text/Utf16.h"

BD_REGISTER_TYPE(GameLangTranslator)

void GameLangTranslator::Reflect(engine::TypeBuilder<GameLangTranslator>& type) {
    // Only the asset references are registered; the UTF-16 tables are built from them in
    // OnStarted.
    type.Base<engine::Component>()
        .Field("_share", &GameLangTranslator::_share)
        .Field("_chsSortByChs", &GameLangTranslator::_chsSortByChs)
        .Field("_chtSortByChs", &GameLangTranslator::_chtSortByChs)
        .Field("_chsSortByCht", &GameLangTranslator::_chsSortByCht)
        .Field("_chtSortByCht", &GameLangTranslator::_chtSortByCht);
}

namespace {

// The position of c in a sorted table, or -1.
long Find(const std::optional<std::u16string>& table, char16_t c) {
    if (!table) return -1;
    // The binary search needs ascending UTF-16 units; in a table out of order it can miss
    // characters that are there.
    auto it = std::lower_bound(table->begin(), table->end(), c);
    return it != table->end() && *it == c ? static_cast<long>(it - table->begin()) : -1;
}

GameLangTranslator* Registered() { return GameLangTranslator::_instance->Get(); }

}  // namespace

std::optional<std::u16string> GameLangTranslator::ReadTable(const engine::TextAsset* asset) {
    if (!asset) return std::nullopt;
    return Utf16::ToUtf16(asset->text());
}

bool GameLangTranslator::available(char16_t c, bool ignoreShareArray) {
    const GameLangTranslator* t = Registered();
    if (!t) return false;
    // Shared characters belong to both editions, so they are accepted before the edition's own
    // table is searched.
    if (t->_shareArray && !ignoreShareArray && Find(t->_shareArray, c) >= 0) return true;
    switch (GameConfig::GameLangVersion) {
    case GameConfig::LangVersion::CHS: return Find(t->_chsSortByChsArray, c) >= 0;
    case GameConfig::LangVersion::CHT: return Find(t->_chtSortByChtArray, c) >= 0;
    default: return false;
    }
}

// Finds the character in the sorted table of the other script and takes the unit at the same
// position in the partner table. For CHT, a hit at position 3 of _chsSortByChsArray returns
// position 3 of _chtSortByChsArray. All four tables must be present, even though one direction
// reads two of them.
char16_t GameLangTranslator::translate(char16_t c) {
    const GameLangTranslator* t = Registered();
    if (!t || !t->_chsSortByChsArray || !t->_chtSortByChsArray || !t->_chsSortByChtArray || !t->_chtSortByChtArray)
        return 0;
    const std::u16string* partner = nullptr;
    long at = -1;
    switch (GameConfig::GameLangVersion) {
    case GameConfig::LangVersion::CHS:  // traditional to simplified
        at = Find(t->_chtSortByChtArray, c);
        partner = &*t->_chsSortByChtArray;
        break;
    case GameConfig::LangVersion::CHT:  // simplified to traditional
        at = Find(t->_chsSortByChsArray, c);
        partner = &*t->_chtSortByChsArray;
        break;
    default: return 0;
    }
    // The partner table can be shorter, because OnStarted keeps pairs of unequal length.
    if (at < 0 || static_cast<size_t>(at) >= partner->size()) return 0;
    return (*partner)[static_cast<size_t>(at)];
}

engine::Text GameLangTranslator::translate(const engine::Text& text) {
    if (!text || text->empty()) return text;
    std::u16string units = Utf16::ToUtf16(*text);
    // Works unit by unit, so the length in UTF-16 units stays the same. The available test comes
    // first so that a character valid in the target script is kept even if it also has a
    // counterpart; a result of 0 leaves the unit as it is.
    for (char16_t& u : units) {
        if (available(u, false)) continue;
        if (const char16_t to = translate(u)) u = to;
    }
    return Utf16::FromUtf16(units);
}

void GameLangTranslator::OnStarted() {
    // A second translator destroys its whole game object and returns before it touches the
    // registration or reads any table.
    if (GameLangTranslator* other = Registered(); other && other != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    engine::GameObject::DontDestroyOnLoad(gameObject());
    *_instance = engine::Ref<GameLangTranslator>(this);
    _shareArray = ReadTable(_share.Get());
    auto pair = [](const engine::TextAsset* chsAsset, const engine::TextAsset* chtAsset,
                   std::optional<std::u16string>& chs, std::optional<std::u16string>& cht) {
        std::optional<std::u16string> a = ReadTable(chsAsset), b = ReadTable(chtAsset);
        // Stores both tables of a pair or neither, since one is of no use without the other.
        if (!a || !b) return;
        // Unequal lengths are logged but do not stop the pair from being used; translate checks
        // the position itself.
        if (a->size() != b->size()) {
            engine::Log::Info("CHS: " + std::to_string(a->size()));
            engine::Log::Info("CHT: " + std::to_string(b->size()));
            engine::Log::Info("not correct translator lang textasset");
        }
        chs = std::move(a);
        cht = std::move(b);
    };
    pair(_chsSortByChs.Get(), _chtSortByChs.Get(), _chsSortByChsArray, _chtSortByChsArray);
    pair(_chsSortByCht.Get(), _chtSortByCht.Get(), _chsSortByChtArray, _chtSortByChtArray);
}

void GameLangTranslator::OnDestroyed() {
    // The check matters for a duplicate: its destruction must not clear the registration of the
    // translator still in use.
    if (Registered() == this) *_instance = engine::Ref<GameLangTranslator>();
}
