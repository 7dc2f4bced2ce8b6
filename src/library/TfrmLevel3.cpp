/*
 * Views one procedure document, keyed by CurrentDocKey, on one of five tab pages: rich text,
 * spreadsheet grids, sheets built per load, a button that opens the spreadsheet outside, or a
 * drawing. FormActivate clears every page, has m_loader fill m_load, and sets buttons, title and
 * page from it. A rich text still to be read is read aside: its first part is shown read-only, and
 * finishLoad runs once the whole text is in. Links, attachments and Previous/Next change
 * CurrentDocKey and load again, while the shared Level3ReturnKey and Level3LinkFollowed hold the
 * way back.
 */
#include "library/TfrmLevel3.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTableView>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <utility>
#include <vector>

#include "core/AuditTrail.h"
#include "core/Branding.h"
#include "core/Common.h"
#include "core/CurrentUser.h"
#include "core/DocumentOpening.h"
#include "core/KeepRoom.h"
#include "core/MainToolbar.h"
#include "core/ModalWindow.h"
#include "core/NotAvailable.h"
#include "core/TJreadMessageHandler.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "library/Level3Actions.h"
#include "library/Level3Document.h"
#include "library/Level3FindDialog.h"
#include "library/Level3Joins.h"
#include "library/TfrmFreq.h"
#include "library/TfrmPrintNoCopies.h"
#include "platform/DrawingView.h"
#include "platform/FileDialog.h"
#include "platform/MaximisedWindow.h"
#include "platform/MessageBox.h"
#include "platform/PathResolver.h"
#include "platform/ProcessLauncher.h"
#include "platform/RichText.h"
#include "platform/RichTextDocument.h"
#include "platform/RichTextReading.h"
#include "platform/Spreadsheet.h"
#include "platform/SpreadsheetModel.h"
#include "platform/WorkFolder.h"
#include "printing/CommonPrint.h"
#include "printing/Level3Pdf.h"
#include "printing/Level3PrintForm.h"
#include "platform/WindowOwner.h"

namespace {

// Paints a scroll bar's slider darker than its groove. The plain style paints
// the slider lighter: a long slider at the top then reads as groove, and the
// groove left below it as a slider at the bottom.
class ClearSliderStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        // Any other control, or an option that is not a slider's, is drawn as the base style draws
        // it.
        if (control != CC_ScrollBar || !bar) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        QStyleOptionSlider rest(*bar);
        // The bar is drawn twice: first everything but the slider, then the slider alone with the
        // Mid colour as its button colour, so the slider comes out darker.
        rest.subControls &= ~SC_ScrollBarSlider;
        QProxyStyle::drawComplexControl(control, &rest, painter, widget);
        QStyleOptionSlider slider(*bar);
        slider.subControls = bar->subControls & SC_ScrollBarSlider;
        slider.palette.setColor(QPalette::Button, bar->palette.color(QPalette::Mid));
        QProxyStyle::drawComplexControl(control, &slider, painter, widget);
    }
};

// Gives a view's scroll bars the darker slider. Call it after the view has
// made its scroll bars.
void useClearSliders(QAbstractScrollArea* view)
{
    // The style is parented to the view so that it is freed with the view; both bars share it.
    auto* style = new ClearSliderStyle;
    style->setParent(view);
    view->verticalScrollBar()->setStyle(style);
    view->horizontalScrollBar()->setStyle(style);
}

// The rich-text view. Copying out (keys, context menu, dragging and the
// selection clipboard) yields nothing while the document may not be copied.
class Level3TextEdit : public QTextEdit
{
public:
    using QTextEdit::QTextEdit;

    // A click on a hyperlink, with the link's tag text.
    std::function<void(const QString&)> onJump;

protected:
    QMimeData* createMimeDataFromSelection() const override
    {
        // An empty mime object, not a null one, is returned, so copying, dragging and the
        // selection clipboard carry no text.
        if (!Level3PrintAllowed)
            return new QMimeData;
        return QTextEdit::createMimeDataFromSelection();
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // Only a left press over a link is remembered; any other press clears the mark.
        m_pressedAnchor = event->button() == Qt::LeftButton ? anchorAt(event->position().toPoint()) : QString();
        QTextEdit::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const QString anchor = event->button() == Qt::LeftButton ? anchorAt(event->position().toPoint()) : QString();
        // A jump needs the press and the release over the same link, so a drag that starts on a
        // link and ends elsewhere opens nothing.
        const bool clicked = !anchor.isEmpty() && anchor == m_pressedAnchor;
        m_pressedAnchor.clear();
        QTextEdit::mouseReleaseEvent(event);
        // The base handler runs first, so the editor finishes its click before a jump that may
        // load another document into it.
        if (clicked && onJump)
            onJump(anchor);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const bool endsWord = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Return
            || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
        // The link is made before the key is inserted, so the space, tab or new line lands after
        // the link and in plain format.
        if (endsWord && !isReadOnly())
            linkTypedAddress();
        QTextEdit::keyPressEvent(event);
    }

private:
    // A web or e-mail address just typed before the caret becomes a
    // hyperlink; what is typed after it is plain text again.
    void linkTypedAddress()
    {
        QTextCursor cursor = textCursor();
        // With a selection, the key would replace it, so nothing is linked.
        if (cursor.hasSelection())
            return;
        const QString before = cursor.block().text().left(cursor.positionInBlock());
        // lastIndexOf gives -1 when there is no whitespace before the caret, so start becomes 0.
        // Example: block text "see abc" with the caret at 7 gives the space at 3, start 4 and the
        // word "abc".
        const qsizetype start = before.lastIndexOf(QRegularExpression(QStringLiteral("\\s"))) + 1;
        const QString word = before.mid(start);
        const QString target = Level3Actions::AddressTarget(word);
        // A word that AddressTarget turns into no target stays plain.
        if (target.isEmpty())
            return;
        cursor.setPosition(cursor.block().position() + int(start));
        // The cursor spans from the word's start to the caret, and only this span gets the link
        // format.
        cursor.setPosition(textCursor().position(), QTextCursor::KeepAnchor);
        QTextCharFormat link;
        link.setAnchor(true);
        link.setAnchorHref(target);
        link.setForeground(palette().link());
        link.setFontUnderline(true);
        cursor.mergeCharFormat(link);
        // The typing format is taken at the caret, just after the new link, and stripped of every
        // link property, so the next characters are plain.
        QTextCharFormat plain = textCursor().charFormat();
        plain.setAnchor(false);
        plain.setAnchorHref(QString());
        plain.clearForeground();
        plain.setFontUnderline(false);
        setCurrentCharFormat(plain);
    }

