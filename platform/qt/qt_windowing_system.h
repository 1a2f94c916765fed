// The Qt windowing system: mirrors the runtime's windows into real widgets on the GUI
// thread and turns a person's clicks and keys into the runtime's input.
//
// Thread rules: the rt::WindowingSystem calls come from program threads holding the
// program lock; each only posts its work to the GUI thread and returns at once, so a
// program thread never waits for Qt. Everything else here is for the GUI thread, and
// checks so in debug builds (gui_thread.h). Input
// goes to the runtime through InputSink, which only queues, so no program code ever runs
// inside a Qt event handler.
#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/window_host.h"
#include "runtime/gui_work.h"
#include "runtime/windowing_system.h"

namespace tornavik::qt {

class QtWindow;

class QtWindowingSystem final : public QObject, public rt::WindowingSystem, public WindowHost {
    Q_OBJECT
  public:
    enum class Mode {
        Interactive,  // a fatal error shows its box; the program's end quits the application
        Scripted,     // scenario scripts: no box that would wait for a person
    };

    explicit QtWindowingSystem(Mode mode = Mode::Interactive);

    // The classic look (classic_style.h), for the programs that show this system's windows.
    static void useClassicLook();
    ~QtWindowingSystem() override;

    // Where the learner's input goes; set before the program starts.
    void attach(rt::InputSink& sink) { sink_ = &sink; }
    // Scripted mode: called on the GUI thread with the text of a fatal error.
    std::function<void(const std::string&)> onFatal;
    // For the programs that drive this system: every document is printed into this PDF
    // file, without the print dialog. Set before the program starts.
    void printInto(QString pdfFile) { printFile_ = std::move(pdfFile); }

    // --- rt::WindowingSystem, from program threads
    void openWindow(const rt::WindowView& view) override;
    void updateControl(rt::WindowId window, int index, const rt::ControlView& view) override;
    void setFocus(rt::WindowId window, int index, bool selectAll) override;
    void announce(rt::WindowId window, const std::vector<int>& indices) override;
    void setWindowEnabled(rt::WindowId window, bool enabled) override;
    void setKeyBindings(rt::WindowId window, const std::vector<int>& keys) override;
    void activateWindow(rt::WindowId window) override;
    void setTitle(rt::WindowId window, const std::string& title) override;
    void lowerWindow(rt::WindowId window) override;
    void closeWindow(rt::WindowId window) override;
    rt::PrintResult print(const rt::PrintDocument& document) override;
    void closingDown() override;
    void notice(std::string_view text) override;
    void fatalError(std::string_view text) override;
    void programEnded(int exitCode) override;

    // --- GUI thread
    QtWindow* window(rt::WindowId id) const;
    std::vector<QtWindow*> windows() const;  // open ones, in opening order
    QtWindow* frame() const override;
    // The window Qt shows as active (an MDI child counts while its frame is active); 0 = none.
    rt::WindowId activeWindow() const;
    // True when everything the runtime has sent is on the screen.
    bool quiet() const;
    std::optional<int> ended() const { return ended_; }
    bool fatalShown() const { return fatalShown_; }
    // A screen reader has started listening (Qt says so; a test on a platform without
    // accessibility may say it too): every open window is named for it.
    void screenReaderStarted();

    // For the windows: reports the learner's input, if the window is known.
    void report(rt::WindowId window, rt::Input input) override;
    // Qt's activation may have changed; looked at once the queued work is done.
    void scheduleActivationCheck() override;
    // Makes Qt activate `window`, as a click on it would; what Qt then shows is reported as
    // the learner's choice unless the runtime asked for it.
    void requestActivation(QtWindow& window);
    // Where top-level windows go that the layout does not place.
    rt::Cascade& windowCascade() override { return windowCascade_; }

  private:
    void post(std::function<void()> work);
    void checkActivation();
    void syncActiveWidget();
    void showRuntimeActive(rt::WindowId id);
    void closeNow(rt::WindowId id);

    Mode mode_;
    QString printFile_;
    rt::Cascade windowCascade_;
    rt::InputSink* sink_ = nullptr;
    std::map<rt::WindowId, std::unique_ptr<QtWindow>> windows_;
    rt::GuiWork work_;  // the program threads' work
    bool activationCheckScheduled_ = false;
    // Qt has two notions of "active" (the desktop's active window and the frame's active
    // child) and activates windows by itself as they show, hide and close. What follows is
    // only what it takes to tell those activations from the learner's and to show the
    // runtime's choice; which window is active is never decided here.
    rt::WindowId runtimeActive_ = 0;   // as the runtime last said (openWindow, activateWindow)
    bool successorDue_ = false;        // the active window closed; the runtime names the next
    std::vector<rt::WindowId> asked_;  // asked of Qt for the runtime, not shown yet, oldest first
    // A window the runtime opened without activating it, until it is activated on request:
    // an activation Qt gives it by itself before then goes back.
    rt::WindowId openedInactive_ = 0;
    rt::WindowId lastShown_ = 0;       // what Qt showed as active when last looked at
    bool frameAlone_ = false;          // the frame was asked for with no child active
    std::optional<int> ended_;
    bool fatalShown_ = false;
    bool fatalBoxOpen_ = false;
    std::optional<int> exitAfterBox_;
};

}  // namespace tornavik::qt
