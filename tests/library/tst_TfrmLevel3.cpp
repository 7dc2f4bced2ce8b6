/*
 * Tests the procedure viewer TfrmLevel3 against fixture rows. Each test seeds a 5-by-5 structure
 * and document rows, sets CurrentDocKey, and loads through FormActivate, either directly, via
 * open(), or by giving the window focus. It then checks widgets, messages recorded by
 * MessageBox::takeShown, paths recorded by ShellOpener, and audit rows, one per recorded view.
 * Texts longer than Level3Loader::ReadInPlaceLimit are read on a worker, so those tests see the
 * Reading outcome first and wait with QTRY macros or the global thread pool.
 */
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTableView>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QThreadPool>
#include <QToolButton>
#include <QtTest>

#include "Level3Fixture.h"
#include "platform/XlsxWriter.h"
#include "core/Branding.h"
#include "library/TfrmLevel3.h"
#include "platform/DrawingView.h"
#include "platform/MessageBox.h"
#include "platform/WorkFolder.h"
#include "platform/ShellOpener.h"
#include "platform/SpreadsheetModel.h"
#include "support/LongRtf.h"

using namespace Level3Fixture;

namespace {
const QByteArray rtf = QByteArrayLiteral("{\\rtf1\\ansi {\\fonttbl{\\f0 Arial;}} Procedure text\\par}");
// An RTF hyperlink field whose target "***GAF***Main" must become an anchor on "Main screen".
const QByteArray rtfWithLink = QByteArrayLiteral(
    "{\\rtf1\\ansi {\\fonttbl{\\f0 Arial;}} See {\\field{\\*\\fldinst HYPERLINK \"***GAF***Main\"}"
    "{\\fldrslt Main screen}} now.\\par}");

// Builds a minimal DXF as one group code or value per line: an ENTITIES section with a single LINE
// from (0,0) to (100,50). This gives the drawing an extents width of 100.
QByteArray dxf()
{
    const QStringList pairs = {"0", "SECTION", "2", "ENTITIES", "0", "LINE", "8", "0", "10", "0", "20", "0", "11",
                               "100", "21", "50", "0", "ENDSEC", "0", "EOF"};
    return pairs.join(QLatin1Char('\n')).toUtf8() + '\n';
}

// Sheets are named "Tab 1", "Tab 2" and so on, each with "cell of i" in the first cell. rows adds
// "row 2" up to "row N" below it, so rows 200 gives a grid tall enough to scroll.
QByteArray workbook(int sheets, int rows = 1)
{
    XlsxWriter book;
    for (int i = 1; i <= sheets; ++i) {
        const int sheet = book.addSheet(QStringLiteral("Tab %1").arg(i));
        book.setText(sheet, 0, 0, QStringLiteral("cell of %1").arg(i));
        for (int row = 1; row < rows; ++row)
            book.setText(sheet, row, 0, QStringLiteral("row %1").arg(row + 1));
    }
    return book.toByteArray();
}

// Only tabs marked visible count, because the viewer hides pages and sheet tabs it does not use
// rather than removing them.
QStringList visibleTabs(const QTabWidget* tabs)
{
    QStringList names;
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->isTabVisible(i))
            names.append(tabs->tabText(i));
    }
    return names;
}

// The same filter applied to the viewer's PageControl1 pages.
QStringList visiblePages(const TfrmLevel3& w)
{
    QStringList pages;
    for (int i = 0; i < w.PageControl1->count(); ++i) {
        if (w.PageControl1->isTabVisible(i))
            pages.append(w.PageControl1->tabText(i));
    }
    return pages;
}
} // namespace

// Shares one TestDatabase and one work folder across all tests; init resets the rows and the
// recorded messages and openings before each test.
class TestTfrmLevel3 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showsTheDocumentWithItsButtons();
    void refusedLoadShowsNothingOfThePreviousDocument();
    void reloadsWhenAnotherWindowOfTheProgramGivesBackTheFocus();
    void richText();
    void copyingOutNeedsUSESELECT();
    void eachLoadReplacesTheTextDocument();
    void captionFollowsTheBranding_data();
    void captionFollowsTheBranding();
    void damagedRichText();
    void longTextIsReadAsideWhileTheWindowScrolls();
    void damagedLongText();
    void scrollBarShowsTheTopAtTheTop_data();
    void scrollBarShowsTheTopAtTheTop();
    void viewerNeverShownReadsALongTextDuringTheLoad();
    void leavingALongTextWhileItIsReadDropsIt_data();
    void leavingALongTextWhileItIsReadDropsIt();
    void spreadsheetGrids();
    void spreadsheetWithin();
    void spreadsheetOutside();
    void drawing();
    void dwgDrawingIsOfferedOutside();
    void documentWithoutPage();

