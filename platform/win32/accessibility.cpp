// The IAccessible each control and window answers with, and the windows' announcers.
#include "platform/win32/accessibility.h"

#include <ole2.h>
#include <oleacc.h>

#include <atomic>

#include "platform/win32/text.h"
#include "platform/win32/win32_window.h"
#include "platform/win32/window_classes.h"
#include "runtime/accessible.h"

namespace tornavik::win32 {
namespace {

// UI Automation's LiveSetting property and its value "polite", as the accessibility
// library's annotation takes them (not in every SDK's headers), and the annotation
// service's class and interface.
constexpr GUID kLiveSettingProperty = {
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr long kPolite = 1;
constexpr GUID kAccPropServicesClass = {
    0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr GUID kAccPropServicesInterface = {
    0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
// Set on an announcer once it is marked as a live region.
constexpr wchar_t kLiveMark[] = L"TornavikLiveRegion";

// Goes up in Accessible's constructor and down in its last Release, so it counts objects, not
// references: one object held by two readers adds 1.
std::atomic<long> alive{0};

// The accessibility library and COM, loaded when a screen reader first needs them (its
// first question, the first announcement), not at start: loading their DLLs is most of
// what they cost a program that no reader asks anything.
struct Library {
    // True once every function pointer below was found. It says nothing about `services`, which
    // may be null in a ready library, so users of the annotation service test that pointer
    // themselves.
    bool ready = false;
    bool com = false;  // COM initialised for the GUI thread here
    decltype(&CreateStdAccessibleObject) createStdObject = nullptr;
    decltype(&LresultFromObject) lresultFromObject = nullptr;
    decltype(&CoInitializeEx) initialise = nullptr;
    decltype(&CoUninitialize) uninitialise = nullptr;
    decltype(&CoCreateInstance) createInstance = nullptr;
    decltype(&SysAllocStringLen) allocString = nullptr;
    IAccPropServices* services = nullptr;  // the annotation service, where it could be made
};

// A null module gives a null function, so a DLL that failed to load shows up in library()'s check
// of the pointers and needs no check of its own.
template <class F>
F proc(HMODULE module, const char* name) {
    if (module == nullptr) return nullptr;
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Kept outside library() so that endAccessibility can ask whether anything was loaded without
// causing the load.
bool loaded = false;  // library() has been asked for

// Loads on the first call and hands back the same struct from then on. The flag is set before the
// attempt, so a failed load is not tried again. The modules are not freed, which keeps the
// function pointers valid. After endAccessibility the struct still comes back, but with `services`
// null: nothing makes the service a second time.
Library& library() {
    static Library lib;
    if (loaded) return lib;
    loaded = true;
    HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
    HMODULE ole32 = LoadLibraryW(L"ole32.dll");
    HMODULE oleaut32 = LoadLibraryW(L"oleaut32.dll");
    lib.createStdObject =
        proc<decltype(&CreateStdAccessibleObject)>(oleacc, "CreateStdAccessibleObject");
    lib.lresultFromObject = proc<decltype(&LresultFromObject)>(oleacc, "LresultFromObject");
    lib.initialise = proc<decltype(&CoInitializeEx)>(ole32, "CoInitializeEx");
    lib.uninitialise = proc<decltype(&CoUninitialize)>(ole32, "CoUninitialize");
    lib.createInstance = proc<decltype(&CoCreateInstance)>(ole32, "CoCreateInstance");
    lib.allocString = proc<decltype(&SysAllocStringLen)>(oleaut32, "SysAllocStringLen");
    lib.ready = lib.createStdObject != nullptr && lib.lresultFromObject != nullptr &&
                lib.initialise != nullptr && lib.uninitialise != nullptr &&
                lib.createInstance != nullptr && lib.allocString != nullptr;
    // Leaves before COM is touched, so `com` stays false and `services` null, and endAccessibility
    // then has nothing to undo.
    if (!lib.ready) return lib;
    // S_FALSE (COM was already initialised on this thread) counts as success too, and each success
    // needs its own CoUninitialize. A thread already in another mode gives a failure: `com` stays
    // false, so endAccessibility does not end an initialisation that was not made here.
    lib.com = SUCCEEDED(lib.initialise(nullptr, COINIT_APARTMENTTHREADED));
    // Failure here does not clear `ready`: controls still answer with their names and roles, and
    // announcers still speak their text, but without the live region annotation.
    if (FAILED(lib.createInstance(kAccPropServicesClass, nullptr, CLSCTX_INPROC_SERVER,
                                  kAccPropServicesInterface,
                                  reinterpret_cast<void**>(&lib.services))))
        lib.services = nullptr;
    return lib;
}

// Gives 0 where the runtime has no role to offer, which get_accRole takes as "use the system's".
// Editable and read-only text share one role, so the difference between them does not show here.
long systemRole(rt::AccessibleRole role) {
    switch (role) {
        case rt::AccessibleRole::Button:
            return ROLE_SYSTEM_PUSHBUTTON;
        case rt::AccessibleRole::CheckBox:
            return ROLE_SYSTEM_CHECKBUTTON;
        case rt::AccessibleRole::RadioButton:
            return ROLE_SYSTEM_RADIOBUTTON;
        case rt::AccessibleRole::Group:
            return ROLE_SYSTEM_GROUPING;
        case rt::AccessibleRole::EditableText:
        case rt::AccessibleRole::ReadOnlyText:
            return ROLE_SYSTEM_TEXT;
        case rt::AccessibleRole::Label:
            return ROLE_SYSTEM_STATICTEXT;
        case rt::AccessibleRole::Picture:
            return ROLE_SYSTEM_GRAPHIC;
        case rt::AccessibleRole::None:
            break;
    }
    return 0;
}

// True when the question is about the object itself and not a numbered part of it. `vt` is tested
// first because `lVal` has a meaning only when the variant holds a VT_I4.
bool isSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// Hands over a string the caller must free. Empty text gives S_FALSE and a null string, the
// interface's way of saying there is none. `*out` is cleared first, so it is null on that path and
// when the allocation fails. allocString can be called unchecked because Accessible objects are
// made only once the library is ready.
HRESULT giveText(const std::string& utf8Text, BSTR* out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (utf8Text.empty()) return S_FALSE;
    const std::wstring text = wide(utf8Text);
    *out = library().allocString(text.data(), static_cast<UINT>(text.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// Our window behind `hwnd` and the control it is there (-1: the window itself), or null.
// Looked up anew on every call: a reader that holds an object past its window's end gets
// an error, never a window that is gone.
Win32Window* ownerOf(HWND hwnd, int& index) {
    if (hwnd == nullptr || !IsWindow(hwnd)) return nullptr;
    // The handle comparison makes this an exact match: the window found must own `hwnd` itself.
    // Otherwise the search goes on with the direct parent, so a handle nested deeper inside a
    // control is not taken for that control.
    if (Win32Window* w = windowFromHandle(hwnd); w != nullptr && w->hwnd() == hwnd) {
        index = -1;
        return w;
    }
    Win32Window* w = windowFromHandle(GetParent(hwnd));
    if (w == nullptr || w->hwnd() != GetParent(hwnd)) return nullptr;
    index = w->indexOf(hwnd);
    // A child the window does not know must give null here. Passing its negative index on would
    // make callers treat it as the window itself.
    return index >= 0 ? w : nullptr;
}

// The system's IAccessible for a control or window, with the runtime's words in it. It
// answers from what the window holds, takes no lock and calls out to nothing, so whoever
// asks, whenever, gets an answer at once.
class Accessible final : public IAccessible {
  public:
    // Takes over the caller's reference to `system` without an AddRef; the last Release gives it
    // back.
    Accessible(HWND hwnd, long object, IAccessible* system)
        : hwnd_(hwnd), object_(object), system_(system) {
        alive.fetch_add(1);
    }
    Accessible(const Accessible&) = delete;
    Accessible& operator=(const Accessible&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        // The three interfaces form one inheritance chain, so a single pointer serves them all,
        // and asking for IUnknown gives the same address each time, as COM's identity rule
        // requires.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) ||
            iid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++refs_); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is copied to a local because the object may be deleted before the return, when
        // `refs_` can no longer be read.
        const long left = --refs_;
        if (left == 0) {
            system_->Release();
            alive.fetch_sub(1);
            delete this;
        }
        return static_cast<ULONG>(left);
    }

    // IDispatch: readers use the interface through its table only.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count == nullptr) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // The runtime's words
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        int index = -1;
        Win32Window* w = isSelf(child) ? ownerOf(hwnd_, index) : nullptr;
        // Unlike the value and description, the name is also answered for the window itself (index
        // -1). Parts of the object, and handles whose window is gone, go to the system's object.
        if (w == nullptr) return system_->get_accName(child, name);
        return giveText(w->accessibleName(index), name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        int index = -1;
        Win32Window* w = isSelf(child) ? ownerOf(hwnd_, index) : nullptr;
        if (w == nullptr || index < 0) return system_->get_accValue(child, value);
        const auto role = w->accessibleRole(index);
        // Only text controls take their value from the runtime. A button or check box keeps
        // whatever the system reports.
        if (role != rt::AccessibleRole::EditableText && role != rt::AccessibleRole::ReadOnlyText)
            return system_->get_accValue(child, value);
        return giveText(w->accessibleValue(index), value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        int index = -1;
        Win32Window* w = isSelf(child) ? ownerOf(hwnd_, index) : nullptr;
        if (w == nullptr || index < 0) return system_->get_accDescription(child, description);
        // An empty description ends as S_FALSE from giveText; it does not fall back to the
        // system's description.
        return giveText(w->accessibleDescription(index), description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        int index = -1;
        Win32Window* w = isSelf(child) ? ownerOf(hwnd_, index) : nullptr;
        long r = 0;
        if (w != nullptr && index >= 0) r = systemRole(w->accessibleRole(index));
        // Limited to the client object: the same window asked as OBJID_WINDOW leaves `r` at 0 and
        // keeps the system's role, so the dialog is not reported twice.
        if (w != nullptr && index < 0 && object_ == OBJID_CLIENT && w->readAsDialog())
            r = ROLE_SYSTEM_DIALOG;
        if (r == 0 || role == nullptr) return system_->get_accRole(child, role);
        role->vt = VT_I4;
        role->lVal = r;
        return S_OK;
    }

    // The system's
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return system_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        return system_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        return system_->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        const HRESULT got = system_->get_accState(child, state);
        // What only decorates the window, or shows nothing, is not given to a reader.
        int index = -1;
        Win32Window* w = isSelf(child) ? ownerOf(hwnd_, index) : nullptr;
        // The flag is added to the system's bits, so states such as focused or checked survive.
        // The result and type are tested first because `lVal` holds state bits only in a
        // successful VT_I4 answer. The window itself (index -1) is left as the system has it.
        if (got == S_OK && state != nullptr && state->vt == VT_I4 && w != nullptr && index >= 0 &&
            !w->accessibleNow(index))
            state->lVal |= STATE_SYSTEM_INVISIBLE;
        return got;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return system_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return system_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override {
        return system_->get_accKeyboardShortcut(child, keys);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        return system_->get_accFocus(focus);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        return system_->get_accSelection(selection);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return system_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return system_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h,
                                          VARIANT child) override {
        return system_->accLocation(x, y, w, h, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return system_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
        return system_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return system_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

  private:
    // Private, so the object can end only through Release; one on the stack would not compile.
    ~Accessible() = default;

    // Starts at 1 for the creator, answerAccessibilityQuery, which drops that reference once the
    // answer is made.
    std::atomic<long> refs_{1};
    HWND hwnd_;
    // OBJID_CLIENT or OBJID_WINDOW, as the query asked; get_accRole needs it to tell a window's
    // content from its frame.
    long object_;
    // An owned reference, not null: answerAccessibilityQuery makes no object without one, so the
    // methods call through it unchecked.
    IAccessible* system_;
};

}  // namespace

long accessibleObjectsAlive() {
    return alive.load();
}

LRESULT answerAccessibilityQuery(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    // Object ids are negative 32-bit numbers. On 64-bit Windows lParam may arrive without its sign
    // extended: 0xFFFFFFFC becomes -4, OBJID_CLIENT, only after the cast to long.
    const long object = static_cast<long>(lParam);
    int index = -1;
    Win32Window* w = ownerOf(hwnd, index);
    if (w == nullptr) return 0;
    // Tested before library(), so queries about other objects, such as the caret, do not load the
    // DLLs. A control answers for its client alone, a window for its frame object too.
    if (object != OBJID_CLIENT && !(object == OBJID_WINDOW && index < 0)) return 0;
    const Library& lib = library();
    if (!lib.ready) return 0;
    IAccessible* system = nullptr;
    if (FAILED(lib.createStdObject(hwnd, object, __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&system))) ||
        system == nullptr)
        return 0;
    auto* ours = new Accessible(hwnd, object, system);
    const LRESULT answer = lib.lresultFromObject(__uuidof(IAccessible), wParam, ours);
    ours->Release();  // the answer holds its own reference
    // LresultFromObject reports failure as a negative error code; it becomes 0 here, which leaves
    // the query to the system.
    return answer > 0 ? answer : 0;
}

void endAccessibility() {
    if (!loaded) return;  // no reader asked: nothing was loaded
    Library& lib = library();
    // The service is a COM object and must be released before COM is uninitialised. Clearing
    // `services` and `com` makes a second call do nothing, and announcers dropped later skip their
    // annotation.
    if (lib.services != nullptr) lib.services->Release();
    lib.services = nullptr;
    if (lib.com) lib.uninitialise();
    lib.com = false;
}

// SS_NOPREFIX keeps an ampersand in an announced text from being read as a shortcut mark. As a
// child window it is destroyed together with `window`.
HWND makeAnnouncer(HWND window) {
    // Hidden until it first speaks: a reader finds no empty text in the window before that.
    return CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_NOPREFIX, 0, 0, 0, 0, window, nullptr,
                           instance(), nullptr);
}

void dropAnnouncer(HWND announcer) {
    // An announcer without the mark has not spoken and carries no annotation. Returning here also
    // avoids loading the library merely to close a window.
    if (announcer == nullptr || GetPropW(announcer, kLiveMark) == nullptr) return;
    RemovePropW(announcer, kLiveMark);
    if (IAccPropServices* services = library().services) {
        MSAAPROPID live = kLiveSettingProperty;
        // Names the same handle, object and child as SetHwndProp in announceThrough, since an
        // annotation is stored under all three. The handle must still exist, so this comes before
        // the window is destroyed.
        services->ClearHwndProps(announcer, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &live,
                                 1);
    }
}

void announceThrough(HWND announcer, const std::wstring& text) {
    if (announcer == nullptr) return;
    // Shown and marked as a live region before it first speaks.
    if (GetPropW(announcer, kLiveMark) == nullptr) {
        // The value 1 has no meaning beyond not being null, which is what GetPropW returns for a
        // missing property. The mark is set even where the annotation service is missing, so this
        // set-up runs once per announcer.
        SetPropW(announcer, kLiveMark, reinterpret_cast<HANDLE>(1));
        // SW_SHOWNA shows the text without activating it, so the user's window keeps its
        // activation.
        ShowWindow(announcer, SW_SHOWNA);
        if (IAccPropServices* services = library().services) {
            VARIANT polite{};
            polite.vt = VT_I4;
            polite.lVal = kPolite;
            services->SetHwndProp(announcer, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                  kLiveSettingProperty, polite);
        }
    }
    // The text is set before the event is raised, because a reader fetches it in response. Raising
    // the event on every call is what makes a repeated, identical text heard again.
    SetWindowTextW(announcer, text.c_str());
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, announcer, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace tornavik::win32
