/*
 * Builds the Global Search window. It has a Filter tab with the search text, three search-mode
 * radio buttons and a Division, Department and Workflow refinement, plus three result tabs (GAFs,
 * documents, attachments), each with a total line, a grid and a print button. FormShow resets
 * everything and reloads the user's divisions. The refinement checkboxes and combos update
 * m_refinement, and a choice in one combo fills the list of the level below. fnOKClick passes the
 * text, mode and refinement through DoSearch to GlobalSearch::Run, and showResults reveals only
 * the tabs that got rows. Rows are then opened, or in pick mode returned through CurrentDocKey.
 */
#include "library/TfrmSrch.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <utility>

#include "core/Common.h"
#include "core/CurrentUser.h"
#include "core/DocumentOpening.h"
#include "core/GridScheme.h"
#include "core/HelpTopics.h"
#include "core/MainToolbar.h"
#include "core/ModalWindow.h"
#include "core/SteppingAside.h"
#include "core/TAdvGridExt.h"
#include "core/TJreadMessageHandler.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "library/Level3Document.h"
#include "library/TfrmImage.h"
#include "library/TfrmLevel3.h"
#include "platform/MessageBox.h"
#include "platform/RichTextDocument.h"
#include "platform/SpellChecker.h"
#include "platform/WorkFolder.h"
#include "printing/GridPrint.h"
#include "platform/WindowOwner.h"

TfrmSrch* frmSrch = nullptr;

namespace {

QPushButton* button(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Not auto-default, so a focused button never takes Return from fnOK, the only default, or
    // from the dfText filter.
    b->setAutoDefault(false);
    return b;
}

TAdvGridExt* grid(QWidget* parent, const QString& name, const QStringList& headings, const QList<int>& widths)
{
    auto* g = new TAdvGridExt(parent);
    g->setObjectName(name);
    g->SetColumns(headings, widths);
    return g;
}

QLabel* totalLine(QWidget* parent, const QString& name)
{
    // Created empty; showResults writes the total into it once a search finds rows.
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}

} // namespace

