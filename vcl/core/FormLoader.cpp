/*
 * Turns the design stored for a form class into controls and property values on a live form.
 * LoadFormDesign reads the resource into a tree of objects, applies the root's properties to the
 * form, then creates the child controls one by one and applies theirs through tables that pair a
 * property name with a function. Those functions check the kind and range of the value before
 * assigning it, and report faults through a shared context that knows the source. References
 * between controls are collected on the way and resolved after the last control exists; matching
 * controls to published fields comes last. A fault throws midway, and what was applied until then
 * is not undone.
 */
#include "FormLoader.h"

#include "Backend.h"
#include "FormFile.h"
#include "FormState.h"

#include <vcl/StdCtrls.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <vector>
#include <utility>

namespace vcl {
namespace {

// A property that names another object of the design, which may come later in it:
// resolved once every object is made.
struct TReference {
    // Points at a control the form already owns, so the reference must be resolved while the form
    // still holds it.
    TLabel* Label;
    TFormValue Name;
};

// Where the design is read from, for messages, and what it binds to.
struct TContext {
    String Source;
    // Held by reference, like the form and the reference list, so a context must not outlive the
    // call that builds it. Functions taking it as const can still change the form and append to
    // References, since constness does not reach through a reference member.
    const TPublished& Published;
    TForm& Form;
    std::vector<TReference>& References;

