#pragma once
// The short name of a class, without namespaces: "KeepsakeManager" for
// Kelp::Keepsake::KeepsakeManager. Template arguments stay as they are.
// Used in log lines and for the objects the singletons create.
#include <string>
#include <typeinfo>

namespace Kelp {

std::string shortClassName(const std::type_info& type);

template <class T> std::string shortClassName() {
    return shortClassName(typeid(T));
}

} // namespace Kelp
