// What the Qt and the Win32 screen adapters read alike from their windowing system: the
// open windows, the active one, a window's layout and focused control, and where the
// learner's input and a fatal error go. `System` is the toolkit's windowing system, made in
// its Scripted mode (window(id), windows(), activeWindow(), attach, onFatal).
//
// GUI thread only.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "scenario/screen.h"

namespace tornavik::scenario {

template <class System>
class SystemScreen : public Screen {
  public:
    System& windowing() override { return windowing_; }
    void attach(rt::InputSink& sink) override { windowing_.attach(sink); }
    void onFatal(std::function<void(const std::string&)> print) override {
        windowing_.onFatal = std::move(print);
    }

    std::vector<rt::WindowId> open() override {
        std::vector<rt::WindowId> ids;
        for (auto* w : windowing_.windows())
            ids.push_back(w->id());
        return ids;
    }
    rt::WindowId active() override { return windowing_.activeWindow(); }
    const rt::Layout* layout(rt::WindowId window) override {
        auto* w = windowing_.window(window);
        return w != nullptr ? &w->layout() : nullptr;
    }
    int focus(rt::WindowId window) override { return windowing_.window(window)->focusedControl(); }

  protected:
    System windowing_{System::Mode::Scripted};
};

}  // namespace tornavik::scenario