TfrmSrch::TfrmSrch(QWidget* parent)
    : TfrmJBase(parent)
    , m_spell(std::make_unique<SpellChecker>())
{
    setObjectName(QStringLiteral("frmSrch"));
    setWindowTitle(QStringLiteral("Global Search"));
    // Kept on top of the others; it gives that state up while a window the user must answer is open.
    WindowOwner::StandAlone(*this, Qt::WindowStaysOnTopHint);
    resize(520, 460);

    auto* outer = new QVBoxLayout(contentArea());
    PageControl = new QTabWidget(contentArea());
    PageControl->setObjectName(QStringLiteral("PageControl1"));
    outer->addWidget(PageControl);

    // Filter
    auto* filter = new QWidget;
    filter->setObjectName(QStringLiteral("TabFilter"));
    auto* fl = new QVBoxLayout(filter);
    fl->addWidget(new QLabel(QStringLiteral("Search For:"), filter));
    auto* textRow = new QHBoxLayout;
    dfText = new QTextEdit(filter);
    RichTextDocument::of(dfText);
    dfText->setObjectName(QStringLiteral("dfText"));
    // Plain text with no wrapping, no scroll bars and a height of one text line plus margin, so
    // the box behaves as a one-line field while still having a QTextDocument for the spelling
    // highlighter.
    dfText->setAcceptRichText(false);
    dfText->setLineWrapMode(QTextEdit::NoWrap);
    dfText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dfText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves the focus instead of inserting a tab character into the search text.
    dfText->setTabChangesFocus(true);
    dfText->setFixedHeight(dfText->fontMetrics().height() + 12);
    // The custom menu is built by the customContextMenuRequested handler, which adds spelling
    // entries.
    dfText->setContextMenuPolicy(Qt::CustomContextMenu);
    // eventFilter turns Return and Enter in this box into a search.
    dfText->installEventFilter(this);
    BitBtn5 = button(filter, QStringLiteral("BitBtn5"), QString());
    BitBtn5->setIcon(QIcon::fromTheme(QStringLiteral("tools-check-spelling")));
    BitBtn5->setToolTip(QStringLiteral("Check spelling"));
    textRow->addWidget(dfText);
    textRow->addWidget(BitBtn5);
    fl->addLayout(textRow);
    rbTitle = new QRadioButton(QStringLiteral("Quick Search (Titles and Keywords)"), filter);
    rbTitle->setObjectName(QStringLiteral("rbTitle"));
    rbRef = new QRadioButton(QStringLiteral("Quick Search (Titles, Keywords and Reference)"), filter);
    rbRef->setObjectName(QStringLiteral("rbRef"));
    rbFull = new QRadioButton(QStringLiteral("Full Search (Titles, RefNo, Keywords, Reference and Text body)"), filter);
    rbFull->setObjectName(QStringLiteral("rbFull"));
    for (QRadioButton* rb : {rbTitle, rbRef, rbFull})
        fl->addWidget(rb);
    Refinement1 = new QGroupBox(QStringLiteral("Refinement"), filter);
    Refinement1->setObjectName(QStringLiteral("Refinement"));
    Refinement1->setToolTip(QStringLiteral("Define your search by selecting specific areas"));
    auto* rl = new QGridLayout(Refinement1);
    // Builds one refinement row, with the checkbox in column 0 and the combo in column 1. The
    // combo starts disabled until its box is ticked. Both widgets are written into the members
    // passed by reference.
    const auto level = [this, rl](int row, const QString& text, const QString& box, const QString& list, QCheckBox*& check,
                                  QComboBox*& combo) {
        check = new QCheckBox(text, Refinement1);
        check->setObjectName(box);
        combo = new QComboBox(Refinement1);
        combo->setObjectName(list);
        combo->setEnabled(false);
        rl->addWidget(check, row, 0);
        rl->addWidget(combo, row, 1);
    };
    level(0, QStringLiteral("Division"), QStringLiteral("cbDiv"), QStringLiteral("cmbDiv"), cbDiv, cmbDiv);
    level(1, QStringLiteral("Department"), QStringLiteral("cbDep"), QStringLiteral("cmbDep"), cbDep, cmbDep);
    level(2, QStringLiteral("Workflow"), QStringLiteral("cbWfl"), QStringLiteral("cmbWfl"), cbWfl, cmbWfl);
    fl->addWidget(Refinement1);
    fl->addStretch();
    PageControl->addTab(filter, QStringLiteral("Filter"));

    // The three result tabs: total line, grid, print button.
    const auto resultTab = [this](const QString& name, const QString& caption, QLabel*& total, TAdvGridExt*& g,
                                  const QString& gridName, const QStringList& headings, const QList<int>& widths,
                                  QPushButton*& print, const QString& printName, const QString& printText) {
        auto* tab = new QWidget;
        tab->setObjectName(name);
        auto* l = new QVBoxLayout(tab);
        // The total label's name follows from the tab name, and any name other than TabFlow or
        // TabProc gives dfTotAtt.
        total = totalLine(tab, name == QLatin1String("TabFlow")   ? QStringLiteral("dfTotFlow")
                               : name == QLatin1String("TabProc") ? QStringLiteral("dfTotProc")
                                                                  : QStringLiteral("dfTotAtt"));
        g = grid(tab, gridName, headings, widths);
        print = button(tab, printName, printText);
        l->addWidget(total);
        l->addWidget(g);
        l->addWidget(print, 0, Qt::AlignRight);
        // The tabs are added in this order after the Filter tab, so their indices 1, 2 and 3 match
        // FlowTab, ProcTab and ImageTab in the Tab enum, which hideResults and showResults rely
        // on.
        PageControl->addTab(tab, caption);
    };
    resultTab(QStringLiteral("TabFlow"), QStringLiteral("Graphical Filters"), dfTotFlow, pgFlow, QStringLiteral("pgFlow"),
              {QStringLiteral("Key"), QStringLiteral("Title")}, {114, 319}, BitBtn2, QStringLiteral("BitBtn2"),
              QStringLiteral("Print Graphical Filters result"));
    resultTab(QStringLiteral("TabProc"), QStringLiteral("Documents"), dfTotProc, pgProc, QStringLiteral("pgProc"),
              {QStringLiteral("Full Key"), QStringLiteral("Title")}, {122, 338}, BitBtn3, QStringLiteral("BitBtn3"),
              QStringLiteral("Print Documents results"));
    resultTab(QStringLiteral("TabImage"), QStringLiteral("Attachments"), dfTotAtt, pgImage, QStringLiteral("pgImage"),
              {QStringLiteral("Type"), QStringLiteral("Key"), QStringLiteral("Im/Lnk"), QStringLiteral("Title")},
              {46, 101, 87, 233}, BitBtn4, QStringLiteral("BitBtn4"), QStringLiteral("Print Attachments results"));

    auto* buttons = new QHBoxLayout;
    fnOK = button(contentArea(), QStringLiteral("fnOK"), QStringLiteral("Search"));
    fnOK->setDefault(true);
    fnCancel = button(contentArea(), QStringLiteral("fnCancel"), QStringLiteral("Cancel"));
    fnHelp = button(contentArea(), QStringLiteral("fnHelp"), QStringLiteral("&Help"));
    fnExit = button(contentArea(), QStringLiteral("fnExit"), QStringLiteral("&Close"));
    buttons->addStretch();
    for (QPushButton* b : {fnOK, fnCancel, fnHelp, fnExit})
        buttons->addWidget(b);
    outer->addLayout(buttons);

    connect(cbDiv, &QCheckBox::clicked, this, &TfrmSrch::cbDivClick);
    connect(cbDep, &QCheckBox::clicked, this, &TfrmSrch::cbDepClick);
    connect(cbWfl, &QCheckBox::clicked, this, &TfrmSrch::cbWflClick);
    // activated fires only on a user's choice, not on the setCurrentIndex calls made while
    // reloading the lists.
    connect(cmbDiv, &QComboBox::activated, this, &TfrmSrch::cmbDivClick);
    connect(cmbDep, &QComboBox::activated, this, &TfrmSrch::cmbDepClick);
    connect(cmbWfl, &QComboBox::activated, this, &TfrmSrch::cmbWflClick);
    // Opening the department (workflow) list reads it again for the chosen
    // division (department).
    cmbDep->installEventFilter(this);
    cmbWfl->installEventFilter(this);
    connect(fnOK, &QPushButton::clicked, this, &TfrmSrch::fnOKClick);
    connect(fnCancel, &QPushButton::clicked, this, &TfrmSrch::fnCancelClick);
    connect(fnExit, &QPushButton::clicked, this, &TfrmSrch::fnExitClick);
    connect(fnHelp, &QPushButton::clicked, this, [this] { HelpTopics::ShowContext(3, this); });
    // A double click opens the GAF once, with its first click.
    connect(pgFlow, &QTableView::clicked, this, [this](const QModelIndex& i) { pgFlowClick(i.row()); });
    // Documents and attachments need a double click, unlike the single click on the GAF grid.
    connect(pgProc, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { pgProcDblClick(i.row()); });
    connect(pgImage, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { pgImageDblClick(i.row()); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { PrintResults(FlowTab); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { PrintResults(ProcTab); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { PrintResults(ImageTab); });
    connect(BitBtn5, &QPushButton::clicked, this, &TfrmSrch::SpellCheckClick);
    // The menu is the standard edit menu plus spelling entries for the word under the click point
    // rather than under the text cursor. The unique_ptr deletes the menu when exec returns.
    connect(dfText, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        std::unique_ptr<QMenu> menu(dfText->createStandardContextMenu());
        AddSpellingEntries(menu.get(), dfText, SpellHighlighter::wordAt(dfText->document(),
                                                                       dfText->cursorForPosition(pos).position()),
                           *m_spell, m_highlighter);
        menu->exec(dfText->mapToGlobal(pos));
    });
}

TfrmSrch::~TfrmSrch()
{
    // Clears the global pointer only while it still names this window.
    if (frmSrch == this)
        frmSrch = nullptr;
}

bool TfrmSrch::BrowseMode() const
{
    // Any SearchOrigin other than 1 counts as pick mode.
    return SearchOrigin == 1;
}

QString TfrmSrch::SearchText() const
{
    return dfText->toPlainText();
}

void TfrmSrch::openSpelling()
{
    // The personal word list is the work folder followed directly by JDictionary/, the user id and
    // _sp.adl, with no separator added. With no work folder the word-list path is empty.
    const QString work = WorkFolder::userFolder();
    const QString wordList = work.isEmpty() ? QString()
                                            : work + QStringLiteral("JDictionary/") + CurrentUserID
                                                  + QStringLiteral("_sp.adl");
    m_spell->open(SpellChecker::folders(IniSettings ? IniSettings->DictionaryPath : QString(), work), wordList);
    // The highlighter is created on the first call only and attached to the search text's
    // document. Later calls just rehighlight against the dictionaries that were just reopened.
    if (!m_highlighter)
        m_highlighter = new SpellHighlighter(dfText->document(), *m_spell);
    m_highlighter->rehighlight();
}

void TfrmSrch::FormShow()
{
    TfrmJBase::FormShow();
    // Every showing reloads the divisions this user may pick. On a database error the list stays
    // empty and the rest of the reset still runs.
    cmbDiv->clear();
    try {
        cmbDiv->addItems(GlobalSearch::UserDivisions(DataWrapper->Query(1), CurrentUserID));
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("ODBC error")));
    }
    cmbDiv->setCurrentIndex(-1);
    for (QCheckBox* c : {cbDiv, cbDep, cbWfl})
        c->setChecked(false);
    cmbDep->clear();
    cmbWfl->clear();
    for (QComboBox* c : {cmbDiv, cmbDep, cmbWfl})
        c->setEnabled(false);
    // Drops the division, department and workflow chosen in a previous showing.
    m_refinement = GlobalSearch::Refinement();
    pgFlow->ClearRows();
    pgProc->ClearRows();
    pgImage->ClearRows();
    hideResults();
    PageControl->setCurrentIndex(FilterTab);
    // Full search is the mode each showing starts with.
    rbFull->setChecked(true);
    dfText->clear();
    if (IniSettings) {
        // Keeps the folder settings as they were at showing. restoreFolders writes them back on
        // Cancel and Close, undoing any change made to them in the meantime.
        m_flowPath = IniSettings->FLOWpath;
        m_bmpPath = IniSettings->BMPpath;
        m_impPath = IniSettings->IMPpath;
    }
    // Reopens the dictionaries on each showing, so the current dictionary path and user are used.
    openSpelling();
    dfText->setFocus();
}

