// An edit's Text in the hand-over's batches, on either backend: a read right after a
// write returns what was written, the edit shows the last text once the batch is
// over, and what the user types, or another program writes, between batches or inside
// one, is read back and never overwritten by an older text.
#include "FormFixture.h"
#include "QueuedScript.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// What a step does to the edit, or outside any batch between two of them.
struct Step {
    enum Kind { Write, Read, Increment, Type, TypeBetween, WriteFromOutside, ShownWhileWaiting, EndBatch } kind;
    std::string text;  // written, read, or typed
};

struct EditCase {
    const char* name;
    const char* start;  // the edit's text before the first batch
    std::vector<Step> steps;
    const char* shown;  // what the edit shows, and Text reads, at the end
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class EditTextTest : public FormTest, public ::testing::WithParamInterface<EditCase> {
protected:
    // Runs the steps up to the next EndBatch in one batch, then what follows.
    void Run(const std::vector<Step>& steps) {
        TEdit* edit = form->EditName;
        test::TQueuedScript script;
        std::vector<std::function<void()>> batch;
        const auto runBatch = [&] {
            script.Queue(std::move(batch));
            batch.clear();
            ASSERT_TRUE(test::waitFor([&] { return script.Done(); }));
        };
        for (const Step& step : steps) {
            switch (step.kind) {
            case Step::Write: batch.push_back([edit, step] { edit->Text = step.text; }); break;
            case Step::Read: batch.push_back([edit, step] { EXPECT_EQ(edit->Text, step.text) << "in a batch"; }); break;
            case Step::Increment:
                batch.push_back([edit] {
                    const String written = IntToStr(StrToIntDef(edit->Text, 0) + 1);
                    edit->Text = written;
                    EXPECT_EQ(edit->Text, written) << "right after the write";
                });
                break;
            case Step::Type:
                // Inside the batch: typing runs the event loop, as a box would.
                batch.push_back([edit, step] { test::typeInto(edit, step.text); });
                break;
            case Step::WriteFromOutside:
                batch.push_back([edit, step] { test::writeFromOutside(edit, step.text); });
                break;
            case Step::ShownWhileWaiting:
                batch.push_back([edit, step] { EXPECT_EQ(test::shownWhileWaiting(edit), step.text) << "in a loop"; });
                break;
            case Step::TypeBetween:
                if (!batch.empty()) runBatch();
                test::typeInto(edit, step.text);
                break;
            case Step::EndBatch:
                runBatch();
                break;
            }
        }
        if (!batch.empty()) runBatch();
    }
};

TEST_P(EditTextTest, ReadsWhatWasWrittenOrTypedAndShowsTheLastAfterTheBatch) {
    const EditCase& c = GetParam();
    ASSERT_TRUE(test::show(form.get()));
    form->EditName->Text = c.start;
    Run(c.steps);
    EXPECT_EQ(test::shownText(form->EditName), c.shown);
    EXPECT_EQ(form->EditName->Text, c.shown);
}

using S = Step;
INSTANTIATE_TEST_SUITE_P(
    Batches, EditTextTest,
    ::testing::Values(
        EditCase{"IncrementsInOneBatch", "0", std::vector<Step>(100, S{S::Increment, ""}), "100"},
        EditCase{"WritesAndReadsInOneBatch", "World",
                 {{S::Read, "World"}, {S::Write, "a"}, {S::Read, "a"}, {S::Write, ""}, {S::Read, ""},
                  {S::Write, "Grüße"}, {S::Read, "Grüße"}},
                 "Grüße"},
        EditCase{"BatchAfterBatch", "7",
                 {{S::Increment, ""}, {S::Increment, ""}, {S::EndBatch, ""}, {S::Read, "9"}, {S::Increment, ""}},
                 "10"},
        EditCase{"TypedBetweenBatches", "4",
                 {{S::Increment, ""}, {S::TypeBetween, "7"}, {S::Read, "57"}, {S::Increment, ""}},
                 "58"},
        EditCase{"TypedInsideABatchAfterAWrite", "0",
                 {{S::Write, "1"}, {S::Type, "x"}, {S::Read, "1x"}, {S::Type, "y"}},
                 "1xy"},
        EditCase{"WrittenInsideABatchAfterTyping", "0",
                 {{S::Type, "5"}, {S::Read, "05"}, {S::Write, "6"}, {S::Read, "6"}},
                 "6"},
        EditCase{"WrittenFromOutsideInsideABatchAfterAWrite", "0",
                 {{S::Write, "1"}, {S::WriteFromOutside, "7"}, {S::Read, "7"}, {S::WriteFromOutside, "8"}},
                 "8"},
        EditCase{"ShownWhileALoopInsideABatchWaits", "0",
                 {{S::Write, "1"}, {S::ShownWhileWaiting, "1"}, {S::Increment, ""}},
                 "2"}),
    [](const ::testing::TestParamInfo<EditCase>& each) { return std::string(each.param.name); });

// A form destroyed by a call of the batch, after another wrote to its edit: nothing
// is written to the edit once it is gone, and the next form's edits work as before.
TEST_F(FormTest, AFormDestroyedInTheBatchThatWroteToItsEdit) {
    test::TQueuedScript script;
    script.Queue({[this] { form->EditName->Text = "gone"; }, [this] { form.reset(); }});
    ASSERT_TRUE(test::waitFor([&] { return script.Done(); }));

    form = std::make_unique<TTestForm>(nullptr);
    script.Queue({[this] { form->EditName->Text = "next"; }});
    ASSERT_TRUE(test::waitFor([&] { return script.Done(); }));
    EXPECT_EQ(test::shownText(form->EditName), "next");
}

}  // namespace
