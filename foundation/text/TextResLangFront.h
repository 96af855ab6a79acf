#pragma once
// TextResLangFront — the live text table shared by the campaign's
// TextResLang and the arena's Zestrun::TextResLang, each over its own kind
// of table and its own class-wide instance.
//
// One live table object, "textResI", exists for the run and survives scene
// loads. It is made once, from a template table, by findTextResInstance
// (a front component does this when it is created); an object of that name
// already holding this front's kind of table is taken instead. A second
// front component met in a later scene destroys its own object.

#include <cstddef>
#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/app/Static.h"
#include "engine/content/Instantiate.h"

template <class Table>
class TextResLangFront : public engine::Component {
public:
    engine::Ref<Table> textRes;  // template from which the live table is made

    // The live table: the existing one, an object "textResI" holding this
    // kind of table, or a new copy of the template (named "textResI", kept
    // across scene loads). Null only when there is none and no template.
    static Table* findTextResInstance(Table* templateTable) {
        if (Table* live = textResInstance->Get()) return live;
        if (engine::GameObject* object = engine::GameObject::Find("textResI")) {
            if (Table* found = object->GetComponentExact<Table>()) {
                *textResInstance = engine::Ref<Table>(found);
                return found;
            }
        }
        Table* copy = MakeCopy(templateTable);
        *textResInstance = engine::Ref<Table>(copy);
        return copy;
    }

    // Only when a live table exists: destroys its object and makes a new
    // copy of the template the live table. Returns the live table (null
    // when there was none).
    static Table* replaceTextResInstance(Table* templateTable) {
        Table* live = textResInstance->Get();
        if (live == nullptr) return nullptr;
        engine::Object::Destroy(live->gameObject());
        Table* copy = MakeCopy(templateTable);
        *textResInstance = engine::Ref<Table>(copy);
        return copy;
    }

    // Texts of the group at that position in the language in use; 0 without
    // a live table or such a group.
    static int GroupTextCount(size_t group) {
        Table* table = textResInstance->Get();
        const auto* lang = table ? table->getDefLangContent() : nullptr;
        if (!lang || lang->_groupContent.size() <= group) return 0;
        return static_cast<int>(lang->_groupContent[group]._textArray.size());
    }

    // Kept for callers; the language in use is the table's own _defLangIndex.
    static void SetLangIndex(Table*) {}

    inline static engine::Static<engine::Ref<Table>> textResInstance;  // the live table, none until made

protected:
    void OnCreated() override {
        if (!*textResInstance) {
            findTextResInstance(textRes.Get());
        } else {
            engine::Object::Destroy(gameObject());
        }
    }

private:
    // A copy of the template's object, named "textResI" and kept across
    // scene loads. Null (logged by the copier) without a template.
    static Table* MakeCopy(Table* templateTable) {
        Table* copy = engine::Instantiate(templateTable);
        if (copy == nullptr) return nullptr;
        copy->gameObject()->SetName("textResI");
        engine::GameObject::DontDestroyOnLoad(copy->gameObject());
        return copy;
    }
};