    // The link under the last left press; empty when that press was on no link.
    QString m_pressedAnchor;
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

QTableView* sheetGrid(QWidget* parent, const QString& name)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    // The model is parented to the grid and freed with it; the grid never edits.
    grid->setModel(new SpreadsheetModel(grid));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid has made its scroll bars by now, as useClearSliders needs.
    useClearSliders(grid);
    return grid;
}

void showSheet(QTableView* grid, const SpreadsheetSheet& sheet)
{
    SpreadsheetModel::show(grid, sheet);
}

} // namespace

// The loader keeps its working copies in the work folder, and workFile builds paths inside it.
TfrmLevel3::TfrmLevel3(QWidget* parent)
    : TfrmJBase(parent)
    , m_loader(WorkFolder::path())
{
    setObjectName(QStringLiteral("frmLevel3"));
    setWindowTitle(QStringLiteral("JUVA Level 3 Procedure:"));
    WindowOwner::StandAlone(*this);
    MaximisedWindow::OpensMaximised(*this);
    // A new viewer starts with no followed link, so the first link it follows stores the return
    // key.
    Level3LinkFollowed = false;

    auto* layout = new QVBoxLayout(contentArea());
    layout->setContentsMargins(4, 4, 4, 4);
    buildTopPanel(layout);
    buildPages(layout);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(750);
    connect(Timer1, &QTimer::timeout, this, &TfrmLevel3::Timer1Timer);

    FindDialog1 = new Level3FindDialog(this);
    connect(FindDialog1, &Level3FindDialog::findNext, this, &TfrmLevel3::FindDialog1Find);
    buildFontBoxes();

    // Each speed button is paired with its click handler; the buttons exist once buildTopPanel has
    // run.
    const std::pair<QToolButton*, void (TfrmLevel3::*)()> actions[] = {
        {ExitButton, &TfrmLevel3::ExitButtonClick},       {PrintButton, &TfrmLevel3::PrintButtonClick},
        {PrintAsPDFButton, &TfrmLevel3::PrintAsPDFButtonClick}, {EmailButton, &TfrmLevel3::EmailButtonClick},
        {DASButton, &TfrmLevel3::DASButtonClick},         {Hdr, &TfrmLevel3::HdrClick},
        {Assoc, &TfrmLevel3::AssocClick},                 {DASInfoButton, &TfrmLevel3::DASInfoButtonClick},
        {sbFormsOnline, &TfrmLevel3::sbFormsOnlineClick}, {fnRet, &TfrmLevel3::fnRetClick},
        {Next, &TfrmLevel3::NextClick},                   {Prev, &TfrmLevel3::PrevClick},
        {Search, &TfrmLevel3::SearchClick},               {FrequenciesButton, &TfrmLevel3::ShowFrequencies}};
    for (const auto& [button, action] : actions)
        connect(button, &QToolButton::clicked, this, action);
    connect(SearchContinue, &QToolButton::clicked, this, [this] {
        // Search Next is refused while GafFromRequestLink is set, like the other guarded actions.
        if (!blockedByRequestLink())
            FindDialog1Find();
    });
    connect(Attach1, &QComboBox::activated, this, &TfrmLevel3::Attach1Click);
    // RichViewEditL3 is made as a Level3TextEdit in buildPages, which makes this cast hold; link
    // clicks reach RichViewEditL3Jump.
    static_cast<Level3TextEdit*>(RichViewEditL3)->onJump = [this](const QString& tag) { RichViewEditL3Jump(tag); };
}

TfrmLevel3::~TfrmLevel3() = default;

void TfrmLevel3::buildTopPanel(QVBoxLayout* layout)
{
    auto* panel = new QWidget(contentArea());
    // printSpreadsheet looks up the name Panel1 to give the focus back after a print.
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
    FrequenciesButton = speedButton(panel, QStringLiteral("FrequenciesButton"), QStringLiteral("Frequencies"),
                                    QStringLiteral("appointment-recurring"));
    sbFormsOnline = speedButton(panel, QStringLiteral("sbFormsOnline"), QStringLiteral("Forms Online campaign available"),
                                QStringLiteral("view-form"));
    for (QToolButton* b : {Prev, Next, Assoc, Search, Hdr, PrintButton, PrintPreviewButton, EmailButton, DASButton,
                           ExitButton, fnRet, SearchContinue, btnPrSetup, DASInfoButton, PrintAsPDFButton, FrequenciesButton,
                           sbFormsOnline})
        buttons->addWidget(b);
    buttons->addStretch(1);
    PrintPreviewButton->hide();
    // Email stays off until a load's buttons allow it.
    EmailButton->setEnabled(false);
    // These two come and go: applyButtons shows DASButton as each load allows, followDocumentLink
    // shows fnRet, and fnRetClick hides it.
    JCommon::KeepRoomWhenHidden({DASButton, fnRet});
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
    RichTextDocument::of(RichViewEditL3);
    RichViewEditL3->setObjectName(QStringLiteral("RichViewEditL3"));
    // Lines wrap at a fixed 784 pixels, whatever the window width.
    RichViewEditL3->setLineWrapMode(QTextEdit::FixedPixelWidth);
    RichViewEditL3->setLineWrapColumnOrWidth(784);
    useClearSliders(RichViewEditL3);
    rtfLayout->addWidget(RichViewEditL3);
    // showPage uses each Tab value as a tab index, so the order of these addTab calls is what
    // TabRTF to TabDWG stand for.
    PageControl1->addTab(rtf, QStringLiteral("RTF"));

    auto* grids = new QWidget(PageControl1);
    grids->setObjectName(QStringLiteral("TabXLSGrids"));
    auto* gridsLayout = new QVBoxLayout(grids);
    XLSSheets = new QTabWidget(grids);
    XLSSheets->setObjectName(QStringLiteral("XLSSheets"));
    // All sheet grids are made once; each load fills and shows the first m_load.sheets.size() of
    // them, and clearSheets empties them again.
    for (int i = 1; i <= Level3Loader::MaxSheetPages; ++i)
        XLSSheets->addTab(sheetGrid(XLSSheets, QStringLiteral("ProfGrid%1").arg(i)), QStringLiteral("Sheet %1").arg(i));
    gridsLayout->addWidget(XLSSheets);
    PageControl1->addTab(grids, QStringLiteral("XLS"));

    auto* within = new QWidget(PageControl1);
    within->setObjectName(QStringLiteral("TabXLSOLE"));
    auto* withinLayout = new QVBoxLayout(within);
    // The sheets of this page are made per load in showDocument and deleted in clearSheets.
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
    // No page is visible until a load shows the page of its type.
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
    // BtnPrev stays off until the view reports an earlier view to go back to.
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
        // The lambda takes its own copy of mode; a click while the drawing is empty does nothing.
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
    // Drawing progress shows in the bar; showDocument sets the bar back to 0 after an open.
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
    // Each show starts m_activation afresh for that show.
    m_activation.reset();
}

