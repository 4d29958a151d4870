// What a form publishes to its design: the fields that hold its controls and the
// handlers its events name, each by name, in a small table.
//
//     class TForm1 : public TForm {
//     public:  // published
//         TEdit* EditCounter = nullptr;
//         TButton* Button1 = nullptr;
//         void Button1Click(TObject* Sender);
//         explicit TForm1(TComponent* Owner);
//     private:
//         TBindPublished FBindPublished{this};  // the last member
//     };
//
//     const TPublished Unit1Published{"TForm1",
//         {TPublished::Field<&TForm1::EditCounter>("EditCounter"),
//          TPublished::Field<&TForm1::Button1>("Button1")},
//         {TPublished::Handler<&TForm1::Button1Click>("Button1Click")}};
//
//     TForm1::TForm1(TComponent* Owner) : TForm(Owner, Unit1Published) { ... }
//
// The rule of binding: the base constructor reads the design, checks it against the
// table and connects the handlers, but writes no field: the derived class's members
// do not exist yet, and their initialisers would overwrite what it wrote. The fields
// are filled by the TBindPublished member, which must be the last member of the
// class, so that every field before it has been initialised and the constructor's
// body finds them bound. Application->CreateForm checks that every field holds its
// control and throws when one does not.
#pragma once

#include <vcl/Forms.h>

#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

struct TPublishedField {
    const char* Name;
    bool (*Accepts)(TComponent* component);  // of the field's class, or derived from it
    void (*Bind)(TForm* form, TComponent* component);
    TComponent* (*Read)(TForm* form);
};

struct TPublishedHandler {
    const char* Name;
    TNotifyEvent::Thunk Call;  // with the form, as a TForm*, for the object
};

class TPublished {
public:
    // ClassName: the form's class, which names its resource and the design's root.
    TPublished(String ClassName, std::initializer_list<TPublishedField> Fields,
               std::initializer_list<TPublishedHandler> Handlers)
        : FClassName(std::move(ClassName)), FFields(Fields), FHandlers(Handlers) {}

    template <auto Member>
    static TPublishedField Field(const char* Name);

    template <auto Method>
    static TPublishedHandler Handler(const char* Name);

    const String& ClassName() const { return FClassName; }
    const std::vector<TPublishedField>& Fields() const { return FFields; }
    const std::vector<TPublishedHandler>& Handlers() const { return FHandlers; }

private:
    template <class M>
    struct FieldOf;
    template <class F, class C>
    struct FieldOf<C* F::*> {
        using Form = F;
        using Class = C;
    };
    template <class M>
    struct HandlerOf;
    template <class F>
    struct HandlerOf<void (F::*)(TObject*)> {
        using Form = F;
    };

    String FClassName;
    std::vector<TPublishedField> FFields;
    std::vector<TPublishedHandler> FHandlers;
};

// Fills the published fields of the form it is a member of; see the rule above.
class TBindPublished {
public:
    explicit TBindPublished(TForm* form);
    TBindPublished(const TBindPublished&) = delete;
    TBindPublished& operator=(const TBindPublished&) = delete;
};

template <auto Member>
TPublishedField TPublished::Field(const char* Name) {
    using Form = typename FieldOf<decltype(Member)>::Form;
    using Class = typename FieldOf<decltype(Member)>::Class;
    static_assert(std::is_base_of_v<TForm, Form>, "a field of a form");
    static_assert(std::is_base_of_v<TComponent, Class>, "a field that holds a component");
    return {Name,
            [](TComponent* component) { return dynamic_cast<Class*>(component) != nullptr; },
            [](TForm* form, TComponent* component) {
                static_cast<Form*>(form)->*Member = static_cast<Class*>(component);
            },
            [](TForm* form) -> TComponent* { return static_cast<Form*>(form)->*Member; }};
}

template <auto Method>
TPublishedHandler TPublished::Handler(const char* Name) {
    using Form = typename HandlerOf<decltype(Method)>::Form;
    static_assert(std::is_base_of_v<TForm, Form>, "a handler of a form");
    return {Name, [](void* form, TObject* sender) {
                (static_cast<Form*>(static_cast<TForm*>(form))->*Method)(sender);
            }};
}
