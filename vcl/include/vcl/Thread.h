// Handing work to the window's thread.
#pragma once

#include <vcl/Classes.h>

#include <type_traits>

class TThread {
public:
    // Runs component->Method() on the window's thread, later, from any thread:
    //
    //     TThread::Queue<&TForm1::IncrementCounter>(this);
    //
    // Never waits for the window's thread (the queue's lock is held only to add a
    // call or to take them all). A burst of calls costs one wake-up of the event
    // loop, and a steady stream is delivered in one batch a display frame (16 ms), so
    // the window repaints once a frame, not once a call, and an edit written by the
    // calls of a batch shows its last text once; every call runs, in the order
    // queued; the queue reuses its storage, so a steady stream allocates nothing per
    // call, and calls of one method on one component in a row take the room of one,
    // however long the window's thread is held up. Calls for a component that is
    // destroyed, or whose destruction has begun, are dropped. The caller stops
    // queuing before the component goes (as a form stops its timer in its destructor).
    // An exception from Method is shown with Application->ShowException.
    template <auto Method, class T>
    static void Queue(T* component);

    // Drops the calls still queued for the component. Window's thread only.
    static void RemoveQueuedEvents(TComponent* component);

private:
    using Call = void (*)(TComponent* component);
    static void Queue(TComponent* component, Call call);
};

// Runs every call queued so far, at once, on the window's thread (which it must be
// called on), without waiting for the next frame.
void CheckSynchronize();

template <auto Method, class T>
void TThread::Queue(T* component) {
    using Class = typename TMethodOf<decltype(Method)>::Class;
    static_assert(std::is_base_of_v<TComponent, T> && std::is_base_of_v<Class, T>,
                  "a method of the component");
    static_assert(std::is_invocable_v<decltype(Method), Class*>, "a method taking no arguments");
    Queue(static_cast<TComponent*>(component), [](TComponent* target) {
        (static_cast<Class*>(static_cast<T*>(target))->*Method)();
    });
}
