// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QImage>
#include <QAction>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QtTest>

#include "SeedData.h"
#include "core/ModalWindow.h"
#include "core/TAdvGridExt.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "library/DocumentDetails.h"
#include "library/Level3Document.h"
#include "library/TfrmAssoc.h"
#include "library/TfrmHdr.h"
#include "library/TfrmImage.h"
#include "library/TfrmShAmend.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "printing/Printer.h"
#include "support/JuvaTestMain.h"
#include "support/PdfFile.h"
#include "support/TestDatabase.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The main document. The amendments, the outgoing link, the map objects and the image chain seeded
// in initTestCase all belong to it, and init makes it current again before each test.
const QString kDoc = u"PRD-ASM-GEN-00001"_s;

// Reads column c of every model row, top to bottom, so one QCOMPARE can check a whole column. An
// empty grid gives an empty list.
QStringList gridColumn(const TAdvGridExt* grid, int c)
{
    QStringList cells;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        cells << grid->Cell(r, c);
    return cells;
}

// A solid colour lets a test tell which file a window loaded by sampling pixel (0,0). QVERIFY
// returns only from this helper, so after a failed save the failure is recorded but the caller
// carries on.
void picture(const QString& path, const QColor& colour, const QSize& size = {40, 30})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path));
}

} // namespace

class TestDetailWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void headerDetails_data();
    void headerDetails();
    void headerOfAMissingDocumentIsCleared();
    void headerFieldsShowTheirWholeText();
    void amendmentsAreTypeThreeByRevisionThenDate();
    void associations();
    void imageChain();
    void pictureOutsideTheFolderIsRefused();
    void imagePrint();
    void imageShownAgainAfterAPreviewOrMessageBox_data();
    void imageShownAgainAfterAPreviewOrMessageBox();

private:
    void doc(const QString& key, const QVariantHash& extra = {});
    std::unique_ptr<TestDatabase> m_db;
    CIni m_ini;
    QTemporaryDir m_pictures;
};

void TestDetailWindows::doc(const QString& key, const QVariantHash& extra)
{
    // RefNo comes from the key's last five characters and Title from its last one, so
    // PRD-ASM-GEN-00002 gets RefNo 2 and Title "Document 2". Shelf is NULL and Hdr2 is a single
    // space; headerDetails expects these to show as empty text and as the global Hdr2. The entries
    // in extra replace or add columns after these defaults.
    QVariantHash row{{u"PrcKey"_s, u"PRDASMGEN"_s},
                     {u"RefNo"_s, key.right(5).toInt()},
                     {u"Title"_s, u"Document "_s + key.right(1)},
                     {u"Deleted"_s, u"N"_s},
                     {u"Div"_s, u"PRD"_s},
                     {u"Dep"_s, u"ASM"_s},
                     {u"Wfl"_s, u"GEN"_s},
                     {u"FullKey"_s, key},
                     {u"ISO"_s, u"ISO-1"_s},
                     {u"EffDate"_s, QDate(2024, 3, 1)},
                     {u"RevDate"_s, QDate(2024, 4, 2)},
                     {u"Shelf"_s, QVariant()},
                     {u"RevNo"_s, 3},
                     {u"PrepBy"_s, u"Preparer"_s},
                     {u"AppBy"_s, u"Approver"_s},
                     {u"Hdr1"_s, u"Own header"_s},
                     {u"Hdr2"_s, u" "_s}};
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        row.insert(it.key(), it.value());
    SeedData::insert(DataWrapper->Query(2), u"J_PROC_V4"_s, row);
}

