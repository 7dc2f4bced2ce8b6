/*
 * Shows a caller's paint routine page by page in a stand-alone window that opens maximised, and
 * can send the same routine to a real printer. The constructor sets up a high-resolution QPrinter
 * from the page setup, and the preview widget calls the paint routine with Target::Preview
 * whenever it needs its pages drawn. Toolbar actions move through the widget's pages and change
 * its zoom, and the page label is refreshed after each move. Print hands the setup and routine to
 * Printer::PrintFromPreview. Outcome reports Printed only when that call succeeded, and Closed in
 * every other case.
 */
#include "printing/TfrmPrintPreview.h"

#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/MaximisedWindow.h"
#include "platform/WindowOwner.h"

TfrmPrintPreview::TfrmPrintPreview(QWidget* parent, const QString& caption, const Printer::PageSetup& setup,
                                   const Printer::PaintRoutine& paint, const QList<Printer::PreviewCommand>& commands)
    : QDialog(parent), m_setup(setup), m_paint(paint),
      m_previewPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("TfrmPrintPreview"));
    setWindowTitle(caption);
    m_previewPrinter->setPageSize(QPageSize(setup.paper));
    m_previewPrinter->setPageOrientation(setup.orientation);
    m_previewPrinter->setPageMargins(setup.marginsMm, QPageLayout::Millimeter);

    m_view = new QPrintPreviewWidget(m_previewPrinter.get(), this);
    m_view->setObjectName(QStringLiteral("PreviewPages"));
    m_view->setZoomMode(QPrintPreviewWidget::FitInView);
    // The routine paints onto the printer the widget passes in. Target::Preview lets it tell the
    // preview apart from a real print.
    connect(m_view, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { m_paint(*printer, Printer::Target::Preview); });
    connect(m_view, &QPrintPreviewWidget::previewChanged, this, &TfrmPrintPreview::UpdatePageLabel);

    auto* bar = new QToolBar(this);
    // Adds a named action to the toolbar in call order, so the bar reads Print, the caller's
    // commands, then the page, zoom and Close actions.
    auto add = [&](const QString& name, const QString& text, auto slot) {
        QAction* action = bar->addAction(text, this, slot);
        action->setObjectName(name);
    };
    add(QStringLiteral("cmdPrint"), tr("Print"), [this] { PrintClick(); });
    for (const Printer::PreviewCommand& command : commands)
        add(command.name, command.text, [this, run = command.run] { run(this); });
    bar->addSeparator();
    // Each page move rewrites the label straight away instead of waiting for previewChanged.
    add(QStringLiteral("cmdFirst"), tr("First page"), [this] { m_view->setCurrentPage(1); UpdatePageLabel(); });
    add(QStringLiteral("cmdPrior"), tr("Previous page"), [this] {
        m_view->setCurrentPage(m_view->currentPage() - 1);
        UpdatePageLabel();
    });
    add(QStringLiteral("cmdNext"), tr("Next page"), [this] {
        m_view->setCurrentPage(m_view->currentPage() + 1);
        UpdatePageLabel();
    });
    add(QStringLiteral("cmdLast"), tr("Last page"), [this] { m_view->setCurrentPage(m_view->pageCount()); UpdatePageLabel(); });
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setObjectName(QStringLiteral("PageLabel"));
    bar->addWidget(m_pageLabel);
    bar->addSeparator();
    add(QStringLiteral("cmdFit"), tr("Fit page"), [this] { m_view->fitInView(); });
    add(QStringLiteral("cmdFitWidth"), tr("Fit width"), [this] { m_view->fitToWidth(); });
    add(QStringLiteral("cmdZoomIn"), tr("Zoom in"), [this] { m_view->zoomIn(); });
    add(QStringLiteral("cmdZoomOut"), tr("Zoom out"), [this] { m_view->zoomOut(); });
    bar->addSeparator();
    add(QStringLiteral("cmdClose"), tr("Close"), [this] { reject(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(m_view);
    // A window of its own, shown maximised, with the minimise and maximise
    // buttons of the program's other windows: xfwm4 gives a dialog no
    // minimise button, and a window manager maximises only a window that
    // offers it. Restored, it keeps a size that shows a page.
    WindowOwner::StandAlone(*this);
    MaximisedWindow::OpensMaximised(*this);
}

// Defaulted here, where <QPrinter> is included, so the unique_ptr deletes a complete type.
TfrmPrintPreview::~TfrmPrintPreview() = default;

void TfrmPrintPreview::PrintClick()
{
    // When PrintFromPreview returns false the preview stays open and the outcome stays Closed.
    if (!Printer::PrintFromPreview(this, m_setup, m_paint))
        return;
    m_outcome = Printer::PreviewOutcome::Printed;
    accept();
}

void TfrmPrintPreview::UpdatePageLabel()
{
    // For example, the third of ten pages reads "Page 3 of 10".
    m_pageLabel->setText(tr("Page %1 of %2").arg(m_view->currentPage()).arg(m_view->pageCount()));
}
