/*
 * Gives Qt its accessible objects for the program's widgets and decides which accessibility events
 * reach a screen reader. Once installAccessibility has run, Qt asks factory for an accessible when
 * a widget is first queried, and sends its events through passUnlessQuiet. Windows and groups take
 * their children from the surface's readingOrder callback, while radios and entries find their
 * captioned group through a property set by setAccessibleGroup. That property and the quiet flag
 * live on the widgets themselves, so the accessibles keep no copy that could go stale. Spoken
 * messages go through Announcer::say, which stores the text and then raises events that pass the
 * same filter.
 */
#include "platform/qt/accessibility.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "platform/qt/controls.h"

namespace tornavik::qt {
namespace {

using rt::ControlKind;

// The captioned group a control belongs to, for a screen reader's sense of where it is.
constexpr char kGroupProperty[] = "tornavikGroup";
// Set on a window while what its controls say is held back (setQuiet).
constexpr char kQuietProperty[] = "tornavikQuiet";

// The walk starts at the parent, so the flag silences what lies inside a window but not events of
// the window itself. A null object counts as not inside one.
bool insideQuietWindow(const QObject* object) {
    for (const QObject* o = object != nullptr ? object->parent() : nullptr; o != nullptr;
         o = o->parent()) {
        if (o->property(kQuietProperty).toBool()) return true;
    }
    return false;
}

// Qt calls this for every accessibility event; what it lets through while a screen reader
// listens goes to the platform's bridge as before.
void passUnlessQuiet(QAccessibleEvent* event) {
    // An event stopped here is dropped, not queued: nothing sends it again when the window stops
    // being quiet.
    if (!QAccessible::isActive() || insideQuietWindow(event->object())) return;
    // An announcer with nothing said yet (shown with its window, or made when a reader
    // starts): a reader would say an empty notification.
    if (const auto* announcer = qobject_cast<const Announcer*>(event->object());
        announcer != nullptr && announcer->said().isEmpty())
        return;
    // With a handler installed, updateAccessibility calls the handler instead of the platform's
    // bridge. It is taken out for this one call, since passing the event on would otherwise come
    // straight back here without end, and put back right after, or later events would go
    // unfiltered.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(passUnlessQuiet);
}

// The children of a surface or of a group in it, as the surface lists them.
std::vector<QWidget*> listedChildren(const QWidget* holder, const QWidget* group) {
    // A holder that is not a Surface, or a surface whose window has set no callback, yields an
    // empty list rather than an error.
    const auto* surface = qobject_cast<const Surface*>(holder);
    return surface != nullptr && surface->readingOrder ? surface->readingOrder(group)
                                                       : std::vector<QWidget*>{};
}

// An accessible whose children are what its surface lists for it.
class ListingAccessible : public QAccessibleWidget {
  public:
    // `widget` is what this accessible stands for, `surface` is the one asked for the list, and
    // `group` picks the part of it: null for the window's own level.
    ListingAccessible(QWidget* widget, QAccessible::Role role, const QWidget* surface,
                      const QWidget* group)
        : QAccessibleWidget(widget, role), surface_(surface), group_(group) {}

    int childCount() const override { return static_cast<int>(children().size()); }

    // The list is made afresh for each query, so an index holds only as long as the same controls
    // are shown in the same order. An index out of range gives null.
    QAccessibleInterface* child(int index) const override {
        const auto list = children();
        if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
        return QAccessible::queryAccessibleInterface(list[static_cast<std::size_t>(index)]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) return -1;
        const auto list = children();
        // Compared by the widget behind the interface, so the answer uses the same list and order
        // as child(). A widget that the surface leaves out gives -1.
        const auto at = std::find(list.begin(), list.end(), child->object());
        return at == list.end() ? -1 : static_cast<int>(at - list.begin());
    }

    // The point is in screen coordinates, as rect() is. Where controls overlap, the first in
    // reading order wins.
    QAccessibleInterface* childAt(int x, int y) const override {
        for (QWidget* w : children()) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
            if (iface != nullptr && iface->rect().contains(x, y)) return iface;
        }
        return nullptr;
    }

