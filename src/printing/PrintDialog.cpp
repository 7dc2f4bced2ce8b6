#include "printing/PrintDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QToolButton>

#include "platform/FileDialog.h"
#include "platform/FileGate.h"

PrintDialog::PrintDialog(QPrinter* printer, QWidget* parent)
    : QPrintDialog(printer, parent)
{
    // Qt's own widgets (Qt 6): the file field, the "..." button beside it, the
    // printer list whose last entry prints to a file, and the buttons whose
    // accepted() runs Qt's checks of the file field.
    auto* file = findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* browse = findChild<QToolButton*>(QStringLiteral("fileBrowser"));
    auto* printers = findChild<QComboBox*>(QStringLiteral("printers"));
    auto* buttons = findChild<QDialogButtonBox*>();
    const bool wired = file && browse && printers && buttons
        && QObject::disconnect(browse, &QAbstractButton::clicked, nullptr, nullptr)
        && QObject::disconnect(buttons, SIGNAL(accepted()), this, SLOT(_q_checkFields()));
    if (!wired) {
        setOption(QAbstractPrintDialog::PrintToFile, false);
        return;
    }
    m_file = file;
    m_printers = printers;
    connect(browse, &QAbstractButton::clicked, this, &PrintDialog::BrowseClick);
    connect(buttons, &QDialogButtonBox::accepted, this, &PrintDialog::PrintClick);
}

void PrintDialog::PrintClick()
{
    // Qt's checks open the file field's name whenever the field is enabled,
    // that is while the dialog prints to a file.
    if (m_file->isEnabled()) {
        const QString name = m_file->text();
        if (!name.isEmpty() && QDir::isRelativePath(name)) {
            // Shown where it is written before anything is: the next Print prints there.
            const QString inHome = QDir::home().filePath(name);
            m_file->setText(inHome);
            m_file->setFocus();
            m_file->setSelection(int(inHome.size() - name.size()), int(name.size()));
            return;
        }
        if (!FileGate::allows(this, name)) {
            m_file->setFocus();
            m_file->selectAll();
            return;
        }
    }
    QMetaObject::invokeMethod(this, "_q_checkFields", Qt::DirectConnection);
}

void PrintDialog::BrowseClick()
{
    const QString name = FileDialog::getSaveFileName(this, tr("Print To File ..."), m_file->text(),
                                                     QStringLiteral("PDF (*.pdf)"));
    if (name.isEmpty())
        return;
    m_file->setText(name);
    m_printers->setCurrentIndex(m_printers->count() - 1);
}
