// Acts on programs from outside, through the X server as a person's keyboard does (XTEST),
// and watches what they draw (XDamage). Nothing in the programs is asked or changed.
//
//   tornavik-bench-xinput keys N DISPLAY PID CLEAR DISPLAY PID CLEAR
//       N keypad 1s into each of two programs' windows (the largest viewable window of
//       each process), in turns, each timed from just before the key goes to the server
//       until the window is first drawn into; every 15
//       digits the keys CLEAR (untimed, e.g. "Escape" or "ctrl+a,BackSpace"). Prints
//       key_us_a and key_us_b, the medians.
//   tornavik-bench-xinput closedown [--open KEYS --count N] --menu KEYS --close KEYS
//                                   -- PROGRAM ARGS...
//       starts PROGRAM, waits until its window is shown and it has settled; then presses
//       --open's keys N times and waits until it has settled again; then opens the menu
//       (--menu), and after 300 ms presses --close's keys, timed from just before the
//       last of them goes to the server until the process has ended. Prints closedown_ms
//       and threads (the program's before closing).
//
// Keys are X keysym names joined by "+" for chords and "," for one after the other.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "tornavik-bench-xinput: %s\n", what.c_str());
    std::exit(1);
}

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T>
Reply<T> own(T* p) {
    return Reply<T>(p, &std::free);
}

// The keysyms this tool presses, by name.
struct Named {
    const char* name;
    xcb_keysym_t sym;
};
constexpr Named kKeysyms[] = {
    {"KP_1", 0xffb1}, {"Num_Lock", 0xff7f}, {"Escape", 0xff1b}, {"BackSpace", 0xff08},
    {"ctrl", 0xffe3}, {"alt", 0xffe9},      {"a", 'a'},         {"d", 'd'},
    {"s", 's'},       {"t", 't'},
};

