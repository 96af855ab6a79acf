/*
 * Turns JSON text into game objects for scenes and templates. A scene request goes to Build, which
 * asks the open bundles first and otherwise passes the scene file's text through ReadFile to
 * BuildText; there a TreeBuilder creates the objects and then fills them in several passes. Errors
 * travel as a thrown ContentError, which BuildText lets through and Build turns into a message and
 * false. Transform keys live in one locked table for the whole process, while the installed loader
 * belongs to the current Application.
 */
#include "engine/content/ContentLoader.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/content/ContentValueReader.h"
#include "engine/content/Resources.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/content/bundle/AssetBundle.h"
#include "engine/core/app/Static.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/IContentChecked.h"
#include "engine/math/LayerMask.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/scene/SceneBuilder.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/object/Transform.h"
#include "engine/io/ResourcePath.h"

namespace engine {
namespace {

using json = nlohmann::json;

// The loader serving scenes and templates to the current Application; each
// Application starts with none, like its scene source.
Static<ContentLoader*> g_Installed{nullptr};

// Content keys that choose a specialised transform ("rect" -> RectTransform).
struct TransformKeys {
    std::mutex mutex;                                            // registration may run at static initialisation
    // std::less<> lets TransformTypeForKey search with a string_view without making a string
    // first.
    std::map<std::string, const Type*, std::less<>> types;       // key -> Transform subclass
};

// The table is a local static, so it is constructed on first use; a registration made while
// another source file's globals are being initialised still finds it ready.
TransformKeys& Keys() {
    static TransformKeys keys;
    return keys;
}

// The keys of an object description other than transform keys.
constexpr const char* kObjectKeys[] = {"name", "active", "tag", "layer", "position",
                                       "rotation", "scale", "components", "children"};

// One built object with the description it came from.
struct Node {
    GameObject* object;            // the built object
    // Points into the parsed document, which BuildText keeps alive until the build is over.
    const json* spec;              // its description
    std::string pointer;           // JSON pointer of the description
};

// One built component with its description.
struct BuiltComponent {
    Component* component;          // the built component
    const Type* type;              // its registered type
    const json* fields;            // its "fields" object, or null
    std::string pointer;           // JSON pointer of the component description
};

// Builds one file's objects. Kept apart from ContentLoader so that one
// build's state lives exactly as long as the build.
class TreeBuilder {
public:
    // Both arguments are kept by reference and must outlive the TreeBuilder.
    TreeBuilder(const std::string& file, SceneBuilder& builder) : m_File(file), m_Builder(builder), m_Values(file) {}

