// The headless windowing system: it keeps nothing but what the runtime tells it, so that
// tests can read what every window shows, exactly as a screen would show it.
//
// The runtime calls it from program threads; tests read it from their own thread. A
// mutex of its own guards the mirror; it never touches the program lock.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "runtime/windowing_system.h"

namespace tornavik::headless {

struct MirroredWindow {
    rt::WindowId id = 0;
    const rt::Layout* layout = nullptr;
    rt::WindowId parent = 0;
    rt::WindowId placedOver = 0;
    std::string title;  // UTF-8
    std::vector<rt::ControlView> controls;
    int focus = -1;
    bool selectAll = false;  // the focused entry's text is selected whole
    bool enabled = true;
    std::vector<int> keys;
    // What a screen reader was told to say, one entry per announcement: the texts of the
    // announced controls without their padding, joined by " | ".
    std::vector<std::string> heard;
};

struct Screen {
    std::vector<MirroredWindow> windows;  // open ones, in opening order
    rt::WindowId active = 0;
    std::vector<std::string> notices;  // the texts of the message boxes shown, in order
    bool closingDown = false;          // told that every window closes now
    std::optional<std::string> fatal;  // the text of a "Runtime error" box
    std::optional<int> ended;          // exit code once the program has ended
    const MirroredWindow* find(rt::WindowId id) const;
};

class HeadlessWindowingSystem final : public rt::WindowingSystem {
  public:
    // Called with the text of a fatal error, on the failing program thread.
    std::function<void(const std::string&)> onFatal;

    Screen screen() const;
    // One window, or the active one's number, without copying the whole screen.
    std::optional<MirroredWindow> window(rt::WindowId id) const;
    rt::WindowId active() const;
    // Every document printed so far, as printedText gives it.
    std::vector<std::string> printed() const;

    // What the learner's own actions change on the screen before the runtime hears of them
    // (typing into an entry, clicking into one, clicking a window), as a real screen would.
    void edited(rt::WindowId window, int index, const std::string& text);
    void focusMoved(rt::WindowId window, int index, bool selectAll = false);
    void activated(rt::WindowId window);

    void openWindow(const rt::WindowView& view) override;
    void updateControl(rt::WindowId window, int index, const rt::ControlView& view) override;
    void setFocus(rt::WindowId window, int index, bool selectAll) override;
    void setWindowEnabled(rt::WindowId window, bool enabled) override;
    void setKeyBindings(rt::WindowId window, const std::vector<int>& keys) override;
    void activateWindow(rt::WindowId window) override;
    void setTitle(rt::WindowId window, const std::string& title) override;
    void lowerWindow(rt::WindowId window) override;
    void closeWindow(rt::WindowId window) override;
    void announce(rt::WindowId window, const std::vector<int>& indices) override;
    // Writes what it would print, as printedText gives it, and says it printed.
    rt::PrintResult print(const rt::PrintDocument& document) override;
    void closingDown() override;
    void notice(std::string_view text) override;
    void fatalError(std::string_view text) override;
    void programEnded(int exitCode) override;

  private:
    MirroredWindow* find(rt::WindowId id);

    mutable std::mutex mutex_;
    std::map<rt::WindowId, MirroredWindow> windows_;
    rt::WindowId active_ = 0;
    std::vector<std::string> notices_;
    bool closingDown_ = false;
    std::optional<std::string> fatal_;
    std::optional<int> ended_;
    std::vector<std::string> printed_;
};

// Acts on the headless screen as a learner would: every action is what a person could do
// on a real screen, reported to the runtime through its input. Each returns an error text
// for actions that cannot be done, else an empty string.
class Learner {
  public:
    Learner(HeadlessWindowingSystem& screen, rt::InputSink& input)
        : screen_(screen), input_(input) {}

    std::string menu(const std::string& text);
    std::string click(rt::WindowId window, int field);
    std::string type(rt::WindowId window, const std::string& utf8);
    // Pastes `utf8` into the entry with the focus, as from the clipboard.
    std::string paste(rt::WindowId window, const std::string& utf8);
    std::string key(rt::WindowId window, int code, const std::string& text);
    std::string mouse(rt::WindowId window, int code);
    std::string close(rt::WindowId window);
    std::string activate(rt::WindowId window);

  private:
    HeadlessWindowingSystem& screen_;
    rt::InputSink& input_;
};

// The index of the control with field number `field`, or -1: the layout's own lookup.
using rt::indexOfField;

}  // namespace tornavik::headless