void TfrmSrch::showEvent(QShowEvent* event)
{
    // Coming back (the GAF opened from here was closed, the program brought
    // back from minimised) keeps the results; only a new showing starts afresh.
    if (event->spontaneous() || SteppingAside::SteppedAside(*this)) {
        // QDialog's handler is called directly, bypassing TfrmJBase::showEvent for a spontaneous
        // showing or a return from stepping aside.
        QDialog::showEvent(event);
        return;
    }
    TfrmJBase::showEvent(event);
}

bool TfrmSrch::event(QEvent* event)
{
    // An activation that arrives after the window closed changes nothing.
    if (event->type() == QEvent::WindowActivate && isVisible())
        SearchOpen = true;
    return TfrmJBase::event(event);
}

void TfrmSrch::closeEvent(QCloseEvent* event)
{
    // Closing marks the search as no longer open. done does the same for accept and reject.
    SearchOpen = false;
    TfrmJBase::closeEvent(event);
}

void TfrmSrch::keyPressEvent(QKeyEvent* event)
{
    // Esc is the Cancel key: it resets the window, which stays open.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        fnCancelClick();
        return;
    }
    TfrmJBase::keyPressEvent(event);
}

void TfrmSrch::done(int result)
{
    // accept and reject finish here without a close event, so the flag has to be cleared here as
    // well as in closeEvent.
    SearchOpen = false;
    TfrmJBase::done(result);
}

