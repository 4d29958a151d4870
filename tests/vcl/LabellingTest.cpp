// Which label names which control for screen readers, on either backend: a label's
// FocusControl, else the label on an edit's left on its row; the name and the relation
// as a screen reader reads them (on Win32: the label just before its control in the
// window order), kept as captions and FocusControls change; a read-only edit read-only
// for screen readers too.
#include <GuiSupport.h>

#include <memory>

namespace {

class TLabelledForm : public TForm {
public:  // published
    TEdit* EditName = nullptr;
    TLabel* LabelName = nullptr;
    TLabel* LabelCity = nullptr;
    TEdit* EditCity = nullptr;
    TEdit* EditNote = nullptr;
    TLabel* LabelAfter = nullptr;
    TButton* ButtonGo = nullptr;

    explicit TLabelledForm(TComponent* Owner);

private:
    TBindPublished FBindPublished{this};
};

const TPublished LabelledPublished{"TLabelledForm",
                                   {TPublished::Field<&TLabelledForm::EditName>("EditName"),
                                    TPublished::Field<&TLabelledForm::LabelName>("LabelName"),
                                    TPublished::Field<&TLabelledForm::LabelCity>("LabelCity"),
                                    TPublished::Field<&TLabelledForm::EditCity>("EditCity"),
                                    TPublished::Field<&TLabelledForm::EditNote>("EditNote"),
                                    TPublished::Field<&TLabelledForm::LabelAfter>("LabelAfter"),
                                    TPublished::Field<&TLabelledForm::ButtonGo>("ButtonGo")},
                                   {}};

TLabelledForm::TLabelledForm(TComponent* Owner) : TForm(Owner, LabelledPublished) {}

class LabellingTest : public test::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        form = std::make_unique<TLabelledForm>(nullptr);
        ASSERT_TRUE(test::show(form.get()));
    }
    void TearDown() override {
        form.reset();
        GuiTest::TearDown();
    }

    struct Named {
        const TControl* control;
        const TControl* label;  // nullptr: none
        const char* name;
    };
    void expectNamed(std::initializer_list<Named> cases) {
        for (const Named& c : cases) {
            SCOPED_TRACE(c.control->Name);
            EXPECT_EQ(test::screenReaderLabel(c.control), c.label);
            EXPECT_EQ(test::screenReaderName(c.control), c.name);
        }
    }

    std::unique_ptr<TLabelledForm> form;
};

// LabelCity stands above its edit and names it by its FocusControl; LabelName stands on
// its edit's left; LabelAfter on EditNote's right names nothing, and a button keeps
// its caption for its name. (EditNote comes first in tab order: on Win32 a screen
// reader names an edit by the nearest label before it in the window order, even one
// that names another control.)
TEST_F(LabellingTest, TheDesignSaysWhichLabelNamesWhichField) {
    EXPECT_EQ(form->LabelCity->FocusControl, form->EditCity);
    EXPECT_EQ(form->LabelName->FocusControl, nullptr);
    expectNamed({{form->EditName, form->LabelName, "Name"},
                 {form->EditCity, form->LabelCity, "City"},
                 {form->EditNote, nullptr, ""},
                 {form->ButtonGo, nullptr, "Go"}});
}

TEST_F(LabellingTest, ANewCaptionOrFocusControlNamesAgainAndAFocusControlThatGoesNamesNone) {
    form->LabelName->Caption = "Full name";
    form->LabelAfter->FocusControl = form->EditNote;
    expectNamed({{form->EditName, form->LabelName, "Full name"}, {form->EditNote, form->LabelAfter, "after"}});

    // Another label's FocusControl takes a field from the label on its left.
    form->LabelAfter->FocusControl = form->EditName;
    expectNamed({{form->EditName, form->LabelAfter, "after"}, {form->EditNote, nullptr, ""}});

    delete form->EditName;
    form->EditName = nullptr;
    EXPECT_EQ(form->LabelAfter->FocusControl, nullptr);
    form->LabelAfter->Caption = "realised again";  // with no dangling FocusControl
    expectNamed({{form->EditNote, nullptr, ""}, {form->EditCity, form->LabelCity, "City"}});
}

TEST_F(LabellingTest, AReadOnlyEditIsReadOnlyForScreenReaders) {
    EXPECT_TRUE(test::readOnlyForScreenReaders(form->EditCity));
    EXPECT_FALSE(test::readOnlyForScreenReaders(form->EditName));
    form->EditCity->ReadOnly = false;
    form->EditName->ReadOnly = true;
    EXPECT_FALSE(test::readOnlyForScreenReaders(form->EditCity));
    EXPECT_TRUE(test::readOnlyForScreenReaders(form->EditName));
}

}  // namespace
