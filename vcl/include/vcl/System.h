// The library's basic text type and the property template that makes a control's
// state read like a field: `EditCounter->Text = IntToStr(n);`.
#pragma once

#include <string>
#include <type_traits>

// Text is UTF-8 throughout the library.
using String = std::string;

// A property of an object: reading calls Get, assigning calls Set. The owner's class
// and the value's type come from the accessors, `T (Owner::*)() const` and
// `void (Owner::*)(const T&)`:
//
//     TProperty<&TForm::GetCaption, &TForm::SetCaption> Caption{this};
//
// It holds only the address of the object it belongs to; assigning one property to
// another copies the value, never that address.
template <class Getter>
struct TGetterOf;
template <class C, class V>
struct TGetterOf<V (C::*)() const> {
    using Owner = C;
    using Value = V;
};

template <auto Get, auto Set>
class TProperty {
    using Owner = typename TGetterOf<decltype(Get)>::Owner;
    using T = typename TGetterOf<decltype(Get)>::Value;
    static_assert(std::is_same_v<decltype(Set), void (Owner::*)(const T&)>,
                  "a setter of the getter's class, taking the getter's type");

public:
    explicit TProperty(Owner* owner) : FOwner(owner) {}
    TProperty(const TProperty&) = delete;

    operator T() const { return (FOwner->*Get)(); }

    TProperty& operator=(const T& value) {
        (FOwner->*Set)(value);
        return *this;
    }
    TProperty& operator=(const TProperty& other) { return *this = static_cast<T>(other); }

    friend bool operator==(const TProperty& property, const T& value) {
        return static_cast<T>(property) == value;
    }

private:
    Owner* const FOwner;
};
