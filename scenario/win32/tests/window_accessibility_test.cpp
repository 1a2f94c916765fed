// What a Windows screen reader gets of the program, read the way one reads it:
//   - MSAA in the program's own process (AccessibleObjectFromWindow, get_accName, get_accRole,
//     get_accValue, get_accState) over every control of every window: the runtime's names,
//     roles and values, decorations left out, a few named word for word;
//   - the announcements after right, wrong, right in "Codieren" and after 3 + 4 = in the
//     calculator, heard by a listener in a process of its own (an out-of-context WinEvent
//     hook, winevent_listener.cpp), as a screen reader hears a live region;
//   - the objects a reader is given go when it lets go of them, over many windows.
// Wine cannot carry MSAA objects across processes, hence the in-process reading.
#include <gtest/gtest.h>

#include <windows.h>

#include <oleacc.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/accessibility.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_window.h"
#include "platform/win32/win32_windowing_system.h"
#include "runtime/events.h"
#include "scenario/win32/win32_screen.h"

namespace tornavik::win32 {
namespace {

using rt::AccessibleRole;
using namespace std::chrono_literals;

constexpr auto kBound = 60s;  // generous: the machines that run this are loaded

// What MSAA gives of one object, as a reader asks for it.
struct Read {
    bool found = false;
    long role = 0;
    long state = 0;
    std::string name;
    std::string value;
};

std::string taken(BSTR text) {
    if (text == nullptr) return {};
    std::string out = utf8(std::wstring(text, SysStringLen(text)));
    SysFreeString(text);
    return out;
}

Read readMsaa(HWND hwnd, long object = OBJID_CLIENT) {
    Read r;
    IAccessible* acc = nullptr;
    if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(object), IID_IAccessible,
                                          reinterpret_cast<void**>(&acc))) ||
        acc == nullptr)
        return r;
    r.found = true;
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (acc->get_accName(self, &text) == S_OK) r.name = taken(text);
    text = nullptr;
    if (acc->get_accValue(self, &text) == S_OK) r.value = taken(text);
    VARIANT v{};
    if (acc->get_accRole(self, &v) == S_OK && v.vt == VT_I4) r.role = v.lVal;
    VariantClear(&v);
    if (acc->get_accState(self, &v) == S_OK && v.vt == VT_I4) r.state = v.lVal;
    VariantClear(&v);
    acc->Release();
    return r;
}

long roleFor(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::Button:
            return ROLE_SYSTEM_PUSHBUTTON;
        case AccessibleRole::CheckBox:
            return ROLE_SYSTEM_CHECKBUTTON;
        case AccessibleRole::RadioButton:
            return ROLE_SYSTEM_RADIOBUTTON;
        case AccessibleRole::Group:
            return ROLE_SYSTEM_GROUPING;
        case AccessibleRole::EditableText:
        case AccessibleRole::ReadOnlyText:
            return ROLE_SYSTEM_TEXT;
        case AccessibleRole::Label:
            return ROLE_SYSTEM_STATICTEXT;
        case AccessibleRole::Picture:
            return ROLE_SYSTEM_GRAPHIC;
        case AccessibleRole::None:
            break;
    }
    return 0;
}

