/*
 * Draws a parsed Windows metafile into a rectangle of a QPainter. The records are played in file
 * order, because each either changes the player's state (window, object table, selection, text
 * settings) or draws with the state as it then stands. Logical coordinates are scaled to the
 * target on each use, so a later change of window affects what follows but not what is already
 * painted. The caller's painter state is saved before and restored after.
 */
#include "platform/qt/metafile.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>
#include <vector>

#include "runtime/cp1252.h"

namespace tornavik::qt {
namespace {

using Object = std::variant<wmf::CreatePen, wmf::CreateBrush, wmf::CreateFont>;

QColor toQColor(wmf::Color c) {
    return QColor(c.r, c.g, c.b);
}

// The drawing state while one metafile plays: the logical window, the object table and
// the selected objects. Objects are kept as their records and turned into Qt's pens,
// brushes and fonts when used, because their size depends on the window at that moment.
class Player {
  public:
    // Bounds with no width or height are passed over, since the extents become divisors. Reversed
    // bounds are accepted: they give a negative extent, which mirrors the picture.
    Player(QPainter& painter, const QRectF& target, const Metafile& mf)
        : painter_(painter), target_(target), capacity_(mf.objectCount), font_(painter.font()) {
        if (mf.bounds && mf.bounds->right != mf.bounds->left &&
            mf.bounds->bottom != mf.bounds->top) {
            orgX_ = mf.bounds->left;
            orgY_ = mf.bounds->top;
            extX_ = static_cast<double>(mf.bounds->right) - mf.bounds->left;
            extY_ = static_cast<double>(mf.bounds->bottom) - mf.bounds->top;
        } else {
            // Without a placeable header a logical unit is a pixel until the file says
            // otherwise.
            extX_ = target.width();
            extY_ = target.height();
        }
    }

    void play(const MetafileRecord& record) {
        // The record's type picks the apply overload at compile time, so a new record type needs
        // an overload of its own here.
        std::visit([this](const auto& r) { apply(r); }, record);
    }

  private:
    // Negative when the extent is, so code that needs a size rather than a position takes the
    // absolute value.
    double scaleX() const { return target_.width() / extX_; }
    double scaleY() const { return target_.height() / extY_; }

    // With the origin at 100, an extent of 200 and a target 400 wide starting at 10, the scale is
    // 2 and x = 150 lands at 10 + 50 × 2 = 110.
    QPointF map(wmf::Point p) const {
        return {target_.left() + (p.x - orgX_) * scaleX(),
                target_.top() + (p.y - orgY_) * scaleY()};
    }
    // A mirrored window or a box with swapped corners would give a negative width or height;
    // normalizing puts the corners back in order.
    QRectF map(const wmf::Box& b) const {
        return QRectF(map(wmf::Point{b.left, b.top}), map(wmf::Point{b.right, b.bottom}))
            .normalized();
    }
    QPolygonF map(const std::vector<wmf::Point>& pts) const {
        QPolygonF poly;
        poly.reserve(static_cast<qsizetype>(pts.size()));
        for (const auto& p : pts)
            poly << map(p);
        return poly;
    }

    QPen pen() const {
        // The style word packs three fields: line style in the low four bits, end cap in 0x0F00
        // and join in 0xF000.
        const int style = pen_.style & 0x000F;
        if (style == wmf::penNull) return Qt::NoPen;
        QPen pen(toQColor(pen_.color));
        // Width 0 is one device pixel; thinner than that is not drawn thinner either.
        const double scale = (std::abs(scaleX()) + std::abs(scaleY())) / 2;
        // A pen has one width but the axes may scale differently, so their mean is used: at scales
        // 2 and 1, a width of 4 becomes 6.
        pen.setWidthF(std::max(1.0, std::abs(pen_.width) * scale));
        // Line styles by number up to dash-dot-dot; the rest (inside frame, user) draw solid.
        constexpr Qt::PenStyle lines[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                          Qt::DashDotDotLine};
        if (style < static_cast<int>(std::size(lines))) pen.setStyle(lines[style]);
        // Zero in either field means round. Qt's own defaults are a square cap and a bevel join,
        // so both have to be set.
        const int cap = pen_.style & 0x0F00, join = pen_.style & 0xF000;
        pen.setCapStyle(cap == 0x0100 ? Qt::SquareCap : cap == 0x0200 ? Qt::FlatCap : Qt::RoundCap);
        pen.setJoinStyle(join == 0x1000   ? Qt::BevelJoin
                         : join == 0x2000 ? Qt::MiterJoin
                                          : Qt::RoundJoin);
        return pen;
    }

