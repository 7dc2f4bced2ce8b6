/*
 * Builds the Macro Print dialog and drives print runs. The division, department and workflow boxes
 * are handed to a StructureChoice that refills them as each is chosen, and the tick boxes decide
 * whether GAF and image pages go with the documents. FnOKClick checks the user's print level,
 * counts documents, GAFs and images, asks for confirmation, opens the print dialog and passes the
 * selection to printRun. PrintDocuments skips the counting and the dialog and uses whatever
 * printer the last PrintDialog left in m_printer. printRun releases that printer, so each run
 * needs its own PrintDialog.
 */
#include "printing/TfrmMprnt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/CurrentUser.h"
#include "core/HelpTopics.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "library/Level3Actions.h"
#include "library/StructureChoice.h"
#include "library/ZoomTree.h"
#include "platform/MessageBox.h"

TfrmMprnt* frmMprnt = nullptr;

namespace {

// True only when global parameters exist and the user's level passes; otherwise the refusal is
// shown. Without a parameter set, printing is refused.
bool mayPrint(QWidget* parent)
{
    if (GlobalParms && Level3Actions::MayPrint(GlobalParms->PrSecLvl, CurrentSecLvl))
        return true;
    MessageBox::error(parent, Level3Actions::NotAuthorisedToPrint);
    return false;
}

} // namespace

TfrmMprnt::TfrmMprnt(QWidget* parent)
    : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmMprnt"));
    setWindowTitle(QStringLiteral("Macro Print"));
    PageControl1 = new QTabWidget(contentArea());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsFilter"));
    PageControl1->addTab(page, QStringLiteral("Filter"));

    gbRefinement = new QGroupBox(QStringLiteral("Refinement"), page);
    gbRefinement->setObjectName(QStringLiteral("gbRefinement"));
    gbRefinement->setToolTip(QStringLiteral("Limit your printing to selected areas and types"));
    const auto list = [this](const QString& name) {
        auto* c = new QComboBox(gbRefinement);
        c->setObjectName(name);
        c->setMinimumWidth(220);
        return c;
    };
    cmbDiv = list(QStringLiteral("cmbDiv"));
    cmbDep = list(QStringLiteral("cmbDep"));
    cmbWfl = list(QStringLiteral("cmbWfl"));
    // StructureChoice gets the three boxes and holds the logic that fills them and links each to
    // the one above it.
    m_choice = std::make_unique<StructureChoice>(cmbDiv, cmbDep, cmbWfl);
    const auto check = [this](const QString& name, const QString& text) {
        auto* c = new QCheckBox(text, gbRefinement);
        c->setObjectName(name);
        return c;
    };
    chkAccess = check(QStringLiteral("chkAccess"), QStringLiteral("Access Filters"));
    chkImages = check(QStringLiteral("chkImages"), QStringLiteral("Images"));
    chkCover = check(QStringLiteral("chkCover"), QStringLiteral("Cover Pages"));
    // GAF and image pages are on by default; the cover box is set from the global setting in
    // FormActivate.
    chkAccess->setChecked(true);
    chkImages->setChecked(true);
    auto* form = new QFormLayout(gbRefinement);
    form->addRow(QStringLiteral("Division"), cmbDiv);
    form->addRow(QStringLiteral("Department"), cmbDep);
    form->addRow(QStringLiteral("Workflow"), cmbWfl);
    form->addRow(chkAccess);
    form->addRow(chkImages);
    form->addRow(chkCover);

    Image1 = new QLabel(page);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(160, 160);
    Image1->setFrameShape(QFrame::Box);
    Image1->setAlignment(Qt::AlignCenter);
    auto* pageLayout = new QHBoxLayout(page);
    pageLayout->addWidget(gbRefinement, 1);
    pageLayout->addWidget(Image1, 0, Qt::AlignTop);

    FnOK = new QPushButton(QStringLiteral("OK"), contentArea());
    FnOK->setObjectName(QStringLiteral("FnOK"));
    FnOK->setDefault(true);
    FnCancel = new QPushButton(QStringLiteral("Cancel"), contentArea());
    FnCancel->setObjectName(QStringLiteral("FnCancel"));
    fnHelp = new QPushButton(QStringLiteral("&Help"), contentArea());
    fnHelp->setObjectName(QStringLiteral("fnHelp"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {FnOK, FnCancel, fnHelp})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(contentArea());
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);

    // activated fires only on a user's choice, not when StructureChoice fills a list, so refilling
    // does not re-enter these handlers.
    connect(cmbDiv, &QComboBox::activated, this, [this] { cmbDivClick(); });
    connect(cmbDep, &QComboBox::activated, this, [this] { cmbDepClick(); });
    connect(cmbWfl, &QComboBox::activated, this, [this] { cmbWflClick(); });
    connect(FnOK, &QPushButton::clicked, this, [this] { FnOKClick(); });
    connect(FnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(fnHelp, &QPushButton::clicked, this, [this] { HelpTopics::ShowContext(HelpContext, this); });
}