void TfrmLevel3::changeEvent(QEvent* event)
{
    TfrmJBase::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        m_activation.activationChanged(*this, [this] {
            // SkipNextActivate, which the print's OutsideStep is handed, keeps such activations
            // from loading the document again.
            if (!SkipNextActivate)
                FormActivate();
        });
    }
}

void TfrmLevel3::keyPressEvent(QKeyEvent* event)
{
    // Esc closes as the close box does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    TfrmJBase::keyPressEvent(event);
}

void TfrmLevel3::FormActivate()
{
    // work is held for the whole load; as in finishLoad, followDocumentLink and moveToNeighbour, a
    // message box raised under it is no return to the window.
    const ReturnActivation::OwnWork work(m_activation);
    // What a reading of the previous document has not delivered is dropped.
    m_reading.reset();
    // Trailing white space is cut from the shared key itself: "AB12  " becomes "AB12", and the
    // title, the loader and m_shownKey all see the trimmed key.
    while (!CurrentDocKey.isEmpty() && CurrentDocKey.back().isSpace())
        CurrentDocKey.chop(1);
    // ExitButtonClick marks this key as read.
    m_shownKey = CurrentDocKey;
    setWindowTitle(Branding::ProductName() + QStringLiteral(" Level 3: Procedural Data   This RefNo: ") + CurrentDocKey);
    // Every view and button that showed the previous document is cleared before the load, so a
    // refused or failed load shows nothing of it.
    DASButton->hide();
    SearchContinue->setEnabled(false);
    hideAllPages();
    RichViewEditL3->clear();
    m_showingFirstPart = false;
    clearSheets();
    sgPaintBox->clear();

    // The load runs here, under a wait cursor, before anything is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_load = m_loader.load(CurrentDocKey, Level3TitleRemark);
    QApplication::restoreOverrideCursor();

    FormsOnlineCampaignID = m_load.formsCampaignId;
    fillAttachments(m_load.attachments);
    // The buttons that act on the text wait until it is all there.
    const bool reading = m_load.outcome == Level3Loader::Outcome::Reading;
    applyButtons(reading ? Level3Buttons() : m_load.buttons);
    Search->setEnabled(!reading);
    // A refused load shows no title and no page, and through enableNeighbours it has no Previous
    // or Next.
    dfTitle->setText(m_load.outcome == Level3Loader::Outcome::Refused ? QString() : Level3Document.Title);
    enableNeighbours();
    if (m_load.outcome != Level3Loader::Outcome::Refused)
        showDocument();
    // When the text is read aside, finishLoad is left to richTextRead.
    if (reading)
        readRichTextAside();
    else
        finishLoad();
}

void TfrmLevel3::readRichTextAside()
{
    RichTextReading::Handlers handlers;
    // The link colour is fetched now and copied into the handler, which colours the links of each
    // document read.
    handlers.prepare = [colour = Level3Loader::linkColour()](QTextDocument* doc) {
        Level3Loader::colourLinks(doc, colour);
    };
    // A first part is shown with whole set to false, which keeps it read-only.
    handlers.firstPartRead = [this](std::unique_ptr<QTextDocument> part) { showRichText(std::move(part), false); };
    handlers.finished = [this](std::unique_ptr<QTextDocument> doc, const QString& error) {
        // The reading is done; it is freed after this call, so that a load
        // started while the steps after it wait (a message box) cannot free
        // it under its own call.
        m_reading.release()->deleteLater();
        richTextRead(std::move(doc), error);
    };
    // The bytes are moved out and m_load.richTextToRead is left empty, so only the reading holds
    // them.
    m_reading = std::make_unique<RichTextReading>(std::exchange(m_load.richTextToRead, QByteArray()),
                                                  Level3Loader::FirstPartCharacters, std::move(handlers));
}

void TfrmLevel3::richTextRead(std::unique_ptr<QTextDocument> doc, const QString& error)
{
    // textRead updates m_load from the text or the error; only a Shown outcome replaces the first
    // part with the whole text, and any other outcome clears the editor.
    Level3Loader::textRead(&m_load, std::move(doc), error);
    if (m_load.outcome == Level3Loader::Outcome::Shown)
        showRichText(std::move(m_load.richText), true);
    else
        RichViewEditL3->clear();
    // The flag is also reset for a cleared editor, so the next document never takes over the first
    // part's scroll place.
    m_showingFirstPart = false;
    applyButtons(m_load.buttons);
    Search->setEnabled(true);
    finishLoad();
}

