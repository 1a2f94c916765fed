// A tour of an installed tornavik from the inside, for the package check: a Qt generic
// plugin that the unchanged program loads when started with
//
//   QT_PLUGIN_PATH=DIR QT_QPA_GENERIC_PLUGINS=tornavik-tour:SCRIPT tornavik
//
// (DIR holding generic/libtornavik_tour.so). It plays a scenario script on the program's
// own widgets, knowing nothing of the program but what Qt shows: the frame's menu, the
// open windows and their titles. The program runs exactly as it was installed, with its
// real clock and its own start and end; the caller checks its exit code.
//
// Of the scenario language it knows what can be read from the widgets alone:
//   menu TEXT, expect windows N, expect title TEXT, and `expect exit N` as the last line.
// An expect waits up to 15 seconds for the windows to show it, as the program's threads
// run at their own pace. A failure prints `FAIL SCRIPT:LINE …` and ends the process with
// exit code 3, so it can never pass for the program's own 0. With TORNAVIK_TOUR_SHOTS set
// to a folder, each window an `expect title` found is saved there as a PNG.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGenericPlugin>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kPatienceMs = 15000;

struct Line {
    int number = 0;
    std::string command;  // "menu", "windows", "title", "exit"
    std::string text;
    int value = 0;
};

// TEXT in double quotes with \" and \\ inside; nothing for a malformed one.
std::optional<std::string> quotedText(const std::string& s, std::size_t at) {
    if (at >= s.size() || s[at] != '"') return std::nullopt;
    std::string out;
    for (std::size_t i = at + 1; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            out += s[++i];
        } else if (s[i] == '"') {
            if (s.find_first_not_of(' ', i + 1) != std::string::npos) return std::nullopt;
            return out;
        } else {
            out += s[i];
        }
    }
    return std::nullopt;
}

std::optional<int> number(const std::string& s) {
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::atoi(s.c_str());
}

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

QMainWindow* frame() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* main = qobject_cast<QMainWindow*>(w); main != nullptr && main->isVisible())
            return main;
    }
    return nullptr;
}

// Open windows as a learner counts them: the frame, its children, and the program's other
// top-level windows; menus and tool tips are not windows.
int openWindows() {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop) continue;
        ++count;
        for (QMdiArea* area : w->findChildren<QMdiArea*>()) {
            for (QMdiSubWindow* sub : area->subWindowList()) {
                if (sub->isVisible()) ++count;
            }
        }
    }
    return count;
}

// The active window's title; an active child of the frame counts while the frame is active.
QString activeTitle() {
    QWidget* active = QApplication::activeWindow();
    if (active == nullptr) return {};
    if (auto* main = qobject_cast<QMainWindow*>(active)) {
        for (QMdiArea* area : main->findChildren<QMdiArea*>()) {
            if (QMdiSubWindow* sub = area->activeSubWindow()) return sub->windowTitle();
        }
    }
    return active->windowTitle();
}

QAction* findAction(const QList<QAction*>& actions, const QString& text) {
    for (QAction* a : actions) {
        if (a->text() == text && a->menu() == nullptr) return a;
        if (a->menu() != nullptr) {
            if (QAction* inner = findAction(a->menu()->actions(), text)) return inner;
        }
    }
    return nullptr;
}

class Tour final : public QObject {
  public:
    explicit Tour(const QString& script) : script_(script) {
        load();
        connect(&timer_, &QTimer::timeout, this, [this] { step(); });
        timer_.start(20);
        clock_.start();
    }

  private:
    [[noreturn]] void fail(int line, const std::string& what) {
        std::fprintf(stderr, "FAIL %s:%d %s\n", script_.toLocal8Bit().constData(), line,
                     what.c_str());
        std::fflush(stderr);
        std::_Exit(3);
    }