TfrmMprnt::~TfrmMprnt()
{
    if (frmMprnt == this)
        frmMprnt = nullptr;
}

void TfrmMprnt::FormShow()
{
    TfrmJBase::FormShow();
    Image1->clear();
    // A database failure while resetting the lists is reported but does not stop the dialog from
    // showing.
    try {
        m_choice->Reset();
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(ListError));
    }
    // Called here as well, so the cover box reflects the current setting every time the dialog is
    // shown.
    FormActivate();
}

void TfrmMprnt::FormActivate()
{
    // The box only shows the setting: every printed document has its cover page.
    const bool cover = GlobalParms && GlobalParms->PrintCover;
    // With the setting on, the box is ticked and locked; with it off, the box is unticked and left
    // for the user.
    chkCover->setChecked(cover);
    chkCover->setEnabled(!cover);
}

MacroPrint::Choice TfrmMprnt::CurrentChoice() const
{
    MacroPrint::Choice c;
    c.div = m_choice->Div();
    c.dep = m_choice->Dep();
    c.wfl = m_choice->Wfl();
    // The Access Filters box decides whether GAF pages are printed.
    c.gafPages = chkAccess->isChecked();
    c.imagePages = chkImages->isChecked();
    return c;
}

void TfrmMprnt::cmbDivClick()
{
    try {
        m_choice->DivisionChosen();
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(ListError));
    }
}

void TfrmMprnt::cmbDepClick()
{
    try {
        m_choice->DepartmentChosen();
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(ListError));
    }
}

void TfrmMprnt::cmbWflClick()
{
    try {
        m_choice->WorkflowChosen();
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(ListError));
    }
}

void TfrmMprnt::FnOKClick()
{
    if (!mayPrint(this))
        return;
    const MacroPrint::Choice choice = CurrentChoice();
    QList<MacroPrint::Document> documents;
    MacroPrint::Counts counts;
    // Each count is tried on its own: a failed query is reported, that count keeps its initial
    // value, and the later counts still run on whatever documents were selected.
    try {
        documents = MacroPrint::Select(ZoomTree::OfCurrentUser(), choice);
        counts.documents = int(documents.size());
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(MacroPrint::DocumentsCountError));
    }
    // GAFs and images are counted only when their boxes are ticked.
    if (choice.gafPages) {
        try {
            counts.gafs = int(MacroPrint::GafsOf(documents).size());
        } catch (const DatabaseError& e) {
            MessageBox::error(this, e.describe(MacroPrint::GafsCountError));
        }
    }
    if (choice.imagePages) {
        try {
            counts.images = MacroPrint::ImagesOf(documents);
        } catch (const DatabaseError& e) {
            MessageBox::error(this, e.describe(MacroPrint::ImagesCountError));
        }
    }
    // When all three counts are zero, the user is told and no print dialog opens.
    if (counts.documents == 0 && counts.gafs == 0 && counts.images == 0) {
        MessageBox::information(this, MacroPrint::NoCriteriaMessage);
        return;
    }
    if (MessageBox::confirmation(this, MacroPrint::Question(counts)) != MessageBox::Yes)
        return;
    // The flag is raised only around the print dialog and the run, and is lowered again when the
    // dialog is cancelled.
    MacroPrintActive = true;
    if (PrintDialog())
        printRun(documents);
    MacroPrintActive = false;
    // Answering No closes the dialog; any other answer keeps it open for another print.
    if (MessageBox::confirmation(this, MacroPrint::CompleteQuestion) == MessageBox::No)
        accept();
}

