#pragma once

#include "platform/Drawing.h"

#include <QGraphicsView>
#include <QList>
#include <QPointF>
#include <QTransform>

// Shows a Drawing. Zoom in and out scale the current view by 2 and 0.5 about
// its centre (the mouse wheel does the same for each notch of 15 degrees, up
// zooming in; the small steps of a touchpad add up to notches); every zoom and
// every fit to the window remembers the view it leaves, and previousView()
// returns to the last one remembered. Loading a drawing fits it to the window
// and forgets the earlier views; a fitted view stays fitted when the window
// changes its size (a drawing loaded before the window is laid out fits the
// window's real size).
class DrawingView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit DrawingView(QWidget* parent = nullptr);

    // Loads the drawing at path and fits it. A DWG or binary DXF file brings
    // the question whether to open it with an outside program (and opens it
    // so on Yes); any other failure is shown as an error. The view is empty
    // after a failure.
    Drawing::Result open(const QString& path);
    void clear();

    Drawing& drawing() { return m_drawing; }
    const Drawing& drawing() const { return m_drawing; }

    void fitToWindow();
    void zoomIn();
    void zoomOut();
    void previousView();
    bool hasPreviousView() const { return !m_previous.isEmpty(); }
    // The scale of the view (screen pixels per drawing unit).
    double zoom() const { return transform().m11(); }
    // The drawing point at the centre of the view.
    QPointF viewCentre() const;

signals:
    void previousViewAvailable(bool available);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct View
    {
        QTransform transform;
        QPointF centre;
    };
    void remember();
    void zoomBy(double factor);
    void showView(const View& view);

    Drawing m_drawing;
    QList<View> m_previous;
    bool m_fitted = false;
    int m_wheelAngle = 0; // eighths of a degree not yet turned into a zoom
};