    // Works in passes over the whole file because a field or a listener may name an object that is
    // described later. All objects and components are created first, then fields are read, which
    // also collects the pending references, then contents are checked, references and listeners
    // resolved, and components settled. A failure in any pass throws at once, and nothing here
    // takes back the objects already given to the builder.
    ContentLoadStats Build(const json& doc, Transform* parent) {
        if (!doc.is_object()) Fail("", "expected an object with \"objects\", found " + ContentValueReader::Describe(doc));
        // An unknown key is an error, so a misspelt "objects" is named at its own place before the
        // missing key is reported.
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "objects")
                Fail(ContentValueReader::Child("", it.key()), "unknown key \"" + it.key() + "\"");
        auto objects = doc.find("objects");
        if (objects == doc.end()) Fail("", "a content file needs \"objects\"");
        if (!objects->is_array()) Fail("/objects", "expected an array, found " + ContentValueReader::Describe(*objects));
        for (size_t i = 0; i < objects->size(); ++i) {
            // A given parent becomes the parent of each root, but paths in the file still start at
            // the roots' own names.
            GameObject* root = MakeObject((*objects)[i], ContentValueReader::Child("/objects", i), parent);
            m_Roots.emplace(root->GetName(), root);  // the first root of a name wins
        }
        // These fields are applied after MakeObject has set position, rotation and scale. No null
        // test is needed, since an entry is added only when a transform key was found along with
        // its object of fields.
        for (const BuiltComponent& t : m_Transforms)
            m_Values.ReadFields(*t.fields, t.type, t.type->FromObject(t.component), t.pointer);
        for (const BuiltComponent& c : m_Components)
            if (c.fields)
                m_Values.ReadFields(*c.fields, c.type, c.type->FromObject(c.component),
                                    ContentValueReader::Child(c.pointer, "fields"));
        // Rules over the values themselves (sizes, indices), checked once all are read.
        for (const BuiltComponent& c : m_Components)
            if (auto* checked = dynamic_cast<const IContentChecked*>(c.component)) {
                // CheckContent names the place relative to "fields": a where of "sizes/2" on the
                // first component of the first object is reported at
                // /objects/0/components/0/fields/sizes/2. An empty problem text means the content
                // passed.
                std::string where;
                std::string problem = checked->CheckContent(where);
                if (!problem.empty()) Fail(ContentValueReader::Child(c.pointer, "fields") + "/" + where, problem);
            }
        // Must follow the field passes, which fill the lists these two calls walk, and come before
        // Settle, so that a component settles with its references in place.
        ResolveReferences();
        ResolveListeners();
        // A component type may check its authored values once everything is
        // set (its Settle step); a value it refuses fails the load here.
        for (const BuiltComponent& c : m_Components) {
            // Only an ArgumentException is given the component's place in the file. Any other
            // exception leaves as it is, and ContentLoader::Build then reports it with the file's
            // path alone.
            try {
                c.type->Settle(c.type->FromObject(c.component));
            } catch (const ArgumentException& e) {
                Fail(ContentValueReader::Child(c.pointer, "fields"), e.what());
            }
        }
        ContentLoadStats stats;
        stats.objects = static_cast<int>(m_Nodes.size());
        // Specialised transforms are kept in a list of their own and are not part of this count.
        stats.components = static_cast<int>(m_Components.size());
        return stats;
    }

private:
    // Marked noreturn, so code after a failed test can rely on the tested value without a return
    // of its own.
    [[noreturn]] void Fail(const std::string& pointer, const std::string& message) const {
        throw ContentError(m_File, pointer, message);
    }

