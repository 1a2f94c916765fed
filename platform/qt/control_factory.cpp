#include "platform/qt/control_factory.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/qt/accessibility.h"
#include "platform/qt/controls.h"
#include "platform/qt/qt_text.h"
#include "runtime/accessible.h"
#include "runtime/input_rules.h"

namespace tornavik::qt {
namespace {

using rt::ControlKind;

// A panel whose layout gives no bevel values: a slightly raised 3-D panel.
constexpr Bevel kDefaultPanelBevel{1, 0, 0};

// An entry's palette as built, and whether it is shown as a disabled display.
constexpr char kOwnPalette[] = "tornavikOwnPalette";
constexpr char kShownDisabled[] = "tornavikShownDisabled";

// Options and groups: a box with a caption, or nothing to see but what they hold.
QWidget* makeContainer(const rt::ControlSpec& spec, QWidget& surface) {
    QWidget* widget = nullptr;
    if (rt::isCaptionedGroup(spec)) {
        widget = new CaptionedGroup(qs(spec.text), &surface);  // a group to a screen reader
    } else if (spec.boxed) {
        widget = new QGroupBox(qs(spec.text), &surface);
    } else {
        widget = new QWidget(&surface);
    }
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return widget;
}

QWidget* makeRadio(const rt::ControlSpec& spec, QWidget& surface, QObject& context,
                   const ControlInput& input) {
    auto* radio = new ReportingRadio(qs(spec.text), &surface);
    radio->setAutoExclusive(false);  // the runtime says which one is chosen
    QObject::connect(radio, &QAbstractButton::clicked, &context,
                     [input] { input(rt::Input::Kind::Clicked, {}); });
    return radio;
}

QWidget* makeCheck(const rt::ControlSpec& spec, QWidget& surface, QObject& context,
                   const ControlInput& input) {
    auto* check = new ReportingCheckBox(qs(spec.text), &surface);
    QObject::connect(check, &QAbstractButton::clicked, &context,
                     [input] { input(rt::Input::Kind::Clicked, {}); });
    return check;
}

QWidget* makeButton(const rt::ControlSpec& spec, QWidget& surface, QObject& context,
                    const ControlInput& input) {
    auto* button = new KeyButton(qs(spec.text), &surface);
    button->setAutoDefault(false);
    button->setDefault(rt::isDefaultButton(spec));  // drawn as the button Enter presses
    QObject::connect(button, &QAbstractButton::clicked, &context,
                     [input] { input(rt::Input::Kind::Clicked, {}); });
    return button;
}

QWidget* makeEntry(const rt::ControlSpec& spec, QWidget& surface, QObject& context,
                   const ControlInput& input) {
    // An entry the learner never types into reads as a display.
    auto* entry =
        spec.readOnly || spec.disabled ? new DisplayEntry(&surface) : new QLineEdit(&surface);
    entry->setValidator(new EntryValidator(rt::entryRules(spec), entry));
    entry->setAlignment(horizontal(spec.align, Qt::AlignLeft) | Qt::AlignVCenter);
    entry->setReadOnly(spec.readOnly);
    entry->setContextMenuPolicy(Qt::NoContextMenu);
    // Its sunken frame and base fill every pixel of it: a new digit repaints the entry
    // alone, not the panel it lies on as well.
    entry->setAttribute(Qt::WA_OpaquePaintEvent, entry->hasFrame());
    if (spec.background) {
        QPalette p = entry->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            p.setColor(group, QPalette::Base, qcolor(*spec.background));
        }
        // A display that the learner cannot type into must still be easy to read.
        p.setColor(QPalette::Disabled, QPalette::Text, p.color(QPalette::Active, QPalette::Text));
        entry->setPalette(p);
    }
    entry->setProperty(kOwnPalette, entry->palette());
    QObject::connect(entry, &QLineEdit::textEdited, &context, [input](const QString& text) {
        input(rt::Input::Kind::TextEdited, text.toStdString());
    });
    return entry;
}

// Text fields and fixed texts.
QWidget* makeLabel(const rt::ControlSpec& spec, QWidget& surface) {
    auto* label = new QLabel(&surface);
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
    return label;
}

QWidget* makePanel(const rt::ControlSpec& spec, QWidget& surface) {
    QWidget* widget = new BevelPanel(spec.bevel.value_or(kDefaultPanelBevel), std::nullopt,
                                     std::nullopt, &surface);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return widget;
}

QWidget* makeRegion(const rt::ControlSpec& spec, QWidget& surface) {
    std::optional<QColor> fill;
    std::optional<QColor> border;
    if (spec.background) fill = qcolor(*spec.background);
    if (spec.color) border = qcolor(*spec.color);
    QWidget* widget = new BevelPanel(spec.bevel, fill, border, &surface);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return widget;
}

QWidget* makeLine(const rt::ControlSpec& spec, QWidget& surface, const DialogUnits& units) {
    // The line runs from (x, y) by (w, h), either way; the widget spans it.
    const QPointF from(units.x(spec.x), units.y(spec.y));
    const QPointF to(units.x(spec.x + spec.w), units.y(spec.y + spec.h));
    const double margin = std::ceil(std::max(spec.lineWidth, 1) / 2.0);
    const QPointF origin(std::min(from.x(), to.x()) - margin, std::min(from.y(), to.y()) - margin);
    QWidget* widget =
        new LineControl(from - origin, to - origin, spec.lineWidth,
                        spec.color ? qcolor(*spec.color) : QColor(Qt::black), &surface);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return widget;
}

QWidget* makeImage(const rt::ControlSpec& spec, QWidget& surface) {
    QWidget* widget = new PictureControl(std::string(spec.resource), &surface);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return widget;
}

QWidget* makeWidget(const rt::ControlSpec& spec, QWidget& surface, const DialogUnits& units,
                    QObject& context, const ControlInput& input) {
    switch (spec.kind) {
        case ControlKind::Option:
        case ControlKind::Group:
            return makeContainer(spec, surface);
        case ControlKind::Radio:
            return makeRadio(spec, surface, context, input);
        case ControlKind::Check:
            return makeCheck(spec, surface, context, input);
        case ControlKind::Button:
            return makeButton(spec, surface, context, input);
        case ControlKind::Entry:
            return makeEntry(spec, surface, context, input);
        case ControlKind::Text:
        case ControlKind::Fixed:
            return makeLabel(spec, surface);
        case ControlKind::Panel:
            return makePanel(spec, surface);
        case ControlKind::Region:
            return makeRegion(spec, surface);
        case ControlKind::Line:
            return makeLine(spec, surface, units);
        case ControlKind::Image:
            return makeImage(spec, surface);
    }
    return new QWidget(&surface);
}

// An entry shown as a display keeps its text and the look of a disabled entry, but is
// read-only, takes no focus, and lets clicks through to its window as a disabled one would.
void showAsDisplay(QLineEdit& entry, const rt::ControlSpec& spec, bool display) {
    if (entry.property(kShownDisabled).toBool() == display &&
        entry.property(kShownDisabled).isValid())
        return;
    entry.setProperty(kShownDisabled, display);
    entry.setReadOnly(spec.readOnly || display);
    entry.setFocusPolicy(display ? Qt::NoFocus : Qt::StrongFocus);
    entry.setAttribute(Qt::WA_TransparentForMouseEvents, display);
    QPalette p = entry.property(kOwnPalette).value<QPalette>();
    if (display) {
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            for (auto role : {QPalette::Text, QPalette::Base, QPalette::Window}) {
                p.setColor(group, role, p.color(QPalette::Disabled, role));
            }
        }
    }
    entry.setPalette(p);
}

}  // namespace

