#include "library/TfrmLevel3.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMimeData>
#include <QProgressBar>
#include <QTextDocument>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Branding.h"
#include "library/Level3Document.h"
#include "platform/DrawingView.h"
#include "platform/MessageBox.h"
#include "platform/Spreadsheet.h"
#include "platform/SpreadsheetModel.h"
#include "platform/WorkFolder.h"

namespace {

// The rich-text view. Copying out (keys, context menu, dragging and the
// selection clipboard) yields nothing while the document may not be copied.
class Level3TextEdit : public QTextEdit
{
public:
    using QTextEdit::QTextEdit;

protected:
    QMimeData* createMimeDataFromSelection() const override
    {
        if (!Level3PrintAllowed)
            return new QMimeData;
        return QTextEdit::createMimeDataFromSelection();
    }
};

QToolButton* speedButton(QWidget* parent, const QString& name, const QString& caption, const QString& icon)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setIcon(QIcon::fromTheme(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    return b;
}

const char* const bandIcons[] = {"image-x-generic", "text-x-generic", "view-list-tree", "document-open"};

QTableView* sheetGrid(QWidget* parent, const QString& name)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setModel(new SpreadsheetModel(grid));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grid;
}

void showSheet(QTableView* grid, const SpreadsheetSheet& sheet)
{
    static_cast<SpreadsheetModel*>(grid->model())->setSheet(sheet);
}

} // namespace

