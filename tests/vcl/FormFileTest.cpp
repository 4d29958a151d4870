// The text form format: every kind of value, and every kind of fault with its place.
#include "FormFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vcl::ReadFormFile;
using vcl::TFormValue;
using Kind = vcl::TFormValueKind;

const char* const kEveryKind = R"(object Form1: TForm1
  Left = 428
  Top = -5
  Tag = $7FFFFFFFFFFFFFFF
  Caption = 'It''s'#32'a'#$20 +
    'form' + #228
  Font.Name = 'MS Sans Serif'
  Font.Style = [fsBold, fsItalic]
  Anchors = []
  Visible = True
  Owner.Parent = Form1.Panel
  object Label1: TLabel
    OnClick = Label1Click
  end
  OBJECT Edit1: TEdit
  END
end
)";

TEST(FormFileTest, ReadsEveryKindOfValue) {
    // The second argument only names the source: it is the prefix of fault messages, as "TEST" is
    // below, and need not match the form's class.
    const vcl::TFormObject form = ReadFormFile(kEveryKind, "TFORM1");
    EXPECT_EQ(form.Name, "Form1");
    EXPECT_EQ(form.ClassName, "TForm1");
    // The Caption spread over two lines is one property, and OnClick counts for Label1, not for
    // the form. The check is an ASSERT because the indexing below would be undefined with fewer
    // entries.
    ASSERT_EQ(form.Properties.size(), 9u);
    auto value = [&](std::size_t i) -> const TFormValue& { return form.Properties[i].Value; };

    EXPECT_EQ(form.Properties[0].Name, "Left");
    EXPECT_EQ(value(0).Kind, Kind::Integer);
    EXPECT_EQ(value(0).Integer, 428);
    EXPECT_EQ(value(1).Integer, -5);
    // The largest signed 64-bit integer, so a value must not pass through a 32-bit int on the way.
    EXPECT_EQ(value(2).Integer, 0x7FFFFFFFFFFFFFFF);
    EXPECT_EQ(value(3).Kind, Kind::String);
    // The pieces join in order: 'It''s' has a doubled quote for one, #32 and #$20 are the same
    // space in decimal and hexadecimal, and '+' carries the string on to the next line.
    EXPECT_EQ(value(3).Text, "It's a form\xC3\xA4");  // #228 is a-umlaut, kept as UTF-8
    // A dotted name stays one string; the reader does not split it into an object and its
    // property.
    EXPECT_EQ(form.Properties[4].Name, "Font.Name");
    EXPECT_EQ(value(4).Text, "MS Sans Serif");
    EXPECT_EQ(value(5).Kind, Kind::Set);
    EXPECT_EQ(value(5).Names, (std::vector<String>{"fsBold", "fsItalic"}));
    EXPECT_TRUE(value(6).Names.empty());
    EXPECT_EQ(value(7).Kind, Kind::Identifier);
    // True has no kind of its own: it arrives as a name, and giving it a meaning is left to the
    // user of the tree.
    EXPECT_EQ(value(7).Text, "True");
    EXPECT_EQ(form.Properties[8].Name, "Owner.Parent");
    EXPECT_EQ(value(8).Kind, Kind::Identifier);
    EXPECT_EQ(value(8).Text, "Form1.Panel");

    ASSERT_EQ(form.Children.size(), 2u);
    EXPECT_EQ(form.Children[0].ClassName, "TLabel");
    // With at(), a missing property throws and fails the test, where [0] would be undefined.
    EXPECT_EQ(form.Children[0].Properties.at(0).Value.Text, "Label1Click");
    // The place is that of the keyword "object", after two spaces of indentation. A line added
    // above Label1 in the sample moves this number.
    EXPECT_EQ(form.Children[0].Where.Line, 12);
    EXPECT_EQ(form.Children[0].Where.Column, 3);
    EXPECT_EQ(form.Children[1].Name, "Edit1");  // keywords ignore case
}

// The message is compared whole, so rewording a fault in the reader or moving its place means
// changing the table too.
struct FaultCase {
    const char* text;
    const char* message;
};

void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.message; }

class FormFileFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FormFileFaultTest, IsAnExceptionWithLineAndColumn) {
    try {
        ReadFormFile(GetParam().text, "TEST");
        // FAIL returns from the test and throws nothing, so the handler below cannot swallow it.
        FAIL() << "read without fault";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, GetParam().message);
    }
}

