// The splash: a borderless window with the title and a picture, gone after 15 seconds,
// on a plain click, at the first menu choice or when the frame closes.
#include <array>

#include "runtime/window.h"
#include "shell/fields.h"
#include "shell/layouts.h"
#include "shell/procedures.h"

namespace tornavik::shell {
namespace {

using splash::kSplash;

constexpr int kShowFor = 1500;  // hundredths of a second

}  // namespace

void SPLASHPROC() {
    rt::Window window(kSplash, {});
    window.open();
    window.setTimer(kShowFor);
    window.alertKey(rt::key::LeftButton);
    window.alertKey(rt::key::LeftDouble);
    window.alertKey(rt::key::RightButton);
    window.run([&](const rt::Event& e) {
        const bool plainClick = e.code == rt::EventCode::AlertKey &&
                                (e.key == rt::key::LeftButton || e.key == rt::key::LeftDouble ||
                                 e.key == rt::key::RightButton);
        if (plainClick || e.code == rt::EventCode::Timer) {
            rt::postEvent(rt::EventCode::CloseWindow, 0);
        }
        return rt::Loop::Continue;
    });
    window.close();
}

}  // namespace tornavik::shell