private:
    // Loads document 1 of the given type in a viewer.
    std::unique_ptr<TfrmLevel3> open(const QString& type, const QByteArray& file, const QVariantHash& overrides = {});
    // A viewer on the screen and active, whose activation loaded nothing.
    static std::unique_ptr<TfrmLevel3> shownWithoutLoad();

    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_temp;
};

void TestTfrmLevel3::initTestCase()
{
    // Message boxes are recorded instead of shown, and shell openings are recorded instead of run,
    // for the whole case.
    MessageBox::setTestMode(true);
    ShellOpener::setRecording(true);
    // The work folder in the temporary directory is where the viewer writes HEPROC files, which
    // spreadsheetOutside and documentWithoutPage look for.
    QVERIFY(WorkFolder::create({m_temp.path()}));
    m_db = std::make_unique<TestDatabase>();
}

void TestTfrmLevel3::init()
{
    // Every test starts with EmailSecLvl 5. Tests that need more settings call setUp again with
    // the full list, as longTextIsReadAsideWhileTheWindowScrolls does.
    setUp(*m_db, {{QStringLiteral("EmailSecLvl"), 5}});
    emptyTables(*m_db);
    insertStructure(5, 5);
    // Records left over from an earlier test are dropped, so each test's takeShown and
    // takeRecorded see only its own.
    MessageBox::takeShown();
    ShellOpener::takeRecorded();
}

// Inserts document 1 and loads it by calling FormActivate on a viewer that is never shown. A test
// that opens a second document first empties the tables and re-inserts the structure, as richText
// does.
std::unique_ptr<TfrmLevel3> TestTfrmLevel3::open(const QString& type, const QByteArray& file, const QVariantHash& overrides)
{
    insertDocument(1, type, file, overrides);
    CurrentDocKey = keyFor(1);
    auto w = std::make_unique<TfrmLevel3>();
    w->resize(1000, 700);
    w->FormActivate();
    return w;
}

// SkipNextActivate is set before showing, so the activation that the show causes loads nothing. It
// is cleared afterwards, so the test's own FormActivate loads. QVERIFY cannot be used in a
// function returning a value, hence qFatal.
std::unique_ptr<TfrmLevel3> TestTfrmLevel3::shownWithoutLoad()
{
    auto w = std::make_unique<TfrmLevel3>();
    w->resize(1000, 700);
    w->SkipNextActivate = true;
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get()))
        qFatal("the viewer was not activated");
    w->SkipNextActivate = false;
    return w;
}

void TestTfrmLevel3::cleanup()
{
    CurrentDocKey.clear();
}

void TestTfrmLevel3::showsTheDocumentWithItsButtons()
{
    // The J_IMB row gives the document one attachment, "Plan", which must fill Attach1.
    insertDocument(1, QStringLiteral("RTF"), rtf);
    insertCentral(QStringLiteral("J_IMB"), {{QStringLiteral("ImKey"), keyFor(1)}, {QStringLiteral("ImName"), QStringLiteral("Plan")}});
    // Trailing spaces on the key must be trimmed by the load, as the next check shows.
    CurrentDocKey = keyFor(1) + QStringLiteral("   ");
    TfrmLevel3 w;
    w.FormActivate();
    QCOMPARE(CurrentDocKey, keyFor(1));
    QCOMPARE(w.windowTitle(), QStringLiteral("JUVA Level 3: Procedural Data   This RefNo: ") + keyFor(1));
    QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("dfTitle"))->text(), QStringLiteral("Document 1"));
    QCOMPARE(visiblePages(w), QStringList{QStringLiteral("RTF")});
    QVERIFY(w.findChild<QToolButton*>(QStringLiteral("PrintButton"))->isEnabled());
    QVERIFY(w.findChild<QToolButton*>(QStringLiteral("EmailButton"))->isEnabled());
    QVERIFY(w.findChild<QToolButton*>(QStringLiteral("PrintAsPDFButton"))->isEnabled());
    QVERIFY(!w.findChild<QToolButton*>(QStringLiteral("DASButton"))->isHidden());
    QVERIFY(!w.findChild<QToolButton*>(QStringLiteral("DASInfoButton"))->isEnabled());
    QVERIFY(w.findChild<QToolButton*>(QStringLiteral("sbFormsOnline"))->isHidden());
    auto* attach = w.findChild<QComboBox*>(QStringLiteral("Attach1"));
    QVERIFY(attach->isEnabled());
    QCOMPARE(attach->count(), 1);
    QCOMPARE(attach->itemText(0), QStringLiteral("Plan"));
    QVERIFY(MessageBox::takeShown().isEmpty());
}

