#pragma once
// Declaring the fields of a JSON record: which JSON key goes with which
// member, in declaration order. This header is all a record's own header
// needs; the units that write or read records include
// platform/services/JsonRecord.h (which brings in the JSON library).
//
// Inside the record:
//
//   struct LevelNameAndScale {
//       std::string name;
//       float scale = 1.f;
//       ORBIT_JSON_FIELDS(LevelNameAndScale, name, scale)   // key = member name
//   };
//
// or, when a key differs from the member's name:
//
//   static constexpr auto jsonFields() {
//       return std::make_tuple(engine::field("name", &LevelNameAndScale::name),
//                              engine::field("scale", &LevelNameAndScale::scale));
//   }
//
// Field types: bool, integers (int, int64_t, ...), float, double,
// std::string, enums (as their integer value), nested records, and
// std::vector of any of these (vectors of vectors too). Records must be
// default-constructible.
#include <string>
#include <tuple>
#include <vector>

namespace engine {

template <class C, class M> struct JsonField {
    const char* key;
    M C::*member;
};

template <class C, class M> constexpr JsonField<C, M> field(const char* key, M C::*member) {
    return {key, member};
}

template <class T>
concept JsonRecord = requires {
    T::jsonFields();
};

} // namespace engine

// ORBIT_JSON_FIELDS(Type, member1, member2, ...): declares the record's
// fields inside its body, each under the key spelled like the member.
#define ORBIT_JSON_PARENS ()
#define ORBIT_JSON_EXPAND(...)                                                                               \
    ORBIT_JSON_EXPAND3(ORBIT_JSON_EXPAND3(ORBIT_JSON_EXPAND3(ORBIT_JSON_EXPAND3(__VA_ARGS__))))
#define ORBIT_JSON_EXPAND3(...)                                                                              \
    ORBIT_JSON_EXPAND2(ORBIT_JSON_EXPAND2(ORBIT_JSON_EXPAND2(ORBIT_JSON_EXPAND2(__VA_ARGS__))))
#define ORBIT_JSON_EXPAND2(...)                                                                              \
    ORBIT_JSON_EXPAND1(ORBIT_JSON_EXPAND1(ORBIT_JSON_EXPAND1(ORBIT_JSON_EXPAND1(__VA_ARGS__))))
#define ORBIT_JSON_EXPAND1(...) __VA_ARGS__
#define ORBIT_JSON_FOR_EACH(macro, ...)                                                                      \
    __VA_OPT__(ORBIT_JSON_EXPAND(ORBIT_JSON_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define ORBIT_JSON_FOR_EACH_HELPER(macro, a1, ...)                                                           \
    macro(a1) __VA_OPT__(, ORBIT_JSON_FOR_EACH_AGAIN ORBIT_JSON_PARENS(macro, __VA_ARGS__))
#define ORBIT_JSON_FOR_EACH_AGAIN() ORBIT_JSON_FOR_EACH_HELPER
#define ORBIT_JSON_FIELD_OF(member) ::engine::field(#member, &OrbitJsonSelf::member)
#define ORBIT_JSON_FIELDS(Type, ...)                                                                         \
    static constexpr auto jsonFields() {                                                                     \
        using OrbitJsonSelf = Type;                                                                          \
        return std::make_tuple(ORBIT_JSON_FOR_EACH(ORBIT_JSON_FIELD_OF, __VA_ARGS__));                       \
    }