void TfrmLevel3::finishLoad()
{
    const ReturnActivation::OwnWork work(m_activation);
    // The view is recorded first, and only then is any message of the load shown.
    Level3Loader::recordView(&m_load);
    if (!m_load.message.isEmpty())
        MessageBox::error(this, m_load.message);
    // Focus goes to the text only when rich text was actually shown.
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
    // Showing a tab does not hide the others; FormActivate hides all of them first.
    PageControl1->setTabVisible(tab, true);
    PageControl1->setCurrentIndex(tab);
}

void TfrmLevel3::fillAttachments(const Level3Attachments& attachments)
{
    Attach1->clear();
    // The entries keep their order, so an item's index is what Attach1Click turns into a band.
    for (const Level3Attachment& a : attachments.entries)
        Attach1->addItem(a.icon(), a.name);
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
    // Timer1 blinks DASInfoButton only while DAS info is enabled.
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
    // At most one entry matches the load's page; Level3Page::None shows no tab.
    for (const auto& [page, tab] : pages) {
        if (m_load.display.page == page)
            showPage(tab);
    }
    if (m_load.outcome != Level3Loader::Outcome::Shown)
        return;

    switch (m_load.display.page) {
    case Level3Page::RichText:
        showRichText(std::move(m_load.richText), true);
        break;
    case Level3Page::SheetGrids:
        // Sheets fill the grids from the first onwards; the tabs left over stay hidden from
        // clearSheets.
        XLSSheets->setCurrentIndex(0);
        for (int i = 0; i < m_load.sheets.size(); ++i) {
            showSheet(static_cast<QTableView*>(XLSSheets->widget(i)), m_load.sheets.at(i));
            XLSSheets->setTabVisible(i, true);
        }
        break;
    case Level3Page::SheetWithin:
        for (const SpreadsheetSheet& sheet : std::as_const(m_load.sheets)) {
            // Each sheet gets a new, unnamed grid and gives its own name to the tab.
            QTableView* grid = sheetGrid(XLSWorkbook, QString());
            showSheet(grid, sheet);
            XLSWorkbook->addTab(grid, sheet.name);
        }
        break;
    // An invalid drawing turns the outcome into ContentFailed, which recordView in finishLoad then
    // receives.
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

void TfrmLevel3::showRichText(std::unique_ptr<QTextDocument> doc, bool whole)
{
    QTextDocument* previous = RichViewEditL3->document();
    // samePlace is true only while the editor holds a first part, so the whole text takes over
    // that part's scroll place and caret.
    const bool samePlace = m_showingFirstPart;
    const int scrolled = RichViewEditL3->verticalScrollBar()->value();
    const int caret = RichViewEditL3->textCursor().position();
    // characterCount counts the final paragraph separator too.
    const int partLength = previous->characterCount();
    // The editor frees only the document it made itself; one that a load
    // gave it is freed here when the next one comes.
    const bool loadedBefore = previous->parent() == RichViewEditL3;
    // Parenting the new document to the editor marks it as load-given for the next call.
    doc->setParent(RichViewEditL3);
    RichViewEditL3->setDocument(doc.release());
    if (loadedBefore)
        delete previous;
    m_showingFirstPart = !whole;
    // A first part is only looked at: what is typed there would be lost.
    const bool readOnly = Level3Document.ReadOnly || !whole;
    RichViewEditL3->setReadOnly(readOnly);
    // Read-only keeps link clicks and selection through TextBrowserInteraction; the editing flags
    // add mouse links, so hyperlinks still jump while editing.
    RichViewEditL3->setTextInteractionFlags(readOnly ? Qt::TextBrowserInteraction
                                                     : Qt::TextEditorInteraction | Qt::LinksAccessibleByMouse);
    if (samePlace) {
        // The whole text begins with the part, laid out alike: lay out as much
        // of it as the part held, so that the scroll bar reaches as far.
        QTextDocument* text = RichViewEditL3->document();
        // Asking for the rectangle of the block at partLength forces the layout up to that point.
        text->documentLayout()->blockBoundingRect(text->findBlock(partLength));
        QTextCursor cursor(text);
        // Example: a caret at 4200 stays at 4200 in a longer text; in a text of 3000 characters it
        // moves to 2999, the last valid position.
        cursor.setPosition(qMin(caret, text->characterCount() - 1));
        RichViewEditL3->setTextCursor(cursor);
        RichViewEditL3->verticalScrollBar()->setValue(scrolled);
    }
}

void TfrmLevel3::clearSheets()
{
    // "Sheet 1" stays as the first page; the others show only what a load fills.
    for (int i = 0; i < XLSSheets->count(); ++i) {
        // The grids are emptied with an empty sheet rather than removed, since every load reuses
        // them.
        showSheet(static_cast<QTableView*>(XLSSheets->widget(i)), SpreadsheetSheet());
        XLSSheets->setTabVisible(i, i == 0);
    }
    while (XLSWorkbook->count() > 0) {
        QWidget* page = XLSWorkbook->widget(0);
        XLSWorkbook->removeTab(0);
        // The page is deleted only after its tab is removed, so the tab widget never holds a freed
        // page.
        delete page;
    }
}

void TfrmLevel3::Image4Click()
{
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // openSpreadsheetOutside fills error when it returns false.
    const bool opened = m_loader.openSpreadsheetOutside(&error);
    QApplication::restoreOverrideCursor();
    if (!opened)
        MessageBox::error(this, QStringLiteral("The spreadsheet could not be opened: %1").arg(error));
}

// ---- Font boxes ---------------------------------------------------------------------

void TfrmLevel3::buildFontBoxes()
{
    // Hidden, as on the original screen; they follow the style at the caret.
    cmbFont = new QFontComboBox(this);
    cmbFont->setObjectName(QStringLiteral("cmbFont"));
    cmbFontSize = new QComboBox(this);
    cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
    cmbFontSize->setEditable(true);
    // The size box lists the standard point sizes but is editable, so its text is checked when
    // used.
    for (int size : QFontDatabase::standardSizes())
        cmbFontSize->addItem(QString::number(size));
    cmbFont->hide();
    cmbFontSize->hide();
    connect(RichViewEditL3, &QTextEdit::currentCharFormatChanged, this, &TfrmLevel3::RichViewEditL3CurTextStyleChanged);
    connect(cmbFont, &QComboBox::textActivated, this, [this](const QString& family) {
        // A family not in the list beeps and changes nothing.
        if (cmbFont->findText(family) < 0) {
            QApplication::beep();
            return;
        }
        QTextCharFormat format;
        format.setFontFamilies({family});
        RichViewEditL3->mergeCurrentCharFormat(format);
    });
    connect(cmbFontSize, &QComboBox::textActivated, this, [this](const QString& text) {
        bool number = false;
        const double size = text.toDouble(&number);
        // Example: "10.5" sets 10.5 points, while "abc", "0" or "-2" beeps.
        if (!number || size <= 0) {
            QApplication::beep();
            return;
        }
        QTextCharFormat format;
        format.setFontPointSize(size);
        RichViewEditL3->mergeCurrentCharFormat(format);
    });
}

void TfrmLevel3::RichViewEditL3CurTextStyleChanged()
{
    const QFont font = RichViewEditL3->currentCharFormat().font();
    // The blockers keep the boxes' own signals quiet while they follow the caret, so following the
    // caret never changes the text.
    const QSignalBlocker a(cmbFont);
    const QSignalBlocker b(cmbFontSize);
    cmbFont->setCurrentFont(font);
    // pointSize is -1 for a font sized in pixels, and the box then shows "-1".
    cmbFontSize->setCurrentText(QString::number(font.pointSize()));
}

// ---- Close ------------------------------------------------------------------------------

QString TfrmLevel3::workFile(const QString& name) const
{
    return QDir(m_loader.workFolder()).filePath(name);
}

void TfrmLevel3::ExitButtonClick()
{
    // "Close Me" acknowledges the reading of the document shown: the user's unread row goes.
    try {
        Level3Actions::DeleteUnreadRow(m_shownKey, CurrentUserID);
    } catch (const DatabaseError&) {
        // A failed update only tells the user, and the window still closes.
        MessageBox::error(this, QStringLiteral("Error updating Latest table"));
    }
    // The working copies go before the close, and the legacy spreadsheet copy goes after it.
    m_loader.removeWorkingCopies();
    close();
    QFile::remove(workFile(WorkingCopy::LegacySpreadsheet));
}

void TfrmLevel3::closeEvent(QCloseEvent* event)
{
    // Every way of closing ends here, whether the close box, Esc or Close Me: the blink stops and
    // the find dialog goes with the window.
    Timer1->stop();
    FindDialog1->hide();
    // A text still being read is not shown, nor its view recorded.
    m_reading.reset();
    // After Close Me the copies are already gone; every other close relies on this call.
    m_loader.removeWorkingCopies();
    TfrmJBase::closeEvent(event);
}

bool TfrmLevel3::blockedByRequestLink()
{
    // The message box appears each time a guarded action is refused.
    if (!GafFromRequestLink)
        return false;
    MessageBox::information(this, Level3Actions::RequestLinkBlockText);
    return true;
}

// ---- Print and Save as PDF ------------------------------------------------------------

bool TfrmLevel3::printTexts(PrintTexts* texts)
{
    // Each header line comes from the document's own header and the global one, through
    // HeaderLine.
    texts->hdr1 = Level3Actions::HeaderLine(Level3Document.Hdr1, GlobalParms->Hdr1);
    texts->hdr2 = Level3Actions::HeaderLine(Level3Document.Hdr2, GlobalParms->Hdr2);
    // Both dates must convert; the first that does not stops the step with its refusal and leaves
    // texts half filled.
    for (auto [stored, out] : {std::pair{&Level3Document.EffDate, &texts->effDate},
                               std::pair{&Level3Document.RevDate, &texts->revDate}}) {
        const std::optional<QString> text = Level3Actions::DateText(*stored);
        if (!text) {
            MessageBox::error(this, Level3Actions::DateRefusal(*stored));
            return false;
        }
        *out = *text;
    }
    return true;
}

bool TfrmLevel3::saveEditorTo(const QString& fileName)
{
    QFile file(fileName);
    // The open, the write of what RichText::write gives and the flush must all succeed; any
    // failure gives the same message.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(RichText::write(RichViewEditL3->document())) >= 0
        && file.flush())
        return true;
    MessageBox::error(this, QStringLiteral("The document could not be written to %1.").arg(fileName));
    return false;
}

void TfrmLevel3::PrintButtonClick()
{
    PrintTexts texts;
    // The dates are checked before the print level, so a bad date is reported even to a user who
    // may not print.
    if (!printTexts(&texts))
        return;
    if (!Level3Actions::MayPrint(GlobalParms->PrSecLvl, CurrentSecLvl)) {
        MessageBox::error(this, Level3Actions::NotAuthorisedToPrint);
        return;
    }
    // The activations between and after the dialogs of this print do not reload.
    const ReturnActivation::OutsideStep step(m_activation, SkipNextActivate);
    // A refused load prints nothing, and all three spreadsheet pages print the spreadsheet.
    switch (m_load.outcome == Level3Loader::Outcome::Refused ? Level3Page::None : m_load.display.page) {
    case Level3Page::Drawing:
        printDrawing();
        break;
    case Level3Page::RichText:
        printRichText(texts);
        break;
    case Level3Page::SheetGrids:
    case Level3Page::SheetWithin:
    case Level3Page::SheetOutside:
        printSpreadsheet(texts);
        break;
    case Level3Page::None:
        break;
    }
}

void TfrmLevel3::printDrawing()
{
    const QRectF extents = sgPaintBox->drawing().extents();
    // An empty drawing, or one with zero width or height, has no area to map onto the page.
    if (sgPaintBox->drawing().isEmpty() || extents.width() <= 0 || extents.height() <= 0) {
        MessageBox::error(this, QStringLiteral("This drawing has no extents; there is nothing to print."));
        return;
    }
    Printer::PageSetup setup;
    setup.documentName = Level3Document.FullKey;
    setup.orientation = Level3Actions::DrawingOrientation(extents);
    // With no margins, FitDrawing gets the whole device page.
    setup.marginsMm = QMarginsF(0, 0, 0, 0);
    const std::unique_ptr<QPrinter> printer = Printer::Choose(this, setup);
    // Without a printer there is no print.
    if (!printer)
        return;
    QPainter painter;
    if (!painter.begin(printer.get())) {
        MessageBox::error(this, QStringLiteral("The printer could not be started."));
        return;
    }
    const QRect target = Level3Actions::FitDrawing(printer->pageRect(QPrinter::DevicePixel).size().toSize(),
                                                   extents.size());
    // The part of the scene inside extents is rendered into target on the page.
    sgPaintBox->drawing().scene()->render(&painter, target, extents);
    Printer::End(painter, *printer);
}

void TfrmLevel3::printRichText(const PrintTexts& texts)
{
    // The print form reads the editor's current text from this file, so what the editor shows is
    // what is printed.
    const QString rvf = workFile(WorkingCopy::RichText);
    if (!saveEditorTo(rvf))
        return;
    const TLevel3Document& doc = Level3Document;
    Level3PrintForm& form = Level3PrintForm::ForOrientation(doc.Orientation);
    int copies = 1;
    try {
        if (Level3Actions::AsksForCopies(doc.FullKey))
            copies = TfrmPrintNoCopies::Ask();
        // ResetAll comes before PrepareReport for the form of this orientation.
        Level3PrintForm::ResetAll();
        form.PrepareReport(doc.Title, QString::number(doc.RevNo), texts.hdr1, texts.hdr2, doc.FullKey, texts.effDate,
                           texts.revDate, doc.PrepBy, doc.AppBy, doc.Orientation);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, QStringLiteral("The document could not be prepared for printing:\n") + e.message());
        return;
    }
    if (!form.LoadDocument(rvf)) {
        MessageBox::error(this, QStringLiteral("Error Loading document"));
        return;
    }
    form.PrepareWithoutOutput();

    const Printer::PageSetup setup = form.PageSetup();
    // Without PromptPrint no question is asked, and the print goes to the preview.
    const bool direct = GlobalParms->PromptPrint
        && MessageBox::confirmation(this, QStringLiteral("Do you want to print Directly?")) == MessageBox::Yes;
    // The further copies' printers, made from the one the first copy used.
    std::vector<std::unique_ptr<QPrinter>> further;
    // The file of each copy printed, empty for a printer.
    QStringList files;
    const Printer::PaintRoutine paint = [&](QPrinter& printer, Printer::Target target) {
        const bool done = form.Paint(printer, target);
        // Only the first paint to output, never a preview paint, records its file and makes the
        // printers for copies 2 up to copies; a later output paint finds files filled. Example:
        // with 3 copies it adds two printers.
        if (done && target == Printer::Target::Output && files.isEmpty()) {
            files << Printer::OutputFile(printer);
            for (int copy = 2; copy <= copies; ++copy)
                further.push_back(Printer::Again(printer, copy));
        }
        return done;
    };
    bool audit = true;
    if (direct) {
        QString error;
        const std::unique_ptr<QPrinter> printer = Printer::Default(setup, &error);
        if (!printer) {
            MessageBox::error(this, error);
            return;
        }
        // A direct print is audited only when its paint succeeded, while a preview is always
        // audited.
        audit = paint(*printer, Printer::Target::Output);
    } else {
        Printer::Preview(this, QStringLiteral("Juva Procedure Print"), setup, paint);
    }
    try {
        if (audit)
            WriteSystemAudit(QStringLiteral("JReadV4"), QStringLiteral("Lvl3"),
                             Level3Actions::PrintAuditText(form.form(), !direct),
                             QStringLiteral("FullKey: ") + doc.FullKey);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.message());
    }
    // Further copies only after the first really went to a printer.
    for (const std::unique_ptr<QPrinter>& printer : further) {
        // The loop stops at the first copy whose printer is missing or whose paint fails, or once
        // the form reports nothing printed.
        if (!printer || !form.Printed() || !form.Paint(*printer, Printer::Target::Output))
            break;
        files << Printer::OutputFile(*printer);
    }
    // Printers that are not files give empty names, which are dropped; the box lists the files
    // only when there are two or more, as for three copies written to files.
    files.removeAll(QString());
    if (files.size() > 1)
        MessageBox::information(this, QStringLiteral("Printing is now completed. The %1 copies were written to "
                                                     "these files:\n%2")
                                          .arg(files.size())
                                          .arg(files.join(QLatin1Char('\n'))));
}

