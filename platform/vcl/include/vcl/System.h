// The library's basic text type and the property template that makes a control's
// state read like a field: `EditCounter->Text = IntToStr(n);`.
#pragma once

#include <string>

// Text is UTF-8 throughout the library.
using String = std::string;

// A property of an object: reading calls Get, assigning calls Set. It holds only the
// address of the object it belongs to; assigning one property to another copies the
// value, never that address.
template <class Owner, class T, T (Owner::*Get)() const, void (Owner::*Set)(const T&)>
class TProperty {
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
