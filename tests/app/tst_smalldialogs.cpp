/*
 * Exercises three small dialogs, company information, the About box and What's New, against
 * parameters stored in a test database and files in a temporary folder. initTestCase seeds the
 * parameters first and only then builds GlobalParms, so it loads them; IniSettings is pointed at
 * three subfolders, and the company and badge pictures are written there. Each case sets the one
 * global it varies (JAimage, the branding values or the presence of the RTF files) before it
 * constructs its dialog. Message boxes are recorded in test mode and drained in init, so each case
 * counts only its own.
 */
#include <QtTest>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>

#include "app/TAboutBox.h"
#include "app/TfrmCoInfo.h"
#include "app/TfrmWN.h"
#include "core/Branding.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "platform/MessageBox.h"
#include "platform/RichText.h"
#include "support/TestDatabase.h"

// JUVA_DB_TEST: the Company Information dialog shows the global parameters
// as stored on either engine.
class TestSmallDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void companyInformation_data();
    void companyInformation();
    void aboutBox_data();
    void aboutBox();
    void whatsNew_data();
    void whatsNew();

private:
    QString folder(const QString& name) const;
    void writePicture(const QString& file) const;
    void writeRtf(const QString& file, const QString& text) const;

    std::unique_ptr<TestDatabase> m_db;
    // Removed together with the test object; folder() creates the IMAGES, BADGES and DATA
    // subfolders under it.
    QTemporaryDir m_dir;
};

void TestSmallDialogs::initTestCase()
{
    MessageBox::setTestMode(true);
    m_db = std::make_unique<TestDatabase>();
    m_db->installGlobalWrapper();
    m_db->seedParameters({{QStringLiteral("Company"), QStringLiteral("Example Manufacturing Ltd")},
                          {QStringLiteral("JuvaAdmin"), QStringLiteral("Quality Manager")},
                          {QStringLiteral("Ext"), QStringLiteral("201")},
                          {QStringLiteral("MailHost"), QStringLiteral("mail.example.com")}});
    GlobalParms = new CParm;
    // LoadFailed false confirms that the parameters seeded above were read.
    QVERIFY(!GlobalParms->LoadFailed);
    IniSettings = new CIni;
    // folder() ends each path with '/', so file names are appended directly.
    IniSettings->BMPpath = folder(QStringLiteral("IMAGES"));
    IniSettings->Badgepath = folder(QStringLiteral("BADGES"));
    IniSettings->DataPath = folder(QStringLiteral("DATA"));
    // Written with lower-case names; the data rows ask for COMPANY.PNG and ACME.PNG, which tests a
    // lookup that ignores case.
    writePicture(IniSettings->BMPpath + QStringLiteral("company.png"));
    writePicture(IniSettings->Badgepath + QStringLiteral("acme.png"));
}

void TestSmallDialogs::cleanupTestCase()
{
    delete IniSettings;
    IniSettings = nullptr;
    delete GlobalParms;
    GlobalParms = nullptr;
    // aboutBox changes these globals, so they are reset here.
    BrandingOn = false;
    BrandName.clear();
    BrandLogoFile.clear();
    m_db.reset();
}

void TestSmallDialogs::init()
{
    MessageBox::takeShown();
}

QString TestSmallDialogs::folder(const QString& name) const
{
    // mkpath also succeeds for a folder that already exists.
    QDir(m_dir.path()).mkpath(name);
    return m_dir.filePath(name) + QLatin1Char('/');
}

void TestSmallDialogs::writePicture(const QString& file) const
{
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    // On failure QVERIFY returns only from this helper, so the calling case goes on to its own
    // checks.
    QVERIFY(image.save(file));
}

void TestSmallDialogs::writeRtf(const QString& file, const QString& text) const
{
    // A one-line plain document written through RichText::write, in the form the What's New dialog
    // loads.
    QTextDocument doc;
    doc.setPlainText(text);
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(RichText::write(&doc));
}

void TestSmallDialogs::companyInformation_data()
{
    QTest::addColumn<QString>("jaImage");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<bool>("error");
    // An empty name gives no picture and no box; a name in another case finds company.png; a
    // missing file gives one Error box that names it.
    QTest::newRow("no picture named") << QString() << false << false;
    QTest::newRow("picture, name in other case") << QStringLiteral("COMPANY.PNG") << true << false;
    QTest::newRow("picture missing") << QStringLiteral("gone.bmp") << false << true;
}