void TfrmLevel3::printSpreadsheet(const PrintTexts& texts)
{
    if (MessageBox::confirmation(this, QStringLiteral("MS-Excel will be opened to Print this document to the Default "
                                                      "Printer.\n\rPlease wait until MS-Excel closes before you "
                                                      "continue.\n\rDo you still want to Print?"))
        != MessageBox::Yes)
        return;
    const TLevel3Document& doc = Level3Document;
    QString error;
    // The default printer gets the page setup built from the document and the global parameters.
    const std::unique_ptr<QPrinter> printer =
        Printer::Default(Level3Actions::SpreadsheetPageSetup(doc, *GlobalParms), &error);
    if (!printer) {
        MessageBox::error(this, error);
        return;
    }
    // A failed cover-page print returns without the completion message.
    if (!Common::PrintWithCoverPage(*printer, workFile(WorkingCopy::Spreadsheet), doc.Title, doc.FullKey, texts.hdr1,
                                    texts.hdr2, doc.RevNo, texts.revDate, doc.PrepBy, doc.AppBy))
        return;
    MessageBox::information(this, QStringLiteral("Printing is now completed."));
    // Panel1 is the top panel from buildTopPanel.
    findChild<QWidget*>(QStringLiteral("Panel1"))->setFocus();
}

