#include "platform/qt/qt_window.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/qt/accessibility.h"
#include "platform/qt/controls.h"
#include "platform/qt/frame_hints.h"
#include "platform/qt/key_codes.h"
#include "platform/qt/picture_source.h"
#include "platform/qt/placement.h"
#include "platform/qt/qt_windowing_system.h"
#include "runtime/events.h"
#include "runtime/picture.h"

namespace tornavik::qt {
namespace {

using rt::ControlKind;

QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QColor qcolor(const rt::Rgb& c) {
    return QColor(c.r, c.g, c.b);
}

Qt::Alignment horizontal(rt::Align align, Qt::Alignment fallback) {
    switch (align) {
        case rt::Align::Left:
            return Qt::AlignLeft;
        case rt::Align::Center:
            return Qt::AlignHCenter;
        case rt::Align::Right:
            return Qt::AlignRight;
        case rt::Align::Default:
            break;
    }
    return fallback;
}

// A panel whose layout gives no bevel values: a slightly raised 3-D panel.
constexpr Bevel kDefaultPanelBevel{1, 0, 0};

// An entry's palette as built, and whether it is shown as a disabled display.
constexpr char kOwnPalette[] = "tornavikOwnPalette";
constexpr char kShownDisabled[] = "tornavikShownDisabled";

// Default sizes in dialogue units, where the layout leaves a size to the window system.
constexpr int kButtonHeight = 14;
constexpr int kEntryHeight = 12;

// MDI children keep the size of their layout: no maximising by any road, and no
// minimising either where the layout gives them no minimise box.
class FixedSubWindow final : public QMdiSubWindow {
  public:
    explicit FixedSubWindow(bool canMinimise) : canMinimise_(canMinimise) {}

  protected:
    void changeEvent(QEvent* event) override {
        QMdiSubWindow::changeEvent(event);
        if (event->type() == QEvent::WindowStateChange && forbidden()) {
            QTimer::singleShot(0, this, [this] {
                if (forbidden()) showNormal();
            });
        }
    }

  private:
    bool forbidden() const { return isMaximized() || (isMinimized() && !canMinimise_); }
    bool canMinimise_;
};

FrameHints frameHintsOf(const rt::Layout& layout) {
    return FrameHints{.systemMenu = layout.systemMenu,
                      .minimiseBox = layout.minimiseBox,
                      .maximiseBox = layout.maximiseBox,
                      .resizable = layout.border == rt::Border::Resizable};
}

}  // namespace

QtWindow::QtWindow(QtWindowingSystem& system, const rt::WindowView& view, QtWindow* frame)
    : system_(system),
      id_(view.id),
      layout_(view.layout),
      kind_(view.layout->kind),
      views_(view.controls),
      font_(windowFont(*view.layout)),
      units_(windowBaseUnits(*view.layout)),
      keys_(view.keys),
      runtimeFocus_(view.focus),
      inputEnabled_(view.enabled) {
    views_.resize(layout_->controls.size());
    if (kind_ == rt::WindowKind::MdiChild && (frame == nullptr || frame->mdi_ == nullptr)) {
        kind_ = rt::WindowKind::Plain;  // no frame to hold it
    }
    switch (kind_) {
        case rt::WindowKind::Frame:
            buildFrame();
            break;
        case rt::WindowKind::MdiChild:
            buildSubWindow(frame);
            break;
        case rt::WindowKind::Plain:
            buildPlain(frame);
            break;
    }
    if (!layout_->icon.empty()) outer_->setWindowIcon(programIcon());
    outer_->setAccessibleName(title());
    outer_->installEventFilter(this);
    if (surface_ != nullptr) {
        buildControls();
        focus(runtimeFocus_, true);
    }
}

QtWindow::~QtWindow() {
    // Whatever is still there when the windowing system goes: gone with it.
    if (outer_) {
        closing_ = true;
        delete outer_.data();
    }
}

QMainWindow* QtWindow::mainWindow() const {
    return kind_ == rt::WindowKind::Frame ? static_cast<QMainWindow*>(outer_.data()) : nullptr;
}

QMdiSubWindow* QtWindow::subWindow() const {
    return kind_ == rt::WindowKind::MdiChild ? static_cast<QMdiSubWindow*>(outer_.data()) : nullptr;
}

QMenuBar* QtWindow::menuBar() const {
    QMainWindow* main = mainWindow();
    return main != nullptr ? main->menuBar() : nullptr;
}

QString QtWindow::title() const {
    if (!layout_->title.empty()) return qs(layout_->title);
    // A window without a caption is known by the first text it shows.
    for (const auto& spec : layout_->controls) {
        if (spec.kind == ControlKind::Fixed && !spec.text.empty()) return qs(spec.text);
    }
    return {};
}

// --- building

void QtWindow::buildFrame() {
    auto* main = new QMainWindow(nullptr);
    outer_ = main;
    main->setWindowTitle(qs(layout_->title));
    // The menu bar and the children's title bars are the desktop's, in its own font.
    mdi_ = new QMdiArea(main);
    mdi_->setAccessibleName(qs(layout_->title));
    main->setCentralWidget(mdi_);
    main->resize(units_.x(layout_->w), units_.y(layout_->h));

    QMenuBar* bar = main->menuBar();
    bar->installEventFilter(this);
    std::map<int, QMenu*> dropDowns;
    for (const auto& entry : layout_->menu) {
        const QString text = qs(entry.text);
        if (entry.dropDown) {
            QMenu* menu = nullptr;
            if (auto parent = dropDowns.find(entry.parent); parent != dropDowns.end()) {
                menu = parent->second->addMenu(text);
            } else {
                menu = bar->addMenu(text);
            }
            dropDowns[entry.field] = menu;
            continue;
        }
        QAction* action = nullptr;
        if (auto parent = dropDowns.find(entry.parent); parent != dropDowns.end()) {
            action = parent->second->addAction(text);
        } else {
            action = bar->addAction(text);  // an item directly on the bar
        }
        const int field = entry.field;
        connect(action, &QAction::triggered, this, [this, field] {
            if (inputEnabled_) report(rt::Input::Kind::MenuChosen, -1, field);
        });
    }
    connect(mdi_, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow*) { system_.scheduleActivationCheck(); });
}

