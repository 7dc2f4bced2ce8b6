// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QAbstractTextDocumentLayout>
#include <QPrinter>
#include <QTextDocument>
#include <QtTest>

#include "core/Common.h"
#include "core/CurrentUser.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/RichText.h"
#include "platform/RichTextDocument.h"
#include "platform/ZipArchive.h"
#include "printing/CommonPrint.h"
#include "printing/Level3Pdf.h"
#include "printing/PrintCoverPage.h"
#include "printing/PrintJob.h"
#include "printing/PrintL3Header.h"
#include "support/PdfFile.h"
#include "support/TestDatabase.h"

namespace {
// A workbook of one sheet "Sheet1" whose worksheet part is sheet.
QByteArray oneSheetWorkbook(const QByteArray& sheet)
{
    const QByteArray rels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const QByteArray package = "http://schemas.openxmlformats.org/package/2006/relationships";
    // _rels/.rels points to the workbook, and the workbook's rId1 resolves through its own rels to
    // sheet1.xml. The sheet name Sheet1 comes back as the first printed word in
    // printedSheetShowsMergesAndHidesWhatIsHidden.
    return ZipArchive::pack(
        {{QStringLiteral("_rels/.rels"), "<Relationships xmlns=\"" + package + "\"><Relationship Id=\"rId1\" Type=\""
                                             + rels + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
         {QStringLiteral("xl/workbook.xml"),
          "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" + rels
              + "\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
         {QStringLiteral("xl/_rels/workbook.xml.rels"), "<Relationships xmlns=\"" + package
                                                            + "\"><Relationship Id=\"rId1\" Type=\"" + rels
                                                            + "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
         {QStringLiteral("xl/worksheets/sheet1.xml"), sheet}});
}
// QVERIFY in a void helper returns only from the helper. The test is marked failed, but the caller
// goes on running.
void writeRtf(const QString& path, const QString& html)
{
    RichTextDocument doc;
    doc.setHtml(html);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(RichText::write(&doc));
}

// It returns an empty string when the file cannot be opened or parsed. A missing or broken output
// therefore compares unequal to the expected text instead of stopping the test.
QString readRtfText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    RichTextDocument doc;
    return RichText::read(f.readAll(), &doc, nullptr) ? doc.toPlainText() : QString();
}

// Every PRINT_ switch is "Y", so the cover page and page header fill every field. Hdr1 is the
// header that pageHeader expects when the first header argument is empty.
const QVariantHash allSwitchesOn = {
    {QStringLiteral("PRINT_TITLE"), QStringLiteral("Y")},   {QStringLiteral("PRINT_REVNO"), QStringLiteral("Y")},
    {QStringLiteral("PRINT_HDR1"), QStringLiteral("Y")},    {QStringLiteral("PRINT_HDR2"), QStringLiteral("Y")},
    {QStringLiteral("PRINT_REVDATE"), QStringLiteral("Y")}, {QStringLiteral("PRINT_PREPBY"), QStringLiteral("Y")},
    {QStringLiteral("PRINT_APPBY"), QStringLiteral("Y")},   {QStringLiteral("PRINT_FULLKEY"), QStringLiteral("Y")},
    {QStringLiteral("PRINT_DATEPRINTED"), QStringLiteral("Y")},
    {QStringLiteral("Company"), QStringLiteral("Acme Works")},
    {QStringLiteral("Hdr1"), QStringLiteral("Default header one")},
};
} // namespace

class TestCommonPrint : public QObject
{
    Q_OBJECT

private:
    // It is created in initTestCase and reset in cleanupTestCase, so the database goes away before
    // the temporary folder and the object do.
    std::unique_ptr<TestDatabase> m_db;
    // IniSettings points here from initTestCase on. The export tests set BlankTemplate on it to
    // choose the folder that holds Header.rtf.
    CIni m_ini;
    // One folder is shared by all tests, so each test uses file names of its own. Data rows differ
    // by their orientation suffix.
    QTemporaryDir m_dir;

    // seedParameters replaces the whole set: coverPageFields passes only Company, and every switch
    // then reads as off. The old CParm is deleted and a new one is made after seeding.
    void setParameters(const QVariantHash& overrides)
    {
        m_db->seedParameters(overrides);
        delete GlobalParms;
        GlobalParms = new CParm;
    }

    // Results come back in insertion order by Audit_ID. A failed query gives an empty list, the
    // same as an empty table.
    QStringList auditActions()
    {
        QSqlQuery q(DataWrapper->Connection(1).database());
        QStringList actions;
        if (q.exec(QStringLiteral("SELECT WhatWasDone FROM J_SYSTEM_AUDIT ORDER BY Audit_ID")))
            while (q.next())
                actions.append(q.value(0).toString());
        return actions;
    }

    // The 122 paragraphs are long enough to run past one page, so page-count checks of at least 2
    // hold. The unique start and end sentences show where the document begins and that it was
    // printed to its end.
    QString longDocument()
    {
        QString html = QStringLiteral("<p>Start of the procedure text.</p>");
        for (int i = 1; i <= 120; ++i)
            html += QStringLiteral("<p>Paragraph %1 of the procedure.</p>").arg(i);
        return html + QStringLiteral("<p>End of the procedure text.</p>");
    }

private slots:
    // The database and its global wrapper come first because setParameters needs m_db. The fixed
    // clock gives "Printed 2024/04/15" and the CurrentDate placeholder. In test mode, message
    // boxes are recorded for takeShown and lastText instead of being shown.
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->installGlobalWrapper();
        IniSettings = &m_ini;
        MessageBox::setTestMode(true);
        Clock::setFixed(QDateTime(QDate(2024, 4, 15), QTime(9, 30)));
        CurrentUserID = QStringLiteral("U1");
        setParameters(allSwitchesOn);
    }

    // This runs before every test function and every data row. That keeps counts such as one shown
    // message or exactly one audit action per save.
    void init()
    {
        MessageBox::takeShown();
        m_db->exec(QStringLiteral("DELETE FROM J_SYSTEM_AUDIT"));
    }

    // IniSettings is nulled because m_ini dies with this object. The clock is released so later
    // code reads real time.
    void cleanupTestCase()
    {
        delete GlobalParms;
        GlobalParms = nullptr;
        IniSettings = nullptr;
        m_db.reset();
        Clock::setFixed(QDateTime());
    }

    // Titles break at 50 characters. A title of exactly 50 stays whole. Sixty characters without a
    // blank are cut hard into 50 and 10. For 30 a's, a blank and 29 b's, the break falls after the
    // blank: line one holds 31 characters with the blank at its end, and line two the 29 b's.
    void coverPageTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("line1");
        QTest::addColumn<QString>("line2");
        const QString fifty(50, QLatin1Char('t'));
        QTest::newRow("exactly 50") << fifty << fifty << "";
        QTest::newRow("60 without blanks") << QString(60, 'x') << QString(50, 'x') << QString(10, 'x');
        QTest::newRow("split at the last blank") << (QString(30, 'a') + ' ' + QString(29, 'b')) << (QString(30, 'a') + ' ')
                                                 << QString(29, 'b');
    }