    QBrush brush() const {
        switch (brush_.style) {
            case wmf::brushNull:
                return Qt::NoBrush;
            case wmf::brushHatched: {
                constexpr Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                      Qt::FDiagPattern, Qt::BDiagPattern,
                                                      Qt::CrossPattern, Qt::DiagCrossPattern};
                // The hatch number indexes the table; a number beyond its six entries draws solid.
                const auto hatch =
                    brush_.hatch < std::size(hatches) ? hatches[brush_.hatch] : Qt::SolidPattern;
                return QBrush(toQColor(brush_.color), hatch);
            }
            default:
                return QBrush(toQColor(brush_.color));  // patterns we do not play: solid
        }
    }

    QFont font() const {
        QFont f = font_;
        if (!selectedFont_) return f;
        const wmf::CreateFont& lf = *selectedFont_;
        if (!lf.face.empty()) f.setFamily(QString::fromStdString(rt::toUtf8(lf.face)));
        if (lf.height != 0) {
            double px = std::abs(lf.height) * std::abs(scaleY());
            // A negative height is already the character size and needs no correction. For a
            // positive one, if the probe at 100 pixels has a cell of 115, a wanted cell of 20
            // gives 20 × 100 / 115, about 17.4 pixels.
            if (lf.height > 0) {
                // A cell height includes the internal leading; find the size whose
                // ascent and descent make it up.
                QFont probe = f;
                probe.setPixelSize(100);
                const double cell = QFontMetricsF(probe, painter_.device()).height();
                if (cell > 0) px *= 100.0 / cell;
            }
            // Glyphs far larger than the picture show nothing useful and cost much.
            const double limit = 2 * std::max(target_.width(), target_.height());
            // The inner max keeps the upper bound from falling below 1 for a tiny target;
            // std::clamp requires ordered bounds.
            px = std::clamp(px, 1.0, std::max(limit, 1.0));
            // Qt's pixel size is a whole number, so the fraction is kept by going through points:
            // 17.4 pixels at 96 DPI are about 13 points.
            f.setPointSizeF(px * 72.0 / std::max(1, painter_.device()->logicalDpiY()));
        }
        // Weight 0 leaves the choice open and becomes normal; others are held to the 1 to 1000
        // that Qt accepts.
        f.setWeight(lf.weight == 0
                        ? QFont::Normal
                        : static_cast<QFont::Weight>(std::clamp<int>(lf.weight, 1, 1000)));
        f.setItalic(lf.italic);
        f.setUnderline(lf.underline);
        f.setStrikeOut(lf.strikeOut);
        return f;
    }

    void apply(const wmf::SetWindowOrg& r) {
        orgX_ = r.origin.x;
        orgY_ = r.origin.y;
    }
    void apply(const wmf::SetWindowExt& r) {
        if (r.extent.x == 0 || r.extent.y == 0) return;  // no mapping divides by nothing
        extX_ = r.extent.x;
        extY_ = r.extent.y;
    }
    void apply(const wmf::SetBkMode& r) { opaqueText_ = r.mode == wmf::opaque; }
    void apply(const wmf::SetTextAlign& r) { align_ = r.align; }
    void apply(const wmf::SetTextColor& r) { textColor_ = toQColor(r.color); }
    void apply(const wmf::CreatePen& r) { store(r); }
    void apply(const wmf::CreateBrush& r) { store(r); }
    void apply(const wmf::CreateFont& r) { store(r); }

    void apply(const wmf::SelectObject& r) {
        // An index past the table or an empty slot leaves the current selection as it was.
        if (r.index >= objects_.size() || !objects_[r.index]) return;
        std::visit(
            [this](const auto& object) {
                using T = std::decay_t<decltype(object)>;
                // The object is copied out of its slot, and its kind decides which of the three
                // selections it replaces.
                if constexpr (std::is_same_v<T, wmf::CreatePen>) {
                    pen_ = object;
                } else if constexpr (std::is_same_v<T, wmf::CreateBrush>) {
                    brush_ = object;
                } else {
                    selectedFont_ = object;
                }
            },
            *objects_[r.index]);
    }
    void apply(const wmf::DeleteObject& r) {
        // What is selected stays in use; only the table slot becomes free.
        if (r.index < objects_.size()) objects_[r.index].reset();
    }

