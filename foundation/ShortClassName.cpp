/*
 * Turns a type's runtime name into its unqualified class name by demangling it and cutting the
 * enclosing scopes, falling back to the raw name if demangling fails.
 */
#include "foundation/ShortClassName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Kelp {

std::string shortClassName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string full = (status == 0 && demangled) ? std::string(demangled.get()) : std::string(type.name());
    // Cut after the last "::" that is not inside template arguments.
    int depth = 0;
    // Stays 0 without a scope, which keeps the whole name; "a::Box<b::Item>" gives 3, hence
    // "Box<b::Item>".
    std::size_t start = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        char c = full[i];
        if (c == '<' || c == '(')
            ++depth;
        else if (c == '>' || c == ')')
            --depth;
        else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return full.substr(start);
}

} // namespace Kelp
