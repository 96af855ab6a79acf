// Feeds arbitrary bytes, read as the server section "promotechar", to
// PromoteCharAgent. Picture addresses are made unfetchable first (every
// "http" loses its scheme), so no input reaches the network and every
// picture fails at once. The agent must call back exactly once, never
// throw, report true exactly when it stored records, keep them sorted by
// Index, and hold no picture.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/app/Application.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "foundation/json/JSONObjectParser.h"
#include "profile/services/sections/PromoteCharAgent.h"
#include "tests/fuzz/UnfetchableAddresses.h"

namespace {

class Host : public engine::Component {};

void Fail() { std::abort(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Application* app = new engine::Application();
    (void)app;
    std::string text(reinterpret_cast<const char*>(data), size);
    fuzz_input::BreakHttpSchemes(text);
    JSONObjectPtr section;
    try {
        section = JSONObjectParser::parseJSONObject(text);
    } catch (const std::exception&) {
        return 0;  // not JSON: the server-data agent refuses it before any section
    }
    engine::GameObject* owner = engine::GameObject::Create("Host");
    Host* host = owner->AddComponent<Host>();
    auto agent = std::make_shared<PromoteCharAgent>();
    int calls = 0;
    bool result = false;
    try {
        host->StartRoutine(agent->DoWork(section, [&](bool ok) {
            ++calls;
            result = ok;
        }));
    } catch (const std::exception&) {
        Fail();
    }
    // Each failed picture takes at most a frame; there are fewer pictures than input bytes.
    for (size_t i = 0; i < size + 4 && calls == 0; ++i) engine::Application::StepFrame(0.02);
    if (calls != 1) Fail();
    if (result == agent->charInfoArray.empty()) Fail();
    for (size_t i = 0; i < agent->charInfoArray.size(); ++i) {
        const auto& r = agent->charInfoArray[i];
        if (!r || r->iconImage || r->iconOwner) Fail();
        if (i > 0 && agent->charInfoArray[i - 1]->Index > r->Index) Fail();
    }
    engine::GameObject::DestroyImmediate(owner);
    return 0;
}
