// The test form (TestForm.h), made for each test and destroyed after it, and what its
// design gives at each density.
#pragma once

#include "TestForm.h"

#include <GuiSupport.h>

#include <map>
#include <memory>

class FormTest : public test::GuiTest {
protected:
    std::unique_ptr<TTestForm> form = std::make_unique<TTestForm>(nullptr);

    void showActive() { ASSERT_TRUE(test::showActive(form.get())); }
};

struct Geometry {
    test::Rect frame;  // the window's outer rectangle
    std::map<const char*, test::Rect> controls;
    int fontPixels;
};

// The design at 120 dpi, realised on screens of two densities; the outer size is the
// design's whatever the frame.
inline const std::map<int, Geometry> kRealised = {
    {96, {{80, 40, 192, 120},
          {{"LabelName", {8, 8, 48, 20}}, {"EditName", {64, 8, 112, 20}},
           {"EditEcho", {64, 36, 112, 20}}, {"ButtonGreet", {8, 68, 80, 24}},
           {"ButtonFail", {96, 68, 80, 24}}},
          12}},
    {144, {{120, 60, 288, 180},
           {{"LabelName", {12, 12, 72, 30}}, {"EditName", {96, 12, 168, 30}},
            {"EditEcho", {96, 54, 168, 30}}, {"ButtonGreet", {12, 102, 120, 36}},
            {"ButtonFail", {144, 102, 120, 36}}},
           18}},
};
