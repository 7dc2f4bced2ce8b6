/*
 * Loads a DXF drawing into the Drawing's scene in two stages. DxfReader turns the bytes into a
 * DxfModel of shapes, layers and blocks, and SceneBuilder turns that model into graphics items,
 * expanding block references through nested transforms. Items are handed to the scene only when
 * both stages succeed. Every failure goes through fail(), which empties the scene and keeps the
 * message. Each item carries its kind and its own colour as item data, which setMode uses to
 * recolour the items and later to restore them.
 */
#include "platform/Drawing.h"

#include "platform/DxfReader.h"
#include "platform/NamedFile.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsEllipseItem>
#include <QGraphicsPathItem>
#include <QGraphicsSimpleTextItem>

#include <cmath>

namespace {

// The questions the caller shows for files that can only be opened outside; load returns them with
// OutsideFormat.
const QString kDwg =
    QStringLiteral("This drawing is in DWG format, which cannot be shown here. Open it with an outside program?");
const QString kBinaryDxf = QStringLiteral(
    "This drawing is in binary DXF format, which cannot be shown here. Open it with an outside program?");

// Block references may nest; deeper nesting (or a block that refers to
// itself) is not followed further.
constexpr int kMaxBlockDepth = 16;
// Transforms of nested block references with larger factors are not used.
constexpr double kMaxTransformValue = 1e12;

QString kindName(DxfShape::Kind kind)
{
    switch (kind) {
    case DxfShape::Line:
        return QStringLiteral("LINE");
    case DxfShape::Polyline:
        return QStringLiteral("POLYLINE");
    case DxfShape::Arc:
        return QStringLiteral("ARC");
    case DxfShape::Circle:
        return QStringLiteral("CIRCLE");
    case DxfShape::Ellipse:
        return QStringLiteral("ELLIPSE");
    case DxfShape::Solid:
        return QStringLiteral("SOLID");
    case DxfShape::Text:
        return QStringLiteral("TEXT");
    case DxfShape::MText:
        return QStringLiteral("MTEXT");
    case DxfShape::Point:
        return QStringLiteral("POINT");
    case DxfShape::Insert:
        return QStringLiteral("INSERT");
    }
    return QString();
}

// Refuses transforms with a non-finite or huge factor, and those that cannot be inverted (such as
// a zero scale), before any item is placed with them.
bool saneTransform(const QTransform& t)
{
    const double values[] = {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
    for (double v : values)
        if (!std::isfinite(v) || std::fabs(v) > kMaxTransformValue)
            return false;
    return t.isInvertible();
}

void setItemColor(QGraphicsItem* item, const QColor& color)
{
    // Only shape items have a pen and a brush; any other item is left as it is.
    auto* shapeItem = dynamic_cast<QAbstractGraphicsShapeItem*>(item);
    if (!shapeItem)
        return;
    QPen pen = shapeItem->pen();
    // Only a pen or brush that is in use is recoloured, so an outline path gets no fill while a
    // filled dot keeps its fill.
    if (pen.style() != Qt::NoPen) {
        pen.setColor(color);
        shapeItem->setPen(pen);
    }
    QBrush brush = shapeItem->brush();
    if (brush.style() != Qt::NoBrush) {
        brush.setColor(color);
        shapeItem->setBrush(brush);
    }
}

// Turns a DxfModel into scene items, expanding block references. Nothing is
// put into a scene here; the caller takes the items when all went well.
class SceneBuilder
{
public:
    // progress is kept by reference, so the builder must not outlive the function it was given;
    // load creates and drops it within one call.
    SceneBuilder(const DxfModel& model, int maxItems, const std::function<void(int)>& progress)
        : m_model(model), m_maxItems(maxItems), m_progress(progress)
    {
        m_font.setStyleHint(QFont::SansSerif);
        // Texts are laid out once at a 100-pixel font and scaled to each entity in textItem, so
        // these metrics are measured only here.
        m_font.setPixelSize(100);
        const QFontMetricsF metrics(m_font);
        m_ascent = metrics.ascent();
        m_descent = metrics.descent();
        // A font that reports no cap height falls back to 70 % of its ascent.
        m_capHeight = metrics.capHeight() > 0 ? metrics.capHeight() : metrics.ascent() * 0.7;
    }

    // Items still held, after a failure or when never taken, are deleted with the builder.
    ~SceneBuilder() { qDeleteAll(m_items); }

    // False when the drawing needs more items than allowed.
    bool build()
    {
        Context top;
        // The top context only turns the y axis, so a drawing point (x, y) lands at (x, -y).
        top.toScene = QTransform::fromScale(1, -1);
        const qsizetype count = m_model.entities.size();
        int reported = -1;
        for (qsizetype i = 0; i < count && !m_overflow; ++i) {
            addShape(m_model.entities.at(i), top);
            // Progress counts top-level entities only; with 250 of them the third gives 300 / 250
            // = 1 %. The handler is called only when the integer percentage changes, at most 101
            // times. An empty model never enters the loop, so there is no division by zero.
            const int percent = int(100 * (i + 1) / count);
            if (m_progress && percent != reported)
                m_progress(reported = percent);
        }
        return !m_overflow;
    }

    QList<QGraphicsItem*> takeItems() { return std::exchange(m_items, {}); }
    QRectF extents() const { return m_extents; }

private:
    struct Context
    {
        QTransform toScene;
        QColor byBlock = Qt::black; // colour of the enclosing block reference
        QString layer;              // layer of the enclosing block reference
        int depth = 0;
    };

    // Counts one item, either a shape or one block placement, against maxItems; once the cap is
    // passed, m_overflow stays set and every caller stops.
    bool spend()
    {
        if (++m_spent > m_maxItems)
            m_overflow = true;
        return !m_overflow;
    }

    // The entity's colour; visible is cleared when its layer is off or frozen.
    // Entities on layer 0 inside a block take the layer of the reference.
    QColor colorOf(const DxfShape& shape, const Context& ctx, QString* layerName, bool* visible) const
    {
        *layerName = shape.layer == QLatin1String("0") && ctx.depth > 0 ? ctx.layer : shape.layer;
        // The reader upper-cases layer names both in the layer table and on each shape, so this
        // lookup ignores case.
        const auto layer = m_model.layers.constFind(*layerName);
        *visible = layer == m_model.layers.cend() || layer->visible;
        // Precedence: a true colour comes first, then colour 0 for the enclosing reference's
        // colour (black at top level), then an index from 1 to 255. Anything else, such as 256,
        // takes the layer's colour, or index 7 when the layer is not in the table.
        if (shape.trueColor.isValid())
            return shape.trueColor;
        if (shape.color == 0)
            return ctx.byBlock;
        if (shape.color >= 1 && shape.color <= 255)
            return DxfReader::indexColor(shape.color);
        return layer == m_model.layers.cend() ? DxfReader::indexColor(7) : layer->color;
    }

    void addShape(const DxfShape& shape, const Context& ctx)
    {
        QString layer;
        bool visible = true;
        const QColor color = colorOf(shape, ctx, &layer, &visible);
        // A hidden layer drops the entity before any item is spent, and a reference on a hidden
        // layer drops its whole block.
        if (!visible)
            return;
        // A reference spends one item per placement in addInsert rather than here.
        if (shape.kind == DxfShape::Insert) {
            addInsert(shape, ctx, color, layer);
            return;
        }
        if (!spend())
            return;
        QGraphicsItem* item = nullptr;
        switch (shape.kind) {
        case DxfShape::Text:
        case DxfShape::MText:
            item = textItem(shape, ctx, color);
            // The text item already carries its full transform, so its scene rectangle is its
            // extent even before it is in a scene.
            m_extents |= item->sceneBoundingRect();
            break;
        case DxfShape::Point: {
            auto* dot = new QGraphicsEllipseItem(-2, -2, 4, 4);
            // The dot keeps its 4-pixel size at every zoom, so only its position counts for the
            // extents.
            dot->setFlag(QGraphicsItem::ItemIgnoresTransformations);
            dot->setPen(QPen(color, 0));
            dot->setBrush(color);
            dot->setPos(ctx.toScene.map(shape.point));
            m_extents |= QRectF(dot->pos(), QSizeF(0, 0));
            item = dot;
            break;
        }
        default: {
            auto* pathItem = new QGraphicsPathItem(ctx.toScene.map(shape.path));
            QPen pen(color, 0);
            // A cosmetic pen of width 0 draws one-pixel lines at any zoom.
            pen.setCosmetic(true);
            pathItem->setPen(pen);
            if (shape.kind == DxfShape::Solid)
                pathItem->setBrush(color);
            m_extents |= pathItem->path().boundingRect();
            item = pathItem;
            break;
        }
        }
        item->setData(Drawing::KindData, kindName(shape.kind));
        item->setData(Drawing::ColorData, color);
        m_items.append(item);
    }

    QGraphicsItem* textItem(const DxfShape& shape, const Context& ctx, const QColor& color)
    {
        auto* item = new QGraphicsSimpleTextItem(shape.text);
        item->setFont(m_font);
        item->setBrush(color);
        const QRectF box = item->boundingRect();
        // The anchor in the item's own (y-down) coordinates.
        const double x = shape.hAlign == 0 ? 0 : shape.hAlign == 2 ? box.width() : box.width() / 2;
        double y = 0;
        // TEXT vertical alignments are 0 baseline, 1 bottom, 2 middle and 3 top, and horizontal 4
        // (middle) is always centred on the cap height. MTEXT rows are 0 top, 1 middle and 2
        // bottom. The reader keeps vAlign within these ranges.
        if (shape.kind == DxfShape::Text) {
            const double middle = m_ascent - m_capHeight / 2;
            const double byAlign[] = {m_ascent, m_ascent + m_descent, middle, m_ascent - m_capHeight};
            y = shape.hAlign == 4 ? middle : byAlign[shape.vAlign];
        } else {
            const double byAttachment[] = {m_ascent - m_capHeight, box.height() / 2, box.height() - m_descent};
            y = byAttachment[shape.vAlign];
        }
        // Scaling makes the font's cap height equal the entity's height: a cap height of 70 pixels
        // and a height of 2.5 give 2.5 / 70 ≈ 0.036.
        const double scale = shape.height / m_capHeight;
        // The steps act on a point in reverse order. The anchor moves to the origin, and the text
        // is scaled, with y negated so the y-down glyphs stand upright in y-up drawing units. It
        // is then rotated and moved to the insertion point, and toScene turns y for the screen.
        const QTransform local = QTransform()
                                     .translate(shape.point.x(), shape.point.y())
                                     .rotate(shape.angle)
                                     .scale(scale * shape.widthFactor, -scale)
                                     .translate(-x, -y);
        item->setTransform(local * ctx.toScene);
        return item;
    }

    void addInsert(const DxfShape& insert, const Context& ctx, const QColor& color, const QString& layer)
    {
        const auto block = m_model.blocks.constFind(insert.text);
        // The depth limit also ends a block that refers to itself, after 16 levels.
        if (block == m_model.blocks.cend() || ctx.depth >= kMaxBlockDepth)
            return;
        Context inner;
        // Entities inside the block with colour 0 take this reference's colour, and those on layer
        // 0 take its layer.
        inner.byBlock = color;
        inner.layer = layer;
        inner.depth = ctx.depth + 1;
        for (int row = 0; row < insert.rows; ++row) {
            for (int column = 0; column < insert.columns; ++column) {
                if (!spend())
                    return;
                // The steps act in reverse order: the block's base point moves to the origin, then
                // the block is scaled, shifted to its column and row, rotated, and moved to the
                // insertion point. For example, column 2 with a spacing of 10 shifts by 20 before
                // the rotation.
                const QTransform placement = QTransform()
                                                 .translate(insert.point.x(), insert.point.y())
                                                 .rotate(insert.angle)
                                                 .translate(column * insert.columnSpacing, row * insert.rowSpacing)
                                                 .scale(insert.scaleX, insert.scaleY)
                                                 .translate(-block->base.x(), -block->base.y());
                inner.toScene = placement * ctx.toScene;
                // A bad transform ends the whole reference, including its remaining placements.
                if (!saneTransform(inner.toScene))
                    return;
                for (const DxfShape& shape : block->shapes) {
                    addShape(shape, inner);
                    if (m_overflow)
                        return;
                }
            }
        }
    }

    const DxfModel& m_model;
    const int m_maxItems;
    const std::function<void(int)>& m_progress;
    QFont m_font;
    double m_ascent = 0;
    double m_descent = 0;
    double m_capHeight = 0;
    QList<QGraphicsItem*> m_items;
    QRectF m_extents;
    int m_spent = 0;
    bool m_overflow = false;
};

} // namespace

Drawing::Drawing() : m_scene(std::make_unique<QGraphicsScene>())
{
    m_scene->setBackgroundBrush(Qt::white);
}

Drawing::~Drawing() = default;

Drawing::Format Drawing::sniff(const QByteArray& head)
{
    if (head.isEmpty())
        return Format::Empty;
    if (head.startsWith("AC10") || head.startsWith("AC1.") || head.startsWith("AC2."))
        return Format::Dwg;
    if (head.startsWith("AutoCAD Binary DXF"))
        return Format::BinaryDxf;
    // A DXF text file starts with a group code: 0 (SECTION) or 999 (comment).
    QByteArrayView start(head);
    if (start.startsWith("\xEF\xBB\xBF"))
        start = start.sliced(3);
    start = start.trimmed();
    if (start.isEmpty())
        return Format::Empty;
    const qsizetype end = start.indexOf('\n');
    const QByteArrayView code = (end < 0 ? start : start.first(end)).trimmed();
    return code == "0" || code == "999" ? Format::Dxf : Format::Unknown;
}

Drawing::Result Drawing::load(const QString& path)
{
    QByteArray data;
    QString error;
    // Refused and Failed fall through to show the error text that the read filled in.
    switch (NamedFile::read(path, &data, &error, maxFileSize)) {
    case NamedFile::Outcome::Done:
        return load(data);
    case NamedFile::Outcome::TooLarge:
        return fail(Result::Invalid, QStringLiteral("The drawing file %1 is larger than %2 MB and cannot be shown.")
                                         .arg(path)
                                         .arg(maxFileSize / (1024 * 1024)));
    case NamedFile::Outcome::Refused:
    case NamedFile::Outcome::Failed:
        break;
    }
    return fail(Result::Invalid, error);
}

Drawing::Result Drawing::load(const QByteArray& data)
{
    // Cleared first so the scene never mixes two drawings and a failure at any step leaves it
    // empty.
    clear();
    switch (sniff(data)) {
    case Format::Empty:
        return fail(Result::Invalid, QStringLiteral("The drawing file is empty."));
    case Format::Dwg:
        return fail(Result::OutsideFormat, kDwg);
    case Format::BinaryDxf:
        return fail(Result::OutsideFormat, kBinaryDxf);
    case Format::Unknown:
        return fail(Result::Invalid, QStringLiteral("The file is not a DXF drawing."));
    case Format::Dxf:
        break;
    }
    // Checked here as well for bytes that did not come through load(path).
    if (data.size() > maxFileSize)
        return fail(Result::Invalid, QStringLiteral("The drawing file is larger than %1 MB and cannot be shown.")
                                         .arg(maxFileSize / (1024 * 1024)));

    // The reader caps entities and polyline points as they are read. The builder caps again, with
    // the same entity limit, after block references are expanded, because a small file can expand
    // to very many items.
    DxfReader reader(m_maxEntities, m_maxVertices);
    if (!reader.read(data))
        return fail(Result::Invalid, reader.errorText());
    SceneBuilder builder(reader.model(), m_maxEntities, m_progress);
    if (!builder.build())
        return fail(Result::Invalid, QStringLiteral("The drawing has more than %1 entities and cannot be shown.")
                                         .arg(m_maxEntities));

    // Items move into the scene only now; on failure the builder's destructor deletes them.
    for (QGraphicsItem* item : builder.takeItems())
        m_scene->addItem(item);
    // The scene keeps newly added items in a list until the event loop lets it
    // polish them, and searches that list for every item removed; done now, a
    // large drawing is cleared in linear time even when no event loop ran.
    QCoreApplication::sendPostedEvents(m_scene.get(), QEvent::MetaCall);
    m_extents = builder.extents();
    // A margin around the drawing; a drawing of one point still gets an area.
    const double margin = std::max(1e-6, 0.02 * std::max(m_extents.width(), m_extents.height()));
    m_scene->setSceneRect(m_extents.adjusted(-margin, -margin, margin, margin));
    // New items carry their own colours, so a Black or Disabled mode has to be applied to them
    // again.
    if (m_mode != Mode::Normal)
        setMode(m_mode);
    return Result::Loaded;
}

void Drawing::clear()
{
    m_scene->clear();
    // A null rectangle lets the scene rectangle follow the scene's items again.
    m_scene->setSceneRect(QRectF());
    m_extents = QRectF();
    m_error.clear();
}

void Drawing::setMode(Mode mode)
{
    m_mode = mode;
    for (QGraphicsItem* item : m_scene->items()) {
        // Normal takes each item's own colour back from ColorData.
        const QColor color = mode == Mode::Black      ? QColor(Qt::black)
                             : mode == Mode::Disabled ? QColor(160, 160, 160)
                                                      : item->data(ColorData).value<QColor>();
        setItemColor(item, color);
    }
}

void Drawing::setLimits(int maxEntities, int maxVertices)
{
    m_maxEntities = maxEntities;
    m_maxVertices = maxVertices;
}

Drawing::Result Drawing::fail(Result result, const QString& text)
{
    // clear() empties m_error, so the text is set after it.
    clear();
    m_error = text;
    return result;
}