void TestTfrmLevel3::refusedLoadShowsNothingOfThePreviousDocument()
{
    insertDocument(1, QStringLiteral("RTF"), rtf);
    insertCentral(QStringLiteral("J_IMB"), {{QStringLiteral("ImKey"), keyFor(1)}, {QStringLiteral("ImName"), QStringLiteral("Plan")}});
    CurrentDocKey = keyFor(1);
    TfrmLevel3 w;
    w.FormActivate();
    QCOMPARE(auditRows(), 1);

    // There is no row for document 2, so this load fails. The viewer must clear the title, pages,
    // text, buttons and attachments left from document 1, and must not add an audit row.
    CurrentDocKey = keyFor(2);
    w.FormActivate();
    const auto shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().kind, MessageBox::Error);
    QCOMPARE(shown.first().text, QStringLiteral("Fatal error retrieving J_PROC_V4 record"));
    QVERIFY(w.dfTitle->text().isEmpty());
    QVERIFY(visiblePages(w).isEmpty());
    QVERIFY(w.RichViewEditL3->document()->isEmpty());
    QVERIFY(!w.PrintButton->isEnabled());
    QVERIFY(!w.EmailButton->isEnabled());
    QVERIFY(!w.Attach1->isEnabled());
    QCOMPARE(w.Attach1->count(), 0);
    QCOMPARE(auditRows(), 1);
}

void TestTfrmLevel3::reloadsWhenAnotherWindowOfTheProgramGivesBackTheFocus()
{
    insertDocument(1, QStringLiteral("RTF"), rtf);
    CurrentDocKey = keyFor(1);
    TfrmLevel3 w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(auditRows(), 1);

    // Activates another window, hides it, and brings the viewer back. Each load the viewer
    // performs on regaining the focus adds one audit row.
    auto returnFrom = [&](QWidget* other) {
        other->show();
        other->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(other));
        other->hide();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    };

    // A TfrmJBase window counts as a return, so the count goes from 1 to 2.
    TfrmJBase detail;
    returnFrom(&detail);
    QCOMPARE(auditRows(), 2);

    // A modeless helper (as the find dialog) is no return.
    QDialog box;
    returnFrom(&box);
    QCOMPARE(auditRows(), 2);

    // While the viewer's own print runs, its mark keeps every return from
    // loading; once the print has cleared it, returns load again.
    w.SkipNextActivate = true;
    // Two returns while the mark is set leave the count at 2. The next return after clearing it
    // makes 3.
    returnFrom(&detail);
    returnFrom(&detail);
    QCOMPARE(auditRows(), 2);
    w.SkipNextActivate = false;
    returnFrom(&detail);
    QCOMPARE(auditRows(), 3);

    // A message box or another modal dialog is a return as well.
    QDialog modal;
    modal.setModal(true);
    returnFrom(&modal);
    QCOMPARE(auditRows(), 4);

    // Each showing starts with a load, whichever window was active before.
    w.hide();
    box.show();
    box.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(auditRows(), 5);
}

void TestTfrmLevel3::richText()
{
    // The fixture reads ChgCol3 0x0000FF as red, and only link fragments may take that colour.
    setUp(*m_db, {{QStringLiteral("ChgCol3"), 0x0000FF}}); // red
    const auto w = open(QStringLiteral("RTF"), rtfWithLink);
    QCOMPARE(visiblePages(*w), QStringList{QStringLiteral("RTF")});
    QTextEdit* editor = w->findChild<QTextEdit*>(QStringLiteral("RichViewEditL3"));
    QCOMPARE(editor->toPlainText().trimmed(), QStringLiteral("See Main screen now."));
    QVERIFY(editor->isReadOnly());
    bool sawLink = false;
    // Walks every fragment of the first block. The anchor must carry the field's target and the
    // red colour, and plain text must not be red.
    for (auto it = editor->document()->begin().begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        if (f.isAnchor()) {
            sawLink = true;
            QCOMPARE(f.anchorHref(), QStringLiteral("***GAF***Main"));
            QCOMPARE(f.foreground().color(), QColor(Qt::red));
        } else {
            QVERIFY(f.foreground().color() != QColor(Qt::red));
        }
    }
    QVERIFY(sawLink);
    QCOMPARE(auditRows(), 1);

    // ReadOnly 'N': the text can be changed on the screen.
    emptyTables(*m_db);
    insertStructure(5, 5);
    // With ReadOnly 'N' the editor accepts changes, against the read-only default of the first
    // load.
    const auto editable = open(QStringLiteral("RTF"), rtf, {{QStringLiteral("ReadOnly"), QStringLiteral("N")}});
    QVERIFY(!editable->RichViewEditL3->isReadOnly());
}