  private:
    std::vector<QWidget*> children() const { return listedChildren(surface_, group_); }

    const QWidget* surface_;
    const QWidget* group_;
};

class SurfaceAccessible final : public ListingAccessible {
  public:
    explicit SurfaceAccessible(Surface* surface)
        : ListingAccessible(surface, surface->role, surface, nullptr) {}
};

// The group's parent widget has to be the Surface, as that is the one asked for the list; under
// another parent the group would appear to have no children.
class GroupAccessible final : public ListingAccessible {
  public:
    explicit GroupAccessible(CaptionedGroup* group)
        : ListingAccessible(group, QAccessible::Grouping, group->parentWidget(), group) {}

    QString text(QAccessible::Text t) const override {
        // A name set on the widget goes before the caption.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const QGroupBox*>(widget())->title().trimmed();
        return ListingAccessible::text(t);
    }
};

// A control's parent is the captioned group it belongs to, where it belongs to one.
QAccessibleInterface* groupOrParent(const QWidget* widget, QAccessibleInterface* fallback) {
    // Without the property, or with a null group stored in it, the variant gives a null pointer
    // and the control keeps its ordinary parent.
    if (auto* group = widget->property(kGroupProperty).value<QObject*>())
        return QAccessible::queryAccessibleInterface(group);
    return fallback;
}

class RadioAccessible final : public QAccessibleWidget {
  public:
    explicit RadioAccessible(QRadioButton* radio)
        : QAccessibleWidget(radio, QAccessible::RadioButton) {}

    QAccessibleInterface* parent() const override {
        return groupOrParent(widget(), QAccessibleWidget::parent());
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        // Read from the button at each query, so the state follows whatever the program last set.
        s.checked = radio()->isChecked();
        return s;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return radio()->text().trimmed();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << pressAction();
    }

