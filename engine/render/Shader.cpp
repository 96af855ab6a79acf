#include "engine/render/Shader.h"

#include <mutex>
#include <unordered_map>

#include "engine/content/Resources.h"
#include "engine/content/assets/AssetStore.h"

BD_REGISTER_TYPE(engine::Shader)

namespace engine {

void Shader::Reflect(TypeBuilder<Shader>& type) { type.Base<Asset>(); }

Shader* Shader::Find(const std::string& name) {
    const std::string path = "Shaders/" + name;
    // The name becomes a path: only a plain resources path is looked up.
    if (name.empty() || !AssetStore::IsResourcePath(path)) return nullptr;
    Shader* s = Resources::Load<Shader>(path);
    return s && s->GetName() == name ? s : nullptr;
}

int Shader::PropertyToID(const std::string& name) {
    // Never destroyed: a number taken while statics are torn down at exit
    // still finds its table. Locked, since a block is a plain value any
    // thread may fill.
    static auto& ids = *new std::unordered_map<std::string, int>;
    static std::mutex& lock = *new std::mutex;
    const std::lock_guard<std::mutex> hold(lock);
    const auto [at, added] = ids.try_emplace(name, static_cast<int>(ids.size()) + 1);
    return at->second;
}

}  // namespace engine