// The listener in its own process, and the lines it has printed so far.
class Listener {
  public:
    Listener() {
        wchar_t self[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring path(self);
        path = path.substr(0, path.find_last_of(L"\\/") + 1) + L"win32_winevent_listener.exe";
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE write = nullptr;
        if (!CreatePipe(&read_, &write, &inherit, 0)) return;
        SetHandleInformation(read_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW start{};
        start.cb = sizeof start;
        start.dwFlags = STARTF_USESTDHANDLES;
        start.hStdOutput = write;
        start.hStdError = write;
        std::wstring command = L"\"" + path + L"\"";
        if (CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                           nullptr, &start, &process_))
            reader_ = std::thread([this] { readLines(); });
        CloseHandle(write);
        arrived_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    }
    ~Listener() {
        if (process_.hProcess != nullptr) {
            PostThreadMessageW(process_.dwThreadId, WM_QUIT, 0, 0);
            if (WaitForSingleObject(process_.hProcess, 10000) != WAIT_OBJECT_0)
                TerminateProcess(process_.hProcess, 1);
            CloseHandle(process_.hProcess);
            CloseHandle(process_.hThread);
        }
        if (reader_.joinable()) reader_.join();
        if (read_ != nullptr) CloseHandle(read_);
        if (arrived_ != nullptr) CloseHandle(arrived_);
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // From now on: what is heard after this.
    void step() {
        std::lock_guard lock(mutex_);
        from_ = lines_.size();
    }
    // The lines since the last step once one of them starts with `prefix`, the GUI
    // thread's messages handled meanwhile; empty (and `what` said) after the bound.
    std::vector<std::string> waitFor(const std::string& prefix, const std::string& what) {
        const auto deadline = std::chrono::steady_clock::now() + kBound;
        while (std::chrono::steady_clock::now() < deadline) {
            {
                std::lock_guard lock(mutex_);
                for (std::size_t i = from_; i < lines_.size(); ++i) {
                    if (lines_[i].rfind(prefix, 0) == 0)
                        return std::vector<std::string>(lines_.begin() + static_cast<long>(from_),
                                                        lines_.end());
                }
            }
            MsgWaitForMultipleObjects(1, &arrived_, FALSE, 1000, QS_ALLINPUT);
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        std::lock_guard lock(mutex_);
        ADD_FAILURE() << "the listener heard no " << what << " within " << kBound.count()
                      << " s; it heard: " << heardSince(0);
        return {};
    }
    // Everything heard since the last step, up to now: a mark of the test's own said
    // through a live region of its own, which the listener hears after whatever the
    // program said before it (a hook's events come in order).
    std::vector<std::string> heardUntilNow() {
        static int marks = 0;
        const std::string mark = "Markierung " + std::to_string(++marks);
        HWND region = CreateWindowExW(0, L"STATIC", wide(mark).c_str(), WS_POPUP, 0, 0, 0, 0,
                                      nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, region, OBJID_CLIENT, CHILDID_SELF);
        std::vector<std::string> heard = waitFor("live " + mark, "mark of its own");
        DestroyWindow(region);
        if (!heard.empty()) heard.pop_back();
        return heard;
    }
    std::string heardSince(std::size_t from) const {
        std::string all;
        for (std::size_t i = from; i < lines_.size(); ++i)
            all += "[" + lines_[i] + "] ";
        return all;
    }

  private:
    void readLines() {
        std::string pending;
        char chunk[512];
        DWORD got = 0;
        while (ReadFile(read_, chunk, sizeof chunk, &got, nullptr) && got > 0) {
            pending.append(chunk, got);
            for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
                std::string line = pending.substr(0, end);
                if (!line.empty() && line.back() == '\r') line.pop_back();
                pending.erase(0, end + 1);
                std::lock_guard lock(mutex_);
                lines_.push_back(std::move(line));
                SetEvent(arrived_);
            }
        }
    }

    HANDLE read_ = nullptr;
    HANDLE arrived_ = nullptr;
    PROCESS_INFORMATION process_{};
    std::thread reader_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::size_t from_ = 0;
};

class ScreenReader : public ::testing::Test {
  protected:
    ScreenReader() {
        driver.start(1);
        settle();
    }
    void settle() { ASSERT_TRUE(driver.settle()); }
    Win32Window& active() {
        Win32Window* w = driver.windowing().window(driver.windowing().activeWindow());
        if (w == nullptr) throw std::runtime_error("no active window");
        return *w;
    }
    Win32Window& open(const char* menu) {
        EXPECT_EQ(driver.menu(menu), "");
        settle();
        return active();
    }
    static int indexOfField(const Win32Window& w, int field) {
        return rt::indexOfField(w.layout(), field);
    }
    // The control that shows `text` (its layout's text), or -1.
    static int withText(const Win32Window& w, std::string_view text) {
        for (int i = 0; i < w.controlCount(); ++i) {
            if (w.layout().controls[static_cast<std::size_t>(i)].text == text) return i;
        }
        return -1;
    }
    static std::string shown(HWND control) { return utf8(windowText(control)); }

    std::ostringstream out;
    Win32Driver driver{out};
};

// Every control, as MSAA gives it: the runtime's name, role and (for entries) value; what
// only decorates is invisible to a reader.
void expectRuntimesWords(Win32Window& w) {
    SCOPED_TRACE(std::string(w.layout().name));
    for (int i = 0; i < w.controlCount(); ++i) {
        HWND c = w.control(i);
        if (c == nullptr) continue;
        const Read r = readMsaa(c);
        SCOPED_TRACE("control " + std::to_string(i) + " '" + r.name + "'");
        ASSERT_TRUE(r.found);
        const AccessibleRole role = w.accessibleRole(i);
        if (std::getenv("TORNAVIK_DUMP") != nullptr)
            std::cout << w.layout().name << " " << i << " role " << r.role << " name '" << r.name
                      << "' value '" << r.value << "' state " << std::hex << r.state << std::dec
                      << "\n";
        if (!w.accessibleNow(i)) {
            EXPECT_NE(r.state & STATE_SYSTEM_INVISIBLE, 0)
                << "a decoration, a hidden control or an empty text is given to a reader";
            continue;
        }
        EXPECT_EQ(r.state & STATE_SYSTEM_INVISIBLE, 0);
        EXPECT_EQ(r.role, roleFor(role));
        EXPECT_EQ(r.name, w.accessibleName(i));
        if (role == AccessibleRole::EditableText || role == AccessibleRole::ReadOnlyText) {
            EXPECT_EQ(r.value, w.accessibleValue(i));
        }
        if (role == AccessibleRole::ReadOnlyText) {
            EXPECT_NE(r.state & STATE_SYSTEM_READONLY, 0);
        }
    }
}

// What a reader reads of a window in the system's child order: the names of what it is given.
std::vector<std::string> readInChildOrder(const Win32Window& w) {
    std::vector<std::string> names;
    for (HWND c : w.childOrder()) {
        if (w.indexOf(c) < 0) continue;
        const Read r = readMsaa(c);
        if ((r.state & STATE_SYSTEM_INVISIBLE) == 0) names.push_back(r.name);
    }
    return names;
}

TEST_F(ScreenReader, EveryControlOfEveryWindowIsReadWithTheRuntimesWords) {
    expectRuntimesWords(*driver.windowing().frame());
    // The splash has no caption: a reader names it by its first text; it is no dialogue.
    Win32Window* splash = driver.windowing().window(2);
    ASSERT_NE(splash, nullptr);
    ASSERT_EQ(splash->layout().border, rt::Border::None);
    expectRuntimesWords(*splash);
    EXPECT_EQ(readMsaa(splash->hwnd(), OBJID_WINDOW).name, "Tornavik");
    EXPECT_NE(readMsaa(splash->hwnd()).role, ROLE_SYSTEM_DIALOG);
    Win32Window& coding = open("&Codieren");
    expectRuntimesWords(coding);
    // Word for word, as on Linux: the task display named with the base it asks for, the
    // answer entry by its label, a count by what it shows.
    struct Named {
        std::string_view text;  // the control's layout text, or empty for the entry's name
        int field;
        long role;
        std::string name;
    };
    const auto field = [&](std::string_view name) {
        for (int i = 0; i < coding.controlCount(); ++i) {
            if (coding.layout().controls[static_cast<std::size_t>(i)].name == name &&
                IsWindowVisible(coding.control(i)))
                return i;
        }
        return -1;
    };
    const int task = field("Zahl, in Basis {7} zu übersetzen");
    ASSERT_GE(task, 0);
    const Read taskRead = readMsaa(coding.control(task));
    EXPECT_EQ(taskRead.name, "Zahl, in Basis 2 zu übersetzen");
    EXPECT_EQ(taskRead.role, ROLE_SYSTEM_TEXT);
    EXPECT_EQ(taskRead.value, rt::withoutPadding(shown(coding.control(task))));
    EXPECT_NE(taskRead.state & STATE_SYSTEM_READONLY, 0);
    const Read answer = readMsaa(coding.control(field("Antwort")));
    EXPECT_EQ(answer.name, "Antwort");
    EXPECT_EQ(answer.role, ROLE_SYSTEM_TEXT);
    EXPECT_EQ(answer.state & STATE_SYSTEM_READONLY, 0);
    const Read check = readMsaa(coding.control(withText(coding, "Eingabe prüfen")));
    EXPECT_EQ(check.name, "Eingabe prüfen");
    EXPECT_EQ(check.role, ROLE_SYSTEM_PUSHBUTTON);
    const Read range = readMsaa(coding.control(withText(coding, "Wertebereich")));
    EXPECT_EQ(range.name, "Wertebereich");
    EXPECT_EQ(range.role, ROLE_SYSTEM_GROUPING);
    EXPECT_EQ(readMsaa(coding.control(withText(coding, "   1 .. 15"))).name, "1 .. 15");
    // A base the learner types is the base the task's name says, before anything else.
    ASSERT_EQ(driver.click(7), "");  // the base entry
    settle();
    ASSERT_EQ(driver.key(rt::key::Backspace, ""), "");
    ASSERT_EQ(driver.key(rt::key::Backspace, ""), "");
    ASSERT_EQ(driver.type("16"), "");
    settle();
    ASSERT_EQ(shown(coding.control(indexOfField(coding, 7))), "16");
    EXPECT_EQ(readMsaa(coding.control(task)).name, "Zahl, in Basis 16 zu übersetzen");
    // The window: its own name, and the frame's is the program's, not its caption.
    EXPECT_EQ(readMsaa(coding.hwnd(), OBJID_WINDOW).name, "Codieren");
    EXPECT_EQ(readMsaa(driver.windowing().frame()->hwnd(), OBJID_WINDOW).name, "Tornavik");
    EXPECT_EQ(readMsaa(driver.windowing().frame()->hwnd()).name, "Tornavik");

    // The working (F1) is a dialogue, which a reader reads as it opens.
    ASSERT_EQ(driver.key(rt::key::F1, ""), "");
    settle();
    Win32Window& working = active();
    ASSERT_NE(&working, &coding);
    expectRuntimesWords(working);
    EXPECT_EQ(readMsaa(working.hwnd()).role, ROLE_SYSTEM_DIALOG) << working.layout().name;
    ASSERT_EQ(driver.key(rt::key::Enter, ""), "");
    settle();

    expectRuntimesWords(open("&Decodieren"));
    Win32Window& calculator = open("&Taschenrechner");
    expectRuntimesWords(calculator);
    // Read by rows, as on Linux: the operators down the keypad, the powers in their order
    // (by field number, 2 hoch 13 would come after 2 hoch 15).
    const std::vector<std::string> read = readInChildOrder(calculator);
    std::size_t at = 0;
    for (const char* name : {"Anzeige", "Löschen", "Ganzzahlige Division", "*", "-", "+",
                             "Rest der Division", "2 hoch 12 = 4096 übernehmen",
                             "2 hoch 13 = 8192 übernehmen", "2 hoch 14 = 16384 übernehmen",
                             "2 hoch 15 = 32768 übernehmen"}) {
        const auto found = std::find(read.begin() + static_cast<long>(at), read.end(), name);
        EXPECT_NE(found, read.end()) << name << " is not read after what comes before it";
        if (found != read.end()) at = static_cast<std::size_t>(found - read.begin());
    }
    const Read clear = readMsaa(calculator.control(withText(calculator, "C")));
    EXPECT_EQ(clear.name, "Löschen");
    EXPECT_EQ(clear.role, ROLE_SYSTEM_PUSHBUTTON);
    // Its help, by the key a learner finds by its name.
    int helpKey = -1;
    for (int i = 0; i < calculator.controlCount(); ++i) {
        if (calculator.accessibleName(i) == "Erläuterungen") helpKey = i;
    }
    ASSERT_GE(helpKey, 0);
    ASSERT_EQ(driver.click(calculator.layout().controls[static_cast<std::size_t>(helpKey)].field),
              "");
    settle();
    Win32Window& help = active();
    ASSERT_NE(&help, &calculator);
    expectRuntimesWords(help);
    EXPECT_EQ(readMsaa(help.hwnd()).role, ROLE_SYSTEM_DIALOG) << help.layout().name;
    ASSERT_EQ(driver.key(rt::key::Enter, ""), "");
    settle();
    Win32Window& hints = open("&Hinweise");
    expectRuntimesWords(hints);
    // Nothing said in it, it has no announcer a reader could find, empty.
    EXPECT_FALSE(IsWindowVisible(hints.announcer()));
    const Read hintsWindow = readMsaa(hints.hwnd());
    EXPECT_EQ(hintsWindow.role, ROLE_SYSTEM_DIALOG) << "a reader reads a dialogue's texts";
    EXPECT_EQ(hintsWindow.name, hints.accessibleName(-1));
}

// Many windows opened, read whole by a reader and closed: every object a reader was given
// goes when it lets go of it (TORNAVIK_WINDOWS sets how many windows, 40 unless given).
TEST_F(ScreenReader, TheObjectsAReaderIsGivenGoWhenItLetsGo) {
    const long before = accessibleObjectsAlive();
    IAccessible* held = nullptr;
    ASSERT_TRUE(SUCCEEDED(AccessibleObjectFromWindow(driver.windowing().frame()->hwnd(),
                                                     static_cast<DWORD>(OBJID_CLIENT),
                                                     IID_IAccessible,
                                                     reinterpret_cast<void**>(&held))));
    EXPECT_EQ(accessibleObjectsAlive(), before + 1) << "the count sees an object a reader holds";
    held->Release();
    EXPECT_EQ(accessibleObjectsAlive(), before);
    const char* n = std::getenv("TORNAVIK_WINDOWS");
    const int windows = n != nullptr && std::atoi(n) > 0 ? std::atoi(n) : 40;
    long reads = 0;
    for (int k = 0; k < windows; ++k) {
        Win32Window& w = open(k % 2 == 0 ? "&Codieren" : "&Decodieren");
        EXPECT_TRUE(readMsaa(w.hwnd(), OBJID_WINDOW).found);
        EXPECT_TRUE(readMsaa(w.hwnd()).found);
        for (int i = 0; i < w.controlCount(); ++i)
            reads += readMsaa(w.control(i)).found ? 1 : 0;
        ASSERT_EQ(driver.close(), "");
        settle();
    }
    std::cout << windows << " windows read (" << reads << " controls): objects alive " << before
              << " -> " << accessibleObjectsAlive() << "\n";
    EXPECT_GT(reads, windows * 20L);
    EXPECT_EQ(accessibleObjectsAlive(), before);
}

// A reader asks from outside the GUI thread, as one in another process does (Wine carries
// no MSAA object between processes; between threads it does, through COM's marshalling):
// each control's object and its name come while the GUI thread only goes on with its
// messages.
TEST_F(ScreenReader, AQueryFromAnotherThreadIsAnsweredWhileTheWindowsGoOn) {
    Win32Window& coding = open("&Codieren");
    std::vector<HWND> controls;
    for (int i = 0; i < coding.controlCount(); ++i)
        controls.push_back(coding.control(i));
    std::vector<std::string> names(controls.size());
    std::vector<bool> answered(controls.size(), false);
    HANDLE finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread asker([&] {
        const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
        for (std::size_t k = 0; k < controls.size(); ++k) {
            DWORD_PTR result = 0;
            if (!SendMessageTimeoutW(controls[k], WM_GETOBJECT, 0, OBJID_CLIENT, SMTO_ABORTIFHUNG,
                                     10000, &result) ||
                static_cast<LRESULT>(result) <= 0)
                continue;
            answered[k] = true;
            IAccessible* acc = nullptr;
            if (FAILED(ObjectFromLresult(static_cast<LRESULT>(result), IID_IAccessible, 0,
                                         reinterpret_cast<void**>(&acc))) ||
                acc == nullptr)
                continue;
            VARIANT self{};
            self.vt = VT_I4;
            self.lVal = CHILDID_SELF;
            BSTR name = nullptr;
            if (acc->get_accName(self, &name) == S_OK) names[k] = taken(name);
            acc->Release();
        }
        if (com) CoUninitialize();
        SetEvent(finished);
    });
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    while (WaitForSingleObject(finished, 0) != WAIT_OBJECT_0 &&
           std::chrono::steady_clock::now() < deadline) {
        MsgWaitForMultipleObjects(1, &finished, FALSE, 1000, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    const bool done = WaitForSingleObject(finished, 0) == WAIT_OBJECT_0;
    EXPECT_TRUE(done) << "the questions from another thread took longer than " << kBound.count()
                      << " s";
    asker.join();
    CloseHandle(finished);
    for (std::size_t k = 0; k < controls.size(); ++k) {
        const int i = static_cast<int>(k);
        SCOPED_TRACE("control " + std::to_string(i) + " '" + coding.accessibleName(i) + "'");
        EXPECT_TRUE(answered[k]);
        if (coding.accessibleNow(i)) {
            EXPECT_EQ(names[k], coding.accessibleName(i));
        }
    }
}

// The digits of `number` in base 2.
std::string inBinary(unsigned number) {
    std::string digits;
    for (; number > 0; number /= 2)
        digits.insert(digits.begin(), static_cast<char>('0' + number % 2));
    return digits.empty() ? "0" : digits;
}

TEST_F(ScreenReader, AnswersAndCalculatorKeysAreHeardByAListenerOfItsOwn) {
    Listener listener;
    ASSERT_FALSE(listener.waitFor("ready", "readiness of its hook").empty());
    listener.step();
    Win32Window& coding = open("&Codieren");
    const auto visibleNamed = [&](std::string_view name) {
        for (int i = 0; i < coding.controlCount(); ++i) {
            if (coding.layout().controls[static_cast<std::size_t>(i)].name == name &&
                IsWindowVisible(coding.control(i)))
                return coding.control(i);
        }
        return HWND{};
    };
    HWND task = visibleNamed("Zahl, in Basis {7} zu übersetzen");
    ASSERT_NE(task, nullptr);
    const auto taskSaid = [&] {
        return "Zahl, in Basis 2 zu übersetzen: " + std::string(rt::withoutPadding(shown(task)));
    };
    // On opening: the task, once, after the focus came into the window.
    std::string expected = "live " + taskSaid();
    auto heard = listener.waitFor(expected, "first task");
    heard = listener.heardUntilNow();
    // A reader cuts off what it says when the focus moves: nothing moves it after the task.
    int tasks = 0;
    int focusAfter = 0;
    for (const auto& line : heard) {
        if (line.rfind("live ", 0) == 0) ++tasks;
        if (tasks > 0 && line.rfind("focus", 0) == 0) ++focusAfter;
    }
    EXPECT_EQ(tasks, 1) << listener.heardSince(0);
    EXPECT_EQ(focusAfter, 0) << "the focus moved after the task: " << listener.heardSince(0);

    // Right, wrong, right: the verdict, the count a right answer changed, the next task.
    int total = 0;
    for (const bool right : {true, false, true}) {
        const unsigned number = static_cast<unsigned>(std::stoul(shown(task)));
        const std::string typed = inBinary(number) + (right ? "" : "1");
        SCOPED_TRACE(typed + " for " + std::to_string(number));
        listener.step();
        ASSERT_EQ(driver.type(typed), "");
        ASSERT_EQ(driver.key(rt::key::Enter, ""), "");
        settle();
        total += right ? 1 : 0;
        const std::string verdict = right ? "live Richtig." : "live Falsch.";
        listener.waitFor(verdict, "verdict");
        heard = listener.heardUntilNow();
        std::vector<std::string> said;
        for (const auto& line : heard) {
            if (line.rfind("live ", 0) == 0) said.push_back(line);
        }
        ASSERT_EQ(said.size(), 1u) << "one announcement per answer";
        const std::string& line = said.front();
        EXPECT_EQ(line.rfind(verdict, 0), 0u) << line;
        const std::string next = taskSaid();
        EXPECT_EQ(line.substr(line.size() - std::min(line.size(), next.size() + 2)), ". " + next)
            << "the next task ends what is said";
        if (right) {
            EXPECT_NE(line.find("Aufgaben insgesamt: " + std::to_string(total) + "."),
                      std::string::npos)
                << line;
        }
    }

    // The working is read by the reader as the dialogue it is; the program says nothing
    // over it, so it is heard once.
    listener.step();
    ASSERT_EQ(driver.key(rt::key::F1, ""), "");
    settle();
    for (const auto& line : listener.heardUntilNow())
        EXPECT_NE(line.rfind("live ", 0), 0u) << "said over the working: " << line;
    ASSERT_EQ(driver.key(rt::key::Enter, ""), "");
    settle();

    // The calculator by its keys (the keypad): the display after each, the tape after =.
    Win32Window& calculator = open("&Taschenrechner");
    // Then cleared, and an integer division, whose "/" is said as a word.
    for (const auto& [code, display] : {std::pair{rt::key::Numpad0 + 3, "Anzeige: 3"},
                                        std::pair{rt::key::Add, "Anzeige: +. 3 +"},
                                        std::pair{rt::key::Numpad0 + 4, "Anzeige: 4. 3 +"},
                                        std::pair{rt::key::Enter, "Anzeige: 7. 3 + 4 ="},
                                        std::pair{rt::key::Esc, "Anzeige: 0"},
                                        std::pair{rt::key::Numpad0 + 8, "Anzeige: 8"},
                                        std::pair{rt::key::Divide, "Anzeige: DIV. 8 DIV"},
                                        std::pair{rt::key::Numpad0 + 2, "Anzeige: 2. 8 DIV"},
                                        std::pair{rt::key::Enter, "Anzeige: 4. 8 DIV 2 ="}}) {
        SCOPED_TRACE(display);
        listener.step();
        ASSERT_EQ(driver.key(code, ""), "");
        settle();
        listener.waitFor(std::string("live ") + display, "display");
        heard = listener.heardUntilNow();
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.back(), std::string("live ") + display) << "the display, word for word";
    }
    // 3 + 4 = by Tab and Space: the reader hears each key as the focus comes to it.
    listener.step();
    ASSERT_EQ(driver.key(rt::key::Esc, ""), "");
    settle();
    listener.waitFor("live Anzeige: 0", "display cleared");
    for (const auto& [name, display] :
         {std::pair{"3", "Anzeige: 3"}, std::pair{"+", "Anzeige: +. 3 +"},
          std::pair{"4", "Anzeige: 4. 3 +"}, std::pair{"=", "Anzeige: 7. 3 + 4 ="}}) {
        SCOPED_TRACE(name);
        listener.step();
        const auto focusedName = [&] {
            const int at = calculator.focusedControl();
            return at >= 0 ? calculator.accessibleName(at) : std::string();
        };
        for (int tabs = 0; tabs < 100 && focusedName() != name; ++tabs) {
            ASSERT_EQ(driver.key(rt::key::Tab, ""), "");
            settle();
        }
        ASSERT_EQ(focusedName(), name) << "not reached by Tab";
        listener.waitFor(std::string("focus ") + name, "focus on the key");
        ASSERT_EQ(driver.key(rt::key::Space, ""), "");
        settle();
        listener.waitFor(std::string("live ") + display, "display after Space");
    }
    std::cout << "heard: " << listener.heardSince(0) << "\n";
    // What the listener heard is what the live region holds for an MSAA reader.
    EXPECT_EQ(readMsaa(calculator.announcer()).name, "Anzeige: 7. 3 + 4 =");
}

}  // namespace
}  // namespace tornavik::win32

int main(int argc, char** argv) {
    tornavik::win32::Win32WindowingSystem::declareDpiAwareness();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