    void load() {
        QFile file(script_);
        if (!file.open(QIODevice::ReadOnly)) fail(0, "the script cannot be read");
        int n = 0;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            ++n;
            std::string s = trimmed(raw.toStdString());
            if (s.empty() || s[0] == '#') continue;
            Line line;
            line.number = n;
            if (s.rfind("menu ", 0) == 0) {
                const auto text = quotedText(s, s.find_first_not_of(' ', 5));
                if (!text) fail(n, "a menu item is named in double quotes");
                line.command = "menu";
                line.text = *text;
            } else if (s.rfind("expect windows ", 0) == 0) {
                const auto value = number(trimmed(s.substr(15)));
                if (!value) fail(n, "expect windows takes a number");
                line.command = "windows";
                line.value = *value;
            } else if (s.rfind("expect title ", 0) == 0) {
                const auto text = quotedText(s, s.find_first_not_of(' ', 13));
                if (!text) fail(n, "a title is given in double quotes");
                line.command = "title";
                line.text = *text;
            } else if (s.rfind("expect exit ", 0) == 0) {
                const auto value = number(trimmed(s.substr(12)));
                if (!value) fail(n, "expect exit takes a number");
                line.command = "exit";
                line.value = *value;
            } else {
                fail(n, "the tour reads only menu, expect windows, expect title, expect exit");
            }
            lines_.push_back(line);
        }
        if (lines_.empty() || lines_.back().command != "exit")
            fail(n, "the script ends with `expect exit N`");
    }

    void step() {
        const Line& line = lines_[next_];
        if (line.command == "exit") return finish();
        if (line.command == "menu") {
            QMainWindow* f = frame();
            if (f == nullptr) return waitOr(line, "the frame is not open");
            QAction* action =
                findAction(f->menuBar()->actions(), QString::fromStdString(line.text));
            if (action == nullptr)
                return waitOr(line, "the menu has no item \"" + line.text + "\"");
            action->trigger();
        } else if (line.command == "windows") {
            const int shown = openWindows();
            if (shown != line.value) {
                return waitOr(line, "expected " + std::to_string(line.value) + " windows, shown " +
                                        std::to_string(shown));
            }
        } else if (line.command == "title") {
            const QString shown = activeTitle();
            if (shown != QString::fromStdString(line.text)) {
                return waitOr(line, "expected title \"" + line.text + "\", shown \"" +
                                        shown.toStdString() + "\"");
            }
            screenshot(line);
        }
        std::fprintf(stderr, "tour: line %d held\n", line.number);
        ++next_;
        clock_.restart();
        // The program may end before the next tick, so the last line is taken at once.
        if (lines_[next_].command == "exit") finish();
    }

    // From here the program ends by itself; the caller checks its exit code.
    void finish() {
        timer_.stop();
        std::fprintf(stderr, "tour: %zu lines of %s held; the program is to end with %d\n",
                     lines_.size(), script_.toLocal8Bit().constData(), lines_[next_].value);
        std::fflush(stderr);
    }

    // Not yet: the program's threads may still be on their way. After the patience, a failure.
    void waitOr(const Line& line, const std::string& what) {
        if (clock_.elapsed() > kPatienceMs) fail(line.number, what);
    }

    void screenshot(const Line& line) {
        const QString dir = qEnvironmentVariable("TORNAVIK_TOUR_SHOTS");
        QWidget* window = QApplication::activeWindow();
        if (dir.isEmpty() || window == nullptr) return;
        QDir().mkpath(dir);
        const QString name = QStringLiteral("%1/%2.png").arg(dir).arg(++shots_, 2, 10, QChar('0'));
        if (!window->grab().save(name)) fail(line.number, "cannot write " + name.toStdString());
        std::fprintf(stderr, "tour: %s\n", name.toLocal8Bit().constData());
    }

    QString script_;
    std::vector<Line> lines_;
    std::size_t next_ = 0;
    int shots_ = 0;
    QTimer timer_;
    QElapsedTimer clock_;
};

}  // namespace

class TourPlugin final : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "tour.json")
  public:
    QObject* create(const QString& key, const QString& script) override {
        if (key.compare(QStringLiteral("tornavik-tour"), Qt::CaseInsensitive) != 0) return nullptr;
        return new Tour(script);
    }
};

#include "tour_plugin.moc"
