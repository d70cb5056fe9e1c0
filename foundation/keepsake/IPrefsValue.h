#pragma once
// What the KeepsakeManager knows of a typed persistent value of any type.
#include <any>
#include <string>

namespace Kelp::Keepsake {

class IPrefsValue {
public:
    virtual ~IPrefsValue() = default;
    // The store key.
    virtual const std::string& Name() const = 0;
    // The value, as a std::any holding the value's type.
    virtual std::any GetValue() = 0;
    // The std::any must hold the value's type; anything else is logged and ignored.
    virtual void SetValue(const std::any& value) = 0;
    virtual void Reset() = 0;
    virtual void Save() = 0;
    virtual void Delete() = 0;
    // The current value's text.
    virtual std::string ToString() = 0;
};

} // namespace Kelp::Keepsake