void TfrmLevel3::PrintAsPDFButtonClick()
{
    // The checks run in order: request link, dates, print level, page type, file name. Each one
    // stops the save with its own message, except a cancelled file dialog, which stops it
    // silently.
    if (blockedByRequestLink())
        return;
    PrintTexts texts;
    if (!printTexts(&texts))
        return;
    if (!Level3Actions::MayPrint(GlobalParms->PrSecLvl, CurrentSecLvl)) {
        MessageBox::error(this, Level3Actions::NotAuthorisedToSavePdf);
        return;
    }
    // Only the rich-text editor is rendered: any other document would give an
    // empty page under a header, and take a copy number for it.
    if (m_load.outcome == Level3Loader::Outcome::Refused || m_load.display.page != Level3Page::RichText) {
        MessageBox::information(this, QStringLiteral("Only rich-text documents can be saved as PDF."));
        return;
    }
    const TLevel3Document& doc = Level3Document;
    const QString pdf = FileDialog::getSaveFileName(this, QStringLiteral("Save as PDF"),
                                                    doc.FullKey + QStringLiteral(".PDF"),
                                                    QStringLiteral("PDF files (*.pdf *.PDF)"));
    if (pdf.isEmpty())
        return;
    const QString rvf = workFile(WorkingCopy::RichText);
    // The PDF is made from the saved working copy of the editor.
    if (!saveEditorTo(rvf))
        return;
    try {
        JCommon::SaveLevel3AsPDF(doc.Title, QString::number(doc.RevNo), texts.hdr1, texts.hdr2, doc.FullKey,
                                 texts.revDate, doc.PrepBy, doc.AppBy, doc.Orientation, rvf, pdf);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.message());
    }
}