bool TfrmSrch::eventFilter(QObject* watched, QEvent* event)
{
    // A mouse press on the department list reruns cmbDivClick to reload the departments of the
    // chosen division, and a press on the workflow list reruns cmbDepClick in the same way. This
    // happens only when the level above has been chosen. Rerunning the handler also clears the
    // lower levels' flags, so opening the department list drops a chosen department and workflow
    // until they are picked again. The press is not consumed, so the popup still opens.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == cmbDep && m_refinement.division)
            cmbDivClick();
        else if (watched == cmbWfl && m_refinement.department)
            cmbDepClick();
    }
    // Return in the one-line search text runs the search, as the default button.
    if (watched == dfText && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            fnOKClick();
            // Consumed, so the QTextEdit never inserts a line break into the search text.
            return true;
        }
    }
    return TfrmJBase::eventFilter(watched, event);
}

void TfrmSrch::hideResults()
{
    for (int tab : {FlowTab, ProcTab, ImageTab}) {
        // Result tabs are hidden and disabled. showResults turns back on only the tabs that
        // receive rows.
        PageControl->setTabVisible(tab, false);
        PageControl->setTabEnabled(tab, false);
    }
}

void TfrmSrch::restoreFolders()
{
    // Without settings there is nothing to restore, just as FormShow saved nothing.
    if (!IniSettings)
        return;
    IniSettings->FLOWpath = m_flowPath;
    IniSettings->BMPpath = m_bmpPath;
    IniSettings->IMPpath = m_impPath;
}