void TestTfrmLevel3::eachLoadReplacesTheTextDocument()
{
    const auto w = open(QStringLiteral("RTF"), rtf);
    // Counts QTextDocument children after the first load. Six more loads must leave the count
    // unchanged, so each load replaces the document instead of adding one.
    const qsizetype documents = w->findChildren<QTextDocument*>().size();
    for (int i = 0; i < 6; ++i)
        w->FormActivate();
    QCOMPARE(w->findChildren<QTextDocument*>().size(), documents);
    QCOMPARE(w->RichViewEditL3->toPlainText().trimmed(), QStringLiteral("Procedure text"));
}

void TestTfrmLevel3::captionFollowsTheBranding_data()
{
    QTest::addColumn<bool>("branding");
    QTest::addColumn<QString>("caption");
    QTest::newRow("designed") << false << "JUVA Level 3: Procedural Data   This RefNo: ";
    QTest::newRow("branded") << true << "ACME Level 3: Procedural Data   This RefNo: ";
}

void TestTfrmLevel3::captionFollowsTheBranding()
{
    QFETCH(bool, branding);
    QFETCH(QString, caption);
    // BrandingOn and BrandName are globals. They are reset before the comparison, because a
    // failing QCOMPARE returns at once and would leave them set for later tests.
    BrandingOn = branding;
    BrandName = QStringLiteral("ACME");
    const auto w = open(QStringLiteral("RTF"), rtf);
    BrandingOn = false;
    BrandName.clear();
    QCOMPARE(w->windowTitle(), caption + keyFor(1));
}

void TestTfrmLevel3::copyingOutNeedsUSESELECT()
{
    const auto w = open(QStringLiteral("RTF"), rtf, {{QStringLiteral("USESELECT"), QStringLiteral("N")}});
    QClipboard* clipboard = QApplication::clipboard();
    // The clipboard is seeded with "before". Reading it empty afterwards shows that the copy and
    // Ctrl+Insert replaced it with nothing instead of leaving it alone. With USESELECT 'N',
    // printing is disabled too.
    clipboard->setText(QStringLiteral("before"));
    w->RichViewEditL3->selectAll();
    w->RichViewEditL3->copy();
    QVERIFY(clipboard->text().isEmpty());
    QTest::keyClick(w->RichViewEditL3, Qt::Key_Insert, Qt::ControlModifier);
    QVERIFY(clipboard->text().isEmpty());
    QVERIFY(!w->PrintButton->isEnabled());

    emptyTables(*m_db);
    insertStructure(5, 5);
    // The default USESELECT allows the copy, so the same steps now put the text on the clipboard.
    const auto allowed = open(QStringLiteral("RTF"), rtf);
    allowed->RichViewEditL3->selectAll();
    allowed->RichViewEditL3->copy();
    QCOMPARE(clipboard->text().trimmed(), QStringLiteral("Procedure text"));
}

void TestTfrmLevel3::damagedRichText()
{
    // The first 20 bytes of the RTF cannot be parsed. The viewer reports it once, keeps the RTF
    // page and title, shows no text and records no view.
    const auto w = open(QStringLiteral("RTF"), rtf.left(20));
    const auto shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().text.startsWith(QStringLiteral("The document %1 cannot be shown: ").arg(keyFor(1))),
             qPrintable(shown.first().text));
    QCOMPARE(visiblePages(*w), QStringList{QStringLiteral("RTF")});
    QVERIFY(w->RichViewEditL3->document()->isEmpty());
    QCOMPARE(w->dfTitle->text(), QStringLiteral("Document 1"));
    QCOMPARE(auditRows(), 0);
}

