// Starts a program on the X display and times, from outside, how long it takes until its
// first top-level windows are shown: from just before the process is created until the
// X server reports the last of them viewable (under a window manager that is once the
// manager's frame around it is mapped too). Nothing in the program is asked or changed.
//
//     tornavik-bench-xstart [--windows N] [--painted] [--timeout SECONDS] -- PROGRAM [ARGS...]
//
// Prints "window K MICROSECONDS" for each of them, then "shown MICROSECONDS PID", as soon
// as N windows of the program (by _NET_WM_PID) are viewable. With --painted it waits on
// until each of them has been drawn into too (its first damage, XDamage: the program's
// own content, not the window manager's frame) and prints "painted K MICROSECONDS" per
// window and "painted MICROSECONDS" for the last. Then it stays until the
// program ends and exits with its exit status, so a script can measure more on the running
// program and end it by its process id. SIGTERM and SIGINT to the timer are passed on to
// the program.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The program, for passing on a request to end: a script that ends the timer ends what
// it started with it.
volatile pid_t gProgram = 0;

extern "C" void passOn(int sig) {
    if (gProgram > 0) kill(gProgram, sig);
}

using Clock = std::chrono::steady_clock;

[[noreturn]] void usage() {
    std::fputs(
        "usage: tornavik-bench-xstart [--windows N] [--painted] [--timeout SECONDS] -- PROGRAM "
        "[ARGS...]\n",
        stderr);
    std::exit(2);
}

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> own(T* p) {
    return Reply<T>(p, &std::free);
}

class Watcher {
  public:
    Watcher(xcb_connection_t* c, bool painted) : c_(c) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        if (painted) {
            const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_damage_id);
            if (ext == nullptr || !ext->present) {
                std::fputs("tornavik-bench-xstart: the X server has no DAMAGE\n", stderr);
                std::exit(2);
            }
            damageEvent_ = ext->first_event + XCB_DAMAGE_NOTIFY;
            std::free(
                xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
            painted_ = true;
        }
        const char name[] = "_NET_WM_PID";
        auto atom =
            own(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr));
        if (atom) pidAtom_ = atom->atom;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, root_, XCB_CW_EVENT_MASK, &mask);
        // A round trip, so that the selection is in force before the program starts.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }

    void setProgram(pid_t pid) { pid_ = pid; }
    std::size_t shown() const { return shown_.size(); }
    // The shown windows drawn into since, and when each first was, in the order shown.
    std::size_t painted() const {
        std::size_t n = 0;
        for (xcb_window_t w : shownOrder_)
            n += paintedAt_.count(w);
        return n;
    }
    std::vector<Clock::time_point> paintedAt() const {
        std::vector<Clock::time_point> at;
        for (xcb_window_t w : shownOrder_) {
            if (auto it = paintedAt_.find(w); it != paintedAt_.end()) at.push_back(it->second);
        }
        return at;
    }
    // When each window was seen shown, in that order.
    const std::vector<Clock::time_point>& shownAt() const { return shownAt_; }

    void handle(const xcb_generic_event_t& ev) {
        if (painted_ && (ev.response_type & 0x7f) == damageEvent_) {
            const auto& e = reinterpret_cast<const xcb_damage_notify_event_t&>(ev);
            // Only the first drawing counts; the object is not needed after it.
            if (auto it = damageOf_.find(e.drawable); it != damageOf_.end()) {
                paintedAt_.emplace(e.drawable, Clock::now());
                xcb_damage_destroy(c_, it->second);
                damageOf_.erase(it);
            }
            return;
        }
        switch (ev.response_type & 0x7f) {
            case XCB_CREATE_NOTIFY: {
                const auto& e = reinterpret_cast<const xcb_create_notify_event_t&>(ev);
                // Follow the window through a window manager's reparenting.
                const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                xcb_change_window_attributes(c_, e.window, XCB_CW_EVENT_MASK, &mask);
                if (painted_) {
                    // Before it can be mapped, so that its first drawing is seen.
                    const xcb_damage_damage_t d = xcb_generate_id(c_);
                    xcb_damage_create(c_, d, e.window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                    damageOf_[e.window] = d;
                }
                candidates_.insert(e.window);
                recheck();  // it may have been mapped before the selection took hold
                break;
            }
            case XCB_MAP_NOTIFY:
            case XCB_REPARENT_NOTIFY:
            case XCB_CONFIGURE_NOTIFY:
                recheck();
                break;
            case XCB_DESTROY_NOTIFY: {
                const auto& e = reinterpret_cast<const xcb_destroy_notify_event_t&>(ev);
                candidates_.erase(e.window);
                break;
            }
            default:
                break;
        }
    }

  private:
    // Every window not yet counted that belongs to the program and is viewable now.
    void recheck() {
        for (auto it = candidates_.begin(); it != candidates_.end();) {
            const xcb_window_t w = *it;
            auto attrs =
                own(xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr));
            if (!attrs) {
                it = candidates_.erase(it);
                continue;
            }
            if (attrs->map_state != XCB_MAP_STATE_VIEWABLE || !ownedByProgram(w)) {
                ++it;
                continue;
            }
            shown_.insert(w);
            shownOrder_.push_back(w);
            shownAt_.push_back(Clock::now());
            it = candidates_.erase(it);
        }
    }

    bool ownedByProgram(xcb_window_t w) {
        if (pidAtom_ == XCB_ATOM_NONE) return false;
        auto prop = own(xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, w, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        if (!prop || xcb_get_property_value_length(prop.get()) != 4) return false;
        uint32_t value = 0;
        std::memcpy(&value, xcb_get_property_value(prop.get()), 4);
        return static_cast<pid_t>(value) == pid_;
    }

    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
    xcb_atom_t pidAtom_ = XCB_ATOM_NONE;
    pid_t pid_ = 0;
    std::set<xcb_window_t> candidates_;
    std::set<xcb_window_t> shown_;
    std::vector<xcb_window_t> shownOrder_;
    std::vector<Clock::time_point> shownAt_;
    bool painted_ = false;
    uint8_t damageEvent_ = 0;
    std::map<xcb_window_t, xcb_damage_damage_t> damageOf_;
    std::map<xcb_window_t, Clock::time_point> paintedAt_;
};

}  // namespace