// ---- Refinement -------------------------------------------------------------------------

void TfrmSrch::cbDivClick()
{
    // Ticking only enables the combo. The division flag becomes true only once a division is
    // picked, in cmbDivClick.
    if (cbDiv->isChecked()) {
        cmbDiv->setEnabled(true);
        return;
    }
    // Unticking clears the choice and the division flag. The department and workflow levels keep
    // their own flags and lists.
    cmbDiv->setEnabled(false);
    cmbDiv->setCurrentIndex(-1);
    m_refinement.division = false;
}

void TfrmSrch::cbDepClick()
{
    if (cbDep->isChecked()) {
        cmbDep->setEnabled(true);
        return;
    }
    // Unlike the division list, which is loaded once per showing, the department list is emptied
    // because it is reloaded for each division.
    cmbDep->clear();
    cmbDep->setEnabled(false);
    m_refinement.department = false;
}

void TfrmSrch::cbWflClick()
{
    if (cbWfl->isChecked()) {
        cmbWfl->setEnabled(true);
        return;
    }
    cmbWfl->clear();
    cmbWfl->setEnabled(false);
    m_refinement.workflow = false;
}

void TfrmSrch::cmbDivClick()
{
    // Picking a division cancels any department and workflow chosen under the previous one.
    m_refinement.division = true;
    m_refinement.department = false;
    m_refinement.workflow = false;
    try {
        TJUVAQuery& q = DataWrapper->Query(1);
        m_refinement.div = GlobalSearch::DivisionAbbr(q, cmbDiv->currentText());
        // With no matching abbreviation the department list is not reloaded, though division stays
        // true with div holding NotFound.
        if (m_refinement.div == GlobalSearch::NotFound)
            return;
        cmbDep->clear();
        // The departments offered are those Departments returns for this division and the user's
        // CurrentSecLvl, with none preselected.
        cmbDep->addItems(GlobalSearch::Departments(q, m_refinement.div, CurrentSecLvl));
        cmbDep->setCurrentIndex(-1);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("ODBC error")));
    }
}