void QtWindow::buildSubWindow(QtWindow* frame) {
    auto* sub = new FixedSubWindow(layout_->minimiseBox);
    outer_ = sub;
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (layout_->systemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (layout_->minimiseBox) flags |= Qt::WindowMinimizeButtonHint;
    sub->setWindowFlags(flags);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setWindowTitle(qs(layout_->title));

    surface_ = new Surface;
    surface_->setFont(font_);
    surface_->setFixedSize(units_.x(layout_->w), units_.y(layout_->h));
    sub->setWidget(surface_);

    if (layout_->systemMenu) {
        // The system menu of a child that keeps its size: restore, minimise, close.
        auto* menu = new QMenu(sub);
        QAction* restore =
            menu->addAction(QStringLiteral("&Wiederherstellen"), sub, &QMdiSubWindow::showNormal);
        QAction* minimise = nullptr;
        if (layout_->minimiseBox) {
            minimise =
                menu->addAction(QStringLiteral("Mi&nimieren"), sub, &QMdiSubWindow::showMinimized);
        }
        menu->addSeparator();
        menu->addAction(QStringLiteral("&Schließen"), sub, &QMdiSubWindow::close);
        connect(menu, &QMenu::aboutToShow, this, [sub, restore, minimise] {
            restore->setEnabled(sub->isMinimized());
            if (minimise != nullptr) minimise->setEnabled(!sub->isMinimized());
        });
        sub->setSystemMenu(menu);
    } else {
        sub->setSystemMenu(nullptr);
    }

    frame->mdi_->addSubWindow(sub);
    // Its layout's size, for good: the child cannot be resized (minimising still works).
    sub->adjustSize();
    sub->setFixedSize(sub->size());
}

void QtWindow::buildPlain(QtWindow* frame) {
    Qt::WindowFlags flags;
    if (layout_->border == rt::Border::None) {
        // Borderless windows (the splash) are no business of the window manager: mapped
        // at once, in the same moment as the frame. Only X11 has a window manager to bypass.
        flags = Qt::Window | Qt::FramelessWindowHint;
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            flags |= Qt::X11BypassWindowManagerHint;
        }
    } else {
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (layout_->systemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (layout_->minimiseBox) flags |= Qt::WindowMinimizeButtonHint;
        if (layout_->maximiseBox) flags |= Qt::WindowMaximizeButtonHint;
    }
    // Owned by the frame: it stays above it and goes with it.
    QWidget* owner = frame != nullptr ? frame->outer_.data() : nullptr;
    auto* surface = new Surface(owner, flags);
    // The hints and help windows are dialogs to a screen reader; the borderless splash a window.
    surface->role = layout_->border == rt::Border::None ? QAccessible::Window : QAccessible::Dialog;
    surface_ = surface;
    outer_ = surface_;
    surface_->setWindowTitle(qs(layout_->title));
    surface_->setFont(font_);
    surface_->setFixedSize(units_.x(layout_->w), units_.y(layout_->h));
}

void QtWindow::buildControls() {
    QPalette palette = surface_->palette();
    if (layout_->background) palette.setColor(QPalette::Window, qcolor(*layout_->background));
    // An opaque surface keeps a blinking caret's repaint inside the window, away from the
    // child window's frame and title bar.
    surface_->setAutoFillBackground(true);
    if (layout_->textColor) palette.setColor(QPalette::WindowText, qcolor(*layout_->textColor));
    surface_->setPalette(palette);
    // The surface itself holds the focus while no control has it, so that Qt does not
    // hand it to the first button when the window becomes active.
    surface_->setFocusPolicy(Qt::NoFocus);
    surface_->installEventFilter(this);

    controls_.assign(layout_->controls.size(), nullptr);
    for (int i = 0; i < controlCount(); ++i)
        controls_[static_cast<std::size_t>(i)] = makeControl(i);
    for (int i = 0; i < controlCount(); ++i) {
        QWidget* w = controls_[static_cast<std::size_t>(i)];
        w->setGeometry(geometryFor(i, w));
        w->installEventFilter(this);
    }
    labels_.resize(controls_.size());
    for (int i = 0; i < controlCount(); ++i)
        labels_[static_cast<std::size_t>(i)] = labelOf(i);
    for (int i = 0; i < controlCount(); ++i) {
        // A caption beside a control is its label for a screen reader, too.
        const int label = labels_[static_cast<std::size_t>(i)];
        if (label < 0) continue;
        if (auto* text = qobject_cast<QLabel*>(control(label));
            text != nullptr &&
            layout_->controls[static_cast<std::size_t>(label)].kind == ControlKind::Fixed) {
            text->setBuddy(control(i));
        }
    }
    static_cast<Surface*>(surface_)->readingOrder = [this] { return readingOrder(); };
    for (int i = 0; i < controlCount(); ++i)
        applyView(i);
}

QWidget* QtWindow::makeControl(int index) {
    const rt::ControlSpec& spec = layout_->controls[static_cast<std::size_t>(index)];
    const QString caption = qs(spec.text);
    QWidget* widget = nullptr;
    switch (spec.kind) {
        case ControlKind::Option:
        case ControlKind::Group:
            if (spec.boxed) {
                widget = new QGroupBox(caption, surface_);
            } else {
                widget = new QWidget(surface_);
            }
            widget->setAttribute(Qt::WA_TransparentForMouseEvents);
            break;
        case ControlKind::Radio: {
            auto* radio = new ReportingRadio(caption, surface_);
            radio->setAutoExclusive(false);  // the runtime says which one is chosen
            connect(radio, &QAbstractButton::clicked, this,
                    [this, index] { report(rt::Input::Kind::Clicked, index); });
            widget = radio;
            break;
        }
        case ControlKind::Check: {
            auto* check = new ReportingCheckBox(caption, surface_);
            connect(check, &QAbstractButton::clicked, this,
                    [this, index] { report(rt::Input::Kind::Clicked, index); });
            widget = check;
            break;
        }
        case ControlKind::Button: {
            auto* button = new KeyButton(caption, surface_);
            button->setAutoDefault(false);
            connect(button, &QAbstractButton::clicked, this,
                    [this, index] { report(rt::Input::Kind::Clicked, index); });
            widget = button;
            break;
        }
        case ControlKind::Entry: {
            auto* entry = new QLineEdit(surface_);
            entry->setValidator(new EntryValidator(rt::entryRules(spec), entry));
            entry->setAlignment(horizontal(spec.align, Qt::AlignLeft) | Qt::AlignVCenter);
            entry->setReadOnly(spec.readOnly);
            entry->setFocusPolicy(Qt::StrongFocus);
            entry->setContextMenuPolicy(Qt::NoContextMenu);
            if (spec.background) {
                QPalette p = entry->palette();
                for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                    p.setColor(group, QPalette::Base, qcolor(*spec.background));
                }
                // A display that the learner cannot type into must still be easy to read.
                p.setColor(QPalette::Disabled, QPalette::Text,
                           p.color(QPalette::Active, QPalette::Text));
                entry->setPalette(p);
            }
            entry->setProperty(kOwnPalette, entry->palette());
            connect(entry, &QLineEdit::textEdited, this, [this, index](const QString& text) {
                report(rt::Input::Kind::TextEdited, index, 0, text.toStdString());
            });
            widget = entry;
            break;
        }
        case ControlKind::Text:
        case ControlKind::Fixed: {
            auto* label = new QLabel(surface_);
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(false);
            label->setAlignment(horizontal(spec.align, Qt::AlignLeft) | Qt::AlignTop);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            QPalette p = label->palette();
            if (spec.color) p.setColor(QPalette::WindowText, qcolor(*spec.color));
            if (spec.background) {
                p.setColor(QPalette::Window, qcolor(*spec.background));
                label->setAutoFillBackground(true);
            }
            label->setPalette(p);
            widget = label;
            break;
        }
        case ControlKind::Panel:
            widget = new BevelPanel(spec.bevel.value_or(kDefaultPanelBevel), std::nullopt,
                                    std::nullopt, surface_);
            widget->setAttribute(Qt::WA_TransparentForMouseEvents);
            break;
        case ControlKind::Region: {
            std::optional<QColor> fill;
            std::optional<QColor> border;
            if (spec.background) fill = qcolor(*spec.background);
            if (spec.color) border = qcolor(*spec.color);
            widget = new BevelPanel(spec.bevel, fill, border, surface_);
            widget->setAttribute(Qt::WA_TransparentForMouseEvents);
            break;
        }
        case ControlKind::Line: {
            // The line runs from (x, y) by (w, h), either way; the widget spans it.
            const QPointF from(units_.x(spec.x), units_.y(spec.y));
            const QPointF to(units_.x(spec.x + spec.w), units_.y(spec.y + spec.h));
            const double margin = std::ceil(std::max(spec.lineWidth, 1) / 2.0);
            const QPointF origin(std::min(from.x(), to.x()) - margin,
                                 std::min(from.y(), to.y()) - margin);
            widget =
                new LineControl(from - origin, to - origin, spec.lineWidth,
                                spec.color ? qcolor(*spec.color) : QColor(Qt::black), surface_);
            widget->setAttribute(Qt::WA_TransparentForMouseEvents);
            break;
        }
        case ControlKind::Image:
            widget = new PictureControl(std::string(spec.resource), surface_);
            widget->setAttribute(Qt::WA_TransparentForMouseEvents);
            break;
    }
    if (!spec.tooltip.empty()) {
        // A tooltip needs the mouse to rest on the control itself; a click still passes on
        // to the window, since labels ignore it.
        widget->setToolTip(qs(spec.tooltip));
        widget->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }
    const bool ownFont =
        !spec.font.family.empty() || spec.font.points != 0 || spec.font.weight != 0;
    if (ownFont) widget->setFont(substituteFont(spec.font, font_));
    // Buttons, check boxes and radios take the focus by Tab only; a click is reported
    // and the runtime moves the focus itself.
    if (spec.kind == ControlKind::Button || spec.kind == ControlKind::Check ||
        spec.kind == ControlKind::Radio) {
        widget->setFocusPolicy(Qt::TabFocus);
    } else if (spec.kind != ControlKind::Entry) {
        widget->setFocusPolicy(Qt::NoFocus);
    }
    return widget;
}