void TestTfrmLevel3::longTextIsReadAsideWhileTheWindowScrolls()
{
    setUp(*m_db, {{QStringLiteral("EmailSecLvl"), 5}, {QStringLiteral("ChgCol3"), 0x0000FF}}); // links red
    const QByteArray text = longRtf(4000);
    // The text must exceed ReadInPlaceLimit, or the load would finish in place and never report
    // Reading.
    QVERIFY(text.size() > Level3Loader::ReadInPlaceLimit);
    insertDocument(1, QStringLiteral("RTF"), text);
    CurrentDocKey = keyFor(1);
    const auto viewer = shownWithoutLoad();
    TfrmLevel3& w = *viewer;

    // The row, the page and the attachments at once; what acts on the text waits for it.
    w.FormActivate();
    // FormActivate returns with the text still being read: the row and page already show, buttons
    // that act on the text stay disabled, and no view is recorded yet.
    QCOMPARE(w.lastLoad().outcome, Level3Loader::Outcome::Reading);
    QCOMPARE(w.dfTitle->text(), QStringLiteral("Document 1"));
    QCOMPARE(visiblePages(w), QStringList{QStringLiteral("RTF")});
    for (QToolButton* b : {w.PrintButton, w.EmailButton, w.PrintAsPDFButton, w.Search})
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    QVERIFY(w.DASButton->isHidden());
    QCOMPARE(auditRows(), 0);

    // The user scrolls as soon as text shows (its first part, or already the
    // whole), and stays at that place when the whole text takes its place.
    QScrollBar* bar = w.RichViewEditL3->verticalScrollBar();
    // A 60-second limit allows the worker time on slow machines. A scroll range above zero means
    // enough text is laid out to scroll.
    QTRY_VERIFY_WITH_TIMEOUT(bar->maximum() > 0, 60000);
    const int place = bar->maximum() / 2;
    bar->setValue(place);
    QTRY_COMPARE_WITH_TIMEOUT(w.lastLoad().outcome, Level3Loader::Outcome::Shown, 60000);
    // The slider keeps the place set mid-read once the whole text replaces the partial one.
    QCOMPARE(bar->value(), place);
    QTextDocument* doc = w.RichViewEditL3->document();
    QVERIFY(doc->toPlainText().contains(QStringLiteral("Paragraph 4000 of the procedure")));
    for (QToolButton* b : {w.PrintButton, w.EmailButton, w.PrintAsPDFButton, w.Search})
        QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
    QVERIFY(!w.DASButton->isHidden());
    QVERIFY(w.RichViewEditL3->isReadOnly());
    QTextCursor link = doc->find(QStringLiteral("the target"));
    QVERIFY(!link.isNull());
    QCOMPARE(link.charFormat().anchorHref(), QStringLiteral("***LIN***Target"));
    QCOMPARE(link.charFormat().foreground().color(), QColor(Qt::red));
    QCOMPARE(auditRows(), 1);
    QVERIFY(MessageBox::takeShown().isEmpty());

    // Scrolling on, a page at a time, while Qt lays out the rest; then to the
    // end, where the last paragraph shows.
    const QTextBlock last = doc->lastBlock();
    // Pages down until the last block has layout lines. Setting the slider to maximum before then
    // could stop short of the real end, because the range grows as layout proceeds.
    while (!last.layout() || last.layout()->lineCount() == 0) {
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCoreApplication::processEvents();
    }
    bar->setValue(bar->maximum());
    const QWidget* viewport = w.RichViewEditL3->viewport();
    // The cursor position 10 pixels above the viewport's bottom edge finds the block drawn last on
    // screen.
    const QTextCursor bottom = w.RichViewEditL3->cursorForPosition(QPoint(10, viewport->height() - 10));
    QVERIFY2(bottom.block().text().contains(QStringLiteral("Paragraph 4000")), qPrintable(bottom.block().text()));
}

// A text or a sheet shown from its top has its scroll bar's slider at the top,
// painted darker than the groove below it, so that the slider is what reads as
// one.
void TestTfrmLevel3::scrollBarShowsTheTopAtTheTop_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QVariantHash>("overrides");
    QTest::addColumn<QString>("view");
    // ExcelDisplay 'W' shows the workbook in XLSContainer tabs. For that row view is empty and the
    // test takes the container's current widget.
    const QVariantHash within{{QStringLiteral("ExcelDisplay"), QStringLiteral("W")}};
    QTest::newRow("rich text") << QStringLiteral("RTF") << longRtf(60) << QVariantHash()
                               << QStringLiteral("RichViewEditL3");
    QTest::newRow("sheet") << QStringLiteral("XLS") << workbook(1, 200) << QVariantHash()
                           << QStringLiteral("ProfGrid1");
    QTest::newRow("workbook within") << QStringLiteral("XLS") << workbook(1, 200) << within << QString();
}