    // Creates one object and, by recursion, everything below it, parents before children. Each
    // level extends the pointer, as in /objects/0/children/2, so an error names the exact
    // description. Plain settings are applied right here; the fields of components and specialised
    // transforms are only noted for the later passes in Build.
    GameObject* MakeObject(const json& spec, const std::string& pointer, Transform* parent) {
        using CVR = ContentValueReader;
        m_Values.CheckDepth(pointer);
        if (!spec.is_object()) Fail(pointer, "expected an object description, found " + CVR::Describe(spec));
        // A registered transform key chooses the object's kind of transform;
        // its value holds that transform's fields.
        const Type* kind = nullptr;
        const json* kindFields = nullptr;
        std::string kindKey;
        // Every key that is not one of kObjectKeys has to be a registered transform key, so this
        // loop both finds the transform and rejects unknown keys. It finishes before the object is
        // created, so a bad key fails without leaving that object behind.
        for (auto it = spec.begin(); it != spec.end(); ++it) {
            if (std::find_if(std::begin(kObjectKeys), std::end(kObjectKeys),
                             [&](const char* k) { return it.key() == k; }) != std::end(kObjectKeys))
                continue;
            const Type* t = ContentLoader::TransformTypeForKey(it.key());
            const std::string at = CVR::Child(pointer, it.key());
            if (!t) Fail(at, "unknown key \"" + it.key() + "\" in an object");
            // Two transform keys in one description contradict each other, as an object has a
            // single transform; the error names the one met first.
            if (kind) Fail(at, "an object has one transform; \"" + kindKey + "\" has chosen " + kind->FullName());
            if (!it->is_object()) Fail(at, "expected an object of transform fields, found " + CVR::Describe(*it));
            kind = t;
            // The address stays good for the later pass because the document is const and its
            // elements do not move.
            kindFields = &*it;
            kindKey = it.key();
        }
        auto name = spec.find("name");
        if (name == spec.end()) Fail(pointer, "an object needs \"name\"");
        if (!name->is_string()) Fail(CVR::Child(pointer, "name"), "expected a string, found " + CVR::Describe(*name));
        // Stays null when no key chose a kind. The object's transform is used below without a
        // test, so CreateObject has to provide one in that case as well.
        std::unique_ptr<Transform> transform;
        if (kind) {
            std::string error;
            transform = Transform::CreateOfType(*kind, error);
            if (!transform) Fail(CVR::Child(pointer, kindKey), error);
        }
        GameObject* go = m_Builder.CreateObject(name->get<std::string>(), parent, std::move(transform));
        // Takes the transform back from the object, since ownership of the created one was moved
        // into CreateObject.
        if (kind) m_Transforms.push_back({go->transform(), kind, kindFields, CVR::Child(pointer, kindKey)});
        // Added before the children are visited, so a parent comes ahead of its descendants in
        // m_Nodes.
        m_Nodes.push_back({go, &spec, pointer});
        if (auto tag = spec.find("tag"); tag != spec.end()) {
            if (!tag->is_string()) Fail(CVR::Child(pointer, "tag"), "expected a string, found " + CVR::Describe(*tag));
            go->SetTag(tag->get<std::string>());
        }
        if (auto layer = spec.find("layer"); layer != spec.end()) {
            // A layer number 0-31, or a layer's name from the project settings.
            if (layer->is_string()) {
                // A negative index is how an unknown name shows.
                const int index = LayerMask::NameToLayer(layer->get<std::string>());
                if (index < 0) Fail(CVR::Child(pointer, "layer"), "unknown layer name " + layer->dump());
                go->SetLayer(index);
            } else {
                // The integer test comes first because reading a number from a null or an array
                // would throw an error without a place. Of the values 31, 32, -1 and 3.0 only 31
                // passes; 3.0 is a floating-point number in JSON terms.
                if (!layer->is_number_integer() || layer->get<int64_t>() < 0 || layer->get<int64_t>() > 31)
                    Fail(CVR::Child(pointer, "layer"), "expected a layer number 0-31 or a layer name, found " +
                                                           layer->dump());
                go->SetLayer(static_cast<int>(layer->get<int64_t>()));
            }
        }
        Transform* t = go->transform();
        if (auto p = spec.find("position"); p != spec.end()) {
            // Starts from the current position, so whatever Read leaves unwritten keeps its value;
            // rotation as a quaternion and scale do the same.
            Vector3 v = t->localPosition();
            m_Values.Read(*p, TypeOf<Vector3>(), &v, CVR::Child(pointer, "position"));
            t->SetLocalPosition(v);
        }
        if (auto r = spec.find("rotation"); r != spec.end()) {
            // Euler angles in degrees [x, y, z], or a quaternion [x, y, z, w].
            const std::string at = CVR::Child(pointer, "rotation");
            // The element count decides: [0, 90, 0] is a turn of 90 degrees about y, [0, 0, 0, 1]
            // is a quaternion. Any other shape also goes to the quaternion branch, so errors for
            // it come from the quaternion read.
            if (r->is_array() && r->size() == 3) {
                Vector3 e;
                m_Values.Read(*r, TypeOf<Vector3>(), &e, at);
                t->SetLocalRotation(Quaternion::Euler(e.x, e.y, e.z));
            } else {
                Quaternion q = t->localRotation();
                m_Values.Read(*r, TypeOf<Quaternion>(), &q, at);
                t->SetLocalRotation(q);
            }
        }
        if (auto s = spec.find("scale"); s != spec.end()) {
            Vector3 v = t->localScale();
            m_Values.Read(*s, TypeOf<Vector3>(), &v, CVR::Child(pointer, "scale"));
            t->SetLocalScale(v);
        }
        // Components are made before the children, so m_Components holds an object's own
        // components ahead of those of its descendants. The later passes keep that order.
        if (auto comps = spec.find("components"); comps != spec.end()) {
            const std::string at = CVR::Child(pointer, "components");
            if (!comps->is_array()) Fail(at, "expected an array, found " + CVR::Describe(*comps));
            for (size_t i = 0; i < comps->size(); ++i) MakeComponent(go, (*comps)[i], CVR::Child(at, i));
        }
        if (auto children = spec.find("children"); children != spec.end()) {
            const std::string at = CVR::Child(pointer, "children");
            if (!children->is_array()) Fail(at, "expected an array, found " + CVR::Describe(*children));
            for (size_t i = 0; i < children->size(); ++i) MakeObject((*children)[i], CVR::Child(at, i), t);
        }
        // The active flag last, so that building the subtree sees the object as authored.
        if (auto active = spec.find("active"); active != spec.end()) {
            if (!active->is_boolean())
                Fail(CVR::Child(pointer, "active"), "expected a boolean, found " + CVR::Describe(*active));
            go->SetActive(active->get<bool>());
        }
        return go;
    }