QRect QtWindow::geometryFor(int index, QWidget* widget) const {
    const rt::ControlSpec& spec = layout_->controls[static_cast<std::size_t>(index)];
    if (spec.kind == ControlKind::Line) {
        const QRect span = units_.rect(spec.x, spec.y, spec.w, spec.h).normalized();
        const int margin = static_cast<int>(std::ceil(std::max(spec.lineWidth, 1) / 2.0));
        return span.adjusted(-margin, -margin, margin + 1, margin + 1);
    }
    QRect r = units_.rect(spec.x, spec.y, spec.w, spec.h);
    if (spec.w != 0 && spec.h != 0) return r;

    // Sizes left to the window system fit the content in the control's own font.
    const QFontMetricsF metrics(widget->font());
    const DialogUnits own(measureBaseUnits(widget->font()));
    int width = r.width();
    int height = r.height();
    const auto picture = rt::Picture::parse(spec.picture);
    const int chars = picture ? picture->width : 0;
    switch (spec.kind) {
        case ControlKind::Text:
            // As wide as its picture, but a long picture ("s100") ends where the region,
            // panel or group it stands in ends, or the window: beyond, nothing shows.
            if (spec.w == 0)
                width = std::min(chars * own.charWidth() + 2, rightEdgeFor(index) - r.left());
            if (spec.h == 0) height = static_cast<int>(std::ceil(metrics.height()));
            break;
        case ControlKind::Fixed:
            // Exactly its text: a label sized by the desktop ends where its text does.
            if (spec.w == 0)
                width = static_cast<int>(std::ceil(metrics.horizontalAdvance(qs(spec.text))));
            if (spec.h == 0) height = static_cast<int>(std::ceil(metrics.height()));
            break;
        case ControlKind::Entry:
            // The picture's characters, the frame and the text margins.
            if (spec.w == 0) width = chars * own.charWidth() + 8;
            if (spec.h == 0) height = units_.y(kEntryHeight);
            break;
        case ControlKind::Button:
            if (spec.w == 0) {
                width = static_cast<int>(std::ceil(metrics.horizontalAdvance(qs(spec.text)))) +
                        2 * own.charWidth();
            }
            if (spec.h == 0) height = units_.y(kButtonHeight);
            break;
        default: {
            const QSize hint = widget->sizeHint();
            if (spec.w == 0) width = hint.width();
            if (spec.h == 0) height = hint.height();
            break;
        }
    }
    r.setWidth(width);
    r.setHeight(height);
    return r;
}