void TfrmSrch::cmbDepClick()
{
    // A new department cancels the workflow chosen under the previous one. The lookup below is
    // made within the division already in m_refinement.div.
    m_refinement.department = true;
    m_refinement.workflow = false;
    try {
        TJUVAQuery& q = DataWrapper->Query(1);
        m_refinement.dep = GlobalSearch::DepartmentAbbr(q, m_refinement.div, cmbDep->currentText());
        if (m_refinement.dep == GlobalSearch::NotFound)
            return;
        cmbWfl->clear();
        // Workflows are listed for the chosen division and department, filtered by CurrentSecLvl.
        cmbWfl->addItems(GlobalSearch::Workflows(q, m_refinement.div, m_refinement.dep, CurrentSecLvl));
        cmbWfl->setCurrentIndex(-1);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("ODBC error")));
    }
}

void TfrmSrch::cmbWflClick()
{
    // Workflow is the last level, so no list below it is reloaded.
    m_refinement.workflow = true;
    try {
        m_refinement.wfl = GlobalSearch::WorkflowAbbr(DataWrapper->Query(1), m_refinement.div, m_refinement.dep,
                                                      cmbWfl->currentText());
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("ODBC error")));
    }
}

// ---- Search ------------------------------------------------------------------------------

void TfrmSrch::fnOKClick()
{
    const QString text = SearchText();
    // Only an empty text is refused, so spaces alone still search. The refusal comes before
    // hideResults, so the previous results stay visible.
    if (text.isEmpty()) {
        MessageBox::error(this, QStringLiteral("Please enter some text to search for!"));
        return;
    }
    // Old tabs are hidden first, so only the tabs this search fills are shown afterwards.
    hideResults();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DoSearch(text);
    QApplication::restoreOverrideCursor();
    // Only tabs made visible by showResults, that is tabs with rows, get their sort indicator
    // cleared and their colours applied.
    for (auto [tab, g] : {std::pair{int(FlowTab), pgFlow}, {int(ProcTab), pgProc}, {int(ImageTab), pgImage}}) {
        if (!PageControl->isTabVisible(tab))
            continue;
        // The rows stay in the order found until the user sorts them.
        g->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        JCommon::ApplyGridColours(g, true);
    }
    // Any visible result tab counts as a success. With none, a warning says that nothing matched.
    if (PageControl->isTabVisible(FlowTab) || PageControl->isTabVisible(ProcTab) || PageControl->isTabVisible(ImageTab))
        MessageBox::information(this, QStringLiteral("Your results are ready!"));
    else
        MessageBox::warning(this, QStringLiteral("No items have been found that meet your criteria"));
}

void TfrmSrch::showResults(int tab, TAdvGridExt* g, QLabel* total, const QString& totalText,
                           const QList<QStringList>& rows)
{
    // Sorting is off while filling, so rows are inserted in the order GlobalSearch returned them.
    g->setSortingEnabled(false);
    g->ClearRows();
    for (const QStringList& row : rows)
        g->AddRow(row);
    // An empty result leaves its tab hidden and its total line untouched, although its grid has
    // just been emptied.
    if (rows.isEmpty())
        return;
    PageControl->setTabVisible(tab, true);
    PageControl->setTabEnabled(tab, true);
    PageControl->setCurrentIndex(tab);
    // For example, three documents found set the line to "Total documents found: 3".
    total->setText(totalText + QString::number(rows.size()));
}