    // Checks the description, creates the component and attaches it, but does not read its fields:
    // they may refer to objects that do not exist yet. Apart from "type", the keys may be left
    // out.
    void MakeComponent(GameObject* go, const json& spec, const std::string& pointer) {
        using CVR = ContentValueReader;
        if (!spec.is_object()) Fail(pointer, "expected a component description, found " + CVR::Describe(spec));
        for (auto it = spec.begin(); it != spec.end(); ++it)
            if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
                Fail(CVR::Child(pointer, it.key()), "unknown key \"" + it.key() + "\" in a component");
        auto typeName = spec.find("type");
        if (typeName == spec.end()) Fail(pointer, "a component needs \"type\"");
        const std::string typeAt = CVR::Child(pointer, "type");
        if (!typeName->is_string()) Fail(typeAt, "expected a type name, found " + CVR::Describe(*typeName));
        // The tests on the type run from general to specific: it must be known, be a component,
        // not be a transform and be creatable. Each failure points at "type", because that is the
        // value to change.
        const Type* type = Reflection::FindType(typeName->get<std::string>());
        if (!type) Fail(typeAt, "unknown component type \"" + typeName->get<std::string>() + "\"");
        if (!type->DerivesFrom(TypeOf<Component>()))
            Fail(typeAt, "type " + type->FullName() + " is not a component");
        if (type->DerivesFrom(TypeOf<Transform>()))
            Fail(typeAt, "every object has its transform; set \"position\", \"rotation\" and \"scale\" instead, "
                         "and choose a specialised transform by its key");
        if (!type->CanCreate()) Fail(typeAt, "component type " + type->FullName() + " cannot be created");
        std::unique_ptr<Object> made = type->CreateObject();
        // A unique_ptr does not convert to a derived type by itself, so the raw pointer is
        // released, cast and wrapped again. The static_cast is valid because the type was found to
        // derive from Component above.
        std::unique_ptr<Component> component(static_cast<Component*>(made.release()));
        // Asked while the component is still outside the object, so a refusal ends the load before
        // it is attached.
        if (const std::string refused = component->RefusedOn(*go); !refused.empty()) Fail(typeAt, refused);
        // The builder takes ownership; c is a plain pointer for the settings below and for the
        // later passes.
        Component* c = m_Builder.AddComponent(go, std::move(component));
        if (auto enabled = spec.find("enabled"); enabled != spec.end()) {
            if (!enabled->is_boolean())
                Fail(CVR::Child(pointer, "enabled"), "expected a boolean, found " + CVR::Describe(*enabled));
            c->SetEnabled(enabled->get<bool>());
        }
        // Stays null without "fields", and the field pass then skips the component; it still gets
        // its content check and its Settle. The value's JSON kind is not tested here.
        const json* fields = nullptr;
        if (auto f = spec.find("fields"); f != spec.end()) fields = &*f;
        m_Components.push_back({c, type, fields, pointer});
    }

    // The object at a path of names from this file's roots ("Root/Child";
    // a leading '/' is allowed); null when a step is missing.
    GameObject* FindPath(std::string path) const {
        if (!path.empty() && path.front() == '/') path.erase(0, 1);
        // For "/Root/Arm/Hand" the leading slash is gone by now, so slash is 4, first is "Root"
        // and Transform::Find gets "Arm/Hand". For a lone "Root" slash is npos, substr takes the
        // whole text and the root itself is the answer.
        const size_t slash = path.find('/');
        const std::string first = path.substr(0, slash);
        auto it = m_Roots.find(first);
        if (it == m_Roots.end()) return nullptr;
        if (slash == std::string::npos) return it->second;
        Transform* t = it->second->transform()->Find(path.substr(slash + 1));
        return t ? t->gameObject() : nullptr;
    }