// The place is where the reader notices the fault: in "  Left = 12ab" the digits stand in columns
// 10 and 11 and the 'a' in 12. An unterminated string or a number out of range is reported at its
// start instead. The limits are tried just past their edge: 9223372036854775808 is one more than a
// signed 64-bit integer holds, #1114112 (0x110000) is the first code beyond Unicode, and #55296
// (0xD800) is the first surrogate, which stands for no character.
INSTANTIATE_TEST_SUITE_P(
    Faults, FormFileFaultTest,
    ::testing::Values(
        FaultCase{"", "TEST: line 1, column 1: expected 'object'"},
        FaultCase{"inherited F: T\nend", "TEST: line 1, column 1: expected 'object'"},
        FaultCase{"object : T end", "TEST: line 1, column 8: expected the object's name"},
        FaultCase{"object F T end", "TEST: line 1, column 10: expected ':' after the object's name"},
        FaultCase{"object F:\n", "TEST: line 2, column 1: expected the object's class"},
        FaultCase{"object F: T\n  Left 1\nend", "TEST: line 2, column 8: expected '=' after Left"},
        FaultCase{"object F: T\n  Left =\nend", "TEST: line 3, column 4: expected 'end' of object F"},  // end is the value
        FaultCase{"object F: T\n  Left = 1", "TEST: line 2, column 11: expected 'end' of object F"},
        FaultCase{"object F: T\n  Left = @\nend", "TEST: line 2, column 10: expected a value (an integer, a string, a name or a set), found '@'"},
        FaultCase{"object F: T\n  Left = 12ab\nend", "TEST: line 2, column 12: unexpected 'a' in a number"},
        FaultCase{"object F: T\n  Left = 9223372036854775808\nend", "TEST: line 2, column 10: number out of range"},
        FaultCase{"object F: T\n  Tag = $10000000000000000\nend", "TEST: line 2, column 9: number out of range"},
        FaultCase{"object F: T\n  Tag = -\nend", "TEST: line 2, column 10: expected a digit"},
        FaultCase{"object F: T\n  Caption = 'open\nend", "TEST: line 2, column 13: unterminated string"},
        FaultCase{"object F: T\n  Caption = 'a' +\nend", "TEST: line 3, column 1: expected a string after '+'"},
        FaultCase{"object F: T\n  Caption = #1114112\nend", "TEST: line 2, column 13: character code out of range"},
        FaultCase{"object F: T\n  Caption = #55296\nend", "TEST: line 2, column 13: character code out of range"},
        FaultCase{"object F: T\n  Caption = #\nend", "TEST: line 2, column 14: expected a character code"},
        FaultCase{"object F: T\n  S = [a b]\nend", "TEST: line 2, column 10: expected ',' or ']' in the set"},
        FaultCase{"object F: T\n  S = [a,]\nend", "TEST: line 2, column 10: expected a name in the set"},
        // No lists, collections, binary data or fractions: the design has none.
        FaultCase{"object F: T\n  L = ('a')\nend", "TEST: line 2, column 7: expected a value (an integer, a string, a name or a set), found '('"},
        FaultCase{"object F: T\n  C = <item W = 1 end>\nend", "TEST: line 2, column 7: expected a value (an integer, a string, a name or a set), found '<'"},
        FaultCase{"object F: T\n  B = {0A1}\nend", "TEST: line 2, column 7: expected a value (an integer, a string, a name or a set), found '{'"},
        FaultCase{"object F: T\n  R = 1.5E2\nend", "TEST: line 2, column 8: a number with a fraction: a value is an integer, a string, a name or a set"},
        FaultCase{"object F: T\n  R = 1E3\nend", "TEST: line 2, column 8: unexpected 'E' in a number"},
        FaultCase{"object F: T\n  Font. = 1\nend", "TEST: line 2, column 8: expected a name after '.'"},
        FaultCase{"object F: T\n  = 1\nend", "TEST: line 2, column 3: expected a property, 'object' or 'end', found '='"},
        FaultCase{"object F: T\n  Caption = '\x01'\n\x01", "TEST: line 3, column 1: expected a property, 'object' or 'end', found character #1"},
        FaultCase{"object F: T\nend\nend", "TEST: line 3, column 1: text after the end of the form"}));

TEST(FormFileTest, BoundsNestingInsteadOfRecursingWithoutLimit) {
    // Objects inside objects, the form itself the first; closed, or cut off unclosed.
    auto nested = [](int depth, bool closed) {
        String text;
        for (int i = 0; i < depth; ++i) text += "object A: T\n";
        // Without closed the loop ends at once, and the text stops after its last opening line.
        for (int i = 0; closed && i < depth; ++i) text += "end\n";
        return text;
    };
    // The limit itself is still allowed; only one level more is refused.
    EXPECT_NO_THROW(ReadFormFile(nested(vcl::kMaxFormNesting, true), "TEST"));
    // The unclosed text shows that depth is checked on the way in, before any "end" is read. With
    // 100000 levels, a reader that recursed for each object without a bound could exhaust the
    // stack.
    for (const auto& [depth, closed] : {std::pair{vcl::kMaxFormNesting + 1, true}, {100000, true}, {100000, false}}) {
        try {
            ReadFormFile(nested(depth, closed), "TEST");
            FAIL() << depth;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, "TEST: line 65, column 1: nested deeper than 64 levels") << depth;
        }
    }
}

}  // namespace