void TestDetailWindows::initTestCase()
{
    // In test mode the tests read the messages shown through takeShown and lastText, instead of
    // waiting on a dialog.
    MessageBox::setTestMode(true);
    m_db = std::make_unique<TestDatabase>();
    m_db->installGlobalWrapper();
    // These global headers are the fallbacks that headerDetails expects: document 00002's NULL
    // Hdr1 shows "Global one" and kDoc's blank Hdr2 shows "Global two". TrackAmend starts as Y and
    // headerDetails sets it for each row.
    m_db->seedParameters({{u"Hdr1"_s, u"Global one"_s}, {u"Hdr2"_s, u"Global two"_s}, {u"TrackAmend"_s, u"Y"_s}});
    GlobalParms = new CParm;
    // The pictures go in a pics folder inside the temporary directory, so outside.png, one level
    // up, is outside the picture folder but still reachable as ../outside.png.
    m_ini.BMPpath = m_pictures.path() + u"/pics/"_s;
    QDir().mkpath(m_ini.BMPpath);
    IniSettings = &m_ini;

    doc(kDoc);
    // Document 00002 has a NULL Hdr1 and a NULL EffDate, the case the second headerDetails row
    // checks.
    doc(u"PRD-ASM-GEN-00002"_s, {{u"Hdr1"_s, QVariant()}, {u"EffDate"_s, QVariant()}});
    doc(u"PRD-ASM-GEN-00003"_s);
    doc(u"PRD-ASM-GEN-00004"_s);

    const auto audit = [this](int id, const QString& ref, int type, const QString& date, int rev, const QString& details) {
        m_db->exec(u"INSERT INTO J_AUD_V4 (Aud_ID, TheUserID, Datum, Ref, TheType, RevNo, Details) VALUES (?,?,?,?,?,?,?)"_s,
                   {id, u"ADMIN"_s, QDate::fromString(date, Qt::ISODate), ref, type, rev, details});
    };
    // Only type-3 rows of kDoc count as amendments, so row 3 (type 1) and row 5 (another document)
    // must stay out. Rows 2 and 4 share revision 1, so their dates put row 2 first. Row 1 has
    // revision 2 and comes last even though its id is the lowest: the expected order is rows 2, 4,
    // 1.
    audit(1, kDoc, 3, u"2024-05-01"_s, 2, u"Second revision"_s);
    audit(2, kDoc, 3, u"2024-01-01"_s, 1, u"First revision"_s);
    audit(3, kDoc, 1, u"2024-02-01"_s, 1, u"Not an amendment"_s);
    audit(4, kDoc, 3, u"2024-03-01"_s, 1, u"First, later"_s);
    audit(5, u"PRD-ASM-GEN-00002"_s, 3, u"2024-03-01"_s, 1, u"Other document"_s);

    // Every link gets LnkDB 'L' and PrcOrFlow 'N', and its Title is "Link " followed by its name.
    const auto link = [this](const QString& from, const QString& name, const QString& to) {
        m_db->exec(u"INSERT INTO J_LINK_V4 (LnkKey, LnkName, LnkProc, LnkDB, PrcOrFlow, Title) VALUES (?,?,?,'L','N',?)"_s,
                   {from, name, to, u"Link "_s + name});
    };
    // kDoc links out to one document and is linked to by three, so the associations window expects
    // one outgoing row and three incoming rows.
    link(kDoc, u"ToTwo"_s, u"PRD-ASM-GEN-00002"_s);
    for (const QString& from : {u"PRD-ASM-GEN-00002"_s, u"PRD-ASM-GEN-00003"_s, u"PRD-ASM-GEN-00004"_s})
        link(from, u"Back"_s + from.right(1), kDoc);

    // The PRDASMGEN map holds two objects that both point at kDoc; associations expects that map
    // to be listed once.
    m_db->exec(u"INSERT INTO J_FLOW_V4 (FlwKey, Title, Div, Dep, Wfl) VALUES ('PRDASMGEN','Assembly map','PRD','ASM','GEN')"_s);
    for (int i = 0; i < 2; ++i)
        m_db->exec(u"INSERT INTO J_FLDATA_V4 (FlwKey, TheType, Title, LnkKey) VALUES ('PRDASMGEN', 2, 'Object', ?)"_s, {kDoc});

    // The chain 1, 2, 5.
    const QList<std::tuple<int, QString, QColor>> chain{{1, u"one.png"_s, Qt::red}, {2, u"two.png"_s, Qt::green},
                                                         {5, u"five.png"_s, Qt::blue}};
    // The sequence numbers 1, 2 and 5 leave gaps, so Next and Previous have to reach the nearest
    // existing number rather than step by one. Each image has its own colour so a test can tell
    // which one was loaded.
    for (const auto& [seq, file, colour] : chain) {
        picture(m_ini.BMPpath + file, colour);
        m_db->exec(u"INSERT INTO J_IMB (ImKey, ImName, ImFile, SeqNo, Title) VALUES (?,?,?,?,?)"_s,
                   {kDoc, u"Image "_s + QString::number(seq), file, seq, u"Title "_s + QString::number(seq)});
    }
    // Document 00003's image names this file as ../outside.png, a path out of the picture folder
    // that PictureFile refuses.
    picture(m_pictures.path() + u"/outside.png"_s, Qt::black);
    m_db->exec(u"INSERT INTO J_IMB (ImKey, ImName, ImFile, SeqNo, Title) VALUES (?,?,?,?,?)"_s,
               {u"PRD-ASM-GEN-00003"_s, u"Escape"_s, u"../outside.png"_s, 1, u"Outside"_s});
}