void TestTfrmLevel3::scrollBarShowsTheTopAtTheTop()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, file);
    QFETCH(QVariantHash, overrides);
    QFETCH(QString, view);
    const auto w = open(type, file, overrides);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Without a named view, the scroll area is the current sheet of XLSContainer. A widget that is
    // not a scroll area gives null and fails the next check.
    auto* area = view.isEmpty() ? qobject_cast<QAbstractScrollArea*>(
                                      w->findChild<QTabWidget*>(QStringLiteral("XLSContainer"))->currentWidget())
                                : w->findChild<QAbstractScrollArea*>(view);
    QVERIFY(area);
    QScrollBar* bar = area->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), 0);
    const QImage picture = bar->grab().toImage();
    const int x = bar->width() / 2;
    // Both samples assume arrow buttons as tall as the bar is wide. The slider must be at least 20
    // lightness units darker than the groove near the bottom.
    const QColor slider = picture.pixelColor(x, bar->width() + 4);            // just under the up arrow
    const QColor groove = picture.pixelColor(x, bar->height() - bar->width() - 4); // just over the down arrow
    QVERIFY2(slider.lightness() + 20 < groove.lightness(),
             qPrintable(QStringLiteral("slider %1, groove %2").arg(slider.name(), groove.name())));
}

void TestTfrmLevel3::damagedLongText()
{
    // Dropping the last byte leaves a text that is still long, so the damage only shows once the
    // worker reads it through.
    insertDocument(1, QStringLiteral("RTF"), longRtf(4000).chopped(1));
    CurrentDocKey = keyFor(1);
    const auto w = shownWithoutLoad();
    w->FormActivate();
    QCOMPARE(w->lastLoad().outcome, Level3Loader::Outcome::Reading);
    QTRY_COMPARE_WITH_TIMEOUT(w->lastLoad().outcome, Level3Loader::Outcome::ContentFailed, 60000);
    const auto shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text, QStringLiteral("The document %1 cannot be shown: The document is damaged or truncated.")
                                     .arg(keyFor(1)));
    QVERIFY(w->RichViewEditL3->document()->isEmpty());
    QCOMPARE(visiblePages(*w), QStringList{QStringLiteral("RTF")});
    // Printing is enabled again after the failure, unlike during the read.
    QVERIFY(w->PrintButton->isEnabled());
    QCOMPARE(auditRows(), 0);
}

// Raising a change request from a document loads it in a viewer that is never
// shown: the whole text is read during the load and the view is recorded.
void TestTfrmLevel3::viewerNeverShownReadsALongTextDuringTheLoad()
{
    insertDocument(1, QStringLiteral("RTF"), longRtf(4000));
    CurrentDocKey = keyFor(1);
    TfrmLevel3 viewer;
    // Called before FormActivate, so the long text is read during the load and the outcome is
    // Shown at once, with the view recorded.
    viewer.ReadWholeTextOnLoad();
    viewer.FormActivate();
    QCOMPARE(viewer.lastLoad().outcome, Level3Loader::Outcome::Shown);
    QVERIFY(viewer.RichViewEditL3->toPlainText().contains(QStringLiteral("Paragraph 4000 of the procedure")));
    QCOMPARE(auditRows(), 1);
}

void TestTfrmLevel3::leavingALongTextWhileItIsReadDropsIt_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("window closed") << QStringLiteral("close");
    QTest::newRow("window freed") << QStringLiteral("free");
    QTest::newRow("next document") << QStringLiteral("next");
}

