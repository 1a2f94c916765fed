// What the layout suite reads from the toolkit that draws the program's windows: where each
// control stands, where its text may show and where the toolkit has drawn it. One adapter
// per toolkit (Qt, Win32) holds the toolkit calls; window_layout_test.cpp holds the checks,
// the same for both.
//
// Rectangles are in the toolkit's own pixels, in the window's client coordinates: logical
// pixels on Qt (drawn at the screen's pixel ratio), device pixels on Win32.
//
// GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/screen_geometry.h"
#include "runtime/windowing_system.h"
#include "scenario/screen_driver.h"

namespace tornavik::scenario::layout {

using Box = rt::ScreenRect;

// A control's text as the toolkit draws it.
struct DrawnText {
    std::string text;  // UTF-8, without the access key's "&"
    Box room;          // where the control lets its text show
    // Where the toolkit draws the text: the left edge of its first character and the right
    // edge of its last (a label or caption: its extent in the control's font from the
    // room's left edge), and a line's height.
    int left = 0, right = 0, height = 0;
    int firstShown = 0;  // an entry's first visible character; 0 elsewhere
};

// A control's pixels as the toolkit has drawn them: 0xRRGGBB, row by row from the top.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;
    std::uint32_t at(int x, int y) const {
        return rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)];
    }
    bool operator==(const Pixels&) const = default;
};

class Drawing {
  public:
    virtual ~Drawing() = default;

    virtual ScreenDriver& driver() = 0;

    virtual Box client(rt::WindowId window) = 0;
    // The client area the window's layout gives, in its dialogue units.
    virtual Box designedClient(rt::WindowId window) = 0;
    // The window's client size in logical pixels at 96 DPI (100 %).
    virtual std::pair<int, int> logicalClient(rt::WindowId window) = 0;
    virtual Box rect(rt::WindowId window, int index) = 0;
    // The control's rectangle as the runtime computes it for this toolkit's text metrics.
    virtual Box designedRect(rt::WindowId window, int index) = 0;
    virtual bool shown(rt::WindowId window, int index) = 0;
    // None for a control that shows no text.
    virtual std::optional<DrawnText> drawn(rt::WindowId window, int index) = 0;
    // Makes the control show `text`, as the runtime's update would, and draws it.
    virtual void show(rt::WindowId window, int index, const std::string& utf8) = 0;

    // How far from where the toolkit draws a text's edge its reading may be: Qt finds an
    // entry's characters by its hit test, to within a pixel; Win32 says where they stand.
    virtual int edgeSlack() const = 0;

    // The control painted anew, as the screen shows it.
    virtual Pixels pixels(rt::WindowId window, int index) = 0;
    // Whether the toolkit holds the button as its window's default button (the one Enter
    // presses, drawn as such); `setDefault` makes it so or not, to draw it the other way.
    virtual bool isDefault(rt::WindowId window, int index) = 0;
    virtual void setDefault(rt::WindowId window, int index, bool isDefault) = 0;

    // What only this toolkit adds to a window drawn as designed (the pixel ratio of its
    // picture, a screenshot); `name` names the window's picture.
    virtual void checkToolkit(rt::WindowId window, const std::string& name) = 0;
};

// The toolkit's drawing, over a fresh driver.
std::unique_ptr<Drawing> makeDrawing();

}  // namespace tornavik::scenario::layout