TfrmLevel3::TfrmLevel3(QWidget* parent)
    : TfrmJBase(parent)
    , m_loader(WorkFolder::path())
{
    setObjectName(QStringLiteral("frmLevel3"));
    setWindowTitle(QStringLiteral("JUVA Level 3 Procedure:"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setWindowState(Qt::WindowMaximized);
    Level3LinkFollowed = false;

    auto* layout = new QVBoxLayout(contentArea());
    layout->setContentsMargins(4, 4, 4, 4);
    buildTopPanel(layout);
    buildPages(layout);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(750);
}

void TfrmLevel3::buildTopPanel(QVBoxLayout* layout)
{
    auto* panel = new QWidget(contentArea());
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(0, 0, 0, 0);

    auto* buttons = new QHBoxLayout;
    Prev = speedButton(panel, QStringLiteral("Prev"), QStringLiteral("Previous"), QStringLiteral("go-previous"));
    Next = speedButton(panel, QStringLiteral("Next"), QStringLiteral("Next"), QStringLiteral("go-next"));
    Assoc = speedButton(panel, QStringLiteral("Assoc"), QStringLiteral("Associations"), QStringLiteral("insert-link"));
    Search = speedButton(panel, QStringLiteral("Search"), QStringLiteral("Search"), QStringLiteral("edit-find"));
    Hdr = speedButton(panel, QStringLiteral("Hdr"), QStringLiteral("Headers"), QStringLiteral("document-properties"));
    PrintButton = speedButton(panel, QStringLiteral("PrintButton"), QStringLiteral("Print"), QStringLiteral("document-print"));
    PrintPreviewButton = speedButton(panel, QStringLiteral("PrintPreviewButton"), QStringLiteral("Print Preview"),
                                     QStringLiteral("document-print-preview"));
    EmailButton = speedButton(panel, QStringLiteral("EmailButton"), QStringLiteral("Post to Email"), QStringLiteral("mail-send"));
    DASButton = speedButton(panel, QStringLiteral("DASButton"), QStringLiteral("Change Request"), QStringLiteral("document-edit"));
    ExitButton = speedButton(panel, QStringLiteral("ExitButton"), QStringLiteral("Close Me"), QStringLiteral("dialog-close"));
    fnRet = speedButton(panel, QStringLiteral("fnRet"), QStringLiteral("Return....."), QStringLiteral("go-jump"));
    SearchContinue = speedButton(panel, QStringLiteral("SearchContinue"), QStringLiteral("Search Next"), QStringLiteral("go-down-search"));
    btnPrSetup = speedButton(panel, QStringLiteral("btnPrSetup"), QStringLiteral("Printer Setup"), QStringLiteral("configure"));
    DASInfoButton = speedButton(panel, QStringLiteral("DASInfoButton"), QStringLiteral("DAS Info"), QStringLiteral("dialog-information"));
    PrintAsPDFButton = speedButton(panel, QStringLiteral("PrintAsPDFButton"), QStringLiteral("Save as PDF"),
                                   QStringLiteral("application-pdf"));
    sbFormsOnline = speedButton(panel, QStringLiteral("sbFormsOnline"), QStringLiteral("Forms Online campaign available"),
                                QStringLiteral("view-form"));
    for (QToolButton* b : {Prev, Next, Assoc, Search, Hdr, PrintButton, PrintPreviewButton, EmailButton, DASButton,
                           ExitButton, fnRet, SearchContinue, btnPrSetup, DASInfoButton, PrintAsPDFButton, sbFormsOnline})
        buttons->addWidget(b);
    buttons->addStretch(1);
    PrintPreviewButton->hide();
    EmailButton->setEnabled(false);
    fnRet->hide();
    SearchContinue->hide();
    btnPrSetup->hide();
    sbFormsOnline->hide();
    rows->addLayout(buttons);

    auto* info = new QHBoxLayout;
    info->addWidget(new QLabel(QStringLiteral("Title:"), panel));
    dfTitle = new QLineEdit(panel);
    dfTitle->setObjectName(QStringLiteral("dfTitle"));
    dfTitle->setReadOnly(true);
    info->addWidget(dfTitle, 3);
    info->addWidget(new QLabel(QStringLiteral("Attachments:"), panel));
    Image1 = new QLabel(panel);
    Image1->setObjectName(QStringLiteral("Image1"));
    info->addWidget(Image1);
    Attach1 = new QComboBox(panel);
    Attach1->setObjectName(QStringLiteral("Attach1"));
    Attach1->setEnabled(false);
    info->addWidget(Attach1, 1);
    rows->addLayout(info);

    layout->addWidget(panel);
}

void TfrmLevel3::buildPages(QVBoxLayout* layout)
{
    PageControl1 = new QTabWidget(contentArea());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    auto* rtf = new QWidget(PageControl1);
    rtf->setObjectName(QStringLiteral("TabRTF"));
    auto* rtfLayout = new QVBoxLayout(rtf);
    RichViewEditL3 = new Level3TextEdit(rtf);
    RichViewEditL3->setObjectName(QStringLiteral("RichViewEditL3"));
    RichViewEditL3->setLineWrapMode(QTextEdit::FixedPixelWidth);
    RichViewEditL3->setLineWrapColumnOrWidth(784);
    rtfLayout->addWidget(RichViewEditL3);
    PageControl1->addTab(rtf, QStringLiteral("RTF"));

    auto* grids = new QWidget(PageControl1);
    grids->setObjectName(QStringLiteral("TabXLSGrids"));
    auto* gridsLayout = new QVBoxLayout(grids);
    XLSSheets = new QTabWidget(grids);
    XLSSheets->setObjectName(QStringLiteral("XLSSheets"));
    for (int i = 1; i <= Level3Loader::MaxSheetPages; ++i)
        XLSSheets->addTab(sheetGrid(XLSSheets, QStringLiteral("ProfGrid%1").arg(i)), QStringLiteral("Sheet %1").arg(i));
    gridsLayout->addWidget(XLSSheets);
    PageControl1->addTab(grids, QStringLiteral("XLS"));

    auto* within = new QWidget(PageControl1);
    within->setObjectName(QStringLiteral("TabXLSOLE"));
    auto* withinLayout = new QVBoxLayout(within);
    XLSWorkbook = new QTabWidget(within);
    XLSWorkbook->setObjectName(QStringLiteral("XLSContainer"));
    withinLayout->addWidget(XLSWorkbook);
    PageControl1->addTab(within, QStringLiteral("XLS Within Application"));

    auto* outside = new QWidget(PageControl1);
    outside->setObjectName(QStringLiteral("TabXLSOLERun"));
    auto* outsideLayout = new QVBoxLayout(outside);
    Image4 = new QToolButton(outside);
    Image4->setObjectName(QStringLiteral("Image4"));
    Image4->setIcon(QIcon::fromTheme(QStringLiteral("x-office-spreadsheet")));
    Image4->setIconSize(QSize(64, 64));
    Image4->setAutoRaise(true);
    connect(Image4, &QToolButton::clicked, this, &TfrmLevel3::Image4Click);
    outsideLayout->addWidget(Image4, 0, Qt::AlignCenter);
    outsideLayout->addWidget(new QLabel(QStringLiteral("Press on icon to Open MS_Excel"), outside), 0, Qt::AlignCenter);
    outsideLayout->addStretch(1);
    PageControl1->addTab(outside, QStringLiteral("XLS Outside Application"));

    PageControl1->addTab(buildDrawingPage(), QStringLiteral("DWG"));

    layout->addWidget(PageControl1, 1);
    hideAllPages();
}

QWidget* TfrmLevel3::buildDrawingPage()
{
    auto* page = new QWidget(PageControl1);
    page->setObjectName(QStringLiteral("TabDWG"));
    auto* layout = new QVBoxLayout(page);
    auto* tools = new QHBoxLayout;
    auto* plus = speedButton(page, QStringLiteral("BtnPlus"), QStringLiteral("Zoom in"), QStringLiteral("zoom-in"));
    auto* minus = speedButton(page, QStringLiteral("BtnMinus"), QStringLiteral("Zoom out"), QStringLiteral("zoom-out"));
    auto* fit = speedButton(page, QStringLiteral("BtnFit"), QStringLiteral("Fit"), QStringLiteral("zoom-fit-best"));
    auto* previous = speedButton(page, QStringLiteral("BtnPrev"), QStringLiteral("Previous view"), QStringLiteral("go-previous-view"));
    previous->setEnabled(false);
    for (QToolButton* b : {plus, minus, fit, previous})
        tools->addWidget(b);
    tools->addSpacing(16);
    tools->addWidget(new QLabel(QStringLiteral("Image Colors"), page));
    const std::pair<QString, Drawing::Mode> modes[] = {{QStringLiteral("Normal"), Drawing::Mode::Normal},
                                                       {QStringLiteral("Black"), Drawing::Mode::Black},
                                                       {QStringLiteral("Disabled"), Drawing::Mode::Disabled}};
    for (const auto& [caption, mode] : modes) {
        auto* b = new QToolButton(page);
        b->setObjectName(QStringLiteral("Btn") + caption);
        b->setText(caption);
        tools->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, mode = mode] {
            if (!sgPaintBox->drawing().isEmpty())
                sgPaintBox->drawing().setMode(mode);
        });
    }
    tools->addStretch(1);
    ProgressBar1 = new QProgressBar(page);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    tools->addWidget(ProgressBar1);
    layout->addLayout(tools);

    sgPaintBox = new DrawingView(page);
    sgPaintBox->setObjectName(QStringLiteral("sgPaintBox"));
    sgPaintBox->drawing().setProgressHandler([this](int percent) { ProgressBar1->setValue(percent); });
    layout->addWidget(sgPaintBox, 1);
    connect(plus, &QToolButton::clicked, sgPaintBox, &DrawingView::zoomIn);
    connect(minus, &QToolButton::clicked, sgPaintBox, &DrawingView::zoomOut);
    connect(fit, &QToolButton::clicked, sgPaintBox, &DrawingView::fitToWindow);
    connect(previous, &QToolButton::clicked, sgPaintBox, &DrawingView::previousView);
    connect(sgPaintBox, &DrawingView::previousViewAvailable, previous, &QToolButton::setEnabled);
    return page;
}