int main(int argc, char** argv) {
    std::size_t windows = 1;
    bool painted = false;
    double timeoutSeconds = 30;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (a == "--painted") {
            painted = true;
        } else if (a == "--windows" && i + 1 < argc) {
            windows = std::strtoul(argv[++i], nullptr, 10);
        } else if (a == "--timeout" && i + 1 < argc) {
            timeoutSeconds = std::strtod(argv[++i], nullptr);
        } else {
            usage();
        }
    }
    if (i >= argc || windows == 0) usage();

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fputs("tornavik-bench-xstart: cannot open the display\n", stderr);
        return 2;
    }
    const int xfd = xcb_get_file_descriptor(c);
    fcntl(xfd, F_SETFD, FD_CLOEXEC);
    Watcher watcher(c, painted);

    const auto started = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) return 2;
    if (pid == 0) {
        execvp(argv[i], argv + i);
        std::perror("tornavik-bench-xstart: exec");
        std::_Exit(127);
    }
    watcher.setProgram(pid);
    gProgram = pid;
    struct sigaction action {};
    action.sa_handler = passOn;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    const auto deadline = started + std::chrono::duration<double>(timeoutSeconds);
    bool reported = false;
    for (;;) {
        while (auto* ev = xcb_poll_for_event(c)) {
            watcher.handle(*ev);
            std::free(ev);
        }
        if (!reported && watcher.shown() >= windows && (!painted || watcher.painted() >= windows)) {
            const auto sinceStart = [&](Clock::time_point t) {
                return static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::microseconds>(t - started).count());
            };
            for (std::size_t k = 0; k < watcher.shownAt().size(); ++k)
                std::printf("window %zu %lld\n", k + 1, sinceStart(watcher.shownAt()[k]));
            if (painted) {
                const auto at = watcher.paintedAt();
                for (std::size_t k = 0; k < at.size(); ++k)
                    std::printf("painted %zu %lld\n", k + 1, sinceStart(at[k]));
                std::printf("painted %lld\n", sinceStart(*std::max_element(at.begin(), at.end())));
            }
            std::printf("shown %lld %d\n", sinceStart(watcher.shownAt().back()),
                        static_cast<int>(pid));
            std::fflush(stdout);
            reported = true;
            break;
        }
        if (xcb_connection_has_error(c)) break;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fputs("tornavik-bench-xstart: the program ended before it was shown\n", stderr);
            return 1;
        }
        if (Clock::now() > deadline) {
            std::fputs("tornavik-bench-xstart: the program was not shown in time\n", stderr);
            kill(pid, SIGTERM);
            waitpid(pid, &status, 0);
            return 1;
        }
        pollfd p{xfd, POLLIN, 0};
        poll(&p, 1, 20);
    }
    xcb_disconnect(c);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) {
        if (WEXITSTATUS(status) != 0)
            std::fprintf(stderr, "tornavik-bench-xstart: the program ended with exit code %d\n",
                         WEXITSTATUS(status));
        return WEXITSTATUS(status);
    }
    // Ended by the script's signal: that is how the measurements end it.
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) return 0;
    std::fprintf(stderr, "tornavik-bench-xstart: the program ended by signal %d\n",
                 WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return 1;
}