// ---- Joins to other windows --------------------------------------------------------

void TfrmLevel3::EmailButtonClick()
{
    // Each join is handed the window and a name for it; only sbFormsOnlineClick uses CallJoin's
    // result.
    if (!blockedByRequestLink())
        CallJoin(Level3Joins::Get().Email, this, QStringLiteral("E-mail"), *this);
}

void TfrmLevel3::DASButtonClick()
{
    if (!blockedByRequestLink())
        CallJoin(Level3Joins::Get().DAS, this, QStringLiteral("Change Request"), *this);
}

void TfrmLevel3::HdrClick()
{
    CallJoin(Level3Joins::Get().Headers, this, QStringLiteral("Headers"), *this);
}

void TfrmLevel3::AssocClick()
{
    CallJoin(Level3Joins::Get().Associations, this, QStringLiteral("Associations"), *this);
}

void TfrmLevel3::DASInfoButtonClick()
{
    if (!blockedByRequestLink())
        CallJoin(Level3Joins::Get().DASInfo, this, QStringLiteral("DAS Info"), *this);
}

void TfrmLevel3::ShowFrequencies()
{
    if (!frmFreq)
        frmFreq = new TfrmFreq;
    if (ModalWindow::BringBackRunning(*frmFreq))
        return;
    // The document is set before each run; a window that is only brought back keeps the document
    // it had.
    frmFreq->SetDocument(Level3Document.FullKey, Level3Document.Title);
    ModalWindow::Run(*frmFreq);
}

void TfrmLevel3::sbFormsOnlineClick()
{
    // Only a join that reports success rechecks the campaign, and with it the button.
    if (CallJoin(Level3Joins::Get().FormsOnline, this, QStringLiteral("Forms Online"), *this))
        CheckFormsOnline();
}

void TfrmLevel3::CheckFormsOnline()
{
    try {
        FormsOnlineCampaignID = Level3Loader::formsOnlineCampaign(CurrentDocKey);
    } catch (const DatabaseError& e) {
        // A failed check hides the button by way of -1.
        FormsOnlineCampaignID = -1;
        MessageBox::error(this, e.message());
    }
    sbFormsOnline->setVisible(FormsOnlineCampaignID >= 0);
}

// ---- Attachments and links ---------------------------------------------------------

void TfrmLevel3::Attach1Click(int index)
{
    // A negative index names no entry.
    if (index < 0)
        return;
    const QString name = Attach1->itemText(index);
    // BandOf turns the index, with the four Max counts, into one of the four bands; when there is
    // no band, the invalid-index message is shown.
    const std::optional<Level3Attachment::Band> band = Level3Actions::BandOf(index, MaxImage, MaxLink, MaxFlow, MaxOle);
    if (!band) {
        MessageBox::error(this, Level3Actions::InvalidIndexText(index, MaxImage, MaxLink, MaxFlow, MaxOle));
        return;
    }
    switch (*band) {
    case Level3Attachment::Image:
        followImage(name);
        break;
    case Level3Attachment::DocumentLink:
        followDocumentLink(name);
        break;
    case Level3Attachment::GafLink:
        followGafLink(name);
        break;
    case Level3Attachment::ExternalFile:
        // This is the same external-file step that a tag takes, with a message naming V4.
        followExternalFile(name, QStringLiteral(" Error getting J_OLE_V4"));
        break;
    }
}

void TfrmLevel3::RichViewEditL3Jump(const QString& tag)
{
    // A tag may give several targets, and each is followed in turn.
    for (const auto& [band, name] : Level3Actions::TagTargets(tag)) {
        switch (band) {
        case Level3Attachment::DocumentLink:
            followDocumentLink(name);
            break;
        case Level3Attachment::Image:
            followImage(name);
            break;
        case Level3Attachment::GafLink:
            followGafLink(name);
            break;
        case Level3Attachment::ExternalFile:
            followExternalFile(name, QStringLiteral(" Error getting J_OLE"));
            break;
        }
    }
}

void TfrmLevel3::followImage(const QString& name)
{
    // ImageName is the shared name that TfrmImage::FormActivate reads, together with
    // CurrentDocKey, to find the row.
    ImageName = name;
    CallJoin(Level3Joins::Get().Image, this, QStringLiteral("Image"), *this);
}

