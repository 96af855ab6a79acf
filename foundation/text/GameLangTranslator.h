#pragma once
// GameLangTranslator — converts Chinese text, character by character,
// between the simplified and the traditional script, towards the build's
// language edition (GameConfig::GameLangVersion).
//
// Five character tables, each a text asset in which every UTF-16 unit is
// one entry (no separators; a line break would be an entry too):
//   share         characters written alike in both scripts, ascending
//   chsSortByChs  simplified characters, ascending
//   chtSortByChs  the traditional partner of each, position by position
//   chsSortByCht  the simplified partner of each traditional one below
//   chtSortByCht  traditional characters, ascending
// Lookups bisect, so the sorted tables hold each character once. The
// assets are text assets (authored as {"resource": "textres/translator/share"});
// an asset left empty leaves its table absent.
//
// One translator serves the run: the first to start registers itself and
// survives scene loads; a later one destroys its own object.

#include <optional>
#include <string>

#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"
#include "engine/content/assets/TextAsset.h"

class GameLangTranslator : public engine::Component {
    BD_REFLECT_OBJECT(GameLangTranslator)
public:
    engine::Ref<engine::TextAsset> _share;         // the shared characters
    engine::Ref<engine::TextAsset> _chsSortByChs;  // the sorted simplified characters
    engine::Ref<engine::TextAsset> _chtSortByChs;  // their traditional partners
    engine::Ref<engine::TextAsset> _chsSortByCht;  // the simplified partners of the sorted traditional ones
    engine::Ref<engine::TextAsset> _chtSortByCht;  // the sorted traditional characters

    std::optional<std::u16string> _shareArray;         // absent while its asset is absent
    std::optional<std::u16string> _chsSortByChsArray;  // the tables as UTF-16 units
    std::optional<std::u16string> _chtSortByChsArray;
    std::optional<std::u16string> _chsSortByChtArray;
    std::optional<std::u16string> _chtSortByChtArray;

    inline static engine::Static<engine::Ref<GameLangTranslator>> _instance;  // the registered translator

    // Whether the character already belongs to the edition's script.
    static bool available(char16_t c, bool ignoreShareArray);
    // The character's counterpart in the edition's script, or 0 when none.
    static char16_t translate(char16_t c);
    // The text with every character that has a counterpart replaced by it.
    static engine::Text translate(const engine::Text& text);

    void OnStarted() override;
    void OnDestroyed() override;

    // The text of an asset as UTF-16 units (a byte-order mark dropped); absent without one.
    static std::optional<std::u16string> ReadTable(const engine::TextAsset* asset);
};