void TfrmLevel3::FormShow()
{
    TfrmJBase::FormShow();
    m_activatedOnce = false;
}

void TfrmLevel3::changeEvent(QEvent* event)
{
    TfrmJBase::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (!isActiveWindow()) {
        // Message boxes and the platform's own dialogs do not count as a
        // return to the viewer; the program's windows do.
        QWidget* next = QApplication::activeWindow();
        m_lostToProgramWindow = qobject_cast<TfrmJSuperBase*>(next) || qobject_cast<QMainWindow*>(next);
        return;
    }
    const bool returning = !m_activatedOnce || m_lostToProgramWindow;
    m_activatedOnce = true;
    m_lostToProgramWindow = false;
    if (returning)
        FormActivate();
}

void TfrmLevel3::FormActivate()
{
    if (SkipNextActivate) {
        SkipNextActivate = false;
        return;
    }
    while (!CurrentDocKey.isEmpty() && CurrentDocKey.back().isSpace())
        CurrentDocKey.chop(1);
    setWindowTitle(Branding::ProductName() + QStringLiteral(" Level 3: Procedural Data   This RefNo: ") + CurrentDocKey);
    DASButton->hide();
    SearchContinue->setEnabled(false);
    hideAllPages();
    RichViewEditL3->clear();
    clearSheets();
    sgPaintBox->clear();

    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_load = m_loader.load(CurrentDocKey, Level3TitleRemark);
    QApplication::restoreOverrideCursor();

    FormsOnlineCampaignID = m_load.formsCampaignId;
    fillAttachments(m_load.attachments);
    applyButtons(m_load.buttons);
    dfTitle->setText(m_load.outcome == Level3Loader::Outcome::Refused ? QString() : Level3Document.Title);
    if (m_load.outcome != Level3Loader::Outcome::Refused)
        showDocument();
    Level3Loader::recordView(&m_load);
    if (!m_load.message.isEmpty())
        MessageBox::error(this, m_load.message);
    if (m_load.outcome == Level3Loader::Outcome::Shown && m_load.display.page == Level3Page::RichText)
        RichViewEditL3->setFocus();
}

void TfrmLevel3::hideAllPages()
{
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->setTabVisible(i, false);
}

void TfrmLevel3::showPage(Tab tab)
{
    PageControl1->setTabVisible(tab, true);
    PageControl1->setCurrentIndex(tab);
}