void TestTfrmLevel3::leavingALongTextWhileItIsReadDropsIt()
{
    QFETCH(QString, how);
    // 20000 paragraphs keep the worker busy long enough for the window to be left while Reading.
    insertDocument(1, QStringLiteral("RTF"), longRtf(20000));
    insertDocument(2, QStringLiteral("RTF"), rtf);
    CurrentDocKey = keyFor(1);
    auto w = shownWithoutLoad();
    w->FormActivate();
    QCOMPARE(w->lastLoad().outcome, Level3Loader::Outcome::Reading);
    if (how == QLatin1String("close"))
        w->close();
    else if (how == QLatin1String("free"))
        w.reset();
    else
        w->NextClick();
    // Every worker ends and whatever it posted arrives.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();

    QVERIFY(MessageBox::takeShown().isEmpty());
    // Moving on must show document 2 and record one view for it. The total of 1 shows that nothing
    // was recorded for the dropped document 1.
    if (how == QLatin1String("next")) {
        QCOMPARE(CurrentDocKey, keyFor(2));
        QCOMPARE(w->lastLoad().outcome, Level3Loader::Outcome::Shown);
        QCOMPARE(w->RichViewEditL3->toPlainText().trimmed(), QStringLiteral("Procedure text"));
        QCOMPARE(countRows(QStringLiteral("SELECT COUNT(*) FROM J_SYSTEM_AUDIT WHERE MoreDetails LIKE ?"),
                           QStringLiteral("FullKey: ") + keyFor(2) + QLatin1Char('%')),
                 1);
        QCOMPARE(auditRows(), 1);
        return;
    }
    QCOMPARE(auditRows(), 0);
    // A freed viewer leaves nothing to inspect; a closed one must hold no text from the dropped
    // read.
    if (w)
        QVERIFY(w->RichViewEditL3->document()->isEmpty());
}

void TestTfrmLevel3::spreadsheetGrids()
{
    // Twelve sheets are given, but only ten grid tabs, "Sheet 1" to "Sheet 10", become visible.
    // Each ProfGrid holds the first cell of its sheet.
    const auto w = open(QStringLiteral("XLS"), workbook(12), {{QStringLiteral("ExcelSheets"), 12}});
    QCOMPARE(visiblePages(*w), QStringList{QStringLiteral("XLS")});
    QTabWidget* sheets = w->findChild<QTabWidget*>(QStringLiteral("XLSSheets"));
    QCOMPARE(visibleTabs(sheets).size(), 10);
    QCOMPARE(visibleTabs(sheets).last(), QStringLiteral("Sheet 10"));
    QCOMPARE(sheets->currentIndex(), 0);
    for (int i = 1; i <= 10; ++i) {
        auto* grid = w->findChild<QTableView*>(QStringLiteral("ProfGrid%1").arg(i));
        QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("cell of %1").arg(i));
    }
    QCOMPARE(CurrentDocPageCount, 4);

    // The next spreadsheet with two sheets leaves no page of the first one.
    emptyTables(*m_db);
    insertStructure(5, 5);
    insertDocument(1, QStringLiteral("XLS"), workbook(2), {{QStringLiteral("ExcelSheets"), 2}});
    // Loading a two-sheet workbook in the same viewer hides tabs 3 to 10 and empties their grids,
    // as ProfGrid3 shows.
    w->FormActivate();
    QCOMPARE(visibleTabs(sheets), QStringList({QStringLiteral("Sheet 1"), QStringLiteral("Sheet 2")}));
    QCOMPARE(w->findChild<QTableView*>(QStringLiteral("ProfGrid3"))->model()->rowCount(), 0);
}

void TestTfrmLevel3::spreadsheetWithin()
{
    const auto w = open(QStringLiteral("XLS"), workbook(3), {{QStringLiteral("ExcelDisplay"), QStringLiteral("W")}});
    QCOMPARE(visiblePages(*w), QStringList{QStringLiteral("XLS Within Application")});
    QTabWidget* book = w->findChild<QTabWidget*>(QStringLiteral("XLSContainer"));
    // In this display the tabs take the workbook's own sheet names, unlike the "Sheet n" tabs of
    // the grid display.
    QCOMPARE(visibleTabs(book), QStringList({QStringLiteral("Tab 1"), QStringLiteral("Tab 2"), QStringLiteral("Tab 3")}));
    auto* grid = qobject_cast<QTableView*>(book->widget(2));
    QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("cell of 3"));
}

