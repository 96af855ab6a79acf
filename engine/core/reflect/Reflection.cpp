/*
 * Keeps the single table of reflected types and answers lookups by C++ type, full name and short
 * name. TypeOf calls Obtain, which enters a blank entry first and then runs the type's
 * description, so types that refer to each other find an entry instead of recursing forever. When
 * the outermost description returns, Complete derives names and inherited fields and publishes the
 * named kinds. Entries are never removed, so Type pointers stay valid.
 */
#include "engine/core/reflect/Reflection.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "engine/core/app/Log.h"

namespace engine {
namespace {

// The registry's tables. Function-local so that registration during static
// initialisation (BD_REGISTER_TYPE) finds them constructed.
struct Registry {
    // Describing a std::vector<float> calls TypeOf<float> while this lock is held; a plain mutex
    // would deadlock there.
    std::recursive_mutex mutex;                                   // registration may nest
    std::vector<std::unique_ptr<Type>> owned;                     // every entry, in registration order
    std::unordered_map<std::type_index, Type*> byCpp;             // C++ type -> entry
    std::unordered_map<std::string, const Type*> byFullName;      // named kinds only
    std::unordered_map<std::string, std::vector<const Type*>> byShortName;
    std::vector<const Type*> named;                               // named kinds, registration order
    std::vector<Type*> pending;                                   // described, not yet completed
    int depth = 0;                                                // nesting of Describe calls
};

Registry& R() {
    static Registry* r = new Registry();  // never destroyed: types outlive every static
    return *r;
}

// Scalars, lists, references and bound events are left out, so they are reached by C++ type only.
bool IsNamedKind(TypeKind k) {
    return k == TypeKind::Class || k == TypeKind::Record || k == TypeKind::Interface ||
           k == TypeKind::EngineValue || k == TypeKind::DateTime || k == TypeKind::Enum;
}

// "a.b.C" -> "a::b::C"; names with "::" stay as they are.
std::string NormalizeName(std::string_view name) {
    std::string out;
    out.reserve(name.size() + 4);
    for (char c : name) {
        if (c == '.')
            out += "::";
        else
            out += c;
    }
    return out;
}

// Position of the last "::" outside template brackets, or npos.
size_t LastScope(const std::string& name) {
    // For "a::Box<b::C>" this gives 1, the separator after "a"; the one inside the brackets is
    // skipped.
    int depth = 0;
    size_t last = std::string::npos;
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        const char c = name[i];
        if (c == '<' || c == '(') ++depth;
        else if (c == '>' || c == ')') --depth;
        else if (depth == 0 && c == ':' && name[i + 1] == ':') {
            last = i;
            ++i;
        }
    }
    return last;
}

}  // namespace

std::string Reflection::CppName(const std::type_info& info) {
    int status = 0;
    // Given no buffer, the call allocates one with malloc, hence std::free once the text is
    // copied. If it fails, the raw type name is used.
    char* demangled = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && demangled) ? demangled : info.name();
    std::free(demangled);
    return out;
}


const Type* Reflection::Obtain(const std::type_info& info, void (*describe)(Type&)) {
    Registry& r = R();
    std::lock_guard lock(r.mutex);
    auto it = r.byCpp.find(std::type_index(info));
    if (it != r.byCpp.end()) return it->second;
    r.owned.push_back(std::unique_ptr<Type>(new Type()));
    Type* t = r.owned.back().get();
    t->m_CppType = &info;
    // Ids start at 1, because the entry is already in the list when it is counted.
    t->m_Id = static_cast<int>(r.owned.size());
    r.byCpp.emplace(std::type_index(info), t);
    r.pending.push_back(t);
    ++r.depth;
    describe(*t);
    // Nested descriptions only queue their entries. For a list of Vector3 the depth goes 1, 2, 1,
    // 0, and both are completed at 0.
    if (--r.depth == 0) {
        std::vector<Type*> pending;
        pending.swap(r.pending);
        for (Type* p : pending) Complete(p);
    }
    return t;
}

