// The Qt windowing system: mirrors the runtime's windows into real widgets on the GUI
// thread and turns a person's clicks and keys into the runtime's input.
//
// Thread rules: the rt::WindowingSystem calls come from program threads holding the
// program lock; each only posts its work to the GUI thread and returns at once, so a
// program thread never waits for Qt. Everything else here is for the GUI thread. Input
// goes to the runtime through InputSink, which only queues, so no program code ever runs
// inside a Qt event handler.
#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/cascade.h"
#include "runtime/windowing_system.h"

namespace tornavik::qt {

class QtWindow;

class QtWindowingSystem final : public QObject, public rt::WindowingSystem {
    Q_OBJECT
  public:
    enum class Mode {
        Interactive,  // a fatal error shows its box; the program's end quits the application
        Scripted,     // scenario scripts: no box that would wait for a person
    };

    explicit QtWindowingSystem(Mode mode = Mode::Interactive);

    // The grey 3-D look the layouts are drawn for: Qt's classic Windows style, for the
    // whole application. Call once the QApplication exists.
    static void useClassicLook();
    ~QtWindowingSystem() override;

    // Where the learner's input goes; set before the program starts.
    void attach(rt::InputSink& sink) { sink_ = &sink; }
    // Scripted mode: called on the GUI thread with the text of a fatal error.
    std::function<void(const std::string&)> onFatal;

    // --- rt::WindowingSystem, from program threads
    void openWindow(const rt::WindowView& view) override;
    void updateControl(rt::WindowId window, int index, const rt::ControlView& view) override;
    void setFocus(rt::WindowId window, int index, bool selectAll) override;
    void announce(rt::WindowId window, const std::vector<int>& indices) override;
    void setWindowEnabled(rt::WindowId window, bool enabled) override;
    void setKeyBindings(rt::WindowId window, const std::vector<int>& keys) override;
    void closeWindow(rt::WindowId window, rt::WindowId nextActive) override;
    void fatalError(std::string_view text) override;
    void programEnded(int exitCode) override;

    // --- GUI thread
    QtWindow* window(rt::WindowId id) const;
    std::vector<QtWindow*> windows() const;  // open ones, in opening order
    QtWindow* frame() const;
    // The window Qt shows as active (an MDI child counts while its frame is active); 0 = none.
    rt::WindowId activeWindow() const;
    // True when everything the runtime has sent is on the screen.
    bool quiet() const;
    std::optional<int> ended() const { return ended_; }
    bool fatalShown() const { return fatalShown_; }

    // For the windows: reports the learner's input, if the window is known.
    void report(rt::WindowId window, rt::Input input);
    // Qt's activation may have changed; looked at once the queued work is done.
    void scheduleActivationCheck();
    // Makes Qt activate `window` (or take it as a click on it would, for `asLearner`).
    void requestActivation(QtWindow& window);
    // Where top-level windows go that the layout does not place.
    Cascade& windowCascade() { return windowCascade_; }

  private:
    template <class F>
    void post(F&& work);
    void checkActivation();
    void syncActiveWidget();
    void setModelActive(rt::WindowId id);
    void restoreActiveChild();
    void expect(rt::WindowId id);
    void closeNow(rt::WindowId id, rt::WindowId nextActive);

    Mode mode_;
    Cascade windowCascade_;
    rt::InputSink* sink_ = nullptr;
    std::map<rt::WindowId, std::unique_ptr<QtWindow>> windows_;
    std::atomic<int> pending_{0};  // posted work not yet done
    bool activationCheckScheduled_ = false;
    // The window the runtime takes as active, as it last said or heard.
    rt::WindowId modelActive_ = 0;
    // Of the MDI children, the one the runtime took as active last: the one the frame shows
    // as its active child while a window outside it is active.
    rt::WindowId modelChild_ = 0;
    // Activations asked of Qt that it has not shown yet, oldest first; they are not the
    // learner's doing and are not reported.
    std::vector<rt::WindowId> expected_;
    rt::WindowId lastSeenActive_ = 0;
    bool frameAlone_ = false;  // the frame was asked to be active without a child
    std::optional<int> ended_;
    bool fatalShown_ = false;
    bool fatalBoxOpen_ = false;
    std::optional<int> exitAfterBox_;
};

}  // namespace tornavik::qt
