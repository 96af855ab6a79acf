#pragma once
// The template registry both popup hubs (the campaign's `PopupPanel` and the
// arena's `Zestrun::PopupBasePanel`) keep: each template is copied below the
// hub, hidden, and registered by its exact name; lookups by name warn once
// per hub and name. The two hubs differ only in their popup base class and
// the name they log under.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"

namespace popup_registry {

// Replaces each template of `list` by its live copy below `hub`. A missing
// template is skipped with an error; a name already registered keeps its
// first popup, and the later copy stays in the list (it counts for the
// any-popup-shown test) but no lookup reaches it.
template <class Popup>
void CopyTemplates(const char* hubName, engine::Component& hub, std::vector<engine::Ref<Popup>>& list,
                   std::map<std::string, engine::Ref<Popup>>& dict) {
    dict.clear();
    for (size_t i = 0; i < list.size(); ++i) {
        Popup* templ = list[i].Get();
        if (!templ) {
            engine::Log::Error(std::string(hubName) + ": template " + std::to_string(i) + " of " + hub.DescribeForLog() +
                               " is missing; skipped");
            continue;
        }
        const std::string name = templ->gameObject()->GetName();
        Popup* copy = engine::Instantiate(templ, hub.transform());
        if (!copy) continue;
        copy->transform()->SetLocalPosition(templ->transform()->localPosition());
        copy->transform()->SetLocalScale(templ->transform()->localScale());
        copy->gameObject()->SetName(name);
        copy->gameObject()->SetActive(false);
        list[i] = engine::Ref<Popup>(copy);
        if (!dict.emplace(name, engine::Ref<Popup>(copy)).second)
            engine::Log::Error(std::string(hubName) + ": a popup named \"" + name + "\" is already registered in " +
                               hub.DescribeForLog() + "; the later one is not registered");
    }
}

// The live popup registered as `name`, or null with a warning the first time
// this hub is asked for that name.
template <class Popup>
Popup* Find(const char* hubName, const engine::Component& hub, const std::map<std::string, engine::Ref<Popup>>& dict,
            std::set<std::string>& warned, const char* name) {
    auto it = dict.find(name);
    if (it != dict.end() && it->second) return it->second.Get();
    if (warned.insert(name).second)
        engine::Log::Warning(std::string(hubName) + ": no popup \"" + name + "\" in " + hub.DescribeForLog());
    return nullptr;
}

}  // namespace popup_registry