    void apply(const wmf::Rectangle& r) {
        painter_.setPen(pen());
        painter_.setBrush(brush());
        painter_.drawRect(map(r.box));
    }
    void apply(const wmf::Ellipse& r) {
        painter_.setPen(pen());
        painter_.setBrush(brush());
        painter_.drawEllipse(map(r.box));
    }
    void apply(const wmf::Polyline& r) {
        // No brush is set, since an open line is not filled.
        painter_.setPen(pen());
        painter_.drawPolyline(map(r.points));
    }
    void apply(const wmf::Polygon& r) {
        painter_.setPen(pen());
        painter_.setBrush(brush());
        painter_.drawPolygon(map(r.points), Qt::OddEvenFill);  // the format's default fill
    }

    void apply(const wmf::TextOut& r) {
        if (r.text.empty()) return;
        const QFont f = font();
        const QFontMetricsF metrics(f, painter_.device());
        const QString text = QString::fromStdString(rt::toUtf8(r.text));
        const double width = metrics.horizontalAdvance(text);
        QPointF at = map(r.position);
        if ((align_ & wmf::alignHorizontal) == wmf::alignCentre) {
            at.rx() -= width / 2;
        } else if ((align_ & wmf::alignHorizontal) == wmf::alignRight) {
            at.rx() -= width;
        }
        // The position is the top of the text unless the alignment says otherwise. With ascent 12,
        // descent 3 and y = 100, the baseline is 112 for top, 100 for baseline and 97 for bottom.
        double baseline = at.y() + metrics.ascent();
        if ((align_ & wmf::alignVertical) == wmf::alignBaseline) {
            baseline = at.y();
        } else if ((align_ & wmf::alignVertical) == wmf::alignBottom) {
            baseline = at.y() - metrics.descent();
        }
        if (opaqueText_) {
            // The format's default background colour; our files draw text transparently.
            painter_.fillRect(QRectF(at.x(), baseline - metrics.ascent(), width,
                                     metrics.ascent() + metrics.descent()),
                              Qt::white);
        }
        painter_.setFont(f);
        painter_.setPen(textColor_);
        painter_.drawText(QPointF(at.x(), baseline), text);
    }

    // A new object takes the lowest free slot; when the table is full it is dropped, as
    // the format's own players do.
    void store(const Object& object) {
        // Records select objects by slot number, so reuse must follow this order: after slots 0 to
        // 2 are filled and 1 is deleted, the next object becomes 1. The table grows only when it
        // has no hole.
        auto free = std::find_if(objects_.begin(), objects_.end(),
                                 [](const auto& slot) { return !slot.has_value(); });
        if (free != objects_.end()) {
            *free = object;
        } else if (objects_.size() < capacity_) {
            objects_.emplace_back(object);
        }
    }

    QPainter& painter_;
    QRectF target_;
    std::size_t capacity_;
    std::vector<std::optional<Object>> objects_;

    // The extents must not be 0, as the scales divide by them; the constructor, given a valid
    // target, and SetWindowExt both keep to that.
    double orgX_ = 0, orgY_ = 0, extX_ = 1, extY_ = 1;
    // A file that draws before selecting anything gets a thin black line and a white fill, the
    // format's defaults.
    wmf::CreatePen pen_{wmf::penSolid, 0, {0, 0, 0}};
    wmf::CreateBrush brush_{wmf::brushSolid, {255, 255, 255}, 0};
    std::optional<wmf::CreateFont> selectedFont_;
    QFont font_;  // the painter's, for a file that selects none
    QColor textColor_ = Qt::black;
    bool opaqueText_ = true;
    std::uint16_t align_ = 0;
};

}  // namespace

void playMetafile(QPainter& painter, const QRectF& target, const Metafile& metafile) {
    // An empty or inverted target is refused here, so the player can count on a positive width and
    // height.
    if (!painter.isActive() || !target.isValid()) return;
    painter.save();
    // Intersecting keeps a clip the caller has set, while records that draw outside the picture
    // are cut off at its edge.
    painter.setClipRect(target, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    Player player(painter, target, metafile);
    for (const auto& record : metafile.records)
        player.play(record);
    painter.restore();
}

void playMetafile(QPainter& painter, const QRectF& target, std::span<const std::byte> wmf) {
    // Bytes that do not parse draw nothing, and the caller is not told.
    if (auto metafile = parseMetafile(wmf)) playMetafile(painter, target, *metafile);
}

}  // namespace tornavik::qt