void TestTfrmLevel3::spreadsheetOutside()
{
    // ExcelDisplay 'X' shows the page for outside viewing. Nothing opens until Image4 is clicked,
    // which writes HEPROC.XLSX to the work folder and hands it to the shell.
    const auto w = open(QStringLiteral("XLS"), workbook(1), {{QStringLiteral("ExcelDisplay"), QStringLiteral("X")}});
    QCOMPARE(visiblePages(*w), QStringList{QStringLiteral("XLS Outside Application")});
    QVERIFY(ShellOpener::takeRecorded().isEmpty());
    QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("Image4")), Qt::LeftButton);
    const QStringList opened = ShellOpener::takeRecorded();
    QCOMPARE(opened.size(), 1);
    QVERIFY(opened.first().endsWith(QStringLiteral("/HEPROC.XLSX")));
    QVERIFY(QFile::exists(opened.first()));

    // A program that refuses the .XLSX name is given the same workbook as HEPROC.XLS.
    ShellOpener::setRecordedResult(false);
    QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("Image4")), Qt::LeftButton);
    ShellOpener::setRecordedResult(true);
    const QStringList tried = ShellOpener::takeRecorded();
    QCOMPARE(tried.size(), 2);
    QCOMPARE(tried.at(0), opened.first());
    QVERIFY(tried.at(1).endsWith(QStringLiteral("/HEPROC.XLS")));
    QFile xlsx(tried.at(0));
    QFile xls(tried.at(1));
    QVERIFY(xlsx.open(QIODevice::ReadOnly) && xls.open(QIODevice::ReadOnly));
    QCOMPARE(xls.readAll(), xlsx.readAll());
    // When both names are refused, the user gets a single message for the pair.
    QCOMPARE(MessageBox::takeShown().size(), 1); // both refused: one message
}

void TestTfrmLevel3::drawing()
{
    const auto w = open(QStringLiteral("DWG"), dxf());
    QCOMPARE(visiblePages(*w), QStringList{QStringLiteral("DWG")});
    DrawingView* view = w->findChild<DrawingView*>(QStringLiteral("sgPaintBox"));
    QVERIFY(!view->drawing().isEmpty());
    QCOMPARE(view->drawing().extents().width(), 100.0);
    QVERIFY(MessageBox::takeShown().isEmpty());
    QCOMPARE(auditRows(), 1);

    auto* previous = w->findChild<QToolButton*>(QStringLiteral("BtnPrev"));
    QVERIFY(!previous->isEnabled());
    const double fitted = view->zoom();
    QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("BtnPlus")), Qt::LeftButton);
    // Plus doubles the fitted zoom and enables BtnPrev. Two Minus clicks take it to half, and
    // BtnPrev then restores the fitted zoom, not the doubled one.
    QCOMPARE(view->zoom(), fitted * 2);
    QVERIFY(previous->isEnabled());
    QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("BtnMinus")), Qt::LeftButton);
    QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("BtnMinus")), Qt::LeftButton);
    QCOMPARE(view->zoom(), fitted / 2);
    QTest::mouseClick(previous, Qt::LeftButton);
    QCOMPARE(view->zoom(), fitted);
    QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("BtnBlack")), Qt::LeftButton);
    QCOMPARE(view->drawing().mode(), Drawing::Mode::Black);
}

void TestTfrmLevel3::dwgDrawingIsOfferedOutside()
{
    // The viewer asks before opening the drawing outside, and the recorded answer is Yes.
    MessageBox::setNextAnswer(MessageBox::Yes);
    // Bytes beginning "AC1015" are not the DXF text that DrawingView reads. The viewer asks to
    // open the file outside, opens HEPROC.DWG, leaves the paint box empty and still records the
    // view.
    const auto w = open(QStringLiteral("DWG"), QByteArray("AC1015") + QByteArray(200, '\0'));
    const auto shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().kind, MessageBox::Confirmation);
    const QStringList opened = ShellOpener::takeRecorded();
    QCOMPARE(opened.size(), 1);
    QVERIFY(opened.first().endsWith(QStringLiteral("/HEPROC.DWG")));
    QVERIFY(w->sgPaintBox->drawing().isEmpty());
    QCOMPARE(auditRows(), 1);
}

void TestTfrmLevel3::documentWithoutPage()
{
    // A PPT gets no page in the viewer. The file is still written as HEPROC.PPT in the work
    // folder, the title shows, the DAS button stays hidden and the view is recorded.
    const auto w = open(QStringLiteral("PPT"), QByteArray("presentation bytes"));
    QVERIFY(visiblePages(*w).isEmpty());
    QCOMPARE(w->dfTitle->text(), QStringLiteral("Document 1"));
    QVERIFY(QFile::exists(WorkFolder::path() + QStringLiteral("HEPROC.PPT")));
    QVERIFY(w->DASButton->isHidden());
    QCOMPARE(auditRows(), 1);
}

QTEST_MAIN(TestTfrmLevel3)
#include "tst_TfrmLevel3.moc"