void TfrmSrch::DoSearch(const QString& text)
{
    // Full is the fallback whenever neither quick-search button is checked.
    const GlobalSearch::Mode mode = rbTitle->isChecked() ? GlobalSearch::Mode::Titles
        : rbRef->isChecked()                             ? GlobalSearch::Mode::TitlesAndReference
                                                         : GlobalSearch::Mode::Full;
    // Errors are collected by Run rather than stopping the search, and they are shown afterwards.
    const GlobalSearch::Results r
        = GlobalSearch::Run(DataWrapper->Query(1), text, mode, m_refinement, CurrentUserID, CurrentSecLvl);
    // The wait cursor is lifted while the errors are shown and then pushed again, so the set and
    // restore calls in fnOKClick stay balanced.
    QApplication::restoreOverrideCursor();
    for (const QString& error : r.errors)
        MessageBox::error(this, error);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The documents tab first, so that a GAF list, then an attachment list,
    // is the tab left in front, as the groups ran.
    showResults(ProcTab, pgProc, dfTotProc, QStringLiteral("Total documents found: "), r.documents);
    showResults(FlowTab, pgFlow, dfTotFlow, QStringLiteral("Total Graphical Filters found: "), r.gafs);
    showResults(ImageTab, pgImage, dfTotAtt, QStringLiteral("Total Attachments found: "), r.attachments);
}

void TfrmSrch::fnCancelClick()
{
    // Cancel resets the Filter tab but leaves the window open.
    PageControl->setCurrentIndex(FilterTab);
    dfText->clear();
    dfText->setFocus();
    for (QCheckBox* c : {cbDiv, cbDep, cbWfl})
        c->setChecked(false);
    // The boxes are already unticked, so each handler takes its clearing branch. The division
    // choice is cleared, the department and workflow lists are emptied, and all three flags become
    // false.
    cbDivClick();
    cbDepClick();
    cbWflClick();
    // The grids keep their rows while their tabs are hidden, and the next search refills them.
    hideResults();
    restoreFolders();
}

void TfrmSrch::fnExitClick()
{
    // The folder settings are put back before closing, as on Cancel.
    restoreFolders();
    close();
}

// ---- Opening results ---------------------------------------------------------------------

void TfrmSrch::pgFlowClick(int row)
{
    // In pick mode a click on a GAF does nothing.
    if (!BrowseMode())
        return;
    QString key = pgFlow->Cell(row, 0);
    // CurrentGafKey is set before the checks, so a blank row sets it empty.
    CurrentGafKey = key;
    if (key.isEmpty())
        return;
    // The first three characters of the key must be allowed by GlobalParms->AsteriskValues.
    // Without GlobalParms, every key passes.
    if (GlobalParms && !GlobalParms->AsteriskValues.IsAllowed(key.left(3))) {
        MessageBox::information(this, MainToolbar::OnlyMqxGafs);
        return;
    }
    // The GAF comes to the front and this window steps aside; closing the GAF
    // brings it back.
    if (MessageHandler)
        MessageHandler->SendMessage(this, GafCommand::OpenFromSearch, this, -1, key);
}

void TfrmSrch::openDocument(const QString& key)
{
    try {
        // The key is used here only for the redirect test, because both callers have already put
        // it in CurrentDocKey.
        if (HasRedirectOLE(key)) {
            Common::OpenRedirectedDocument(key);
            return;
        }
        // A non-redirected document opens in a local TfrmLevel3, which is set in
        // Common::OpenLevel3Form and then run modally by ModalWindow::Run.
        TfrmLevel3 viewer(this);
        Common::OpenLevel3Form = &viewer;
        ModalWindow::Run(viewer);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.message());
    }
}

void TfrmSrch::pgProcDblClick(int row)
{
    const QString key = pgProc->Cell(row, 0);
    // CurrentDocKey and Level3TitleRemark are set before the empty-key check, so a blank row still
    // clears them.
    CurrentDocKey = key;
    Level3TitleRemark.clear();
    if (key.isEmpty())
        return;
    // In pick mode the chosen key is the answer, and accept closes the window for its caller.
    if (!BrowseMode()) {
        accept();
        return;
    }
    openDocument(key);
}