    // The object itself when `want` accepts it, else its first component of that type.
    static Object* Pick(GameObject* go, const Type* want) {
        // The object is tried before its components, and with no wanted type it is accepted as it
        // is. Among several matching components the one with the lowest index is returned.
        if (!want || want->FromObject(go)) return go;
        for (size_t i = 0; i < go->ComponentCount(); ++i) {
            Component* c = go->GetComponentAt(i);
            if (want->FromObject(c)) return c;
        }
        return nullptr;
    }

    // Each reference takes one of three ways, tried in this order: an asset from the resources, an
    // asset path handed to the bundles, or an object, which comes from a template when a resource
    // is given and from this file when not. The first two finish with continue, so the code after
    // them deals with objects only.
    void ResolveReferences() {
        using CVR = ContentValueReader;
        for (const PendingReference& r : m_Values.References()) {
            // A component type named in the content takes precedence over the type the reference
            // is declared with.
            const Type* wanted = r.component ? r.component : r.refType->ElementType();
            // A resource with a path is not taken here even for an asset type; the path means a
            // place inside a template.
            if (!r.resource.empty() && r.path.empty() && wanted->DerivesFrom(TypeOf<Asset>())) {
                std::string error;
                Asset* asset = AssetStore::ResolveResource(r.resource, r.subName, wanted, error);
                if (!asset) Fail(CVR::Child(r.pointer, "resource"), error);
                // The named type can differ from the declared one, so a target that was found may
                // still not fit; SetReference answers false then.
                if (!r.refType->SetReference(r.holder, asset))
                    Fail(r.pointer, "a " + asset->GetType()->FullName() + " cannot be stored in a " + r.refType->FullName());
                continue;
            }
            if (!r.assetPath.empty()) {
                std::string error;
                Object* target = AssetBundle::ResolveAssetReference(r.assetPath, r.subName, wanted, error);
                if (!target) Fail(CVR::Child(r.pointer, "asset"), error);
                if (!r.refType->SetReference(r.holder, target))
                    Fail(r.pointer, "a " + wanted->FullName() + " cannot be stored in a " + r.refType->FullName());
                continue;
            }
            // Only the two branches above make use of a sub-asset name. One that gets this far
            // would have no effect, so it is an error rather than ignored.
            if (!r.subName.empty())
                Fail(CVR::Child(r.pointer, "name"), "\"name\" picks a sub-asset, and " + wanted->FullName() + " is not an asset type");
            GameObject* go = nullptr;
            if (!r.resource.empty()) {
                std::string error;
                go = Resources::TryLoad(r.resource, error);
                if (!go) Fail(CVR::Child(r.pointer, "resource"), error);
                if (!r.path.empty()) {
                    // A path into the template, below its root object.
                    std::string below = r.path;
                    // The path starts below the template's root: "/Gun/Muzzle" looks for Gun among
                    // the root's children, whereas FindPath would take Gun as a root's name. A
                    // path of just "/" leaves nothing to look for and fails.
                    if (below.front() == '/') below.erase(0, 1);
                    Transform* t = below.empty() ? nullptr : go->transform()->Find(below);
                    if (!t)
                        Fail(CVR::Child(r.pointer, "ref"),
                             "no object at path \"" + r.path + "\" in template \"" + r.resource + "\"");
                    go = t->gameObject();
                }
            } else {
                go = FindPath(r.path);
                if (!go) Fail(CVR::Child(r.pointer, "ref"), "no object at path \"" + r.path + "\"");
            }
            const Type* want = r.component ? r.component : r.refType->ElementType();
            // A reference to a component gives only the object's path, so the component itself is
            // picked by type here.
            Object* target = Pick(go, want);
            if (!target) Fail(r.pointer, "object \"" + go->GetName() + "\" has no " + want->FullName());
            if (!r.refType->SetReference(r.holder, target))
                Fail(r.pointer, "a " + want->FullName() + " cannot be stored in a " + r.refType->FullName());
        }
    }

