// Named writes of non-public fields, for the developer tools. Each component type lists the fields it lets
// be written (a small table per type) and names its base type, so a lookup can walk up the chain.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/core/component.h"

namespace Korvane {

using FieldValue = std::variant<int, float, bool, std::string>;

struct FieldInfo {
    std::string typeName;
    std::string name;
    std::function<void(Engine::Component&, const FieldValue&)> set;
    std::function<FieldValue(const Engine::Component&)> get;
};

class ReflectionExtensions {
public:
    // `baseType` empty for a type whose base lists no fields.
    static void RegisterType(std::string typeName, std::string baseType);
    template <class T, class F>
    static void RegisterField(std::string typeName, std::string fieldName, F T::*member) {
        static_assert(std::is_same_v<F, int> || std::is_same_v<F, float> || std::is_same_v<F, bool> ||
                          std::is_same_v<F, std::string>,
                      "only int, float, bool and string fields can be written by name");
        FieldInfo info;
        info.typeName = typeName;
        info.name = fieldName;
        info.set = [member](Engine::Component& c, const FieldValue& v) {
            if (auto* t = dynamic_cast<T*>(&c)) t->*member = Convert<F>(v);
        };
        info.get = [member](const Engine::Component& c) -> FieldValue {
            auto* t = dynamic_cast<const T*>(&c);
            return t ? FieldValue(t->*member) : FieldValue();
        };
        AddField(std::move(info));
    }

    // Searched on the type and then on each base type in turn; null when none has it.
    static const FieldInfo* GetPrivateField(std::string_view typeName, std::string_view fieldName);
    static const FieldInfo* GetPrivateField(const Engine::Component& object, std::string_view fieldName);
    // Does nothing when the field is not found.
    static void SetPrivateFieldValue(Engine::Component& object, std::string_view fieldName, const FieldValue& value);

private:
    static void AddField(FieldInfo info);
    template <class F>
    static F Convert(const FieldValue& v) {
        return std::visit(
            [](const auto& x) -> F {
                using X = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<F, std::string>) {
                    if constexpr (std::is_same_v<X, std::string>) return x;
                    else return std::to_string(x);
                } else if constexpr (std::is_same_v<X, std::string>) {
                    return F{};
                } else {
                    return static_cast<F>(x);
                }
            },
            v);
    }
};

}  // namespace Korvane
