// An object together with one of its member functions that takes no arguments and
// returns nothing, the C++ form of a VCL closure:
//
//     timer->FOnTimer = TBoundHandler::Bind<&TForm1::TimerTick>(this);
//
// The member function is fixed at compile time, so the handler is two pointers with
// no heap behind it, and calling it costs one indirect call. Unset by default.
#pragma once

#include <type_traits>

class TBoundHandler {
public:
    TBoundHandler() = default;

    template <auto Method, class T>
    static TBoundHandler Bind(T* object) {
        // Kept as a pointer to the class that declares the method, so that the call
        // needs no conversion.
        using Class = typename MethodOf<decltype(Method)>::Class;
        static_assert(std::is_base_of_v<Class, T>, "a member function of the object's class");
        TBoundHandler handler;
        handler.object_ = static_cast<Class*>(object);
        handler.call_ = [](void* target) { (static_cast<Class*>(target)->*Method)(); };
        return handler;
    }

    explicit operator bool() const { return call_ != nullptr; }

    // Calls the member function on the object; only when set.
    void operator()() const { call_(object_); }

private:
    template <class M>
    struct MethodOf;  // only for member functions with no arguments and no result
    template <class C>
    struct MethodOf<void (C::*)()> {
        using Class = C;
    };
    template <class C>
    struct MethodOf<void (C::*)() noexcept> {
        using Class = C;
    };

    void* object_ = nullptr;
    void (*call_)(void*) = nullptr;
};
