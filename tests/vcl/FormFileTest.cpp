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
  Ratio = 1.5E2
  Caption = 'It''s'#32'a'#$20 +
    'form' + #228
  Font.Name = 'MS Sans Serif'
  Font.Style = [fsBold, fsItalic]
  Anchors = []
  Visible = True
  Lines.Strings = (
    'one'
    'two' 3 (nested))
  Columns = <
    item
      Width = 64
    end
    item
    end>
  Picture.Data = {
    0A0b
    FF}
  object Label1: TLabel
    OnClick = Label1Click
  end
  OBJECT Edit1: TEdit
  END
end
)";

TEST(FormFileTest, ReadsEveryKindOfValue) {
    const vcl::TFormObject form = ReadFormFile(kEveryKind, "TFORM1");
    EXPECT_EQ(form.Name, "Form1");
    EXPECT_EQ(form.ClassName, "TForm1");
    ASSERT_EQ(form.Properties.size(), 12u);
    auto value = [&](std::size_t i) -> const TFormValue& { return form.Properties[i].Value; };

    EXPECT_EQ(form.Properties[0].Name, "Left");
    EXPECT_EQ(value(0).Kind, Kind::Integer);
    EXPECT_EQ(value(0).Integer, 428);
    EXPECT_EQ(value(1).Integer, -5);
    EXPECT_EQ(value(2).Integer, 0x7FFFFFFFFFFFFFFF);
    EXPECT_EQ(value(3).Kind, Kind::Float);
    EXPECT_DOUBLE_EQ(value(3).Float, 150.0);
    EXPECT_EQ(value(4).Kind, Kind::String);
    EXPECT_EQ(value(4).Text, "It's a form\xC3\xA4");  // #228 is a-umlaut, kept as UTF-8
    EXPECT_EQ(form.Properties[5].Name, "Font.Name");
    EXPECT_EQ(value(5).Text, "MS Sans Serif");
    EXPECT_EQ(value(6).Kind, Kind::Set);
    EXPECT_EQ(value(6).Names, (std::vector<String>{"fsBold", "fsItalic"}));
    EXPECT_TRUE(value(7).Names.empty());
    EXPECT_EQ(value(8).Kind, Kind::Identifier);
    EXPECT_EQ(value(8).Text, "True");

    const TFormValue& list = value(9);
    EXPECT_EQ(list.Kind, Kind::List);
    ASSERT_EQ(list.Values.size(), 4u);
    EXPECT_EQ(list.Values[1].Text, "two");
    EXPECT_EQ(list.Values[2].Integer, 3);
    EXPECT_EQ(list.Values[3].Kind, Kind::List);
    EXPECT_EQ(list.Values[3].Values.at(0).Text, "nested");

    const TFormValue& collection = value(10);
    EXPECT_EQ(collection.Kind, Kind::Collection);
    ASSERT_EQ(collection.Items.size(), 2u);
    EXPECT_EQ(collection.Items[0].Properties.at(0).Name, "Width");
    EXPECT_EQ(collection.Items[0].Properties.at(0).Value.Integer, 64);
    EXPECT_TRUE(collection.Items[1].Properties.empty());

    EXPECT_EQ(value(11).Kind, Kind::Binary);
    EXPECT_EQ(value(11).Text, String("\x0A\x0B\xFF", 3));
    ASSERT_EQ(form.Children.size(), 2u);
    EXPECT_EQ(form.Children[0].ClassName, "TLabel");
    EXPECT_EQ(form.Children[0].Properties.at(0).Value.Text, "Label1Click");
    EXPECT_EQ(form.Children[0].Where.Line, 24);
    EXPECT_EQ(form.Children[0].Where.Column, 3);
    EXPECT_EQ(form.Children[1].Name, "Edit1");  // keywords ignore case
}

struct FaultCase {
    const char* text;
    const char* message;
};

void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.message; }

class FormFileFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FormFileFaultTest, IsAnExceptionWithLineAndColumn) {
    try {
        ReadFormFile(GetParam().text, "TEST");
        FAIL() << "read without fault";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, GetParam().message);
    }
}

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
        FaultCase{"object F: T\n  Left = @\nend", "TEST: line 2, column 10: expected a value, found '@'"},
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
        FaultCase{"object F: T\n  L = ('a'", "TEST: line 2, column 7: expected ')' to close the list"},
        FaultCase{"object F: T\n  C = <x>\nend", "TEST: line 2, column 8: expected 'item' or '>' in the collection"},
        FaultCase{"object F: T\n  C = <item W = 1>\nend", "TEST: line 2, column 18: expected a property or 'end', found '>'"},
        FaultCase{"object F: T\n  B = {0A1}\nend", "TEST: line 2, column 11: odd number of hexadecimal digits"},
        FaultCase{"object F: T\n  B = {0G}\nend", "TEST: line 2, column 9: expected a hexadecimal digit, found 'G'"},
        FaultCase{"object F: T\n  B = {00", "TEST: line 2, column 7: expected '}' to close the binary data"},
        FaultCase{"object F: T\n  Font. = 1\nend", "TEST: line 2, column 8: expected a name after '.'"},
        FaultCase{"object F: T\n  = 1\nend", "TEST: line 2, column 3: expected a property, 'object' or 'end', found '='"},
        FaultCase{"object F: T\n  Caption = '\x01'\n\x01", "TEST: line 3, column 1: expected a property, 'object' or 'end', found character #1"},
        FaultCase{"object F: T\nend\nend", "TEST: line 3, column 1: text after the end of the form"}));

TEST(FormFileTest, BoundsNestingInsteadOfRecursingWithoutLimit) {
    auto nested = [](int depth, const String& open, const String& close) {
        String text = "object F: T\n  V = ";
        for (int i = 0; i < depth; ++i) text += open;
        for (int i = 0; i < depth; ++i) text += close;
        return text + "\nend";
    };
    // The form itself is one level, so 63 nested lists still read.
    EXPECT_NO_THROW(ReadFormFile(nested(vcl::kMaxFormNesting - 1, "(", ")"), "TEST"));
    for (const auto& [open, close] : {std::pair<String, String>{"(", ")"}, {"<item V = ", " end>"}}) {
        try {
            ReadFormFile(nested(100000, open, close), "TEST");
            FAIL() << open;
        } catch (const Exception& e) {
            EXPECT_NE(e.Message.find("nested deeper than 64 levels"), String::npos) << e.Message;
        }
    }
    String objects;
    for (int i = 0; i < 100000; ++i) objects += "object A: T\n";
    EXPECT_THROW(ReadFormFile(objects, "TEST"), Exception);
}

}  // namespace