    // Binds event listeners to objects of this file; unlike references, their paths cannot lead
    // into a template or a bundle. It fills in the target of each listener and, where a path is
    // given for it, the object passed as argument.
    void ResolveListeners() {
        using CVR = ContentValueReader;
        for (const PendingListener& p : m_Values.Listeners()) {
            BoundListener& l = p.event->BoundListeners()[p.index];
            GameObject* go = FindPath(l.targetPath);
            if (!go) Fail(CVR::Child(p.pointer, "target"), "no object at path \"" + l.targetPath + "\"");
            Object* target = Pick(go, p.component);
            // Pick returns the object itself when the wanted type accepts it. A listener must land
            // on a component, so that result counts as not found.
            if (!target || target == go)
                Fail(CVR::Child(p.pointer, "component"),
                     "object \"" + go->GetName() + "\" has no " + p.component->FullName());
            l.target = target;
            if (!l.objectArgumentPath.empty()) {
                const std::string at = CVR::Child(CVR::Child(p.pointer, "argument"), "ref");
                GameObject* argObject = FindPath(l.objectArgumentPath);
                if (!argObject) Fail(at, "no object at path \"" + l.objectArgumentPath + "\"");
                // Without a named component the method's own argument type decides. Here the
                // object itself is a valid result, unlike for the target.
                const Type* want = p.argComponent ? p.argComponent : l.method->ArgumentType();
                Object* arg = Pick(argObject, want);
                if (!arg) Fail(at, "object \"" + argObject->GetName() + "\" has no " + want->FullName());
                l.objectArgument = arg;
            }
        }
    }

    const std::string& m_File;             // file named in errors
    SceneBuilder& m_Builder;               // receives the objects
    ContentValueReader m_Values;           // field values, pending references and listeners
    std::unordered_map<std::string, GameObject*> m_Roots;  // this file's root objects by name
    std::vector<Node> m_Nodes;             // every object in creation order
    std::vector<BuiltComponent> m_Components;  // every component in creation order
    std::vector<BuiltComponent> m_Transforms;  // specialised transforms (pointer: their fields object)
};

}  // namespace

ContentLoader::ContentLoader(std::string contentDir) : m_ContentDir(std::move(contentDir)) {}

ContentLoader::~ContentLoader() {
    // Installed into an Application that has ended: that one took its scene
    // source with it, and the reset of the installation cleared the pointer.
    if (m_Installed && *g_Installed == this) {
        // Reached only while this loader is the installed one, so a loader replaced by a later
        // Install leaves the newer one in place when it is destroyed.
        SceneManager::SetSceneSource(m_Previous);
        g_Installed = nullptr;
    }
}

void ContentLoader::Install() {
    // A second Install would otherwise store this loader as its own m_Previous, and the destructor
    // would put back a pointer to the object being destroyed.
    if (m_Installed && *g_Installed == this) return;
    m_Previous = SceneManager::SetSceneSource(this);
    g_Installed = this;
    m_Installed = true;
}

// Null while no loader is installed in the current Application.
ContentLoader* ContentLoader::Installed() { return *g_Installed; }

// Registering the same key and type again changes nothing, but giving a key a second type throws.
// The ordinary object keys are refused because MakeObject skips them before it looks for a
// transform type, so such an entry would never be consulted.
void ContentLoader::RegisterTransformKey(const std::string& key, const Type& type) {
    if (std::find_if(std::begin(kObjectKeys), std::end(kObjectKeys), [&](const char* k) { return key == k; }) !=
            std::end(kObjectKeys) ||
        key.empty())
        throw ArgumentException("\"" + key + "\" cannot be a transform key: an object uses it already");
    // Transform itself is refused too: a key has to choose something other than the plain
    // transform.
    if (!type.DerivesFrom(TypeOf<Transform>()) || &type == TypeOf<Transform>())
        throw ArgumentException("transform key \"" + key + "\": " + type.FullName() +
                                " is not a specialised Transform");
    TransformKeys& keys = Keys();
    std::lock_guard lock(keys.mutex);
    // emplace leaves an existing entry alone and returns it, so the type compared and named below
    // is the one registered earlier.
    auto [it, added] = keys.types.emplace(key, &type);
    if (!added && it->second != &type)
        throw ArgumentException("transform key \"" + key + "\" already chooses " + it->second->FullName());
}

