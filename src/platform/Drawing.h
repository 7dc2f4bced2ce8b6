#pragma once

#include <QByteArray>
#include <QGraphicsScene>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

// A CAD drawing shown as a QGraphicsScene. DXF text files are read (lines,
// polylines with arcs, arcs, circles, ellipses, solids, texts, multi-line
// texts, points and block references, in their layer colours); DWG and binary
// DXF files are recognised and refused, so that the caller can offer to open
// them with an outside program. A drawing that cannot be read in full is not
// shown at all: the scene is left empty and errorText() says why. The scene
// object itself lives as long as the Drawing, so a view can keep it.
//
// Scene coordinates are drawing units with the y axis turned for the screen
// (a point (x, y) of the drawing is at (x, -y) in the scene).
class Drawing
{
public:
    enum class Result {
        Loaded,
        OutsideFormat, // DWG or binary DXF: can only be opened outside
        Invalid,       // empty, not a drawing, damaged, cut off or too large
    };
    enum class Format { Empty, Dxf, BinaryDxf, Dwg, Unknown };
    // How the entities are coloured: in their own colours, all black, or all
    // grey as a disabled picture.
    enum class Mode { Normal, Black, Disabled };
    // Data kept on every scene item.
    enum ItemData {
        KindData = 0,  // entity type as in the file: "LINE", "ARC", "TEXT", ...
        ColorData = 1, // the entity's own colour (QColor)
    };

    static constexpr int defaultMaxEntities = 250000;
    static constexpr int defaultMaxVertices = 5000000;
    static constexpr qint64 maxFileSize = 256LL * 1024 * 1024;

    Drawing();
    ~Drawing();

    // The format of a file from its first bytes.
    static Format sniff(const QByteArray& head);

    Result load(const QString& path);
    Result load(const QByteArray& data);
    void clear();

    QString errorText() const { return m_error; }
    QGraphicsScene* scene() const { return m_scene.get(); }
    bool isEmpty() const { return m_scene->items().isEmpty(); }
    // The rectangle that holds every entity, in scene coordinates.
    QRectF extents() const { return m_extents; }

    void setMode(Mode mode);
    Mode mode() const { return m_mode; }

    // Caps against hostile files: entities shown (block references expanded)
    // and polyline points in all.
    void setLimits(int maxEntities, int maxVertices);
    // Called while the scene is built with the percentage done (0 to 100).
    void setProgressHandler(std::function<void(int)> handler) { m_progress = std::move(handler); }

private:
    Result fail(Result result, const QString& text);

    std::unique_ptr<QGraphicsScene> m_scene;
    QRectF m_extents;
    QString m_error;
    Mode m_mode = Mode::Normal;
    int m_maxEntities = defaultMaxEntities;
    int m_maxVertices = defaultMaxVertices;
    std::function<void(int)> m_progress;
};