// The right edge of the innermost region, panel or group that holds control `index`'s
// top left corner, else the window's.
int QtWindow::rightEdgeFor(int index) const {
    const rt::ControlSpec& spec = layout_->controls[static_cast<std::size_t>(index)];
    const QPoint corner(units_.x(spec.x), units_.y(spec.y));
    QRect holder = surface_->rect();
    for (int i = 0; i < controlCount(); ++i) {
        const rt::ControlSpec& other = layout_->controls[static_cast<std::size_t>(i)];
        const bool container =
            other.kind == ControlKind::Region || other.kind == ControlKind::Panel ||
            other.kind == ControlKind::Group || other.kind == ControlKind::Option;
        if (i == index || !container || other.w <= 0 || other.h <= 0) continue;
        const QRect r = units_.rect(other.x, other.y, other.w, other.h);
        if (r.contains(corner) && r.width() * r.height() < holder.width() * holder.height())
            holder = r;
    }
    return holder.left() + holder.width();
}

// The text that labels a control: the fixed text or text field on its left in its row;
// for a text field, only a fixed text, on its left or else just to its right (a count
// with its caption after it).
int QtWindow::labelOf(int index) const {
    const auto kind = layout_->controls[static_cast<std::size_t>(index)].kind;
    if (kind != ControlKind::Entry && kind != ControlKind::Button && kind != ControlKind::Check &&
        kind != ControlKind::Text)
        return -1;
    const QRect mine = controls_[static_cast<std::size_t>(index)]->geometry();
    int best = -1;
    int right = -1;
    for (int i = 0; i < controlCount(); ++i) {
        if (i == index) continue;
        const auto& other = layout_->controls[static_cast<std::size_t>(i)];
        if (other.kind != ControlKind::Fixed &&
            (other.kind != ControlKind::Text || kind == ControlKind::Text))
            continue;
        const QRect r = controls_[static_cast<std::size_t>(i)]->geometry();
        const bool sameRow = r.top() <= mine.center().y() && r.bottom() >= mine.center().y();
        if (!sameRow) continue;
        // A text that reaches under the control still labels it, if it starts well left of
        // it; a text field's label stands close by.
        if (kind == ControlKind::Text &&
            (other.kind != ControlKind::Fixed || std::abs(mine.left() - r.right()) > units_.x(8)) &&
            r.center().x() < mine.left()) {
            continue;
        }
        if (r.center().x() < mine.left()) {
            if (best < 0 ||
                r.right() > controls_[static_cast<std::size_t>(best)]->geometry().right())
                best = i;
        } else if (kind == ControlKind::Text && other.kind == ControlKind::Fixed &&
                   r.left() >= mine.center().x() && r.left() - mine.right() <= units_.x(8)) {
            if (right < 0 ||
                r.left() < controls_[static_cast<std::size_t>(right)]->geometry().left())
                right = i;
        }
    }
    return best >= 0 ? best : right;
}