void TfrmSrch::pgImageDblClick(int row)
{
    // Columns are type, key and the Im/Lnk name, in the order given to the grid.
    const QString type = pgImage->Cell(row, 0);
    const QString key = pgImage->Cell(row, 1);
    const QString name = pgImage->Cell(row, 2);
    CurrentDocKey = key;
    ImageName = name;
    Level3TitleRemark.clear();
    // An empty Im/Lnk name means there is nothing to open. Unlike documents, attachments open in
    // pick mode too.
    if (name.isEmpty())
        return;
    // Type "i" is shown by TfrmImage after ImageName is set. Any other type opens the document
    // under the key.
    if (type == QLatin1String("i"))
        TfrmImage::ShowImage(this);
    else
        openDocument(key);
}

// ---- Printing and spelling ---------------------------------------------------------------

void TfrmSrch::PrintResults(int tab)
{
    GridPrint print;
    // Any tab value other than FlowTab or ProcTab prints the attachments grid.
    TAdvGridExt* g = tab == FlowTab ? pgFlow : tab == ProcTab ? pgProc : pgImage;
    const QLabel* total = tab == FlowTab ? dfTotFlow : tab == ProcTab ? dfTotProc : dfTotAtt;
    const QString list = tab == FlowTab ? QStringLiteral("Graphical Filters")
        : tab == ProcTab                ? QStringLiteral("Document")
                                        : QStringLiteral("Attachments");
    print.HeaderLines = GlobalSearch::PrintHeader(list, SearchText(), total->text());
    // Headings and widths are taken from the grid as it is shown, so resized columns print at
    // their on-screen widths.
    for (int c = 0; c < g->model()->columnCount(); ++c) {
        print.Headings.append(g->model()->headerData(c, Qt::Horizontal).toString());
        print.Widths.append(g->columnWidth(c));
    }
    for (int r = 0; r < g->model()->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < g->model()->columnCount(); ++c)
            cells.append(g->Cell(r, c));
        print.Rows.append(cells);
    }
    const Printer::PageSetup setup = GridPrint::Setup(QStringLiteral("Search results"));
    // When Choose gives no printer, nothing is printed and no error is shown. An error appears
    // only when print itself fails.
    if (std::unique_ptr<QPrinter> printer = Printer::Choose(this, setup); printer && !print.print(*printer))
        MessageBox::error(this, QStringLiteral("The search results could not be printed."));
}

void TfrmSrch::SpellCheckClick()
{
    // Dictionaries are reopened first, so a dictionary made available since the showing is used.
    openSpelling();
    if (!m_spell->isEnabled()) {
        MessageBox::information(this, QStringLiteral("No dictionary is installed: the spelling cannot be checked."));
        return;
    }
    // The first unknown word is selected and its suggestions offered.
    QTextDocument* doc = dfText->document();
    const QString text = SearchText();
    for (int at = 0; at < text.size(); ++at) {
        if (!text.at(at).isLetter())
            continue;
        QTextCursor word = SpellHighlighter::wordAt(doc, at);
        // The loop resumes one past the word's end. For example, in "teh cat" the word at 0 ends
        // at 3, so the next index checked is 4.
        at = word.selectionEnd();
        if (m_spell->isCorrect(word.selectedText()))
            continue;
        dfText->setTextCursor(word);
        QMenu menu(this);
        AddSpellingEntries(&menu, dfText, word, *m_spell, m_highlighter);
        // The suggestions menu opens under the word and the method returns, so each click deals
        // with at most one unknown word.
        menu.exec(dfText->mapToGlobal(dfText->cursorRect(word).bottomLeft()));
        return;
    }
    // Reached when every word is known or the text has no letters.
    MessageBox::information(this, QStringLiteral("The spelling check is complete."));
}