void TestDetailWindows::cleanupTestCase()
{
    // IniSettings points at m_ini, which is destroyed with the test object, so the pointer is
    // cleared here. GlobalParms is deleted and nulled before the database goes away.
    IniSettings = nullptr;
    delete GlobalParms;
    GlobalParms = nullptr;
    m_db.reset();
}

void TestDetailWindows::init()
{
    // Discarding messages left by the previous test lets each test check only its own. kDoc is
    // restored because several tests change CurrentDocKey.
    MessageBox::takeShown();
    CurrentDocKey = kDoc;
}

void TestDetailWindows::headerDetails_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("trackAmend");
    QTest::addColumn<QStringList>("fields"); // ISO, eff, rev, shelf, rev no, prep, app, hdr1, hdr2

    // Dates show as yyyy/MM/dd, the NULL Shelf shows as empty text, and the single-space Hdr2
    // shows as the global Hdr2.
    QTest::newRow("own header, blank second line")
        << kDoc << true
        << QStringList{u"ISO-1"_s, u"2024/03/01"_s, u"2024/04/02"_s, QString(), u"3"_s, u"Preparer"_s, u"Approver"_s,
                       u"Own header"_s, u"Global two"_s};
    QTest::newRow("NULL header and date") << u"PRD-ASM-GEN-00002"_s << false
                                          << QStringList{u"ISO-1"_s, QString(), u"2024/04/02"_s, QString(), u"3"_s,
                                                         u"Preparer"_s, u"Approver"_s, u"Global one"_s, u"Global two"_s};
}

void TestDetailWindows::headerDetails()
{
    QFETCH(QString, key);
    QFETCH(bool, trackAmend);
    QFETCH(QStringList, fields);
    // The Amend button is expected to be enabled exactly when TrackAmend is Y.
    GlobalParms->TrackAmend = YNFlag::fromText(trackAmend ? u"Y"_s : u"N"_s);
    CurrentDocKey = key;
    TfrmHdr w;
    w.show();
    QStringList shown;
    // Each field must be read-only, and the texts are collected in the column order of the data
    // rows.
    for (QLineEdit* e : {w.dfISOref, w.dfEffDate, w.dfRevDate, w.EditShelfDate, w.dfRevNo, w.dfPrepBy, w.dfAppBy,
                         w.dfHdr1, w.dfHdr2}) {
        QVERIFY(e->isReadOnly());
        shown << e->text();
    }
    QCOMPARE(shown, fields);
    QCOMPARE(w.Amend->isEnabled(), trackAmend);
    // A document that has a header must show no message.
    QVERIFY(MessageBox::takeShown().isEmpty());
}