// What a screen reader says for a control: its caption, the name its layout gives it, the
// text beside it that labels it, or what it shows.
QString QtWindow::accessibleNameFor(int index) const {
    const rt::ControlSpec& spec = layout_->controls[static_cast<std::size_t>(index)];
    const QString caption = qs(spec.text).trimmed();
    if (!caption.isEmpty()) return caption;
    if (!spec.name.empty()) return qs(spec.name);
    const rt::ControlView& own = views_[static_cast<std::size_t>(index)];
    if (const int label = labels_[static_cast<std::size_t>(index)]; label >= 0) {
        const QString text =
            QString::fromStdString(views_[static_cast<std::size_t>(label)].text).trimmed();
        if (!text.isEmpty()) return text;
    }
    const QString shown = QString::fromStdString(own.text).trimmed();
    if (!shown.isEmpty()) return shown;
    switch (spec.kind) {
        case ControlKind::Entry:
            return QStringLiteral("Eingabefeld");
        case ControlKind::Text:
            return QStringLiteral("Textfeld");
        case ControlKind::Group:
        case ControlKind::Option:
            return QStringLiteral("Gruppe");
        case ControlKind::Panel:
            return QStringLiteral("Rahmen");
        case ControlKind::Line:
            return QStringLiteral("Linie");
        case ControlKind::Region:
            return QStringLiteral("Fläche");
        case ControlKind::Image:
            return spec.resource.empty() ? QStringLiteral("Bild") : qs(spec.resource);
        default:
            return QStringLiteral("Schaltfläche");
    }
}

// What a screen reader reads of a control beside its name: a text field's text, where the
// name is not that text itself. Entries give theirs as text of their own.
QString QtWindow::accessibleValueFor(int index) const {
    const rt::ControlSpec& spec = layout_->controls[static_cast<std::size_t>(index)];
    if (spec.kind != ControlKind::Text) return {};
    const QString shown =
        QString::fromStdString(views_[static_cast<std::size_t>(index)].text).trimmed();
    return shown == accessibleNameFor(index) ? QString() : shown;
}

// Whether a screen reader is given the control at all: not what only decorates the window
// (regions, panels, lines, a frame without a caption), nor a text field that shows
// nothing and has no name of its own, nor what is hidden.
bool QtWindow::announced(int index) const {
    const rt::ControlSpec& spec = layout_->controls[static_cast<std::size_t>(index)];
    QWidget* widget = control(index);
    if (widget == nullptr || !widget->isVisibleTo(surface_)) return false;
    switch (spec.kind) {
        case ControlKind::Region:
        case ControlKind::Panel:
        case ControlKind::Line:
            return false;
        case ControlKind::Group:
        case ControlKind::Option:
            return !qs(spec.text).trimmed().isEmpty();
        case ControlKind::Text: {
            const QWidget* label = control(labels_[static_cast<std::size_t>(index)]);
            const bool named =
                !spec.name.empty() || (label != nullptr && label->isVisibleTo(surface_));
            return named || !QString::fromStdString(views_[static_cast<std::size_t>(index)].text)
                                 .trimmed()
                                 .isEmpty();
        }
        default:
            return true;
    }
}

