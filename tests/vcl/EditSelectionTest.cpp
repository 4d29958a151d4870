// The user's selection in an edit across the program's writes, on either backend. The
// user selects in the edit that has the focus, which is the desktop's: on Win32 these
// run alone (CMakeLists.txt).
#include "FormFixture.h"
#include "QueuedScript.h"

#include <string>

namespace {

// The user's selection across the program's writes, outside a batch and at a batch's
// end: a selection of the whole text selects the whole new one, another keeps its
// place where the new text still has it.
struct SelectionCase {
    const char* name;
    const char* before;
    test::Selection selected;
    const char* written;
    test::Selection after;
};

void PrintTo(const SelectionCase& c, std::ostream* out) { *out << c.name; }

class EditSelectionTest : public FormTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(EditSelectionTest, AWriteKeepsTheUsersSelectionWhereTheTextStillHasIt) {
    const SelectionCase& c = GetParam();
    showActive();
    for (TEdit* edit : {form->EditName, form->EditEcho}) {  // editable, read-only
        SCOPED_TRACE(edit->Name);
        test::focus(edit);  // where the user selects
        test::processMessages();
        edit->Text = c.before;
        test::select(edit, c.selected);
        edit->Text = c.written;
        EXPECT_EQ(test::selectionOf(edit), c.after) << "outside a batch";

        edit->Text = c.before;
        test::select(edit, c.selected);
        test::TQueuedScript script;
        script.Queue({[edit] { edit->Text = "x"; }, [edit, &c] { edit->Text = c.written; }});
        ASSERT_TRUE(test::waitFor([&] { return script.Done(); }));
        EXPECT_EQ(test::selectionOf(edit), c.after) << "at a batch's end";
        EXPECT_EQ(test::shownText(edit), c.written);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Writes, EditSelectionTest,
    ::testing::Values(SelectionCase{"WholeStaysWhole", "1234", {0, 4}, "1235", {0, 4}},
                      SelectionCase{"WholeGrowsWithTheText", "9999", {0, 4}, "10000", {0, 5}},
                      SelectionCase{"PartStaysInPlace", "1234", {1, 2}, "1299", {1, 2}},
                      SelectionCase{"PartCutWhereTheTextEnds", "12345", {2, 3}, "123", {2, 1}},
                      SelectionCase{"PartGoneWithTheText", "12345", {3, 2}, "12", {}},
                      SelectionCase{"NoneStaysNone", "1234", {}, "1235", {}}),
    [](const ::testing::TestParamInfo<SelectionCase>& each) { return std::string(each.param.name); });

}  // namespace