void TestSmallDialogs::companyInformation()
{
    QFETCH(QString, jaImage);
    QFETCH(bool, picture);
    QFETCH(bool, error);
    GlobalParms->JAimage = jaImage;

    TfrmCoInfo dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Company Information"));
    dialog.show();
    QCOMPARE(dialog.dfCompany->text(), QStringLiteral("Example Manufacturing Ltd"));
    QCOMPARE(dialog.dfAdmin->text(), QStringLiteral("Quality Manager"));
    QCOMPARE(dialog.dfExt->text(), QStringLiteral("201"));
    QCOMPARE(dialog.dfEmail->text(), QStringLiteral("mail.example.com"));
    QVERIFY(dialog.dfCompany->isReadOnly());
    QCOMPARE(dialog.dfEmail->focusPolicy(), Qt::NoFocus);
    QCOMPARE(!dialog.PicBufImage1->pixmap().isNull(), picture);

    const QList<MessageBox::Shown> shown = MessageBox::takeShown();
    QCOMPARE(shown.size(), error ? 1 : 0);
    if (error) {
        QCOMPARE(shown.first().kind, MessageBox::Error);
        QVERIFY(shown.first().text.contains(QStringLiteral("gone.bmp")));
        // The error box does not close the dialog.
        QVERIFY(dialog.isVisible());
    }
}

void TestSmallDialogs::aboutBox_data()
{
    QTest::addColumn<bool>("brandingOn");
    QTest::addColumn<QString>("logoFile");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("logo");
    QTest::addColumn<bool>("error");
    // With branding off, the caption ends in a space and the label shows the text JUVA in place of
    // a logo. A missing brand logo gives one box, no pixmap and still the branded caption.
    QTest::newRow("branding off") << false << QStringLiteral("acme.png")
                                  << QStringLiteral("About the JUVA product ") << false << false;
    QTest::newRow("branded") << true << QStringLiteral("ACME.PNG")
                             << QStringLiteral("About the ACME product.") << true << false;
    QTest::newRow("brand logo missing") << true << QStringLiteral("none.png")
                                        << QStringLiteral("About the ACME product.") << false << true;
}

void TestSmallDialogs::aboutBox()
{
    QFETCH(bool, brandingOn);
    QFETCH(QString, logoFile);
    BrandingOn = brandingOn;
    BrandName = QStringLiteral("ACME");
    BrandLogoFile = logoFile;

    TAboutBox box;
    box.show();
    QTEST(box.windowTitle(), "caption");
    QTEST(!box.AboutImage->pixmap().isNull(), "logo");
    if (!brandingOn)
        QCOMPARE(box.AboutImage->text(), QStringLiteral("JUVA"));
    QTEST(MessageBox::takeShown().size() == 1, "error");
    QVERIFY(box.isVisible());
    // The OK handler hides the box and gives QDialog::Accepted as its result.
    box.fnOKClick();
    QVERIFY(!box.isVisible());
    QCOMPARE(box.result(), int(QDialog::Accepted));
}

void TestSmallDialogs::whatsNew_data()
{
    QTest::addColumn<bool>("features");
    QTest::addColumn<bool>("bugs");
    QTest::newRow("both") << true << true;
    QTest::newRow("only bug fixes") << false << true;
    QTest::newRow("neither") << false << false;
}

void TestSmallDialogs::whatsNew()
{
    QFETCH(bool, features);
    QFETCH(bool, bugs);
    const QString data = IniSettings->DataPath;
    // Both files are removed first, so a file written for an earlier row cannot show in a row that
    // expects it missing.
    QFile::remove(data + QStringLiteral("WNfeat.RTF"));
    QFile::remove(data + QStringLiteral("WNbugs.RTF"));
    if (features)
        writeRtf(data + QStringLiteral("WNfeat.RTF"), QStringLiteral("Drawings are shown."));
    if (bugs)
        writeRtf(data + QStringLiteral("WNbugs.RTF"), QStringLiteral("Logon keeps the user name."));

    TfrmWN dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("What's New!"));
    QCOMPARE(dialog.PageControl1->tabText(0), QStringLiteral("Features"));
    QCOMPARE(dialog.PageControl1->tabText(1), QStringLiteral("Bug Fixes"));
    dialog.show();
    // A missing file puts an error text into its box without raising a message box, as the empty
    // check below confirms.
    QCOMPARE(dialog.RichEdit1->toPlainText(), features ? QStringLiteral("Drawings are shown.")
                                                       : QStringLiteral("** Error opening wn[feat] file **"));
    QCOMPARE(dialog.RichEdit2->toPlainText(), bugs ? QStringLiteral("Logon keeps the user name.")
                                                   : QStringLiteral("** Error opening wn[bug] file **"));
    QVERIFY(dialog.RichEdit1->isReadOnly());
    QVERIFY(MessageBox::takeShown().isEmpty());

    // Shown again, the boxes are loaded afresh rather than added to.
    dialog.hide();
    dialog.show();
    // The text is one paragraph, so a second load that appended would give more than one block.
    QCOMPARE(dialog.RichEdit1->document()->blockCount(), 1);
}

QTEST_MAIN(TestSmallDialogs)
#include "tst_smalldialogs.moc"
