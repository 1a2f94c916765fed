// Helpers for the GUI tests: a sink that records the input the Qt layer reports, and
// waiting until the GUI thread has shown everything that was posted to it.
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/qt_windowing_system.h"
#include "runtime/runtime.h"
#include "runtime/windowing_system.h"
#include "scenario/qt/qt_screen.h"

namespace tornavik::qt::testing {

class RecordingSink final : public rt::InputSink {
  public:
    void input(rt::WindowId window, rt::Input in) override {
        std::lock_guard lock(mutex_);
        inputs_.emplace_back(window, std::move(in));
    }
    std::vector<std::pair<rt::WindowId, rt::Input>> take() {
        std::lock_guard lock(mutex_);
        return std::exchange(inputs_, {});
    }
    // The codes of the inputs of one kind, in order.
    std::vector<int> codes(rt::Input::Kind kind) {
        std::vector<int> out;
        for (const auto& [w, in] : take()) {
            if (in.kind == kind) out.push_back(in.code);
        }
        return out;
    }

  private:
    std::mutex mutex_;
    std::vector<std::pair<rt::WindowId, rt::Input>> inputs_;
};

// A view of `layout` as the runtime opens it, belonging to and placed over `parent`: each
// control shows `texts[i]` where given, else the layout's text, and shows unless the layout
// hides it.
inline rt::WindowView viewOf(const rt::Layout& layout, rt::WindowId id, rt::WindowId parent = 0,
                             const std::vector<std::string>& texts = {}) {
    rt::WindowView view;
    view.id = id;
    view.layout = &layout;
    view.parent = parent;
    view.placedOver = parent;
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        view.controls.push_back(
            {.text = i < texts.size() ? texts[i] : std::string(layout.controls[i].text),
             .visible = !layout.controls[i].hidden});
    }
    return view;
}

// Runs the GUI thread until the windowing system has done all posted work.
inline void showPosted(QtWindowingSystem& ws) {
    qt::settle(ws, nullptr, std::chrono::seconds(5));
}

// The same while a runtime works: both sides quiet. False after the watchdog's time.
inline bool settle(rt::Runtime& runtime, QtWindowingSystem& ws) {
    return qt::settle(ws, &runtime, std::chrono::seconds(10));
}

}  // namespace tornavik::qt::testing