    void coverPageTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, line1);
        QFETCH(QString, line2);
        // The arguments are, in order: title, key, two headers, revision number, revision date,
        // prepared by, approved by, and page count.
        const CoverPage c = CoverPage::build(title, "K", "", "", 1, "", "", "", 3);
        QCOMPARE(c.titleLine1, line1);
        QCOMPARE(c.titleLine2, line2);
    }

    void coverPageFields()
    {
        // The revision date "2024/03/01 00:00:00" comes back as "2024/03/01 ": the time is dropped
        // but the blank before it stays.
        CoverPage c = CoverPage::build("T", "DIV-DEP-WFL-00001", "H1", "H2", 7, "2024/03/01 00:00:00", "Prep", "App", 4);
        QCOMPARE(c.company, QStringLiteral("Acme Works"));
        QCOMPARE(c.fullKey, QStringLiteral("DIV-DEP-WFL-00001"));
        QCOMPARE(c.hdr1, QStringLiteral("H1"));
        QCOMPARE(c.hdr2, QStringLiteral("H2"));
        QCOMPARE(c.revNoCaption, QStringLiteral("Revision number"));
        QCOMPARE(c.revNo, QStringLiteral("7"));
        QCOMPARE(c.revDateCaption, QStringLiteral("Revision date"));
        QCOMPARE(c.revDate, QStringLiteral("2024/03/01 "));
        QCOMPARE(c.prepByCaption, QStringLiteral("Prepared By"));
        QCOMPARE(c.prepBy, QStringLiteral("Prep"));
        QCOMPARE(c.appByCaption, QStringLiteral("Approved By"));
        QCOMPARE(c.appBy, QStringLiteral("App"));
        QCOMPARE(c.pageCount, 4);
        QCOMPARE(c.printed, QStringLiteral("Printed 2024/04/15"));

        // With only Company seeded, all switches are off. Every title, key, header, caption and
        // value field comes out empty, while the company is still filled.
        setParameters({{QStringLiteral("Company"), QStringLiteral("Acme Works")}});
        c = CoverPage::build("T", "K", "H1", "H2", 7, "2024/03/01", "Prep", "App", 4);
        QCOMPARE(c.company, QStringLiteral("Acme Works"));
        for (const QString& s : {c.titleLine1, c.fullKey, c.hdr1, c.hdr2, c.revNoCaption, c.revNo, c.revDateCaption,
                                 c.revDate, c.prepByCaption, c.prepBy, c.appByCaption, c.appBy})
            QVERIFY(s.isEmpty());
        // Parameters live in the database across tests, so the full set is seeded again for the
        // tests that follow.
        setParameters(allSwitchesOn);
    }

    void pageHeader()
    {
        // The title is 11 + 1 + 20 + 1 + 12 = 45 characters. In portrait ("P") it breaks at the
        // last blank within 33, so left(33) ends with the blank after the b's and the 12 c's go to
        // line two. The empty first header falls back to the seeded Hdr1.
        const QString title45 = QString(11, 'a') + ' ' + QString(20, 'b') + ' ' + QString(12, 'c');
        PrintL3Header h = PrintL3Header::build(title45, "3", "", "Own two", "K", "2024/03/01 00:00:00", "P", "A", "P");
        QCOMPARE(h.titleLine1, title45.left(33));
        QCOMPARE(h.titleLine2, title45.mid(33));
        QCOMPARE(h.hdr1, QStringLiteral("Default header one"));
        QCOMPARE(h.hdr2, QStringLiteral("Own two"));
        QCOMPARE(h.revDate, QStringLiteral("2024/03/01 "));
        // With orientation "L", the same 45-character title fits on one line.
        h = PrintL3Header::build(title45, "3", "", "", "K", "", "P", "A", "L");
        QCOMPARE(h.titleLine1, title45);
    }

    void printWithCoverPage()
    {
        const QString doc = m_dir.filePath(QStringLiteral("doc.rtf"));
        writeRtf(doc, longDocument());
        const QString pdf = m_dir.filePath(QStringLiteral("cover.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QVERIFY(Common::PrintWithCoverPage(printer, doc, "Handling of returned goods", "DIV-DEP-WFL-00001", "Line one",
                                           "Line two", 5, "2024/03/01 00:00:00", "Prep Person", "App Person"));
        // Pages in the extracted text are separated by form feeds, so section 0 is the cover and
        // section 1 is the first document page.
        const QString text = PdfFile::text(pdf);
        const QString cover = text.section(QLatin1Char('\f'), 0, 0);
        for (const char* expected : {"Acme Works", "COVER PAGE", "Handling of returned goods", "Full Key",
                                     "DIV-DEP-WFL-00001", "Line one", "Line two", "Revision number", "Revision date",
                                     "2024/03/01", "Prepared By", "Prep Person", "Approved By", "App Person",
                                     "Number of Pages", "(Excluding Cover Page)", "Printed 2024/04/15"})
            QVERIFY2(cover.contains(QLatin1String(expected)), expected);
        QVERIFY(!cover.contains(QStringLiteral("Start of the procedure")));
        // The number the cover prints must equal the PDF's pages minus the cover. At least 2 pages
        // rules out a count that is only right by chance.
        const int documentPages = PdfFile::pageCount(text) - 1;
        QVERIFY(documentPages >= 2);
        QVERIFY(QRegularExpression(QStringLiteral("Number of Pages\\s+%1\\s+\\(Excluding Cover Page\\)").arg(documentPages))
                    .match(cover)
                    .hasMatch());
        QVERIFY(text.section(QLatin1Char('\f'), 1, 1).contains(QStringLiteral("Start of the procedure text.")));
        QVERIFY(text.contains(QStringLiteral("End of the procedure text.")));
    }

    // A form printed from the screen keeps its indents in their length on
    // paper, and the document on the screen keeps its own layout.
    void printRichTextKeepsIndents()
    {
        RichTextDocument document;
        QString error;
        // In RTF, \li1134 indents by 1134 twips, and 1134 / 1440 inch × 2.54 ≈ 2.00 cm.
        QVERIFY2(RichText::read(QByteArrayLiteral("{\\rtf1\\ansi\\pard Margin line.\\par"
                                                 "\\pard\\li1134 Indented paragraph.\\par}"),
                                &document, &error),
                 qPrintable(error));
        const QString pdf = m_dir.filePath(QStringLiteral("form.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        Printer::PageSetup setup;
        setup.marginsMm = QMarginsF(20, 20, 20, 20);
        // An empty string from PrintRichText means it printed without error.
        QCOMPARE(Common::PrintRichText(printer, document, setup), QString());
        QVERIFY(document.documentLayout()->paintDevice() == nullptr);
        const QList<PdfFile::Word> words = PdfFile::words(pdf);
        // Both words are on the same page, so the difference between their left edges is the
        // indent in PDF points.
        const qreal indentPoints = PdfFile::firstWord(words, QStringLiteral("Indented")).box.left()
                                   - PdfFile::firstWord(words, QStringLiteral("Margin")).box.left();
        // Points are turned into centimetres by /72 × 2.54, and the result must lie within 0.05 cm
        // of 2 cm.
        QVERIFY2(qAbs(indentPoints / 72 * 2.54 - 2.0) < 0.05, qPrintable(QString::number(indentPoints / 72 * 2.54)));
    }

    void printSpreadsheetWithCoverPage()
    {
        const QString pdf = m_dir.filePath(QStringLiteral("sheet-cover.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QVERIFY(Common::PrintWithCoverPage(printer, QStringLiteral(JUVA_SOURCE_DIR "/tests/platform/data/legacy.xls"),
                                           "Stock list", "DIV-DEP-WFL-00002", "", "", 1, "", "", ""));
        const QString text = PdfFile::text(pdf);
        // legacy.xls holds two sheets, Figures and Notes, and each prints on a page of its own
        // behind the cover.
        QCOMPARE(PdfFile::pageCount(text), 3); // the cover and one page per sheet
        QVERIFY(text.section(QLatin1Char('\f'), 0, 0).contains(QStringLiteral("COVER PAGE")));
        const QString figures = text.section(QLatin1Char('\f'), 1, 1);
        for (const char* expected : {"Figures", "Item", "Count", "Bolt M6", "250", "Nut M6"})
            QVERIFY2(figures.contains(QLatin1String(expected)), expected);
        QVERIFY(text.section(QLatin1Char('\f'), 2, 2).contains(QStringLiteral("Notes")));
    }

    // The printed sheet shows what the grid shows: a merged block as one cell
    // with its whole text, hidden rows and columns left out.
    void printedSheetShowsMergesAndHidesWhatIsHidden()
    {
        // Column B and row 2 are hidden, and A1:C1 is one merged block. HiddenRow and HiddenColumn
        // must therefore be missing from the printed words.
        const QByteArray workbook = oneSheetWorkbook(
            R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
            R"(<cols><col min="2" max="2" width="30" hidden="1"/></cols><sheetData>)"
            R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Merged heading over both columns</t></is></c></row>)"
            R"(<row r="2" hidden="1"><c r="A2" t="inlineStr"><is><t>HiddenRow</t></is></c></row>)"
            R"(<row r="3"><c r="A3" t="inlineStr"><is><t>Left</t></is></c>)"
            R"(<c r="B3" t="inlineStr"><is><t>HiddenColumn</t></is></c>)"
            R"(<c r="C3" t="inlineStr"><is><t>Right side of the sheet, a longer text</t></is></c></row>)"
            R"(</sheetData><mergeCells count="1"><mergeCell ref="A1:C1"/></mergeCells></worksheet>)");
        const QString pdf = m_dir.filePath(QStringLiteral("merged.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        PrintJob job(printer);
        // This overload prints into a job that is already open and returns an error text, empty on
        // success. Finish closes the job and the PDF.
        QCOMPARE(Common::PrintWithCoverPage(job, workbook, {"Sheet", "K-4", "", "", 1, "", "", ""}, Printer::PageSetup()),
                 QString());
        QVERIFY(job.Finish());

        QList<PdfFile::Word> words;
        // Only the words of page 1 are kept, which is the sheet page behind the cover, since the
        // expected text begins with the sheet name.
        for (const PdfFile::Word& word : PdfFile::words(pdf))
            if (word.page == 1)
                words << word;
        QStringList texts;
        for (const PdfFile::Word& word : words)
            texts << word.text;
        QCOMPARE(texts.join(QLatin1Char(' ')),
                 QStringLiteral("Sheet1 Merged heading over both columns Left Right side of the sheet, a longer text"));
        // The heading runs on over the second shown column.
        QVERIFY(PdfFile::firstWord(words, QStringLiteral("columns")).box.right()
                > PdfFile::firstWord(words, QStringLiteral("Right")).box.left());
    }

    void printWithCoverPageRefusesOtherKinds()
    {
        const QString doc = m_dir.filePath(QStringLiteral("sheet.bin"));
        QFile f(doc);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file starts with a zip signature but holds no workbook. It must be refused and
        // reported with exactly one message box, and no PDF file may be left behind.
        f.write("PK\x03\x04 not a rich-text document");
        f.close();
        const QString pdf = m_dir.filePath(QStringLiteral("refused.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QVERIFY(!Common::PrintWithCoverPage(printer, doc, "T", "K", "", "", 1, "", "", ""));
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(MessageBox::takeShown().size(), 1);
    }

    // One job, pages of their own layouts: each cover portrait, a document in
    // its set-up; empty content prints the cover alone; a document that cannot
    // be read prints nothing, and the job goes on.
    void documentsBehindCoversInOneJob()
    {
        RichTextDocument rich;
        rich.setHtml(longDocument());
        QFile sheet(QStringLiteral(JUVA_SOURCE_DIR "/tests/platform/data/legacy.xls"));
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        const QString pdf = m_dir.filePath(QStringLiteral("job.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        Printer::PageSetup landscape;
        landscape.orientation = QPageLayout::Landscape;
        const Printer::PageSetup portrait;
        const Common::CoverTexts texts{"Rich text", "K-1", "", "", 1, "2024/03/01", "P", "A"};
        PrintJob job(printer);
        // An unreadable workbook returns an error text and prints nothing, not even its cover. It
        // also shows no message box, as checked at 597.
        QCOMPARE(Common::PrintWithCoverPage(job, QByteArrayLiteral("PK\x03\x04 not a workbook"), texts, portrait).isEmpty(),
                 false);
        QVERIFY(!job.Started());
        QCOMPARE(Common::PrintWithCoverPage(job, RichText::write(&rich), texts, landscape), QString());
        // Pages() counts everything printed so far, so minus the cover it is the rich-text
        // document's page count.
        const int richPages = job.Pages() - 1;
        // Empty content prints its cover alone, and that cover reports 0 pages.
        QCOMPARE(Common::PrintWithCoverPage(job, QByteArray(), {"Empty", "K-2", "", "", 1, "", "", ""}, landscape),
                 QString());
        QCOMPARE(Common::PrintWithCoverPage(job, sheet.readAll(), {"Sheet", "K-3", "", "", 1, "", "", ""}, landscape),
                 QString());
        QVERIFY(job.Finish());
        QVERIFY(MessageBox::takeShown().isEmpty());

        QString layout;
        for (const QSizeF& size : PdfFile::pageSizes(pdf))
            layout += size.width() > size.height() ? QLatin1Char('L') : QLatin1Char('P');
        // Every cover is portrait whatever its setup, and the documents follow their landscape
        // setup. For 3 rich-text pages the expected pattern is "PLLLPPLL": one cover and 3 pages,
        // the empty cover, the sheet cover, and two sheet pages.
        QCOMPARE(layout, QStringLiteral("P") + QString(richPages, QLatin1Char('L')) + QStringLiteral("PPLL"));
        const QStringList pages = PdfFile::text(pdf).split(QLatin1Char('\f'));
        // Index richPages + 1 is the empty document's cover, and richPages + 3 is the first sheet
        // page.
        QVERIFY(pages[richPages + 1].contains(QStringLiteral("K-2")));
        QVERIFY(QRegularExpression(QStringLiteral("Number of Pages\\s+0\\s+\\(Excluding")).match(pages[richPages + 1]).hasMatch());
        QVERIFY(pages[richPages + 3].contains(QStringLiteral("Bolt M6")));
    }

    void exportWithHeader()
    {
        QTemporaryDir templates;
        // The trailing slash is needed because Header.rtf is looked up in this folder, as the path
        // in the message at 637 shows.
        m_ini.BlankTemplate = templates.path() + QLatin1Char('/');
        writeRtf(templates.filePath(QStringLiteral("Header.rtf")),
                 QStringLiteral("<p>&lt;CompanyName&gt; - &lt;DocName&gt; rev &lt;RevNo&gt; of &lt;RevDate&gt;</p>"
                                "<p>&lt;Description1&gt; / &lt;Description2&gt; on &lt;CurrentDate&gt;</p>"
                                "<p>again &lt;DocName&gt;</p>"));
        const QString source = m_dir.filePath(QStringLiteral("source.rtf"));
        writeRtf(source, QStringLiteral("<p>Body of the document.</p>"));
        const QString target = m_dir.filePath(QStringLiteral("out.rtf"));
        QVERIFY(Common::ExportRTFWithHeader(source, target, "Returns", "First", "Second", "2024/03/01", "5"));
        QVERIFY(MessageBox::takeShown().isEmpty());
        const QStringList lines = readRtfText(target).split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), QStringLiteral("Acme Works - Returns rev 5 of 2024/03/01"));
        QCOMPARE(lines.value(1), QStringLiteral("First / Second on 2024/04/15"));
        // Only the first <DocName> is replaced, so the second copy stays as literal text.
        QCOMPARE(lines.value(2), QStringLiteral("again <DocName>"));
        // The header lines come first, followed by the body of the source.
        QCOMPARE(lines.value(3), QStringLiteral("Body of the document."));
    }

    void exportWithoutTemplate()
    {
        QTemporaryDir templates;
        m_ini.BlankTemplate = templates.path() + QLatin1Char('/');
        const QString source = m_dir.filePath(QStringLiteral("source2.rtf"));
        writeRtf(source, QStringLiteral("<p>Only the body.</p>"));
        const QString target = m_dir.filePath(QStringLiteral("out2.rtf"));
        QVERIFY(Common::ExportRTFWithHeader(source, target, "D", "1", "2", "R", "N"));
        // A missing template is reported with its path, but the export still succeeds and writes
        // the body alone.
        QCOMPARE(MessageBox::lastText(), QStringLiteral("Header NOT FOUND!!!!!: ") + templates.path() + "/Header.rtf");
        QCOMPARE(readRtfText(target), QStringLiteral("Only the body."));

        // A missing source fails the export, and no target file is created.
        QVERIFY(!Common::ExportRTFWithHeader(m_dir.filePath("missing.rtf"), m_dir.filePath("out3.rtf"), "", "", "", "", ""));
        QVERIFY(!QFile::exists(m_dir.filePath("out3.rtf")));
    }

    void saveLevel3AsPdf_data()
    {
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<QString>("action");
        QTest::newRow("portrait") << "P" << "Save Document as PDF (Portrait)";
        // A3 ("3") logs the same portrait audit action as "P".
        QTest::newRow("A3") << "3" << "Save Document as PDF (Portrait)";
        QTest::newRow("landscape") << "L" << "Save Document as PDF (Landscape)";
    }

    void saveLevel3AsPdf()
    {
        QFETCH(QString, orientation);
        QFETCH(QString, action);
        const QString doc = m_dir.filePath(QStringLiteral("HEPROC.RVF"));
        writeRtf(doc, longDocument());
        const QString pdf = m_dir.filePath(QStringLiteral("saved-%1.pdf").arg(orientation));
        QVERIFY(JCommon::SaveLevel3AsPDF("Handling of returned goods", "5", "", "Line two", "DIV-DEP-WFL-00001",
                                         "2024/3/1", "Prep Person", "App Person", orientation, doc, pdf));
        const QString text = PdfFile::text(pdf);
        const int pages = PdfFile::pageCount(text);
        QVERIFY(pages >= 2);
        const QString first = text.section(QLatin1Char('\f'), 0, 0);
        for (const char* expected : {"Acme Works", "Handling of returned goods", "DIV-DEP-WFL-00001", "Line two",
                                     "Default header one", "Revision number", "Prepared By", "Prep Person",
                                     "Approved By", "App Person", "Printed 2024/04/15", "Start of the procedure text."})
            QVERIFY2(first.contains(QLatin1String(expected)), expected);
        // Each page carries a "Page n of N" footer, so the first and last pages show 1 and N.
        QVERIFY(first.contains(QStringLiteral("Page 1 of %1").arg(pages)));
        QVERIFY(text.section(QLatin1Char('\f'), pages - 1, pages - 1).contains(QStringLiteral("Page %1 of %1").arg(pages)));
        QVERIFY(text.contains(QStringLiteral("End of the procedure text.")));
        // Exactly one audit row per save holds because init empties the table before every row.
        QCOMPARE(auditActions(), QStringList {action});
    }

    void saveLevel3AsPdfFailures()
    {
        const QString pdf = m_dir.filePath(QStringLiteral("kept.pdf"));
        QFile existing(pdf);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("old contents");
        existing.close();
        // A document that cannot be loaded fails before the target is touched, so the old PDF
        // keeps its contents.
        QVERIFY(!JCommon::SaveLevel3AsPDF("T", "1", "", "", "K", "", "", "", "P", m_dir.filePath("missing.rvf"), pdf));
        QCOMPARE(MessageBox::lastText(), QStringLiteral("Error Loading document"));
        QFile kept(pdf);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("old contents"));

        const QString doc = m_dir.filePath(QStringLiteral("doc3.rtf"));
        writeRtf(doc, QStringLiteral("<p>x</p>"));
        // A target in a folder that does not exist fails the save. Neither failure writes an audit
        // entry.
        QVERIFY(!JCommon::SaveLevel3AsPDF("T", "1", "", "", "K", "", "", "", "P", doc,
                                          m_dir.filePath(QStringLiteral("no-such-folder/x.pdf"))));
        QVERIFY(auditActions().isEmpty());
    }

    void rewriteDateText_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        // Text already in yyyy/MM/dd stays as it is, and a time part is dropped. Text that is not
        // a date, or a date that cannot exist such as February 30, gives an empty string.
        QTest::newRow("already") << "2024/03/01" << "2024/03/01";
        QTest::newRow("with time") << "2024/03/01 00:00:00" << "2024/03/01";
        QTest::newRow("not a date") << "soon" << "";
        QTest::newRow("impossible") << "2023/02/30" << "";
    }

    void rewriteDateText()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(JCommon::RewriteDateText(in), out);
    }
};

QTEST_MAIN(TestCommonPrint)
#include "tst_CommonPrint.moc"
