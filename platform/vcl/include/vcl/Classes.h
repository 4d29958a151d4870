// Objects, components and event handlers.
#pragma once

#include <vcl/System.h>

#include <vector>

class TObject {
public:
    virtual ~TObject() = default;
};

// An object together with one of its member functions that takes the sender, the
// C++ form of a VCL event handler:
//
//     Button->OnClick = TNotifyEvent::Bind<&TForm1::Button1Click>(this);
//
// Two pointers, no heap. Unset by default.
class TNotifyEvent {
public:
    using Thunk = void (*)(void* object, TObject* Sender);

    TNotifyEvent() = default;
    TNotifyEvent(void* object, Thunk call) : FObject(object), FCall(call) {}

    template <auto Method, class T>
    static TNotifyEvent Bind(T* object) {
        using Class = typename MethodOf<decltype(Method)>::Class;
        return TNotifyEvent(static_cast<Class*>(object), [](void* target, TObject* sender) {
            (static_cast<Class*>(target)->*Method)(sender);
        });
    }

    explicit operator bool() const { return FCall != nullptr; }

    // Calls the handler with the sender; only when set.
    void operator()(TObject* Sender) const { FCall(FObject, Sender); }

private:
    template <class M>
    struct MethodOf;  // member functions taking the sender, returning nothing
    template <class C>
    struct MethodOf<void (C::*)(TObject*)> {
        using Class = C;
    };

    void* FObject = nullptr;
    Thunk FCall = nullptr;
};

// A component belongs to its owner, which destroys it: newest first, before the
// owner itself goes. Components are made and destroyed on the window's thread.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    // Destroys what it owns, leaves its owner, and drops calls still queued for it.
    ~TComponent() override;

    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int Index) const { return FComponents.at(static_cast<std::size_t>(Index)); }
    // The owned component of that name (ignoring case), or nullptr.
    TComponent* FindComponent(const String& AName) const;

    // Destroys every owned component, newest first.
    void DestroyComponents();

    // True once this component's owner, or one above it, has begun to destroy it:
    // from then on nothing queued for it runs.
    bool IsDestroying() const { return FDestroying; }

    String Name;

protected:
    // Marks this component and everything it owns as being destroyed.
    void Destroying();

private:
    TComponent* FOwner;
    std::vector<TComponent*> FComponents;
    bool FDestroying = false;
};
