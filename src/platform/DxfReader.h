#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QPainterPath>
#include <QString>

// One entity of a DXF drawing, in drawing units (y grows upwards). Geometry is
// kept as a path; texts, points and block references keep what placing them
// needs, which is only known when the scene is built.
struct DxfShape
{
    enum Kind { Line, Polyline, Arc, Circle, Ellipse, Solid, Text, MText, Point, Insert };

    Kind kind = Line;
    QString layer;            // upper case
    int color = 256;          // colour index: 0 by block, 256 by layer
    QColor trueColor;         // valid when the entity carries a 24-bit colour
    QPainterPath path;        // Line, Polyline, Arc, Circle, Ellipse, Solid
    QPointF point;            // Text/MText anchor, Point, Insert position
    QString text;             // Text/MText (codes already resolved); Insert: block name
    double height = 0;        // Text/MText: character height
    double widthFactor = 1;   // Text: relative width
    double angle = 0;         // degrees, counter-clockwise: Text/MText/Insert
    int hAlign = 0;           // Text: 0 left, 1 centre, 2 right, 4 middle; MText: 0..2
    int vAlign = 0;           // Text: 0 baseline, 1 bottom, 2 middle, 3 top; MText: 0 top..2 bottom
    double scaleX = 1, scaleY = 1;                   // Insert
    int columns = 1, rows = 1;                       // Insert array
    double columnSpacing = 0, rowSpacing = 0;        // Insert array
};

struct DxfBlock
{
    QPointF base;
    QList<DxfShape> shapes;
};

struct DxfLayer
{
    QColor color;
    int colorIndex = 7;
    bool visible = true;
};

struct DxfModel
{
    QList<DxfShape> entities;             // the ENTITIES section
    QHash<QString, DxfBlock> blocks;      // by upper-case name
    QHash<QString, DxfLayer> layers;      // by upper-case name
};

// Reads a DXF text file into a DxfModel. The file is first checked and
// normalised by our own pass over its group codes (the structure must be
// complete: sections closed, an ENTITIES section, the EOF marker), so the DXF
// library only ever sees well-formed input. Entities with coordinates that are
// not finite or beyond any sensible drawing size are skipped.
class DxfReader
{
public:
    // Caps against hostile input: entities kept (blocks included) and
    // polyline vertices in all.
    explicit DxfReader(int maxEntities, int maxVertices);

    bool read(const QByteArray& data);
    // Why read() failed: a sentence for the user.
    QString errorText() const { return m_error; }
    const DxfModel& model() const { return m_model; }

    // The colour of an AutoCAD colour index on a white background (index 7,
    // white on a dark screen, is drawn black).
    static QColor indexColor(int index);
    // The largest coordinate taken from a drawing.
    static constexpr double maxCoordinate = 1e10;

private:
    QString m_error;
    DxfModel m_model;
    int m_maxEntities;
    int m_maxVertices;
};
