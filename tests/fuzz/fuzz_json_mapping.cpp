// Fuzzes the JSON object mapping: any text is parsed, indexed for reference
// ids and read into a small graph of shared records and into a value
// record. Only the mapping's documented errors may come out; nothing may
// crash, hang or recurse without bound. Graphs that came out cyclic are
// unlinked afterwards so the leak checker sees only real leaks.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/errors/Exceptions.h"
#include "engine/core/reflect/Reflection.h"
#include "foundation/json/JSONObjectParser.h"
#include "foundation/json/JSONObjectSerializer.h"

namespace fuzz_json_mapping {

enum class Mood : uint8_t { Calm = 0, Angry = 2 };
void Reflect(engine::EnumBuilder<Mood>& e) { e.Value("Calm", Mood::Calm).Value("Angry", Mood::Angry); }

struct Node {
    BD_REFLECT_RECORD(Node)
    int32_t v = 0;
    engine::Text name;
    std::shared_ptr<Node> next;
    std::shared_ptr<Node> other;
    std::vector<std::shared_ptr<Node>> kids;
};
void Node::Reflect(engine::TypeBuilder<Node>& type) {
    type.Serializable()
        .Field("v", &Node::v)
        .Field("name", &Node::name)
        .Field("next", &Node::next)
        .Field("other", &Node::other)
        .Field("kids", &Node::kids);
}

struct Flat {
    BD_REFLECT_RECORD(Flat)
    bool on = false;
    char16_t letter = 0;
    int8_t small = 0;
    uint64_t big = 0;
    float f = 0;
    double d = 0;
    Mood mood = Mood::Calm;
    std::string text;
    std::array<int16_t, 3> triple{};
    std::optional<std::vector<float>> maybe;
    std::vector<engine::Text> names;
};
void Flat::Reflect(engine::TypeBuilder<Flat>& type) {
    type.Serializable()
        .Field("on", &Flat::on)
        .Field("letter", &Flat::letter)
        .Field("small", &Flat::small)
        .Field("big", &Flat::big)
        .Field("f", &Flat::f)
        .Field("d", &Flat::d)
        .Field("mood", &Flat::mood)
        .Field("text", &Flat::text)
        .Field("triple", &Flat::triple)
        .Field("maybe", &Flat::maybe)
        .Field("names", &Flat::names);
}

// Clears every pointer of the graph so cycles release.
void Unlink(std::shared_ptr<Node> root) {
    std::vector<std::shared_ptr<Node>> pending{std::move(root)}, all;
    std::unordered_set<Node*> seen;
    while (!pending.empty()) {
        std::shared_ptr<Node> n = std::move(pending.back());
        pending.pop_back();
        if (!n || !seen.insert(n.get()).second) continue;
        all.push_back(n);
        pending.push_back(n->next);
        pending.push_back(n->other);
        for (auto& k : n->kids) pending.push_back(k);
    }
    for (auto& n : all) {
        n->next.reset();
        n->other.reset();
        n->kids.clear();
    }
}

template <class F>
void Expecting(F&& f) {
    try {
        f();
    } catch (const SerializationException&) {
    } catch (const InvalidCastException&) {
    } catch (const FormatException&) {
    } catch (const OverflowException&) {
    } catch (const ArgumentException&) {
    } catch (const NotSupportedException&) {
    }
}

}  // namespace fuzz_json_mapping

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace fuzz_json_mapping;
    const std::string text(reinterpret_cast<const char*>(data), size);
    JSONObjectPtr json;
    try {
        json = JSONObjectParser::parseJSONObject(text);
    } catch (const FormatException&) {
        return 0;
    }
    {
        JSONObjectSerializer s;
        s.traverseForInternalId(json);
        std::shared_ptr<Node> root;
        Expecting([&] { root = s.createFromJSON<std::shared_ptr<Node>>(json); });
        Expecting([&] { JSONObjectParser::print(JSONObjectSerializer().ToJSON(root)); });  // a cycle is an error
        Unlink(root);
        for (auto& [id, ref] : s.internalIdToObjectTable)
            if (ref.type == engine::TypeOf<Node>()) Unlink(std::static_pointer_cast<Node>(ref.object));
    }
    JSONObjectSerializer s;
    Expecting([&] {
        const Flat flat = s.createFromJSON<Flat>(json);
        // What was read writes and reads back.
        const JSONObjectPtr again = JSONObjectParser::parseJSONObject(JSONObjectParser::print(s.ToJSON(flat)));
        (void)JSONObjectSerializer().createFromJSON<Flat>(again);
    });
    return 0;
}
