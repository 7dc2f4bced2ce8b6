#pragma once

#include <QString>

#include <memory>

#include "core/TfrmJBase.h"
#include "printing/MacroPrint.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPrinter;
class QPushButton;
class QTabWidget;
class StructureChoice;

// "Macro Print": prints the documents of a division, one of its departments or
// one of that department's workflows, as the structure tree shows them to the
// user, with their GAF pages and image pages, as one print. Made at start-up;
// its choices are reset whenever it is shown.
class TfrmMprnt : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmMprnt(QWidget* parent = nullptr);
    ~TfrmMprnt() override;

    QTabWidget* PageControl1;
    QGroupBox* gbRefinement;
    QComboBox* cmbDiv;
    QComboBox* cmbDep;
    QComboBox* cmbWfl;
    QCheckBox* chkAccess;
    QCheckBox* chkImages;
    QCheckBox* chkCover;
    QLabel* Image1;
    QPushButton* FnOK;
    QPushButton* FnCancel;
    QPushButton* fnHelp;

    static inline const QString ListError = QStringLiteral("ODBC error");
    static constexpr int HelpContext = 4;

    // What the user has chosen (filters switched off are empty).
    MacroPrint::Choice CurrentChoice() const;

    void FormActivate();
    void cmbDivClick();
    void cmbDepClick();
    void cmbWflClick();
    // Counts, asks, prints and asks whether to go on.
    void FnOKClick();

    // The print dialog for the next print; false when it was cancelled.
    bool PrintDialog();
    // Prints on the printer of the last print dialog, with a progress window,
    // and shows what was printed: the documents of the abbreviations (empty: no
    // limit) or, with fullKey, that one document without GAF and image pages
    // (both boxes are unticked). Refused when the user may not print or the
    // tree does not show the document.
    void PrintDocuments(const QString& div, const QString& dep, const QString& wfl, const QString& fullKey);

protected:
    void FormShow() override;

private:
    void printRun(const QList<MacroPrint::Document>& documents);

    std::unique_ptr<StructureChoice> m_choice;
    std::unique_ptr<QPrinter> m_printer;
};

extern TfrmMprnt* frmMprnt;
