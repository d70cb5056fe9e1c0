#pragma once
// Base of the typed persistent values: a value bound to one store key, with
// a default, an in-memory copy and a change notification. T is the value
// type, Y the concrete class (PrefsInt, PrefsString, ...).
//
//   auto coins = PrefsInt::Create("COINS", 0);   // nothing read or written yet
//   int n = coins->Value();                      // first use: default stored if missing
//   coins->SetValue(n + 5);                      // notifies; stored as the save type says
//
// First use (the first read or write of Value): a registered value joins the
// KeepsakeManager under its key; when the key is already registered by
// another value of the same class, this one delegates to it (reads and
// writes go to that root, whose notifications this one repeats). A value on
// its own writes its default to the store when the key is missing and loads
// the stored value.
//
// A write of the value already held does nothing. Otherwise, with the
// Instant save type the store is written at once; with OnPause the manager
// writes it when the application pauses, resumes or quits; with ByMethod only
// KeepsakeManager::Save() (or the value's own Save()) writes it. The save
// type is read from KeepsakeSettings at every change.
//
// Values are made with Create and held by shared_ptr; the manager shares
// the ownership of registered ones for the program's run.
#include <any>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "foundation/Notification.h"
#include "foundation/ShortClassName.h"
#include "foundation/keepsake/IPrefsValue.h"
#include "foundation/keepsake/KeepsakeManager.h"
#include "foundation/keepsake/KeepsakeSettings.h"
#include "foundation/keepsake/PrefsValueText.h"
#include "platform/services/Log.h"
#include "platform/services/Store.h"

namespace Kelp::Keepsake {

template <class T, class Y>
class BasePrefsValue : public IPrefsValue, public std::enable_shared_from_this<BasePrefsValue<T, Y>> {
public:
    using ValueType = T;
    // (key, new value)
    using ChangedNotification = Notification<const std::string&, const T&>;

    // A new Y bound to `name`; nothing is read or written yet.
    static std::shared_ptr<Y> Create(const std::string& name, T defineValue = PrefsValueTraits<T>::zero(),
                                     bool isRegister = true) {
        auto made = std::make_shared<Y>();
        made->Initialize(name, std::move(defineValue), isRegister);
        return made;
    }

    ~BasePrefsValue() override {
        if (root && forwardHandle)
            root->onValueChanged.remove(forwardHandle);
    }

    // The current value (the root's when this value delegates).
    T Value() {
        Define();
        if (root)
            return root->Value();
        return value;
    }

    void SetValue(const T& newValue) {
        Define();
        if (PrefsValueTraits<T>::equal(Value(), newValue))
            return;
        if (root) {
            root->SetValue(newValue);
            return;
        }
        if (KeepsakeSettings::CurrentSaveType() == ESaveType::Instant)
            ValueSetter(newValue);
        value = newValue;
        onValueChanged.raise(name, value);
    }
    // Anything convertible to T ("text" for a PrefsString, ...).
    template <class U>
    requires(std::is_convertible_v<U&&, T> && !std::is_same_v<std::remove_cvref_t<U>, T> &&
             !std::is_same_v<std::remove_cvref_t<U>, std::any>) void SetValue(U&& newValue) {
        SetValue(static_cast<const T&>(T(std::forward<U>(newValue))));
    }

    // Subscribe and unsubscribe through add() / remove().
    ChangedNotification& OnValueChanged() { return onValueChanged; }

    // ---- IPrefsValue
    const std::string& Name() const override { return name; }
    std::any GetValue() override { return std::any(Value()); }
    void SetValue(const std::any& untyped) override {
        if (const T* typed = std::any_cast<T>(&untyped)) {
            SetValue(*typed);
            return;
        }
        engine::Log::error(
            "Keepsake: " + name + " holds a " + shortClassName<T>() + "; a " +
            (untyped.has_value() ? shortClassName(untyped.type()) : std::string("missing value")) +
            " cannot be set");
    }
    // Writes the default to the store; the in-memory value and the
    // subscribers are left alone.
    void Reset() override { ValueSetter(defineValue); }
    // Writes the current value to the store (through the root when this value
    // delegates: it has no copy of its own).
    void Save() override {
        Define();
        if (root) {
            root->Save();
            return;
        }
        ValueSetter(value);
    }
    // Removes the key from the store; the in-memory value stays, so a later
    // Save() writes it again.
    void Delete() override { engine::Store::shared().deleteKey(name); }
    std::string ToString() override { return PrefsValueTraits<T>::text(Value()); }

    // The default written when the key is missing.
    const T& DefineValue() const { return defineValue; }
    // The registered value this one delegates to, if any.
    bool HasRoot() const { return root != nullptr; }

protected:
    BasePrefsValue() : defineValue(PrefsValueTraits<T>::zero()), value(PrefsValueTraits<T>::zero()) {}

    // Sets key, default and registration once; later calls are ignored.
    void Initialize(const std::string& key, T define, bool registerValue) {
        if (isInited)
            return;
        name = key;
        defineValue = std::move(define);
        isRegister = registerValue;
        isDefined = false;
        isInited = true;
    }

    // True when the store has the key.
    virtual bool ValueChecker() { return engine::Store::shared().hasKey(name); }
    // Reads T from the store under Name.
    virtual T ValueGetter() = 0;
    // Writes T to the store under Name; returns the value written.
    virtual T ValueSetter(const T& v) = 0;

private:
    void Define() {
        if (isDefined)
            return;
        isDefined = true;
        if (!manager)
            manager = KeepsakeManager::Instance();
        if (isRegister) {
            if (!manager) {
                engine::Log::error("Keepsake: no KeepsakeManager; " + name + " works on its own");
            } else if (manager->HasPrefsValue(name)) {
                if (auto registered = manager->template GetPrefsValueAs<Y>(name)) {
                    root = registered;
                    forwardHandle =
                        root->onValueChanged.add([this](const std::string& key, const T& changed) {
                            onValueChanged.raise(key, changed);
                        });
                }
            } else if (auto self = this->weak_from_this().lock()) {
                manager->RegisterPrefsValue(self);
            } else {
                engine::Log::error("Keepsake: " + name +
                                   " was not made with Create and cannot be registered; it works on its own");
            }
        }
        if (!root) {
            if (!ValueChecker())
                ValueSetter(defineValue);
            value = ValueGetter();
        }
    }

    std::shared_ptr<BasePrefsValue> root;
    int forwardHandle = 0;
    bool isDefined = false;
    bool isInited = false;
    bool isRegister = false;
    T defineValue;
    T value;
    ChangedNotification onValueChanged;
    std::string name;

    static inline engine::Ref<KeepsakeManager> manager;
};

} // namespace Kelp::Keepsake