// Completes a described entry once every nested description has finished:
// its bases are complete first, then its inherited field list is built and
// it is entered under its names.
void Reflection::Complete(Type* t) {
    Registry& r = R();
    // A base may be completed early through a derived type and then come up again in the pending
    // list.
    if (t->m_Complete) return;
    if (t->m_Base) Complete(const_cast<Type*>(t->m_Base));
    // "a::b::Unit" splits at 4 into the namespace "a::b" and the short name "Unit".
    const size_t scope = LastScope(t->m_FullName);
    if (scope == std::string::npos) {
        t->m_ShortName = t->m_FullName;
        t->m_Namespace.clear();
    } else {
        t->m_ShortName = t->m_FullName.substr(scope + 2);
        t->m_Namespace = t->m_FullName.substr(0, scope);
    }
    t->m_AllFields.clear();
    if (t->m_Base) {
        // Inherited fields expect a base pointer, so each is wrapped to convert the derived one
        // first. The base's list already holds its own ancestors' fields, so one level is enough.
        auto toBase = t->m_ToBase;
        std::function<void*(void*)> up = [toBase](void* p) { return toBase(p); };
        for (const Field& f : t->m_Base->AllFields()) t->m_AllFields.push_back(f.Rebased(up));
    }
    for (const Field& f : t->m_Fields) t->m_AllFields.push_back(f);
    t->m_Complete = true;
    if (!IsNamedKind(t->m_Kind)) return;
    auto [slot, added] = r.byFullName.emplace(t->m_FullName, t);
    if (!added) {
        // The first type keeps the name; the second stays reachable by C++ type, but its other
        // names are not entered either.
        Log::Error("reflection: two types are registered as " + t->m_FullName + "; the second is not found by name");
        return;
    }
    r.byShortName[t->m_ShortName].push_back(t);
    r.named.push_back(t);
    // Second names go into the full-name table only, so NamedTypes still lists the type once.
    for (const std::string& other : t->m_OtherNames) {
        auto [at, free] = r.byFullName.emplace(NormalizeName(other), t);
        if (!free && at->second != t)
            Log::Error("reflection: " + other + " already names " + at->second->m_FullName + "; it is not a second name of " +
                       t->m_FullName);
    }
}

// A nested TypeOf sees false while its type is still being described, and then leaves its cache
// empty.
bool Reflection::IsComplete(const Type* type) {
    std::lock_guard lock(R().mutex);
    return type->m_Complete;
}

const Type* Reflection::FindByFullName(std::string_view fullName) {
    Registry& r = R();
    std::lock_guard lock(r.mutex);
    auto it = r.byFullName.find(NormalizeName(fullName));
    return it == r.byFullName.end() ? nullptr : it->second;
}

const Type* Reflection::FindType(std::string_view name) {
    if (name.empty()) return nullptr;
    const std::string n = NormalizeName(name);
    if (n.find("::") != std::string::npos) return FindByFullName(n);
    Registry& r = R();
    std::lock_guard lock(r.mutex);
    for (const std::string& candidate : {"engine::" + n, n, "Zestrun::" + n}) {
        auto it = r.byFullName.find(candidate);
        if (it != r.byFullName.end()) return it->second;
    }
    auto it = r.byShortName.find(n);
    if (it == r.byShortName.end()) return nullptr;
    const Type* found = nullptr;
    // A "Unit" in namespace a alone is found; with another in b the answer is null.
    for (const Type* t : it->second) {
        if (t->Namespace().empty() || t->Namespace() == "engine" || t->Namespace() == "Zestrun") continue;
        if (found) return nullptr;  // ambiguous among the other namespaces
        found = t;
    }
    return found;
}

const Type* Reflection::FindByCppType(const std::type_info& info) {
    Registry& r = R();
    std::lock_guard lock(r.mutex);
    auto it = r.byCpp.find(std::type_index(info));
    return it == r.byCpp.end() ? nullptr : it->second;
}

const Type* Reflection::RuntimeType(const Object* object) {
    if (!object) return nullptr;
    if (const Type* t = object->GetType()) return t;
    // typeid on the dereferenced object gives its most derived class; this only looks up and
    // registers nothing.
    return FindByCppType(typeid(*object));
}

std::vector<const Type*> Reflection::NamedTypes() {
    Registry& r = R();
    std::lock_guard lock(r.mutex);
    // The copy is made under the lock, so callers can walk it while more types register.
    return r.named;
}

}  // namespace engine