// Null for an unknown key. The lock covers only the search; the result points to the type, not
// into the map, and stays usable after the lock is released.
const Type* ContentLoader::TransformTypeForKey(std::string_view key) {
    TransformKeys& keys = Keys();
    std::lock_guard lock(keys.mutex);
    auto it = keys.types.find(key);
    return it == keys.types.end() ? nullptr : it->second;
}

// Only joins text: "caves/Deep" gives scenes/caves/Deep.json below the content folder. The name is
// checked in Build, before the file is read.
std::string ContentLoader::ScenePath(const std::string& sceneName) const {
    return m_ContentDir + "/scenes/" + sceneName + ".json";
}

// Walks the folder afresh on each call. With Arena.json, Boss.json and caves/Deep.json the index
// of "caves/Deep" is 2, as capitals sort before small letters. A name that is not found gives 0,
// the same as the first scene.
int ContentLoader::SceneBuildIndex(const std::string& sceneName) const {
    // The content's scene list is its scene files in byte-wise order of
    // their names (sub-folders included), so the index is stable per pack.
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    const fs::path root = m_ContentDir + "/scenes";
    // The error_code forms keep a missing or unreadable folder from throwing; the walk just ends
    // and the names found so far are used.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        // generic_string writes "/" on every platform, so names match the form used for scenes.
        // Only the last extension goes: v1.2.json becomes "v1.2".
        std::string rel = fs::relative(it->path(), root, ec).replace_extension().generic_string();
        if (!ec) names.push_back(std::move(rel));
    }
    std::sort(names.begin(), names.end());
    const auto at = std::find(names.begin(), names.end(), sceneName);
    return at == names.end() ? 0 : static_cast<int>(at - names.begin());
}

std::string ContentLoader::ResourcesDir() const { return m_ContentDir + "/resources"; }

std::string ContentLoader::ReadFile(const std::string& path) {
    std::error_code ec;
    // On some platforms a folder can be opened as a stream and fails only when read, so it is
    // turned away first. A missing file passes this test and gets the "cannot open" message below.
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec))
        throw ContentError(path, "", "cannot read the file: it is not a regular file");
    // Binary mode keeps the bytes as they are, without line-end translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path, "", "cannot open the file");
    std::ostringstream s;
    // With an empty file nothing is inserted, which sets the fail bit on s and not on in; the
    // result is an empty string, not an error here.
    s << in.rdbuf();
    if (in.bad()) throw ContentError(path, "", "cannot read the file");
    return s.str();
}

ContentLoadStats ContentLoader::BuildText(const std::string& text, const std::string& file, SceneBuilder& builder,
                                          Transform* parent) {
    // Declared before the TreeBuilder and kept to the end of the call, since the builder's lists
    // hold pointers into this document.
    const json doc = ContentValueReader::ParseText(text, file);
    TreeBuilder tree(file, builder);
    return tree.Build(doc, parent);
}

bool ContentLoader::Build(const std::string& sceneName, SceneBuilder& builder, std::string& error) {
    // Open bundles serve their scenes before the content folder.
    error.clear();
    // There are three outcomes: true means a bundle built the scene, false with an error text
    // means it failed and the folder is not tried, and false with an empty text lets the content
    // folder have its turn. This is why error is cleared first.
    if (AssetBundle::BuildScene(sceneName, builder, error)) {
        // A bundle's scene has no place in the content folder's list; -1 cannot be mistaken for
        // one of its indices.
        builder.SetBuildIndex(-1);
        return true;
    }
    if (!error.empty()) return false;
    const std::string path = ScenePath(sceneName);
    try {
        // Tested before ReadFile, so a refused name opens no file.
        if (!IsContainedPath(sceneName))
            throw ContentError(path, "", "not a scene name");
        // Assigned only when the build succeeds; after a failure or a bundle's scene the earlier
        // numbers remain.
        m_LastStats = BuildText(ReadFile(path), path, builder, nullptr);
        builder.SetBuildIndex(SceneBuildIndex(sceneName));
        return true;
    } catch (const ContentError& e) {
        error = e.what();
    } catch (const std::exception& e) {
        // A ContentError already carries the file in its text and is caught first, being a
        // std::exception too; anything else gets the path put in front here.
        error = path + ": " + e.what();
    }
    return false;
}

}  // namespace engine