    // Being noreturn lets the value readers below end in a call to it without a return statement.
    [[noreturn]] void Fail(TFormPosition where, const String& what) const {
        throw Exception(FormFileMessage(Source, where, what));
    }
};

// --- Values of the kinds that properties take ------------------------------------

int IntValue(const TContext& context, const TFormProperty& property) {
    const TFormValue& value = property.Value;
    if (value.Kind != TFormValueKind::Integer)
        context.Fail(value.Where, property.Name + " takes an integer");
    // The parsed number has 64 bits: 3000000000 fits there but exceeds the 2147483647 of a 32-bit
    // int, and the cast below would silently change it.
    if (value.Integer < std::numeric_limits<int>::min() || value.Integer > std::numeric_limits<int>::max())
        context.Fail(value.Where, property.Name + " is out of range");
    return static_cast<int>(value.Integer);
}

String StringValue(const TContext& context, const TFormProperty& property) {
    if (property.Value.Kind != TFormValueKind::String)
        context.Fail(property.Value.Where, property.Name + " takes a string");
    return property.Value.Text;
}

// Maps an identifier to a value by a table, ignoring case. A value of another kind skips the
// search and fails with the same message as an unknown name, so the quoted string 'True' is
// refused where True is accepted.
template <class T>
T NamedValue(const TContext& context, const TFormProperty& property,
             std::initializer_list<std::pair<const char*, T>> names) {
    if (property.Value.Kind == TFormValueKind::Identifier)
        for (const auto& [name, value] : names)
            if (SameText(property.Value.Text, name)) return value;
    String choices;
    // The separator goes before all names but the first: for a Boolean the text grows from "False"
    // to "False, True", and the message ends in "takes one of False, True".
    for (const auto& entry : names) choices += (choices.empty() ? "" : ", ") + String(entry.first);
    context.Fail(property.Value.Where, property.Name + " takes one of " + choices);
}

bool BoolValue(const TContext& context, const TFormProperty& property) {
    return NamedValue<bool>(context, property, {{"False", false}, {"True", true}});
}

// Takes a number from 0 to $FFFFFF or one of the listed names. A negative number is refused here,
// before the cast to TColor.
TColor ColorValue(const TContext& context, const TFormProperty& property) {
    if (property.Value.Kind == TFormValueKind::Integer) {
        if (property.Value.Integer < 0 || property.Value.Integer > 0xFFFFFF)
            context.Fail(property.Value.Where, property.Name + " is out of range");
        return static_cast<TColor>(property.Value.Integer);
    }
    return NamedValue<TColor>(context, property,
                              {{"clBtnFace", clBtnFace}, {"clBtnText", clBtnText},
                               {"clWindow", clWindow}, {"clWindowText", clWindowText},
                               {"clBlack", clBlack}, {"clWhite", clWhite}});
}

// IntValue goes first so that a number too large for int is refused rather than wrapped into the
// range 0 to 255.
int CharsetValue(const TContext& context, const TFormProperty& property) {
    if (property.Value.Kind == TFormValueKind::Integer) {
        const int charset = IntValue(context, property);
        if (charset < 0 || charset > 255) context.Fail(property.Value.Where, property.Name + " is out of range");
        return charset;
    }
    return NamedValue<int>(context, property,
                           {{"ANSI_CHARSET", ANSI_CHARSET}, {"DEFAULT_CHARSET", DEFAULT_CHARSET}});
}

TFontStyles StylesValue(const TContext& context, const TFormProperty& property) {
    if (property.Value.Kind != TFormValueKind::Set)
        context.Fail(property.Value.Where, property.Name + " takes a set such as [fsBold]");
    TFontStyles styles;
    for (const String& name : property.Value.Names) {
        // Wraps one name of the set as a property of its own, because NamedValue reads identifiers
        // only. It borrows the set's name and position, so a wrong element is reported at the
        // place of the whole set. [fsBold, fsItalic] takes two rounds, each adding one style; an
        // empty set leaves the default styles.
        TFormProperty one{property.Name, {}, property.Where};
        one.Value.Kind = TFormValueKind::Identifier;
        one.Value.Where = property.Value.Where;
        one.Value.Text = name;
        const TFontStyle style = NamedValue<TFontStyle>(
            context, one,
            {{"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline},
             {"fsStrikeOut", fsStrikeOut}});
        styles = styles.With(style);
    }
    return styles;
}

// Finds the handler by name in the published table and binds its function to the form being
// loaded, so the event calls back into that form. An unknown name is an error at load time instead
// of an event that does nothing.
TNotifyEvent HandlerValue(const TContext& context, const TFormProperty& property) {
    if (property.Value.Kind != TFormValueKind::Identifier)
        context.Fail(property.Value.Where, property.Name + " takes the name of a handler");
    for (const TPublishedHandler& handler : context.Published.Handlers())
        if (SameText(handler.Name, property.Value.Text))
            return TNotifyEvent(static_cast<TForm*>(&context.Form), handler.Call);
    context.Fail(property.Value.Where,
                 context.Published.ClassName() + " publishes no handler " + property.Value.Text);
}

TAlignment AlignmentValue(const TContext& context, const TFormProperty& property) {
    return NamedValue<TAlignment>(context, property,
                                  {{"taLeftJustify", taLeftJustify}, {"taRightJustify", taRightJustify},
                                   {"taCenter", taCenter}});
}

TTextLayout LayoutValue(const TContext& context, const TFormProperty& property) {
    return NamedValue<TTextLayout>(context, property, {{"tlTop", tlTop}, {"tlCenter", tlCenter}, {"tlBottom", tlBottom}});
}

// Kept for ResolveReferences: the design may name a control after the label.
void FocusControlReference(TComponent& component, const TFormProperty& property, const TContext& context) {
    if (property.Value.Kind != TFormValueKind::Identifier)
        context.Fail(property.Value.Where, property.Name + " takes the name of a control");
    context.References.push_back({&static_cast<TLabel&>(component), property.Value});
}

void ResolveReferences(const TContext& context) {
    for (const auto& [label, name] : context.References) {
        TComponent* component = context.Form.FindComponent(name.Text);
        // A dynamic_cast of null gives null, so casting before the check is harmless. The two
        // checks then tell apart a name that is missing from the design and one that exists but is
        // no TWinControl, such as another label.
        auto* control = dynamic_cast<TWinControl*>(component);
        if (!component) context.Fail(name.Where, "FocusControl names no control: the design has no " + name.Text);
        if (!control) context.Fail(name.Where, "FocusControl names " + name.Text + ", which takes no focus");
        label->FocusControl = control;
    }
}

// Refuses zero as well as negative numbers, after IntValue has checked kind and range.
int PositiveIntValue(const TContext& context, const TFormProperty& property) {
    const int value = IntValue(context, property);
    if (value <= 0) context.Fail(property.Value.Where, property.Name + " must be positive");
    return value;
}

// --- Properties by class --------------------------------------------------------

using TApply = void (*)(TComponent& component, const TFormProperty& property, const TContext& context);

// Apply casts the component without a check, so a rule may only stand in a table that is used for
// classes having that member.
struct TRule {
    const char* Name;
    TApply Apply;
};

// Takes the class out of a member pointer's type. For an inherited member that is the class
// declaring it, even when the pointer is written through a derived one, so the cast in Assign goes
// to a base that the component really has. The primary template stays undefined, so anything but a
// member pointer fails to compile.
template <class Member>
struct TMemberOf;
template <class C, class M>
struct TMemberOf<M C::*> {
    using Class = C;
};

// A rule that assigns what Read makes of the value to a member of the component.
template <auto Member, auto Read>
void Assign(TComponent& component, const TFormProperty& property, const TContext& context) {
    using Class = typename TMemberOf<decltype(Member)>::Class;
    // Read throws on a bad value before the assignment happens, so the member then keeps what it
    // had.
    static_cast<Class&>(component).*Member = Read(context, property);
}

// The same for a member of a form's font.
template <auto Member, auto Read>
void AssignFont(TComponent& component, const TFormProperty& property, const TContext& context) {
    // The cast to TForm is unchecked, which limits these rules to kFormRules.
    static_cast<TForm&>(component).Font->*Member = Read(context, property);
}

const TRule kControlRules[] = {
    {"Left", Assign<&TControl::Left, IntValue>},
    {"Top", Assign<&TControl::Top, IntValue>},
    {"Width", Assign<&TControl::Width, IntValue>},
    {"Height", Assign<&TControl::Height, IntValue>},
};

// Searched only for classes marked IsWinControl: TabOrder on a TLabel ends as "TLabel has no
// property TabOrder".
const TRule kWinControlRules[] = {
    {"TabOrder", Assign<&TWinControl::TabOrder, IntValue>},
};

const TRule kLabelRules[] = {
    {"Caption", Assign<&TLabel::Caption, StringValue>},
    {"Alignment", Assign<&TLabel::Alignment, AlignmentValue>},
    {"AutoSize", Assign<&TLabel::AutoSize, BoolValue>},
    {"Layout", Assign<&TLabel::Layout, LayoutValue>},
    {"FocusControl", FocusControlReference},
};

const TRule kEditRules[] = {
    {"Text", Assign<&TEdit::Text, StringValue>},
    {"ReadOnly", Assign<&TEdit::ReadOnly, BoolValue>},
};

const TRule kButtonRules[] = {
    {"Caption", Assign<&TButton::Caption, StringValue>},
    {"OnClick", Assign<&TButton::OnClick, HandlerValue>},
};

// Dotted names are matched whole, as the reader delivers them; no step looks up Font by itself. A
// new font property therefore needs its own row.
const TRule kFormRules[] = {
    {"Caption", Assign<&TForm::Caption, StringValue>},
    {"Color", Assign<&TForm::Color, ColorValue>},
    {"Font.Charset", AssignFont<&TFont::Charset, CharsetValue>},
    {"Font.Color", AssignFont<&TFont::Color, ColorValue>},
    {"Font.Height", AssignFont<&TFont::Height, IntValue>},
    {"Font.Name", AssignFont<&TFont::Name, StringValue>},
    {"Font.Style", AssignFont<&TFont::Style, StylesValue>},
    {"OldCreateOrder", Assign<&TForm::OldCreateOrder, BoolValue>},
    {"PixelsPerInch", Assign<&TForm::PixelsPerInch, PositiveIntValue>},
    {"TextHeight", Assign<&TForm::TextHeight, IntValue>},
};

// To support another control class, add its rule table and a row in kClasses. IsWinControl must
// agree with the real base class, since it admits rules that cast to TWinControl unchecked.
struct TClassInfo {
    const char* Name;
    TControl* (*Create)(TComponent* owner);
    std::span<const TRule> Rules;
    bool IsWinControl;
};

template <class C>
TControl* Create(TComponent* owner) {
    return new C(owner);
}

// The classes a design may name for its controls.
const TClassInfo kClasses[] = {
    {"TLabel", &Create<TLabel>, kLabelRules, false},
    {"TEdit", &Create<TEdit>, kEditRules, true},
    {"TButton", &Create<TButton>, kButtonRules, true},
};

const TClassInfo* FindClass(const String& name) {
    for (const TClassInfo& info : kClasses)
        if (SameText(info.Name, name)) return &info;
    return nullptr;
}

// Tables are searched in the order given and the first match wins, so a class's own rule takes
// precedence over a general one of the same name.
const TRule* FindRule(std::initializer_list<std::span<const TRule>> tables, const String& name) {
    for (const auto& table : tables)
        for (const TRule& rule : table)
            if (SameText(rule.Name, name)) return &rule;
    return nullptr;
}

void ApplyProperties(TComponent& component, const TFormObject& object,
                     std::initializer_list<std::span<const TRule>> tables, const TContext& context) {
    for (const TFormProperty& property : object.Properties) {
        const TRule* rule = FindRule(tables, property.Name);
        // Reported at the property itself, while the value readers report at the value, so the
        // column points at the part that is wrong.
        if (!rule) context.Fail(property.Where, object.ClassName + " has no property " + property.Name);
        rule->Apply(component, property, context);
    }
}

// Every object of the design has its published field, of a class that can hold it,
// and every published field has its object.
void CheckFields(const TFormObject& root, const TContext& context) {
    const String& className = context.Published.ClassName();
    auto& bindings = TFormState::Of(context.Form).Bindings;
    for (const TFormObject& object : root.Children) {
        const TPublishedField* field = nullptr;
        for (const TPublishedField& candidate : context.Published.Fields())
            if (SameText(candidate.Name, object.Name)) field = &candidate;
        if (!field) context.Fail(object.Where, className + " publishes no field " + object.Name);
        // Finds the control by the name LoadFormDesign gave it, which is why this check can run
        // only after the controls are made.
        TComponent* component = context.Form.FindComponent(object.Name);
        if (!field->Accepts(component))
            context.Fail(object.Where, "the field " + object.Name + " of " + className +
                                           " cannot hold a " + object.ClassName);
        bindings.emplace_back(field, component);
    }
    for (const TPublishedField& field : context.Published.Fields()) {
        bool bound = false;
        // Compares addresses, not names, so Fields() has to yield the same stored entries in both
        // loops.
        for (const auto& binding : bindings) bound = bound || binding.first == &field;
        if (!bound)
            throw Exception(context.Source + ": the design has no object for the field " +
                            field.Name + " of " + className);
    }
}

}  // namespace

String FormResourceName(const String& className) {
    String name = className;
    // Changes only the ASCII letters a to z, whatever the locale: TForm1 becomes TFORM1, and
    // digits and bytes of UTF-8 sequences stay as they are.
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return name;
}

void LoadFormDesign(TForm& form, const TPublished& published) {
    const String resource = FormResourceName(published.ClassName());
    const std::optional<std::string> bytes = FindFormResource(resource);
    if (!bytes) throw Exception("form resource " + resource + " not found: no design for " + published.ClassName());
    const TFormObject root = ReadFormFile(*bytes, resource);

    std::vector<TReference> references;
    const TContext context{resource, published, form, references};
    // Checked before the form is touched, so a design for another class changes nothing.
    if (!SameText(root.ClassName, published.ClassName()))
        context.Fail(root.Where, "the design is of " + root.ClassName + ", not of " + published.ClassName());
    form.Name = root.Name;
    // The form gets no kWinControlRules, so TabOrder is refused for it.
    ApplyProperties(form, root, {kFormRules, kControlRules}, context);

    for (const TFormObject& object : root.Children) {
        const TClassInfo* info = FindClass(object.ClassName);
        if (!info) context.Fail(object.Where, "unknown class " + object.ClassName);
        // The reader accepts deeper nesting, but here only the form may hold objects. The fault is
        // placed at the first nested one.
        if (!object.Children.empty())
            context.Fail(object.Children.front().Where, object.ClassName + " cannot hold other objects");
        // Looked up before the new control is created and named, or it could find itself.
        // References and field bindings go by name, so a name must stand for one object.
        if (form.FindComponent(object.Name)) context.Fail(object.Where, "a second object named " + object.Name);
        TControl* control = info->Create(&form);  // the form owns it from here on
        control->Name = object.Name;
        control->SetParent(&form);
        if (info->IsWinControl)
            ApplyProperties(*control, object, {info->Rules, kWinControlRules, kControlRules}, context);
        else
            ApplyProperties(*control, object, {info->Rules, kControlRules}, context);
    }
    // Must follow the loop: a label may name an edit written after it, which does not exist while
    // the label's properties are applied.
    ResolveReferences(context);
    CheckFields(root, context);
}

}  // namespace vcl