void TfrmLevel3::followDocumentLink(const QString& name)
{
    // A link that cannot be read, or has no row, leaves the viewer on the
    // document it shows; its message is no return.
    const ReturnActivation::OwnWork work(m_activation);
    QString target;
    try {
        target = Level3Actions::DocumentLinkTarget(CurrentDocKey, name);
    } catch (const DatabaseError&) {
    }
    // A database error also ends here, as an empty target.
    if (target.isEmpty()) {
        MessageBox::error(this, QStringLiteral(" Error getting J_LINK"));
        return;
    }
    // The return key is kept from the first link only: after A to B to C, Return goes back to A.
    if (!Level3LinkFollowed) {
        Level3ReturnKey = CurrentDocKey;
        Level3LinkFollowed = true;
    }
    CurrentDocKey = target;
    // fnRet stays visible until fnRetClick hides it.
    fnRet->show();
    FormActivate();
}

void TfrmLevel3::followGafLink(const QString& name)
{
    Level3ReturnKey = CurrentDocKey;
    QString gafKey;
    try {
        gafKey = Level3Actions::GafLinkTarget(CurrentDocKey, name);
    } catch (const DatabaseError&) {
        MessageBox::error(this, QStringLiteral(" Error getting J_LINK"));
        return;
    }
    try {
        // The flow title is read and its value dropped; only a database error counts, and it stops
        // the step with its message.
        Level3Actions::FlowTitle(gafKey);
    } catch (const DatabaseError&) {
        MessageBox::error(this, QStringLiteral(" Error getting J_FLOW"));
        return;
    }
    // A link without its row opens nothing (no GAF of an earlier link).
    if (gafKey.isEmpty())
        return;
    CurrentGafKey = gafKey;
    // The GAF opened comes to the front and this window steps aside until it
    // closes; one that does not open leaves this window where it is.
    if (GlobalParms->AsteriskValues.IsAllowed(CurrentGafKey.left(3))) {
        if (MessageHandler)
            MessageHandler->SendMessage(this, GafCommand::OpenFromViewer, this, -1, CurrentGafKey);
    } else {
        MessageBox::information(this, MainToolbar::OnlyMqxGafs);
    }
    // CurrentDocKey is set back to the key saved at the start, whatever the GAF opening did with
    // it.
    CurrentDocKey = Level3ReturnKey;
}

void TfrmLevel3::followExternalFile(const QString& name, const QString& failureText)
{
    Level3ReturnKey = CurrentDocKey;
    std::optional<Level3Actions::ExternalLink> link;
    try {
        link = Level3Actions::ReadExternalLink(CurrentDocKey, name);
    } catch (const DatabaseError&) {
        MessageBox::error(this, failureText);
        return;
    }
    // When there is no link row, nothing opens and no message is shown.
    if (link)
        Level3Actions::OpenExternalLink(this, *link);
}

void TfrmLevel3::fnRetClick()
{
    CurrentDocKey = Level3ReturnKey;
    fnRet->hide();
    // Clearing the flag lets the next link store a new return key.
    Level3LinkFollowed = false;
    FormActivate();
}

// ---- Next, Previous, Search, blink -----------------------------------------------

void TfrmLevel3::NextClick()
{
    moveToNeighbour(true);
}

void TfrmLevel3::PrevClick()
{
    moveToNeighbour(false);
}

void TfrmLevel3::moveToNeighbour(bool next)
{
    if (blockedByRequestLink())
        return;
    // The move is a load: its message ("last document") is no return.
    const ReturnActivation::OwnWork work(m_activation);
    // Both buttons are off during the read; enableNeighbours turns them back on unless the window
    // keeps to one document or the load was refused.
    Prev->setEnabled(false);
    Next->setEnabled(false);
    QString key;
    bool failed = false;
    try {
        key = Level3Actions::NeighbourKey(Level3Document, next);
    } catch (const DatabaseError&) {
        failed = true;
    }
    enableNeighbours();
    if (failed) {
        MessageBox::error(this, QStringLiteral("Error reading J_PROC_V4"));
    } else if (key.isEmpty()) {
        // An empty key means there is no neighbour on that side.
        MessageBox::information(this, next ? QStringLiteral("This appears to be the last document under this Workflow")
                                           : QStringLiteral("This appears to be the first document under this Workflow"));
    } else {
        CurrentDocKey = key;
        FormActivate();
    }
}

void TfrmLevel3::KeepToOneDocument()
{
    // From here on, Previous and Next stay off for this window; nothing turns the flag back.
    m_oneDocument = true;
    enableNeighbours();
}

void TfrmLevel3::enableNeighbours()
{
    const bool on = !m_oneDocument && m_load.outcome != Level3Loader::Outcome::Refused;
    Prev->setEnabled(on);
    Next->setEnabled(on);
}

void TfrmLevel3::SearchClick()
{
    if (blockedByRequestLink())
        return;
    // Only documents of file type RTF are searched; for any other, the click does nothing.
    if (Level3Document.TheFileType != QLatin1String("RTF"))
        return;
    // Search Next is enabled only after a first search, and each load disables it again.
    SearchContinue->setEnabled(true);
    FindDialog1->show();
    FindDialog1->raise();
}

void TfrmLevel3::FindDialog1Find()
{
    // The search starts at the editor's cursor, and the match becomes the selection, so the next
    // search starts past it.
    const QTextCursor found =
        RichViewEditL3->document()->find(FindDialog1->FindText(), RichViewEditL3->textCursor(), FindDialog1->Options());
    // An empty search text gives the same warning.
    if (found.isNull() || FindDialog1->FindText().isEmpty()) {
        MessageBox::show(this, MessageBox::Warning, QStringLiteral("Search complete"), QStringLiteral("Can't find"),
                         MessageBox::OkOnly);
        return;
    }
    RichViewEditL3->setTextCursor(found);
}

void TfrmLevel3::Timer1Timer()
{
    const bool wasSet = DASInfoBlink;
    // The flag flips every 750 ms, so the icon alternates between warning and information while
    // the timer runs.
    DASInfoBlink = !DASInfoBlink;
    DASInfoButton->setIcon(QIcon::fromTheme(wasSet ? QStringLiteral("dialog-warning")
                                                   : QStringLiteral("dialog-information")));
}
