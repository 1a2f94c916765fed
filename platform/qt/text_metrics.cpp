#include "platform/qt/text_metrics.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QStyle>
#include <cmath>

#include "platform/qt/dialog_units.h"
#include "platform/qt/qt_text.h"

namespace tornavik::qt {
namespace {

QFont fontOf(const rt::Layout& layout, const rt::Font& font) {
    return substituteFont(font, windowFont(layout));
}

}  // namespace

rt::BaseUnits QtTextMetrics::baseUnits(const rt::Layout& layout, const rt::Font& font) const {
    return measureBaseUnits(fontOf(layout, font));
}

int QtTextMetrics::textWidth(const rt::Layout& layout, const rt::Font& font,
                             std::string_view text) const {
    return static_cast<int>(
        std::ceil(QFontMetricsF(fontOf(layout, font)).horizontalAdvance(qs(text))));
}

int QtTextMetrics::fontHeight(const rt::Layout& layout, const rt::Font& font) const {
    return static_cast<int>(std::ceil(QFontMetricsF(fontOf(layout, font)).height()));
}

// As the style draws a radio or check box: its indicator, then the label's spacing and
// four pixels of margin before the caption, two above and below it.
rt::TextMetrics::ChoiceBox QtTextMetrics::choiceBox(rt::ControlKind kind) const {
    const QStyle* style = QApplication::style();
    const bool radio = kind == rt::ControlKind::Radio;
    return ChoiceBox{
        .width = style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth
                                          : QStyle::PM_IndicatorWidth),
        .height = style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorHeight
                                           : QStyle::PM_IndicatorHeight),
        .gap = 4 + style->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing
                                            : QStyle::PM_CheckBoxLabelSpacing),
        .padding = 4,
    };
}

// As the style lays out a radio's or check box's caption.
rt::TextMetrics::Extent QtTextMetrics::captionExtent(const rt::Layout& layout, const rt::Font& font,
                                                     std::string_view caption) const {
    const QRect r = QApplication::style()->itemTextRect(
        QFontMetrics(fontOf(layout, font)), QRect(), Qt::TextShowMnemonic, false, qs(caption));
    return Extent{r.width(), r.height()};
}

}  // namespace tornavik::qt