void TestDetailWindows::headerOfAMissingDocumentIsCleared()
{
    TfrmHdr w;
    w.show();
    QCOMPARE(w.dfISOref->text(), u"ISO-1"_s);
    // The first show filled the fields from kDoc. Showing again with an unknown key must give
    // NoHeaderMessage and empty the fields rather than leave kDoc's values in them.
    w.hide();
    CurrentDocKey = u"NO-SUCH-KEY"_s;
    w.show();
    QCOMPARE(MessageBox::lastText(), DocumentDetails::NoHeaderMessage);
    QVERIFY(w.dfISOref->text().isEmpty());
    QVERIFY(w.dfHdr1->text().isEmpty());
}

// Long headers show whole, without scrolling their field.
void TestDetailWindows::headerFieldsShowTheirWholeText()
{
    doc(u"PRD-ASM-GEN-00008"_s, {{u"Hdr1"_s, u"Controlled copy of the Quality Management System, section 4.2"_s},
                                 {u"Hdr2"_s, u"Uncontrolled once printed: check the revision on the network first"_s}});
    CurrentDocKey = u"PRD-ASM-GEN-00008"_s;
    TfrmHdr w;
    w.show();
    // The window has to be exposed so the fields have their real width before the caret is
    // measured.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (QLineEdit* e : {w.dfHdr1, w.dfHdr2}) {
        // The caret's travel from the first to the last character is the whole
        // text's width when nothing scrolled out of view.
        e->setCursorPosition(0);
        // grab() renders the field after each cursor move, before the caret rectangle is read.
        e->grab();
        const int start = e->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
        e->setCursorPosition(int(e->text().size()));
        e->grab();
        const int end = e->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
        // If the text had scrolled, the caret would stay inside the field and travel less than the
        // text's full advance.
        QCOMPARE(end - start, e->fontMetrics().horizontalAdvance(e->text()));
    }
    QVERIFY(MessageBox::takeShown().isEmpty());
}

void TestDetailWindows::amendmentsAreTypeThreeByRevisionThenDate()
{
    TfrmShAmend w;
    // FormActivate is called directly, without showing the window, to fill the grid. Column 3
    // holds the details, column 1 the date and column 2 the revision.
    w.FormActivate();
    QCOMPARE(gridColumn(w.ProfGrid1, 3), (QStringList{u"First revision"_s, u"First, later"_s, u"Second revision"_s}));
    QCOMPARE(gridColumn(w.ProfGrid1, 1), (QStringList{u"2024/01/01"_s, u"2024/03/01"_s, u"2024/05/01"_s}));
    QCOMPARE(gridColumn(w.ProfGrid1, 2), (QStringList{u"1"_s, u"1"_s, u"2"_s}));
}

void TestDetailWindows::associations()
{
    TfrmAssoc w;
    w.show();
    // The first tab is current. ProfGrid1 lists kDoc's single outgoing link, with kDoc in column
    // 1. The test does not fix the order of the incoming rows, so they are sorted before the
    // comparison.
    QCOMPARE(w.PageControl1->currentIndex(), 0);
    QCOMPARE(gridColumn(w.ProfGrid1, 0), QStringList{u"ToTwo"_s});
    QCOMPARE(gridColumn(w.ProfGrid1, 1), QStringList{kDoc});
    QStringList linking = gridColumn(w.ProfGrid2, 1);
    linking.sort();
    QCOMPARE(linking, (QStringList{u"PRD-ASM-GEN-00002"_s, u"PRD-ASM-GEN-00003"_s, u"PRD-ASM-GEN-00004"_s}));
    QCOMPARE(gridColumn(w.ProfGrid3, 0).size(), 3);
    QCOMPARE(gridColumn(w.ProfGrid4, 0), QStringList{u"PRDASMGEN"_s});
}

