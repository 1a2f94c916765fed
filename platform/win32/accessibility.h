// What a Windows screen reader gets of the program's windows, through the accessibility
// library every Windows has (oleacc). Each control and each window answers the system's
// accessibility query (WM_GETOBJECT) with a small IAccessible over the system's own one
// for it, whose name, role, value and description are the runtime's (runtime/accessible.h,
// as the window hands them on); state, place, children and actions stay the system's.
// Each window has an announcer, a text of no size marked as a polite live region: what the
// runtime announces after a command becomes its text, and the system is told the region
// changed, which Windows' own screen reader and the free ones speak.
//
// GUI thread only: the thread that runs the windows' message loop. The accessibility
// library and COM (for that thread) are loaded when a reader first needs them, and COM
// ends with endAccessibility.
#pragma once

#include <windows.h>

#include <string>

namespace tornavik::win32 {

// The answer to WM_GETOBJECT for `hwnd`, a control or a window of ours, or 0 to leave the
// query to the system (for any object but the client, and a window's frame).
LRESULT answerAccessibilityQuery(HWND hwnd, WPARAM wParam, LPARAM lParam);

// Lets go of what the first need loaded (the windowing system's end).
void endAccessibility();

// How many of the IAccessible objects the answers made are alive now, over the process:
// those a screen reader still holds (a reader that lets go of all leaves 0).
long accessibleObjectsAlive();

// A window's announcer: a text among its children, of no size, shown once it has spoken;
// null where the system would not make it.
HWND makeAnnouncer(HWND window);
// Takes its live region's annotation off before the announcer goes.
void dropAnnouncer(HWND announcer);
// Says `text` through `announcer` now, the same text again too; the first time, marks it
// as a polite live region.
void announceThrough(HWND announcer, const std::wstring& text);

}  // namespace tornavik::win32