bool TfrmMprnt::PrintDialog()
{
    Printer::PageSetup setup;
    setup.documentName = windowTitle();
    // The chosen printer is kept for printRun; a null result means the dialog was cancelled.
    m_printer = Printer::Choose(this, setup);
    return m_printer != nullptr;
}

void TfrmMprnt::PrintDocuments(const QString& div, const QString& dep, const QString& wfl, const QString& fullKey)
{
    if (!mayPrint(this))
        return;
    QList<MacroPrint::Document> documents;
    try {
        // An empty fullKey selects by the abbreviations with the current box states; otherwise
        // that single document is looked up.
        if (fullKey.isEmpty()) {
            documents = MacroPrint::Select(ZoomTree::OfCurrentUser(), {div, dep, wfl, chkAccess->isChecked(), chkImages->isChecked()});
        } else {
            // Unticked before printing, because printRun reads these boxes to decide on GAF and
            // image pages.
            chkAccess->setChecked(false);
            chkImages->setChecked(false);
            const std::optional<MacroPrint::Document> one = MacroPrint::SelectOne(ZoomTree::OfCurrentUser(), fullKey);
            if (!one) {
                MessageBox::error(this, QStringLiteral("The document %1 cannot be printed: it does not exist, has "
                                                       "been deleted or is not open to you.")
                                            .arg(fullKey));
                return;
            }
            documents << *one;
        }
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(MacroPrint::DocumentsCountError));
        return;
    }
    // Uses m_printer from an earlier PrintDialog; without one, printRun returns without printing.
    printRun(documents);
}

void TfrmMprnt::printRun(const QList<MacroPrint::Document>& documents)
{
    if (!m_printer || documents.isEmpty())
        return;
    // The range is the document count: with 12 documents the bar runs from 0 to 12, and the label
    // reads Document done + 1 of 12.
    QProgressDialog progress(QStringLiteral("Printing..."), QStringLiteral("Cancel"), 0, int(documents.size()), this);
    progress.setObjectName(QStringLiteral("MacroPrintProgress"));
    auto* label = new QLabel(QStringLiteral("Printing..."));
    progress.setLabel(label);
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    MacroPrint::Progress hooks;
    // Called with the number of documents done so far. processEvents keeps the window responsive
    // and lets a click on Cancel register, and the return value reports that cancel back to Print.
    hooks.next = [&progress](int done, int total, const QString& fullKey) {
        progress.setValue(done);
        progress.setLabelText(QStringLiteral("Document %1 of %2: %3").arg(done + 1).arg(total).arg(fullKey));
        QApplication::processEvents();
        return !progress.wasCanceled();
    };
    hooks.picture = [this](const QImage& picture) {
        // Each reported picture is shown as a thumbnail fitted into the 160 by 160 preview,
        // keeping its aspect ratio.
        Image1->setPixmap(QPixmap::fromImage(picture.scaled(Image1->size(), Qt::KeepAspectRatio)));
    };
    const MacroPrint::Summary summary =
        MacroPrint::Print(*m_printer, documents, chkAccess->isChecked(), chkImages->isChecked(), hooks);
    progress.setValue(progress.maximum());
    // The printer is released after every run, so the next print needs a new PrintDialog.
    m_printer.reset();
    // A run in which nothing ended early, nothing was skipped and nothing was cancelled gets an
    // information box; any other run gets the same summary as a warning.
    if (summary.ended.isEmpty() && summary.skipped.isEmpty() && !summary.cancelled)
        MessageBox::information(this, summary.Text());
    else
        MessageBox::warning(this, summary.Text());
}