void TestDetailWindows::imageChain()
{
    // ImageName picks the image by name, which starts the walk in the middle of the chain.
    ImageName = u"Image 2"_s;
    TfrmImage w;
    w.FormActivate();
    QCOMPARE(w.SeqNo(), 2);
    QCOMPARE(w.dfTitle->text(), u"Title 2"_s);
    QCOMPARE(w.Picture().pixelColor(0, 0), QColor(Qt::green));

    // Next from 2 skips the missing 3 and 4 and lands on 5. A second Next finds nothing above 5,
    // shows LastImageMessage and stays on 5.
    w.NextClick();
    QCOMPARE(w.SeqNo(), 5);
    QCOMPARE(w.Picture().pixelColor(0, 0), QColor(Qt::blue));
    w.NextClick();
    QCOMPARE(MessageBox::lastText(), DocumentDetails::LastImageMessage);
    QCOMPARE(w.SeqNo(), 5);

    // Previous from 5 is the highest below it: 2, then 1, then nothing.
    w.PrevClick();
    QCOMPARE(w.SeqNo(), 2);
    w.PrevClick();
    QCOMPARE(w.SeqNo(), 1);
    QCOMPARE(w.Picture().pixelColor(0, 0), QColor(Qt::red));
    w.PrevClick();
    QCOMPARE(MessageBox::lastText(), DocumentDetails::FirstImageMessage);
    QCOMPARE(w.SeqNo(), 1);
    // Next still works after Previous reached the start of the chain.
    w.NextClick();
    QCOMPARE(w.SeqNo(), 2);

    // An unknown name on a fresh activation gives ImageReadError.
    ImageName = u"No such image"_s;
    w.FormActivate();
    QCOMPARE(MessageBox::lastText(), DocumentDetails::ImageReadError);
}

void TestDetailWindows::pictureOutsideTheFolderIsRefused()
{
    QString refusal;
    // PictureFile returns an empty path and fills refusal when the name leaves BMPpath, names a
    // missing file, or is stored with a drive path. Only a plain name of an existing file gives a
    // non-empty path.
    QVERIFY(DocumentDetails::PictureFile(m_ini.BMPpath, u"../outside.png"_s, &refusal).isEmpty());
    QVERIFY(refusal.contains(u"picture folder"_s));
    QVERIFY(DocumentDetails::PictureFile(m_ini.BMPpath, u"missing.png"_s, &refusal).isEmpty());
    QVERIFY(refusal.contains(u"does not exist"_s));
    // A name under the folder that starts with a separator is no full path.
    QVERIFY(DocumentDetails::PictureFile(m_ini.BMPpath, u"\\sub\\missing.png"_s, &refusal).isEmpty());
    QVERIFY(refusal.contains(u"does not exist"_s));
    // A drive-qualified name is refused with a message that starts by quoting the stored name.
    QVERIFY(DocumentDetails::PictureFile(m_ini.BMPpath, u"C:\\JUVA\\one.png"_s, &refusal).isEmpty());
    QVERIFY(refusal.startsWith(u"The picture file C:\\JUVA\\one.png is stored with a full path"_s));
    QVERIFY(!DocumentDetails::PictureFile(m_ini.BMPpath, u"one.png"_s, &refusal).isEmpty());

    // In the window the picture of an earlier image does not stay.
    ImageName = u"Image 1"_s;
    TfrmImage w;
    w.FormActivate();
    // Image 1 loads a picture. Switching to document 00003's Escape image must clear it and report
    // the folder refusal.
    QVERIFY(!w.Picture().isNull());
    CurrentDocKey = u"PRD-ASM-GEN-00003"_s;
    ImageName = u"Escape"_s;
    w.FormActivate();
    QVERIFY(w.Picture().isNull());
    QVERIFY(MessageBox::lastText().contains(u"picture folder"_s));
}

