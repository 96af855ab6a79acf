/*
 * Calls a reflected method through its stored caller and builds the exceptions for calls that
 * don't fit. Invoke checks nothing itself; target and argument go straight to the caller. The
 * detail helpers never return: each throws InvalidCastException with the expected type and what
 * was given instead.
 */
#include "engine/core/reflect/TypeMethod.h"

#include "engine/core/object/Object.h"
#include "engine/core/reflect/Type.h"
#include "engine/core/reflect/TypeBuilder.h"
#include "engine/core/errors/Exceptions.h"

namespace engine {

ArgKind ArgKindOf(const MethodArg& arg) {
    // The numbers are positions in the MethodArg variant, so reordering its alternatives means
    // changing these cases too. For example, a std::string argument has index 4 and gives Text. An
    // empty argument, index 0, falls to the default.
    switch (arg.index()) {
        case 1: return ArgKind::Bool;
        case 2: return ArgKind::Int;
        case 3: return ArgKind::Float;
        case 4: return ArgKind::Text;
        case 5: return ArgKind::Object;
        case 6: return ArgKind::Value;
        default: return ArgKind::None;
    }
}

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "none";
        case ArgKind::Bool: return "bool";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::Text: return "text";
        case ArgKind::Object: return "object";
        case ArgKind::Value: return "value";
    }
    return "?";
}

Method::Method(std::string name, ArgKind arg, const Type* argType, const Type* declaringType, Caller caller)
    : m_Name(std::move(name)), m_Arg(arg), m_ArgType(argType), m_DeclaringType(declaringType),
      m_Caller(std::move(caller)) {}

std::any Method::Invoke(Object* target, const MethodArg& arg) const { return m_Caller(target, arg); }

namespace detail {

void ThrowArgumentMismatch(const char* expected, const MethodArg& arg) {
    throw InvalidCastException(std::string("method argument must be ") + expected + ", not " +
                               ArgKindName(ArgKindOf(arg)));
}

void ThrowValueArgumentMismatch(const Type* expected, const MethodArg& arg) {
    const auto* v = std::get_if<ValueArg>(&arg);
    // Covers an argument that isn't a ValueArg at all, such as an int. This call throws, so v is
    // non-null below.
    if (!v) ThrowArgumentMismatch(expected->FullName().c_str(), arg);
    throw InvalidCastException("method argument must be a " + expected->FullName() + ", not a " +
                               (v->type ? v->type->FullName() : std::string("value of no registered type")));
}

void ThrowTargetMismatch(const Type* expected, Object* target) {
    // Null is handled first because the next step calls GetType on the target. An object whose
    // type is null is still reported, as "(unregistered)".
    if (!target) throw InvalidCastException("method of " + expected->FullName() + " called without a target");
    const Type* actual = target->GetType();
    throw InvalidCastException("method of " + expected->FullName() + " called on an object of type " +
                               (actual ? actual->FullName() : std::string("(unregistered)")));
}

// The given object must not be null, as it is dereferenced at once.
void ThrowObjectArgumentMismatch(const Type* expected, Object* given) {
    const Type* actual = given->GetType();
    throw InvalidCastException("method argument must be a " + expected->FullName() + ", not a " +
                               (actual ? actual->FullName() : std::string("(unregistered)")));
}

}  // namespace detail
}  // namespace engine
