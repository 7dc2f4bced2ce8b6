#pragma once

#include <QDialog>

#include "printing/Printer.h"

class QPrintPreviewWidget;
class QLabel;

// The print preview: the pages as they will print, fitted to the window, with
// page and zoom commands, Print and Close. Print asks for the printer through
// Printer::Choose, paints the output on it and closes the preview as printed.
// The caller's commands (Save as ...) follow Print on the toolbar.
class TfrmPrintPreview : public QDialog
{
    Q_OBJECT
public:
    TfrmPrintPreview(QWidget* parent, const QString& caption, const Printer::PageSetup& setup,
                     const Printer::PaintRoutine& paint, const QList<Printer::PreviewCommand>& commands = {});
    ~TfrmPrintPreview() override;

    Printer::PreviewOutcome Outcome() const { return m_outcome; }

private:
    void PrintClick();
    void UpdatePageLabel();

    Printer::PageSetup m_setup;
    Printer::PaintRoutine m_paint;
    std::unique_ptr<QPrinter> m_previewPrinter;
    QPrintPreviewWidget* m_view = nullptr;
    QLabel* m_pageLabel = nullptr;
    Printer::PreviewOutcome m_outcome = Printer::PreviewOutcome::Closed;
};
