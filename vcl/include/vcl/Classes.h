// Objects, components and event handlers.
#pragma once

#include <vcl/System.h>

#include <Closure.h>

#include <vector>

class TObject {
public:
    virtual ~TObject() = default;
};

// An event handler: an object with one of its member functions that takes the sender.
//
//     Button->OnClick = TNotifyEvent::Bind<&TForm1::Button1Click>(this);
using TNotifyEvent = TClosure<TObject*>;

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