void TfrmLevel3::fillAttachments(const Level3Attachments& attachments)
{
    Attach1->clear();
    for (const Level3Attachment& a : attachments.entries)
        Attach1->addItem(QIcon::fromTheme(QLatin1String(bandIcons[a.band])), a.name);
    const bool any = !attachments.entries.isEmpty();
    Attach1->setEnabled(any);
    Image1->setPixmap(QIcon::fromTheme(any ? QStringLiteral("mail-attachment") : QStringLiteral("dialog-cancel")).pixmap(16, 16));
    Image1->setToolTip(any ? QStringLiteral("This document has attachments") : QStringLiteral("No attachments"));
}

void TfrmLevel3::applyButtons(const Level3Buttons& buttons)
{
    PrintButton->setEnabled(buttons.print);
    PrintPreviewButton->setEnabled(buttons.print);
    EmailButton->setEnabled(buttons.emailAndPdf);
    PrintAsPDFButton->setEnabled(buttons.emailAndPdf);
    DASButton->setVisible(buttons.changeRequest);
    DASInfoButton->setEnabled(buttons.dasInfo);
    if (buttons.dasInfo)
        Timer1->start();
    else
        Timer1->stop();
    sbFormsOnline->setVisible(buttons.formsOnline);
}

void TfrmLevel3::showDocument()
{
    // The page of the type is shown even when its file could not be read.
    static const std::pair<Level3Page, Tab> pages[] = {
        {Level3Page::RichText, TabRTF},        {Level3Page::SheetGrids, TabXLSGrids},
        {Level3Page::SheetWithin, TabXLSOLE}, {Level3Page::SheetOutside, TabXLSOLERun},
        {Level3Page::Drawing, TabDWG}};
    for (const auto& [page, tab] : pages) {
        if (m_load.display.page == page)
            showPage(tab);
    }
    if (m_load.outcome != Level3Loader::Outcome::Shown)
        return;

    switch (m_load.display.page) {
    case Level3Page::RichText:
        showRichText();
        break;
    case Level3Page::SheetGrids:
        XLSSheets->setCurrentIndex(0);
        for (int i = 0; i < m_load.sheets.size(); ++i) {
            showSheet(static_cast<QTableView*>(XLSSheets->widget(i)), m_load.sheets.at(i));
            XLSSheets->setTabVisible(i, true);
        }
        break;
    case Level3Page::SheetWithin:
        for (const SpreadsheetSheet& sheet : std::as_const(m_load.sheets)) {
            QTableView* grid = sheetGrid(XLSWorkbook, QString());
            showSheet(grid, sheet);
            XLSWorkbook->addTab(grid, sheet.name);
        }
        break;
    case Level3Page::Drawing:
        // The view tells why a drawing cannot be shown, and offers a DWG
        // drawing to the program that the desktop has for it.
        if (sgPaintBox->open(m_load.workingCopyPath) == Drawing::Result::Invalid)
            m_load.outcome = Level3Loader::Outcome::ContentFailed;
        ProgressBar1->setValue(0);
        break;
    case Level3Page::SheetOutside:
    case Level3Page::None:
        break;
    }
}

void TfrmLevel3::showRichText()
{
    QTextDocument* doc = m_load.richText.release();
    // The editor frees only the document it made itself; one that a load
    // gave it is freed here when the next one comes.
    QTextDocument* previous = RichViewEditL3->document();
    const bool loadedBefore = previous->parent() == RichViewEditL3;
    doc->setParent(RichViewEditL3);
    RichViewEditL3->setDocument(doc);
    if (loadedBefore)
        delete previous;
    RichViewEditL3->setReadOnly(Level3Document.ReadOnly);
    RichViewEditL3->setTextInteractionFlags(Level3Document.ReadOnly
                                                ? Qt::TextBrowserInteraction
                                                : Qt::TextEditorInteraction | Qt::LinksAccessibleByMouse);
}

void TfrmLevel3::clearSheets()
{
    // "Sheet 1" stays as the first page; the others show only what a load fills.
    for (int i = 0; i < XLSSheets->count(); ++i) {
        showSheet(static_cast<QTableView*>(XLSSheets->widget(i)), SpreadsheetSheet());
        XLSSheets->setTabVisible(i, i == 0);
    }
    while (XLSWorkbook->count() > 0) {
        QWidget* page = XLSWorkbook->widget(0);
        XLSWorkbook->removeTab(0);
        delete page;
    }
}

void TfrmLevel3::Image4Click()
{
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool opened = m_loader.openSpreadsheetOutside(&error);
    QApplication::restoreOverrideCursor();
    if (!opened)
        MessageBox::error(this, QStringLiteral("The spreadsheet could not be opened: %1").arg(error));
}