    void doAction(const QString& action) override {
        if (action == pressAction()) {
            // click() takes the same path as a click by mouse, so the button's signals are sent. A
            // press on a disabled radio ends here and is not handed to the base class.
            if (radio()->isEnabled()) radio()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

  private:
    QRadioButton* radio() const { return static_cast<QRadioButton*>(widget()); }
};

// An entry's text as a screen reader reads it: what it shows without the blanks that pad
// its picture, its caret and selection, and the pieces of it around an offset. Written
// here rather than taken from Qt, whose line edit answers a query for the word at the
// end of its text by spinning for ever, and reports its attributes as empty runs that
// make a screen reader drop the last character.
class EntryAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit EntryAccessible(QLineEdit* entry)
        : QAccessibleWidget(entry, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        // The cast matters: the class has two bases, and the caller turns the void pointer
        // straight back into the text interface, so it must point at that base and not at the
        // start of the object.
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessibleInterface* parent() const override {
        return groupOrParent(widget(), QAccessibleWidget::parent());
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = entry()->isReadOnly();
        s.editable = !s.readOnly;
        s.multiLine = false;
        s.selectableText = true;
        return s;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return shown();
        return QAccessibleWidget::text(t);
    }

    // QAccessibleTextInterface
    void selection(int index, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
        // A line edit has at most one selection, so an index other than 0 gets the empty range set
        // above.
        if (index != 0 || !entry()->hasSelectedText()) return;
        *startOffset = toShown(entry()->selectionStart());
        *endOffset = toShown(entry()->selectionEnd());
    }
    int selectionCount() const override { return entry()->hasSelectedText() ? 1 : 0; }
    // As there is only one selection, adding one replaces what was selected.
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int) override { entry()->deselect(); }
    void setSelection(int, int startOffset, int endOffset) override {
        // Both ends are converted before the length is taken, so clamping one of them also
        // shortens the selection. A reversed pair gives a negative length, which QLineEdit takes
        // as selecting to the left.
        const int from = toEntry(startOffset);
        entry()->setSelection(from, toEntry(endOffset) - from);
    }
    int cursorPosition() const override { return toShown(entry()->cursorPosition()); }
    void setCursorPosition(int position) override {
        entry()->setCursorPosition(toEntry(position));
    }
    QString text(int startOffset, int endOffset) const override {
        const QString s = shown();
        // A negative or too large end means the end of the text. It is settled first because it is
        // the upper bound for the start in the next line.
        if (endOffset < 0 || endOffset > s.size()) endOffset = static_cast<int>(s.size());
        startOffset = std::clamp(startOffset, 0, endOffset);
        return s.mid(startOffset, endOffset - startOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        return piece(offset, boundary, -1, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        return piece(offset, boundary, 1, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        return piece(offset, boundary, 0, startOffset, endOffset);
    }
    int characterCount() const override { return static_cast<int>(shown().size()); }
    // The rectangle of the whole entry stands for every character.
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint& point) const override {
        return toShown(entry()->cursorPositionAt(entry()->mapFromGlobal(point)));
    }
    void scrollToSubstring(int, int) override {}
    // One run without attributes over the whole text, wherever the reader asks.
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

  private:
    QLineEdit* entry() const { return static_cast<QLineEdit*>(widget()); }
    QString shown() const { return entry()->text().trimmed(); }
    // The number of blanks in front of the shown text, which is the distance between a position in
    // the entry and an offset the reader uses. Each offset that comes in or goes out passes
    // through toEntry or toShown.
    int lead() const {
        const QString t = entry()->text();
        int n = 0;
        while (n < t.size() && t[n] == QLatin1Char(' '))
            ++n;
        return n;
    }
    // For an entry holding "   42 ", lead() is 3 and "42" is shown: caret 5 becomes offset 2,
    // caret 1 in the left padding becomes 0, and caret 6 after the last blank becomes 2.
    int toShown(int position) const { return std::clamp(position - lead(), 0, characterCount()); }
    // Clamped before the shift, so a reader cannot put the caret into the padding: with "   42 ",
    // offset 1 becomes position 4 and offset 9 becomes position 5.
    int toEntry(int offset) const {
        return std::clamp(offset, 0, characterCount()) + lead();
    }
    // The offsets handed back count in the shown text, as do those the reader passes in.
    QString piece(int offset, QAccessible::TextBoundaryType boundary, int step, int* startOffset,
                  int* endOffset) const {
        const QString s = shown();
        const TextPiece p = textPiece(s, offset, boundary, step);
        *startOffset = p.start;
        *endOffset = p.end;
        return s.mid(p.start, p.end - p.start);
    }
};

class AnnouncerAccessible final : public QAccessibleWidget {
  public:
    explicit AnnouncerAccessible(Announcer* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return static_cast<const Announcer*>(widget())->said();
        return QAccessibleWidget::text(t);
    }
};

// Qt tries an object's class name first and then those of its base classes, so null means "not
// ours" and leads on to the next name or to Qt's own interface. Names are compared exactly, which
// is what makes the static casts valid. Qt owns the object returned.
QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (className == QLatin1String(ReportingRadio::staticMetaObject.className()))
        return new RadioAccessible(static_cast<QRadioButton*>(object));
    if (className == QLatin1String(Surface::staticMetaObject.className()))
        return new SurfaceAccessible(static_cast<Surface*>(object));
    if (className == QLatin1String(CaptionedGroup::staticMetaObject.className()))
        return new GroupAccessible(static_cast<CaptionedGroup*>(object));
    if (className == QLatin1String(DisplayEntry::staticMetaObject.className()) ||
        className == QLatin1String(QLineEdit::staticMetaObject.className()))
        return new EntryAccessible(static_cast<QLineEdit*>(object));
    if (className == QLatin1String(PictureControl::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    if (className == QLatin1String(Announcer::staticMetaObject.className()))
        return new AnnouncerAccessible(static_cast<Announcer*>(object));
    return nullptr;
}

}  // namespace

// The piece is found by its number and `step` then moves that number. For words in "ab  cd" the
// bounds are 0, 4 and 6: offset 1 gives {0, 4}, with step 1 {4, 6}, and with step -1 the empty {0,
// 0}.
TextPiece textPiece(const QString& text, int offset, QAccessible::TextBoundaryType boundary,
                    int step) {
    const int length = static_cast<int>(text.size());
    const int at = std::clamp(offset, 0, length);
    if (boundary == QAccessible::CharBoundary) {
        // In a text of 6 characters, offset 6 has no character of its own and gives {6, 6}, while
        // step -1 from there gives the last one, {5, 6}.
        const int k = at + step;
        if (k < 0) return {0, 0};
        if (k >= length) return {length, length};
        return {k, k + 1};
    }
    // Neighbouring bounds enclose one piece. A word begins where a non-blank follows a blank, so
    // the blanks after a word belong to it. For the other boundaries only the two ends are kept,
    // which makes the whole line a single piece.
    std::vector<int> bounds{0};
    if (boundary == QAccessible::WordBoundary) {
        for (int i = 1; i < length; ++i) {
            if (text[i] != QLatin1Char(' ') && text[i - 1] == QLatin1Char(' ')) bounds.push_back(i);
        }
    }
    // An empty text gets no second bound and so has no pieces, which is answered before a piece
    // number is used as an index.
    if (length > 0) bounds.push_back(length);
    const int pieces = static_cast<int>(bounds.size()) - 1;
    if (pieces == 0) return {0, 0};
    // The loop finds no piece for an offset at the very end, so the last one is preset: offset 6
    // in "ab  cd" belongs to {4, 6}.
    int k = pieces - 1;
    for (int i = 0; i < pieces; ++i) {
        if (at < bounds[static_cast<std::size_t>(i) + 1]) {
            k = i;
            break;
        }
    }
    k += step;
    if (k < 0) return {0, 0};
    if (k >= pieces) return {length, length};
    return {bounds[static_cast<std::size_t>(k)], bounds[static_cast<std::size_t>(k) + 1]};
}

// It has no size and takes neither focus nor mouse, so it cannot get in the way of the controls it
// shares the surface with.
Announcer::Announcer(QWidget* surface) : QWidget(surface) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
}

// The text is stored before the events go out, because the accessible's name and the filter both
// read it through said(). An empty text therefore clears the last message without anything being
// spoken. In a quiet window the text is kept but both events are dropped.
void Announcer::say(const QString& text) {
    said_ = text;
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    // Shown anew each time: a screen reader speaks a notification when it appears.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

// A null `group` takes the control out of its group again.
void setAccessibleGroup(QWidget& control, QWidget* group) {
    control.setProperty(kGroupProperty, QVariant::fromValue<QObject*>(group));
}

// Takes effect from the next event on, as the flag is looked up for each one.
void setQuiet(QWidget& window, bool quiet) {
    window.setProperty(kQuietProperty, quiet);
}

namespace {

class ReaderWatch final : public QAccessible::ActivationObserver {
  public:
    void accessibilityActiveChanged(bool active) override {
        // Qt tells this in the midst of starting its bridge to the reader, before the bridge
        // takes any event: the windows are named once it has.
        if (active && started) QTimer::singleShot(0, qApp, [this] {
            // Checked again because the timer runs later: by then the callback may have been
            // removed or the reader may have stopped.
            if (started && QAccessible::isActive()) started();
        });
    }
    std::function<void()> started;
};

ReaderWatch& readerWatch() {
    static ReaderWatch* watch = [] {
        auto* w = new ReaderWatch;  // for the process's life: Qt holds on to it
        QAccessible::installActivationObserver(w);
        return w;
    }();
    return *watch;
}

}  // namespace

bool readerListens() {
    return QAccessible::isActive();
}

// Replaces the callback given before. Only a change to active triggers it, so a caller that has to
// know about a reader already listening asks readerListens as well.
void whenReaderStarts(std::function<void()> started) {
    readerWatch().started = std::move(started);
}

// The static's initialiser runs at the first call only; later calls change nothing.
void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        QAccessible::installUpdateHandler(passUnlessQuiet);
        return true;
    }();
    (void)installed;
}

}  // namespace tornavik::qt