void TestDetailWindows::imagePrint()
{
    QTemporaryDir folder;
    // Printer test mode writes the output into folder. The fixed clock makes the "Date:" text in
    // the print known in advance.
    Printer::setTestMode(folder.path());
    Clock::setFixed(QDateTime(QDate(2025, 2, 7), QTime(10, 0)));
    ImageName = u"Image 5"_s;
    TfrmImage w;
    w.FormActivate();
    w.PrintClick();
    const QStringList written = Printer::takeWritten();
    QCOMPARE(written.size(), 1);
    const QString text = PdfFile::text(written.first());
    // Each part is checked on its own, and a failure prints the whole extracted text.
    for (const QString& part : {u"Attachment [Image]:"_s, u"Image 5"_s, u"Ref: PRD-ASM-GEN-00001"_s, u"Date: 07-02-2025"_s})
        QVERIFY2(text.contains(part), qPrintable(text));
    // The exact spacing of the heading is checked on ImagePrintHeading directly, while the PDF
    // text is only checked part by part.
    QCOMPARE(DocumentDetails::ImagePrintHeading(u"Image 5"_s, kDoc, u"07-02-2025"_s),
             u"Attachment [Image]:  Image 5   Ref: PRD-ASM-GEN-00001     Date: 07-02-2025"_s);
    QVERIFY(text.contains(u"Title: Title 5"_s));
    QVERIFY(text.contains(u"Printed Document is not Controlled"_s));
    // The picture is on the page.
    QProcess images;
    // pdfimages -list, from the poppler utilities, prints a table with one row per embedded image,
    // so " image " in its output shows the picture was placed. The pdfimages program has to be
    // available for this check to pass.
    images.start(u"pdfimages"_s, {u"-list"_s, written.first()});
    QVERIFY(images.waitForFinished(30000));
    QVERIFY2(images.readAllStandardOutput().contains(" image "), "no picture in the print");
    // The clock and the printer go back to their defaults for the tests that follow.
    Clock::setFixed(QDateTime());
    Printer::setTestMode(QString());
}

void TestDetailWindows::imageShownAgainAfterAPreviewOrMessageBox_data()
{
    QTest::addColumn<bool>("preview");
    QTest::newRow("print preview") << true;
    QTest::newRow("message box") << false;
}

// The image window reloads when the user comes back to it from a preview or a
// message box: the image named by ImageName is shown again.
void TestDetailWindows::imageShownAgainAfterAPreviewOrMessageBox()
{
    QFETCH(bool, preview);
    ImageName = u"Image 2"_s;
    TfrmImage w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Activation loaded Image 2. Next moves to 5, so the reload back to 2 can be seen afterwards.
    QCOMPARE(w.SeqNo(), 2);
    w.NextClick();
    QCOMPARE(w.SeqNo(), 5);
    if (preview) {
        bool closed = false;
        QTimer poll;
        // PrintClick does not return while the preview is open, so a timer polls every 10 ms for
        // the active modal window. Once the TfrmPrintPreview is active, it triggers the window's
        // cmdClose action, and the closed flag makes sure this happens only once.
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget* shown = ModalWindow::Active();
            if (closed || !shown || shown->objectName() != u"TfrmPrintPreview"_s || !shown->isActiveWindow())
                return;
            closed = true;
            shown->findChild<QAction*>(u"cmdClose"_s)->trigger();
        });
        poll.start(10);
        w.PrintClick();
        QVERIFY(closed);
    } else {
        // An application-modal box over w takes activation away from it, the same way a message
        // would.
        QMessageBox box(QMessageBox::Information, u"JUVA"_s, u"Information"_s, QMessageBox::Ok, &w);
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        box.accept();
        // The desktop gives the focus back to the window under the box.
        w.activateWindow();
    }
    // The QTRY macros run the event loop until the condition holds. Coming back to w reloads the
    // image named by ImageName, so SeqNo returns from 5 to 2.
    QTRY_VERIFY(w.isActiveWindow());
    QTRY_COMPARE(w.SeqNo(), 2);
    QCOMPARE(w.dfTitle->text(), u"Title 2"_s);
}

JUVA_TEST_MAIN(TestDetailWindows)
#include "tst_DetailWindows.moc"
