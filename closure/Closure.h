// An object together with one of its member functions, the C++ form of a VCL closure:
//
//     timer->FOnTimer = TClosure<>::Bind<&TForm1::TimerTick>(this);            // void ()
//     Button->OnClick = TClosure<TObject*>::Bind<&TForm1::Button1Click>(this);  // void (TObject*)
//
// The member function is fixed at compile time, so a closure is two pointers with no
// heap behind it, and calling it costs one indirect call. Unset by default; copies
// call the same object.
#pragma once

#include <type_traits>

// The class that declares a member function returning nothing, and its arguments.
template <class Method>
struct TMethodOf;
template <class C, class... Args>
struct TMethodOf<void (C::*)(Args...)> {
    using Class = C;
};
template <class C, class... Args>
struct TMethodOf<void (C::*)(Args...) noexcept> {
    using Class = C;
};

template <class... Args>
class TClosure {
public:
    using Thunk = void (*)(void* object, Args... args);

    TClosure() = default;
    TClosure(void* object, Thunk call) : FObject(object), FCall(call) {}

    template <auto Method, class T>
    static TClosure Bind(T* object) {
        // Kept as a pointer to the class that declares the method, so that the call
        // needs no conversion.
        using Class = typename TMethodOf<decltype(Method)>::Class;
        static_assert(std::is_base_of_v<Class, T>, "a member function of the object's class");
        static_assert(std::is_invocable_v<decltype(Method), Class*, Args...>, "a member function taking these arguments");
        return TClosure(static_cast<Class*>(object), [](void* target, Args... args) {
            (static_cast<Class*>(target)->*Method)(args...);
        });
    }

    explicit operator bool() const { return FCall != nullptr; }

    // Calls the member function on the object; only when set.
    void operator()(Args... args) const { FCall(FObject, args...); }

private:
    void* FObject = nullptr;
    Thunk FCall = nullptr;
};
