/*
 * Wraps a Drawing in a QGraphicsView with zooming and a history of views. Each zoom and each fit
 * pushes the current transform and centre onto m_previous before the view changes, and
 * previousView pops the last one. previousViewAvailable reports each change between an empty and a
 * non-empty history. m_fitted marks a view fitted to the window, so resizeEvent fits it again.
 */
#include "platform/DrawingView.h"

#include "platform/MessageBox.h"
#include "platform/ShellOpener.h"

#include <QGuiApplication>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace {
// How far the view may be zoomed, relative to the whole drawing in the window.
constexpr double kMaxZoomOut = 1.0 / 1024;
constexpr double kMaxZoomIn = 1e6;
// Views remembered for previousView().
constexpr qsizetype kMaxPreviousViews = 100;
// One notch of a mouse wheel, in eighths of a degree.
constexpr int kWheelNotch = 120;
// Notches one wheel event may zoom by: more reach the zoom limits anyway.
constexpr int kMaxNotchesPerEvent = 64;
} // namespace

DrawingView::DrawingView(QWidget* parent) : QGraphicsView(parent)
{
    setScene(m_drawing.scene());
    // With both anchors at the centre, scale() zooms about the view's centre and a resize keeps
    // that centre.
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    setResizeAnchor(QGraphicsView::AnchorViewCenter);
    setRenderHint(QPainter::Antialiasing);
    setDragMode(QGraphicsView::ScrollHandDrag);
}

Drawing::Result DrawingView::open(const QString& path)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const Drawing::Result result = m_drawing.load(path);
    QGuiApplication::restoreOverrideCursor();

    // Earlier views belong to the earlier drawing, so they are dropped whatever the result.
    m_previous.clear();
    emit previousViewAvailable(false);
    resetTransform();
    m_fitted = false;
    m_wheelAngle = 0;
    switch (result) {
    case Drawing::Result::Loaded:
        fitInView(sceneRect(), Qt::KeepAspectRatio);
        m_fitted = true;
        break;
    case Drawing::Result::OutsideFormat:
        if (MessageBox::confirmation(this, m_drawing.errorText()) == MessageBox::Yes) {
            QString error;
            if (!ShellOpener::open(path, &error))
                MessageBox::error(this, error);
        }
        break;
    case Drawing::Result::Invalid:
        MessageBox::error(this, m_drawing.errorText());
        break;
    }
    return result;
}

void DrawingView::clear()
{
    m_drawing.clear();
    m_previous.clear();
    emit previousViewAvailable(false);
    resetTransform();
    m_fitted = false;
}

void DrawingView::fitToWindow()
{
    remember();
    fitInView(sceneRect(), Qt::KeepAspectRatio);
    m_fitted = true;
}

void DrawingView::zoomIn()
{
    zoomBy(2.0);
}

void DrawingView::zoomOut()
{
    zoomBy(0.5);
}

void DrawingView::previousView()
{
    if (m_previous.isEmpty())
        return;
    showView(m_previous.takeLast());
    if (m_previous.isEmpty())
        emit previousViewAvailable(false);
}

QPointF DrawingView::viewCentre() const
{
    return mapToScene(viewport()->rect().center());
}

void DrawingView::wheelEvent(QWheelEvent* event)
{
    m_wheelAngle += event->angleDelta().y();
    const int notches = m_wheelAngle / kWheelNotch;
    m_wheelAngle -= notches * kWheelNotch;
    // Example: touchpad steps of 40 reach one notch on the third event. A delta of -130 gives -1
    // notch and keeps -10 for later, because the division truncates toward zero.
    for (int i = 0; i < std::min(std::abs(notches), kMaxNotchesPerEvent); ++i)
        zoomBy(notches > 0 ? 2.0 : 0.5);
    event->accept();
}

void DrawingView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    if (m_fitted)
        fitInView(sceneRect(), Qt::KeepAspectRatio);
}

void DrawingView::remember()
{
    // At 100 remembered views the oldest is dropped.
    if (m_previous.size() == kMaxPreviousViews)
        m_previous.removeFirst();
    m_previous.append(View{transform(), viewCentre()});
    // Signals only on the change from none to one; previousView signals the change back.
    if (m_previous.size() == 1)
        emit previousViewAvailable(true);
}

void DrawingView::zoomBy(double factor)
{
    const QRectF area = sceneRect();
    if (area.isEmpty() || viewport()->width() <= 0 || viewport()->height() <= 0)
        return;
    // fitScale is the scale at which the whole scene rectangle fits the viewport. A step that
    // would leave 1/1024 to 1e6 times that scale is refused whole, and nothing is remembered.
    const double fitScale = std::min(viewport()->width() / area.width(), viewport()->height() / area.height());
    const double newScale = zoom() * factor;
    if (newScale < fitScale * kMaxZoomOut || newScale > fitScale * kMaxZoomIn)
        return;
    remember();
    scale(factor, factor);
    m_fitted = false;
}

void DrawingView::showView(const View& view)
{
    m_fitted = false;
    // The transform is set first because centring depends on it.
    setTransform(view.transform);
    centerOn(view.centre);
}