QWidget* makeControl(const rt::ControlSpec& spec, QWidget& surface, const DialogUnits& units,
                     const QFont& windowFont, QObject& context, ControlInput input) {
    QWidget* widget = makeWidget(spec, surface, units, context, input);
    if (!spec.tooltip.empty()) {
        // A tooltip needs the mouse to rest on the control itself; a click still passes on
        // to the window, since labels ignore it.
        widget->setToolTip(qs(spec.tooltip));
        widget->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }
    const bool ownFont =
        !spec.font.family.empty() || spec.font.points != 0 || spec.font.weight != 0;
    if (ownFont) widget->setFont(substituteFont(spec.font, windowFont));
    // Of the kinds that take the focus, entries take it by click and Tab; the others by
    // Tab only, since a click on them is reported and the runtime moves the focus itself.
    if (!rt::takesFocus(spec.kind)) {
        widget->setFocusPolicy(Qt::NoFocus);
    } else {
        widget->setFocusPolicy(spec.kind == ControlKind::Entry ? Qt::StrongFocus : Qt::TabFocus);
    }
    return widget;
}

void showValue(QWidget& widget, const rt::ControlSpec& spec, const rt::ControlView& view) {
    const QString text = QString::fromStdString(view.text);
    switch (spec.kind) {
        case ControlKind::Entry: {
            auto& entry = static_cast<QLineEdit&>(widget);
            if (entry.text() != text) entry.setText(text);
            showAsDisplay(entry, spec, !view.enabled);
            break;
        }
        case ControlKind::Text:
        case ControlKind::Fixed:
            static_cast<QLabel&>(widget).setText(text);
            break;
        case ControlKind::Check:
        case ControlKind::Radio:
            static_cast<QAbstractButton&>(widget).setChecked(view.checked);
            break;
        default:
            break;
    }
}

bool usableOnScreen(const QWidget* widget) {
    return widget != nullptr && widget->isEnabled() && !widget->property(kShownDisabled).toBool();
}

}  // namespace tornavik::qt