// The announced controls as a person reads the window: by rows from the top, each row
// from the left. Controls whose tops lie within half a line of the row's first share it.
std::vector<QWidget*> QtWindow::readingOrder() const {
    std::vector<QWidget*> shown;
    for (int i = 0; i < controlCount(); ++i) {
        if (announced(i)) shown.push_back(control(i));
    }
    std::stable_sort(shown.begin(), shown.end(),
                     [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    const int halfLine = units_.y(4);
    for (auto row = shown.begin(); row != shown.end();) {
        const int top = (*row)->y();
        auto end = std::find_if(row, shown.end(),
                                [&](const QWidget* w) { return w->y() - top > halfLine; });
        std::stable_sort(row, end,
                         [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        row = end;
    }
    return shown;
}

// --- what the runtime tells

void QtWindow::applyView(int index) {
    QWidget* widget = control(index);
    if (widget == nullptr) return;
    const rt::ControlSpec& spec = layout_->controls[static_cast<std::size_t>(index)];
    const rt::ControlView& view = views_[static_cast<std::size_t>(index)];
    const QString text = QString::fromStdString(view.text);
    switch (spec.kind) {
        case ControlKind::Entry: {
            auto* entry = static_cast<QLineEdit*>(widget);
            if (entry->text() != text) entry->setText(text);
            showAsDisplay(index, !view.enabled);
            break;
        }
        case ControlKind::Text:
        case ControlKind::Fixed:
            static_cast<QLabel*>(widget)->setText(text);
            break;
        case ControlKind::Check:
            static_cast<QCheckBox*>(widget)->setChecked(view.checked);
            break;
        case ControlKind::Option: {
            int n = 0;
            for (int i = 0; i < controlCount(); ++i) {
                const auto& r = layout_->controls[static_cast<std::size_t>(i)];
                if (r.kind != ControlKind::Radio || r.parent != spec.field || spec.field == 0)
                    continue;
                static_cast<QRadioButton*>(control(i))->setChecked(++n == view.choice);
            }
            break;
        }
        default:
            break;
    }
    // Hiding or disabling the focused widget makes Qt move the focus on by itself, as if by
    // Tab; that move is not the learner's.
    applying_ = true;
    // A disabled entry is a display (the calculator's): read-only and out of reach, so
    // that a screen reader still reads it as one rather than as a dead control.
    widget->setEnabled(view.enabled || spec.kind == ControlKind::Entry);
    const bool wasAnnounced = widget->isVisibleTo(surface_) && announced(index);
    widget->setVisible(view.visible);
    applying_ = false;
    widget->setAccessibleName(accessibleNameFor(index));
    widget->setAccessibleDescription(accessibleValueFor(index));
    if (announced(index) != wasAnnounced && widget->isVisibleTo(surface_)) {
        // A text field that comes to show something (or nothing): the reader's list changes.
        QAccessibleEvent changed(widget,
                                 wasAnnounced ? QAccessible::ObjectHide : QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&changed);
    }
}

// An entry shown as a display keeps its text and the look of a disabled entry, but is
// read-only, takes no focus, and lets clicks through to its window as a disabled one would.
void QtWindow::showAsDisplay(int index, bool display) {
    auto* entry = static_cast<QLineEdit*>(control(index));
    const rt::ControlSpec& spec = layout_->controls[static_cast<std::size_t>(index)];
    if (entry->property(kShownDisabled).toBool() == display &&
        entry->property(kShownDisabled).isValid())
        return;
    entry->setProperty(kShownDisabled, display);
    entry->setReadOnly(spec.readOnly || display);
    entry->setFocusPolicy(display ? Qt::NoFocus : Qt::StrongFocus);
    entry->setAttribute(Qt::WA_TransparentForMouseEvents, display);
    QPalette p = entry->property(kOwnPalette).value<QPalette>();
    if (display) {
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            for (auto role : {QPalette::Text, QPalette::Base, QPalette::Window}) {
                p.setColor(group, role, p.color(QPalette::Disabled, role));
            }
        }
    }
    entry->setPalette(p);
}

bool QtWindow::controlEnabled(int index) const {
    const QWidget* widget = control(index);
    return widget != nullptr && widget->isEnabled() && !widget->property(kShownDisabled).toBool();
}

void QtWindow::update(int index, const rt::ControlView& view) {
    if (index < 0 || index >= controlCount()) return;
    views_[static_cast<std::size_t>(index)] = view;
    applyView(index);
    // A label that changed renames the control it labels.
    for (int i = 0; i < controlCount(); ++i) {
        if (labels_[static_cast<std::size_t>(i)] == index) {
            controls_[static_cast<std::size_t>(i)]->setAccessibleName(accessibleNameFor(i));
        }
    }
}

void QtWindow::focus(int index, bool selectAll) {
    if (surface_ == nullptr) return;
    runtimeFocus_ = index;
    QWidget* widget = control(index);
    if (widget == nullptr) {
        surface_->setFocus(Qt::OtherFocusReason);
        return;
    }
    widget->setFocus(Qt::OtherFocusReason);
    if (auto* entry = qobject_cast<QLineEdit*>(widget)) {
        if (selectAll) {
            entry->selectAll();
        } else {
            entry->deselect();
            entry->end(false);
        }
    }
}

void QtWindow::setInputEnabled(bool enabled) {
    inputEnabled_ = enabled;
}

void QtWindow::setKeys(const std::vector<int>& keys) {
    keys_ = keys;
}

bool QtWindow::binds(int code) const {
    return code != 0 && std::find(keys_.begin(), keys_.end(), code) != keys_.end();
}

QWidget* QtWindow::control(int index) const {
    if (index < 0 || index >= controlCount()) return nullptr;
    return controls_[static_cast<std::size_t>(index)];
}

int QtWindow::indexOf(const QObject* widget) const {
    for (int i = 0; i < controlCount(); ++i) {
        if (controls_[static_cast<std::size_t>(i)] == widget) return i;
    }
    return -1;
}

int QtWindow::focusedControl() const {
    if (surface_ == nullptr) return -1;
    // The focus a window keeps while it is inactive, too.
    return indexOf(surface_->focusWidget());
}

void QtWindow::show(QtWindow* over) {
    switch (kind_) {
        case rt::WindowKind::Frame: {
            auto* main = mainWindow();
            if (QScreen* screen = QGuiApplication::primaryScreen();
                screen != nullptr && layout_->maximised) {
                if (windowManagerRuns()) {
                    // Restored, it stands at its layout's size in the top left, its caption
                    // on the screen, where the learner can take hold of it.
                    main->move(screen->availableGeometry().topLeft());
                } else {
                    // Where nobody maximises it (a bare X server), it still fills the
                    // screen's available area.
                    main->setGeometry(screen->availableGeometry());
                }
            }
            if (layout_->maximised) {
                main->showMaximized();
            } else {
                main->show();
            }
            break;
        }
        case rt::WindowKind::MdiChild:
            cascade();
            outer_->show();
            break;
        case rt::WindowKind::Plain:
            if (layout_->centred && over != nullptr) {
                centredOver_ = over->outer_;
                centredOver_->installEventFilter(this);
                centre();
            } else if (layout_->beside && over != nullptr) {
                besideOf_ = over;
            } else if (!layout_->centred && layout_->border != rt::Border::None) {
                cascade();
            }
            if (layout_->border != rt::Border::None)
                applyFrameHints(*outer_, frameHintsOf(*layout_));
            if (besideOf_) placeBesideOwner();
            outer_->show();
            if (centredOver_) {
                centre();
                // Once the window manager has put its frame around it.
                QTimer::singleShot(0, this, [this] { centre(); });
            }
            if (besideOf_) {
                placeBesideOwner();
                QTimer::singleShot(0, this, [this] { placeBesideOwner(); });
            }
            break;
    }
}

// Puts a window that its layout does not place on the cascade. The step is a caption's
// height: what the window manager (or the MDI area) puts above a window's contents, or the
// style's caption where nothing has shown one yet.
void QtWindow::cascade() {
    const int styleCaption = outer_->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    if (kind_ == rt::WindowKind::MdiChild) {
        QtWindow* frame = system_.frame();
        if (frame == nullptr || frame->mdi_ == nullptr) return;
        // The child's own frame: its caption and top border above the contents, its border
        // on either side.
        const int border = (outer_->width() - surface_->width()) / 2;
        const int caption = outer_->height() - surface_->height() - border;
        outer_->move(frame->childCascade_.next(frame->mdi_->viewport()->rect(), outer_->size(),
                                               caption > 0 ? caption : styleCaption));
        return;
    }
    QMargins decoration;
    if (QtWindow* frame = system_.frame(); frame != nullptr && frame->outer_) {
        const QRect outside = frame->outer_->frameGeometry();
        const QRect inside = frame->outer_->geometry();
        decoration = QMargins(inside.left() - outside.left(), inside.top() - outside.top(),
                              outside.right() - inside.right(), outside.bottom() - inside.bottom());
    }
    QScreen* screen = outer_->screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QSize size = outer_->size().grownBy(decoration);
    // A caption is what stands above the contents beyond the border all round.
    const bool caption = decoration.top() > decoration.bottom();
    // Inside the frame's client area, below its caption and menu bar.
    const QWidget* frameArea =
        system_.frame() != nullptr && system_.frame()->mdi_ != nullptr ? system_.frame()->mdi_ : nullptr;
    outer_->move(system_.windowCascade().next(cascadeArea(frameArea, screen->availableGeometry()),
                                              size, caption ? decoration.top() : styleCaption));
}

void QtWindow::placeBesideOwner() {
    if (!besideOf_ || !outer_ || !besideOf_->outer_) return;
    std::vector<const QWidget*> keepClear;
    for (int i = 0; i < besideOf_->controlCount(); ++i) {
        if (besideOf_->layout_->controls[static_cast<std::size_t>(i)].keepClear)
            keepClear.push_back(besideOf_->control(i));
    }
    placeBeside(*outer_, *besideOf_->outer_, keepClear);
}

void QtWindow::centre() {
    if (!centredOver_ || !outer_) return;
    QRect target;
    if (centredOver_->isWindow()) {
        target = centredOver_->frameGeometry();
    } else {
        target = QRect(centredOver_->mapToGlobal(QPoint(0, 0)), centredOver_->size());
    }
    QRect mine = outer_->frameGeometry();
    mine.moveCenter(target.center());
    // A window larger than the one it is centred over stays on the screen, its title bar
    // first: a window near the screen's edge would push it half off otherwise.
    if (const QScreen* screen = centredOver_->screen()) {
        const QRect room = screen->availableGeometry();
        if (mine.right() > room.right()) mine.moveRight(room.right());
        if (mine.bottom() > room.bottom()) mine.moveBottom(room.bottom());
        if (mine.left() < room.left()) mine.moveLeft(room.left());
        if (mine.top() < room.top()) mine.moveTop(room.top());
    }
    outer_->move(mine.topLeft());
}

// A window without a minimise or maximise box cannot be minimised or maximised by any
// other road either (the window manager's keys or menu, another program): it comes back
// as it was. A window manager that minimises a window's owner along with it gets the
// owner back too; a window that only went down with its owner stays with it.
void QtWindow::keepAllowedState() {
    if (!outer_) return;
    const Qt::WindowStates state = outer_->windowState();
    const bool minimised = (state & Qt::WindowMinimized) && !layout_->minimiseBox;
    const bool maximised =
        (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) && !layout_->maximiseBox;
    if (!minimised && !maximised) return;
    const bool byItself = !minimised || isActiveOnScreen_;
    QTimer::singleShot(0, this, [this, byItself] {
        if (!outer_ || closing_) return;
        QWidget* owner = outer_->parentWidget();
        if (owner != nullptr && owner->isMinimized()) {
            if (!byItself) return;
            owner->setWindowState(owner->windowState() & ~Qt::WindowMinimized);
        }
        Qt::WindowStates state = outer_->windowState();
        if (!layout_->minimiseBox) state &= ~Qt::WindowMinimized;
        if (!layout_->maximiseBox) state &= ~(Qt::WindowMaximized | Qt::WindowFullScreen);
        outer_->setWindowState(state);
        if (state & Qt::WindowMinimized) return;
        // Asking to be activated is what makes every window manager give it back.
        outer_->show();
        outer_->raise();
        outer_->activateWindow();
    });
}

void QtWindow::dispose() {
    closing_ = true;
    // The widgets outlive this window until Qt deletes them; a screen reader asking in
    // between finds them empty.
    if (auto* surface = qobject_cast<Surface*>(surface_)) surface->readingOrder = nullptr;
    if (!outer_) return;
    QWidget* outer = outer_.data();
    outer_.clear();
    // An MDI child stays in its area, hidden, until it is deleted: taking it out first
    // would make Qt walk the focus chain of every widget in the frame, once per window
    // closed, which is what closing a hundred windows used to spend most of its time on.
    outer->hide();
    outer->deleteLater();
}

void QtWindow::report(rt::Input::Kind kind, int index, int code, std::string text) {
    system_.report(id_, rt::Input{kind, index, code, std::move(text)});
}

// --- what the learner does

bool QtWindow::eventFilter(QObject* watched, QEvent* event) {
    if (closing_) return false;
    switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            const int code = keyCode(*key);
            const bool bound = binds(code);
            if (!inputEnabled_ || bound) {
                if (event->type() == QEvent::ShortcutOverride) {
                    event->accept();  // the key is ours, not a menu shortcut's
                } else if (event->type() == QEvent::KeyPress && inputEnabled_) {
                    report(rt::Input::Kind::KeyPressed, -1, code);
                }
                return true;
            }
            if (event->type() == QEvent::KeyPress && code == (rt::key::Alt | rt::key::F4)) {
                report(rt::Input::Kind::CloseBox);
                return true;
            }
            // The Tab order is the runtime's: it moves the focus, not Qt.
            if (const int base = code & 0xFF;
                base == rt::key::Tab && (code & (rt::key::Ctrl | rt::key::Alt)) == 0) {
                if (event->type() == QEvent::KeyPress) {
                    report(rt::Input::Kind::FocusStep, -1, (code & rt::key::Shift) ? -1 : 1);
                }
                return true;
            }
            return false;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease: {
            if (!inputEnabled_) return true;
            if (watched == surface_ && event->type() != QEvent::MouseButtonRelease) {
                auto* mouse = static_cast<QMouseEvent*>(event);
                const int code =
                    mouseCode(mouse->button(), event->type() == QEvent::MouseButtonDblClick,
                              mouse->modifiers());
                if (code != 0) report(rt::Input::Kind::MouseClicked, -1, code);
            }
            return false;
        }
        case QEvent::Wheel:
            return !inputEnabled_;
        case QEvent::Shortcut:
            return !inputEnabled_;  // a disabled frame's menu keys do nothing
        case QEvent::FocusIn: {
            const int index = indexOf(watched);
            if (index < 0) return false;
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            const bool byLearner =
                !applying_ && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason);
            if (index == runtimeFocus_) return false;
            if (byLearner && inputEnabled_) {
                runtimeFocus_ = index;
                report(rt::Input::Kind::FocusMoved, index);
            } else {
                // Back where the runtime has it: a disabled window keeps its focus, and an
                // MDI child that Qt activates gets the runtime's focus, not the one Qt kept.
                QTimer::singleShot(0, this, [this] {
                    if (!closing_ && focusedControl() != runtimeFocus_) focus(runtimeFocus_, false);
                });
            }
            return false;
        }
        case QEvent::Close:
            if (watched != outer_) return false;
            event->ignore();  // the runtime closes the window, or not
            if (inputEnabled_) report(rt::Input::Kind::CloseBox);
            return true;
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            if (watched == outer_) {
                isActiveOnScreen_ = event->type() == QEvent::WindowActivate;
                system_.scheduleActivationCheck();
            }
            return false;
        case QEvent::Move:
        case QEvent::Resize:
            if (watched == centredOver_) centre();
            return false;
        case QEvent::WinIdChange:
            // A new native window: the window manager must hear the hints again.
            if (watched == outer_ && kind_ == rt::WindowKind::Plain &&
                layout_->border != rt::Border::None) {
                applyFrameHints(*outer_, frameHintsOf(*layout_));
            }
            return false;
        case QEvent::WindowStateChange:
            if (watched == outer_ && kind_ == rt::WindowKind::Plain) keepAllowedState();
            return false;
        default:
            return false;
    }
}

}  // namespace tornavik::qt
