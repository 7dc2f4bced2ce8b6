#pragma once

#include <QPointer>
#include <QPrintDialog>

class QComboBox;
class QLineEdit;

// Qt's print dialog with its print to a file kept from the program's own
// database. Qt's dialog opens the file typed in its file field on Print
// (to ask whether to overwrite it) before the program sees the name, and
// closing any descriptor of a database file drops every SQLite lock of the
// process. Here Print asks the file gate first: a refused name is told, the
// dialog stays open and nothing is opened. The "..." button runs the
// program's own save chooser (FileDialog). A name without a folder is taken
// in the home folder, where Qt's printer writes it: Print first shows it so
// in the field, and prints with the next Print, so that the user sees where
// the file goes and Qt's own checks look at the file that is written.
//
// Should a Qt version build the dialog otherwise (its file field, "..."
// button, buttons or check not found), the dialog offers no print to a file,
// so that no name reaches Qt unchecked.
class PrintDialog : public QPrintDialog
{
    Q_OBJECT
public:
    explicit PrintDialog(QPrinter* printer, QWidget* parent = nullptr);

    // False when the dialog offers printers only (see above).
    bool OffersPrintToFile() const { return !m_file.isNull(); }

private:
    void PrintClick();
    void BrowseClick();

    QPointer<QLineEdit> m_file;
    QPointer<QComboBox> m_printers;
};
