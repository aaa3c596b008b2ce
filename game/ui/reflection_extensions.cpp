/*
 * Keeps one process-wide table from type name to base name and field accessors, which lookups
 * climb from a type towards its bases. RegisterType and AddField both create a missing entry, so
 * they may run in either order for a type. A returned FieldInfo points into that type's vector, so
 * adding another field to the type can invalidate it.
 */
#include "game/ui/reflection_extensions.h"

#include <map>
#include <vector>

namespace Korvane {
namespace {

struct TypeEntry {
    std::string base;
    std::vector<FieldInfo> fields;
};

// Built on the first call, so registrations made during static initialisation work in any order.
// The transparent std::less<> lets find take a string_view without making a string.
std::map<std::string, TypeEntry, std::less<>>& Types() {
    static std::map<std::string, TypeEntry, std::less<>> types;
    return types;
}

}  // namespace

void ReflectionExtensions::RegisterType(std::string typeName, std::string baseType) { Types()[std::move(typeName)].base = std::move(baseType); }

void ReflectionExtensions::AddField(FieldInfo info) {
    auto& fields = Types()[info.typeName].fields;
    // A name registered twice for one type replaces the earlier accessors, so the latest
    // registration wins.
    for (auto& f : fields) {
        if (f.name == info.name) {
            f = std::move(info);
            return;
        }
    }
    fields.push_back(std::move(info));
}

const FieldInfo* ReflectionExtensions::GetPrivateField(std::string_view typeName, std::string_view fieldName) {
    auto& types = Types();
    // Bounded walk: a cycle in the registered bases cannot hang the lookup.
    for (int depth = 0; depth < 32 && !typeName.empty(); ++depth) {
        auto it = types.find(typeName);
        if (it == types.end()) return nullptr;
        for (auto& f : it->second.fields)
            if (f.name == fieldName) return &f;
        typeName = it->second.base;
    }
    return nullptr;
}

const FieldInfo* ReflectionExtensions::GetPrivateField(const Engine::Component& object, std::string_view fieldName) {
    return GetPrivateField(object.TypeName(), fieldName);
}

void ReflectionExtensions::SetPrivateFieldValue(Engine::Component& object, std::string_view fieldName, const FieldValue& value) {
    if (const FieldInfo* f = GetPrivateField(object, fieldName)) f->set(object, value);
}

}  // namespace Korvane