class Display {
  public:
    explicit Display(const std::string& name) {
        c_ = xcb_connect(name.empty() ? nullptr : name.c_str(), nullptr);
        if (xcb_connection_has_error(c_)) fail("cannot open the display " + name);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        auto test = own(xcb_test_get_version_reply(c_, xcb_test_get_version(c_, 2, 2), nullptr));
        if (!test) fail("the X server has no XTEST");
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c_, &xcb_damage_id);
        if (damage == nullptr || !damage->present) fail("the X server has no DAMAGE");
        damageEvent_ = damage->first_event;
        std::free(xcb_damage_query_version_reply(c_, xcb_damage_query_version(c_, 1, 1), nullptr));
        readKeymap();
        const char pidName[] = "_NET_WM_PID";
        auto atom = own(xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, sizeof pidName - 1, pidName), nullptr));
        if (atom) pidAtom_ = atom->atom;
    }
    ~Display() { xcb_disconnect(c_); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Damage on `window` (and what is inside it) is reported from now on.
    void watch(xcb_window_t window) {
        damage_ = xcb_generate_id(c_);
        xcb_damage_create(c_, damage_, window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        sync();
        drain();
    }

    // Forgets every damage so far and re-arms the report.
    void drain() {
        xcb_damage_subtract(c_, damage_, XCB_NONE, XCB_NONE);
        sync();
        while (auto* ev = xcb_poll_for_event(c_))
            std::free(ev);
    }

    // Waits until the watched window is drawn into; when it was, or nothing after `limit`.
    bool awaitDamage(Clock::time_point& at, std::chrono::milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        for (;;) {
            while (auto* ev = xcb_poll_for_event(c_)) {
                const bool damaged = (ev->response_type & 0x7f) == damageEvent_ + XCB_DAMAGE_NOTIFY;
                std::free(ev);
                if (damaged) {
                    at = Clock::now();
                    return true;
                }
            }
            if (xcb_connection_has_error(c_)) fail("the display went away");
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() < 0) return false;
            pollfd p{xcb_get_file_descriptor(c_), POLLIN, 0};
            poll(&p, 1, static_cast<int>(left.count()) + 1);
        }
    }

    // Presses the keys of `spec` ("alt+t", "ctrl+a,BackSpace") one chord after the other;
    // `beforeLast` runs just before the last press goes out.
    template <class F>
    void press(const std::string& spec, F beforeLast) {
        std::vector<std::vector<xcb_keycode_t>> chords;
        std::stringstream all(spec);
        std::string chord;
        while (std::getline(all, chord, ',')) {
            std::vector<xcb_keycode_t> keys;
            std::stringstream parts(chord);
            std::string part;
            while (std::getline(parts, part, '+'))
                keys.push_back(keycode(part));
            chords.push_back(keys);
        }
        for (std::size_t k = 0; k < chords.size(); ++k) {
            const auto& keys = chords[k];
            for (std::size_t i = 0; i < keys.size(); ++i) {
                if (k + 1 == chords.size() && i + 1 == keys.size()) beforeLast();
                fake(XCB_KEY_PRESS, keys[i]);
            }
            for (auto it = keys.rbegin(); it != keys.rend(); ++it)
                fake(XCB_KEY_RELEASE, *it);
            xcb_flush(c_);
        }
    }
    void press(const std::string& spec) {
        press(spec, [] {});
    }

    // Num Lock on, so that the keypad gives digits.
    void numLockOn() {
        for (int tries = 0; tries < 2; ++tries) {
            auto p = own(xcb_query_pointer_reply(c_, xcb_query_pointer(c_, root_), nullptr));
            if (p && (p->mask & XCB_MOD_MASK_2) != 0) return;
            press("Num_Lock");
            sync();
        }
    }

    // The viewable top-level window of process `pid` (by _NET_WM_PID), or 0.
    xcb_window_t windowOf(pid_t pid) { return find(root_, pid, 0); }

    void sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

  private:
    void fake(uint8_t type, xcb_keycode_t key) {
        xcb_test_fake_input(c_, type, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }

    void readKeymap() {
        const xcb_setup_t* setup = xcb_get_setup(c_);
        minKey_ = setup->min_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto map = own(xcb_get_keyboard_mapping_reply(
            c_, xcb_get_keyboard_mapping(c_, setup->min_keycode, static_cast<uint8_t>(count)),
            nullptr));
        if (!map) fail("no keyboard mapping");
        perKey_ = map->keysyms_per_keycode;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
        syms_.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(map.get()));
    }

    xcb_keycode_t keycode(const std::string& name) {
        xcb_keysym_t sym = 0;
        for (const Named& n : kKeysyms) {
            if (name == n.name) sym = n.sym;
        }
        if (sym == 0) fail("no such key: " + name);
        for (std::size_t i = 0; i < syms_.size(); ++i) {
            if (syms_[i] == sym) return static_cast<xcb_keycode_t>(minKey_ + i / perKey_);
        }
        fail("no key gives " + name);
    }

    xcb_window_t find(xcb_window_t w, pid_t pid, int depth) {
        auto tree = own(xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr));
        if (!tree) return 0;
        const xcb_window_t* kids = xcb_query_tree_children(tree.get());
        const int n = xcb_query_tree_children_length(tree.get());
        xcb_window_t best = 0;
        unsigned bestArea = 0;
        for (int i = 0; i < n; ++i) {
            auto attrs = own(xcb_get_window_attributes_reply(
                c_, xcb_get_window_attributes(c_, kids[i]), nullptr));
            if (!attrs || attrs->map_state != XCB_MAP_STATE_VIEWABLE) continue;
            xcb_window_t found = 0;
            if (ownedBy(kids[i], pid)) {
                found = kids[i];
            } else if (depth < 2) {
                found = find(kids[i], pid, depth + 1);  // inside a window manager's frame
            }
            if (found == 0) continue;
            auto geo = own(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, found), nullptr));
            const unsigned area = geo ? unsigned{geo->width} * geo->height : 0;
            if (area > bestArea) best = found, bestArea = area;
        }
        return best;
    }

    bool ownedBy(xcb_window_t w, pid_t pid) {
        auto prop = own(xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, w, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        if (!prop || xcb_get_property_value_length(prop.get()) != 4) return false;
        uint32_t value = 0;
        std::memcpy(&value, xcb_get_property_value(prop.get()), 4);
        return static_cast<pid_t>(value) == pid;
    }

    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t pidAtom_ = XCB_ATOM_NONE;
    uint8_t damageEvent_ = 0;
    xcb_damage_damage_t damage_ = 0;
    xcb_keycode_t minKey_ = 0;
    std::size_t perKey_ = 1;
    std::vector<xcb_keysym_t> syms_;
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Until nothing more is drawn for 20 ms (a second at most).
void quiet(Display& d) {
    Clock::time_point at;
    for (int i = 0; i < 50 && d.awaitDamage(at, 20ms); ++i)
        d.drain();
    d.drain();
}

int keys(int samples, char** args) {
    struct Target {
        std::unique_ptr<Display> display;
        std::string name;
        std::string clear;
        std::vector<double> us;
        int digits = 0;
    };
    Target targets[2];
    for (int k = 0; k < 2; ++k) {
        Target& t = targets[k];
        t.name = args[3 * k];
        t.display = std::make_unique<Display>(t.name);
        const xcb_window_t window = t.display->windowOf(std::atoi(args[3 * k + 1]));
        if (window == 0) fail("no window of process " + std::string(args[3 * k + 1]));
        t.display->watch(window);
        t.clear = args[3 * k + 2];
        t.display->numLockOn();
        quiet(*t.display);
    }
    for (int i = 0; i < 2 * samples; ++i) {
        // In turns, the first of each pair swapped every round.
        Target& t = targets[(i + i / 2) % 2];
        Display& d = *t.display;
        if (t.digits == 15) {
            d.press(t.clear);
            quiet(d);
            t.digits = 0;
        }
        Clock::time_point sent, drawn;
        d.press("KP_1", [&] { sent = Clock::now(); });
        if (!d.awaitDamage(drawn, 2000ms))
            fail("the window on " + t.name + " was not drawn into after a key");
        t.us.push_back(std::chrono::duration<double, std::micro>(drawn - sent).count());
        ++t.digits;
        quiet(d);  // what else the key draws, and the learner's pause between keys
    }
    std::printf("key_us_a %.1f\nkey_us_b %.1f\n", median(targets[0].us), median(targets[1].us));
    return 0;
}

// The CPU time the process has had, in clock ticks, and its number of threads.
std::pair<long long, int> usage(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = all.rfind(')');
    if (close == std::string::npos) return {-1, 0};
    std::stringstream rest(all.substr(close + 2));
    std::vector<std::string> f;
    std::string s;
    while (rest >> s)
        f.push_back(s);
    // From the state on: utime and stime are fields 14 and 15, num_threads 20.
    if (f.size() < 18) return {-1, 0};
    return {std::stoll(f[11]) + std::stoll(f[12]), std::stoi(f[17])};
}

// Until the process has used no CPU for half a second (a minute at most).
void settle(pid_t pid) {
    auto last = usage(pid);
    for (int quietFor = 0, i = 0; quietFor < 5 && i < 600; ++i) {
        std::this_thread::sleep_for(100ms);
        const auto now = usage(pid);
        quietFor = now == last ? quietFor + 1 : 0;
        last = now;
    }
}

int closedown(int argc, char** argv) {
    std::string open, menu, close;
    int count = 0;
    int i = 2;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (i + 1 >= argc) fail("usage");
        if (a == "--open")
            open = argv[++i];
        else if (a == "--count")
            count = std::atoi(argv[++i]);
        else if (a == "--menu")
            menu = argv[++i];
        else if (a == "--close")
            close = argv[++i];
        else
            fail("unknown option " + a);
    }
    if (i >= argc || close.empty()) fail("usage");
    Display d("");
    const pid_t pid = fork();
    if (pid < 0) fail("cannot fork");
    if (pid == 0) {
        execvp(argv[i], argv + i);
        std::perror("tornavik-bench-xinput: exec");
        std::_Exit(127);
    }
    const auto end = [&] {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    };
    xcb_window_t window = 0;
    for (int tries = 0; tries < 300 && window == 0; ++tries) {
        std::this_thread::sleep_for(50ms);
        window = d.windowOf(pid);
    }
    if (window == 0) {
        end();
        fail("the program's window was not shown");
    }
    settle(pid);
    for (int k = 0; k < count; ++k) {
        d.press(open);
        d.sync();
        std::this_thread::sleep_for(5ms);
    }
    settle(pid);
    const int threads = usage(pid).second;
    if (!menu.empty()) {
        d.press(menu);
        std::this_thread::sleep_for(300ms);
    }
    Clock::time_point chosen;
    d.press(close, [&] { chosen = Clock::now(); });
    int status = 0;
    // Timed out after a minute: the program did not end.
    for (int k = 0; k < 60000 && waitpid(pid, &status, WNOHANG) == 0; ++k)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    const auto ended = Clock::now();
    if (!WIFEXITED(status)) {
        end();
        fail("the program did not end after the close keys");
    }
    std::printf("closedown_ms %.2f\nthreads %d\n",
                std::chrono::duration<double, std::milli>(ended - chosen).count(), threads);
    return WEXITSTATUS(status) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 9 && std::strcmp(argv[1], "keys") == 0 && std::atoi(argv[2]) > 0)
        return keys(std::atoi(argv[2]), argv + 3);
    if (argc >= 4 && std::strcmp(argv[1], "closedown") == 0) return closedown(argc, argv);
    std::fputs(
        "usage: tornavik-bench-xinput keys N DISPLAY WINDOW CLEAR DISPLAY WINDOW CLEAR\n"
        "       tornavik-bench-xinput closedown [--open KEYS --count N] [--menu KEYS] "
        "--close KEYS -- PROGRAM ARGS...\n",
        stderr);
    return 2;
}
