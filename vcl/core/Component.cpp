/*
 * Keeps the tree of owners and owned components. An owner lists what it owns in order of creation
 * and deletes it newest first, marking each subtree as going before the first delete in it.
 */
#include "HandOver.h"

#include <vcl/Classes.h>
#include <vcl/SysUtils.h>

#include <algorithm>

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {
    if (FOwner) FOwner->FComponents.push_back(this);
}

TComponent::~TComponent() {
    // Finds the list empty where a derived destructor has called this already, as TForm's does
    // while its window still exists.
    DestroyComponents();
    vcl::THandOver::Instance().Forget(this);
    if (FOwner) std::erase(FOwner->FComponents, this);
}

TComponent* TComponent::FindComponent(const String& AName) const {
    for (TComponent* component : FComponents)
        if (SameText(component->Name, AName)) return component;
    return nullptr;
}

void TComponent::DestroyComponents() {
    // Each leaves the list as it is destroyed; the newest goes first.
    while (!FComponents.empty()) {
        TComponent* component = FComponents.back();
        component->Destroying();
        delete component;
    }
}

void TComponent::Destroying() {
    // Without recursion: ownership may run deep.
    std::vector<TComponent*> marking{this};
    while (!marking.empty()) {
        TComponent* component = marking.back();
        marking.pop_back();
        // Marked before, as in a nested delete: its subtree is not walked again.
        if (component->FDestroying) continue;
        component->FDestroying = true;
        marking.insert(marking.end(), component->FComponents.begin(), component->FComponents.end());
    }
}
