// Rich text takes the pictures, backgrounds and style sheets it names only
// through the file gate, and tool tips are shown as the text they are. A text
// that names the program's own database (its file, -wal or -shm, a link to
// it, a name relative to the working folder) shows a placeholder there, and
// the program keeps its SQLite locks (POSIX locks, dropped by the close of any
// descriptor on the file) while the text is read, shown, painted and printed;
// another client's rows stay.
#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTableView>
#include <QTextEdit>
#include <QToolTip>
#include <QtTest>

#include "platform/RichText.h"
#include "platform/RichTextDocument.h"
#include "platform/Spreadsheet.h"
#include "platform/SpreadsheetModel.h"
#include "platform/XlsxWriter.h"
#include "support/JuvaTestMain.h"
#include "support/LockWitness.h"
#include "support/Pixels.h"
#include "support/TestDatabase.h"

namespace {

// How the text names a file.
enum class Reference { Picture, Background, CssBackground, StyleSheet };
// How the text names the database.
enum class Name { File, Wal, Shm, Link, Relative, FileAddress };
// Where the text goes after it is read.
enum class Surface { View, Print };

// The ordinary picture beside the database's name, and the colour it shows in.
const QRgb OrdinaryColour = qRgb(0x10, 0x40, 0xc0);
// What the ordinary style sheet gives the marked paragraph.
const QColor MarkColour(0xc0, 0x10, 0x40);

QString html(Reference reference, const QString& named, const QString& picture, const QString& styleSheet)
{
    const QString ordinary = QStringLiteral("<img src=\"%1\">").arg(picture);
    switch (reference) {
    case Reference::Picture:
        return QStringLiteral("<html><body><p>Before <img src=\"%1\"> %2 after</p></body></html>").arg(named, ordinary);
    case Reference::Background:
        return QStringLiteral("<html><body background=\"%1\"><p>Text %2</p></body></html>").arg(named, ordinary);
    case Reference::CssBackground:
        return QStringLiteral("<html><body><p style=\"background-image: url(%1)\">Text</p><p>%2</p></body></html>")
            .arg(named, ordinary);
    case Reference::StyleSheet:
        return QStringLiteral("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"%1\">"
                              "<link rel=\"stylesheet\" type=\"text/css\" href=\"%2\"></head>"
                              "<body><p class=\"mark\">Text</p><p>%3</p></body></html>")
            .arg(named, styleSheet, ordinary);
    }
    return QString();
}

bool isPlaceholder(const QVariant& loaded)
{
    return loaded.value<QImage>().cacheKey() == RichTextDocument::placeholder().cacheKey();
}

// A small picture as a data: address.
QString pngAddress()
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    picture.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

QColor colourOf(const QTextDocument& doc, const QString& text)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().text() == text)
                return it.fragment().charFormat().foreground().color();
    return QColor();
}

} // namespace

class TestRichTextDocument : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_files;
    std::unique_ptr<TestDatabase> m_db;
    QRgb m_placeholderFill = 0;

    QString file(const QString& name) const { return m_files.filePath(name); }

    // A database of its own for each case (locks once lost stay lost), and a
    // link to it named as a picture.
    void newDatabase()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->installGlobalWrapper();
        QFile::remove(file(QStringLiteral("logo.png")));
        QVERIFY(QFile::link(m_db->database(), file(QStringLiteral("logo.png"))));
    }

    // The database as the text names it.
    QString named(Name name) const
    {
        const QString database = m_db->database();
        switch (name) {
        case Name::File: return database;
        case Name::Wal: return database + QStringLiteral("-wal");
        case Name::Shm: return database + QStringLiteral("-shm");
        case Name::Link: return file(QStringLiteral("logo.png"));
        case Name::Relative: return QFileInfo(database).fileName();
        case Name::FileAddress: return QUrl::fromLocalFile(database).toString();
        }
        return QString();
    }

    // Reads the text and shows or prints it; what was painted.
    QImage showOrPrint(Surface surface, const QByteArray& text, QColor* markColour)
    {
        if (surface == Surface::View) {
            QTextEdit view;
            RichTextDocument* doc = RichTextDocument::of(&view);
            QString error;
            if (!RichText::read(text, doc, &error))
                qWarning() << error;
            view.resize(500, 300);
            view.show();
            QCoreApplication::processEvents();
            *markColour = colourOf(*doc, QStringLiteral("Text"));
            return view.viewport()->grab().toImage();
        }
        RichTextDocument doc;
        QString error;
        if (!RichText::read(text, &doc, &error))
            qWarning() << error;
        *markColour = colourOf(doc, QStringLiteral("Text"));
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file(QStringLiteral("printed.pdf")));
        doc.print(&printer);
        // The copy a print routine lays out on its pages.
        const std::unique_ptr<RichTextDocument> copy = doc.copy();
        copy->setTextWidth(500);
        QImage page(500, 300, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        copy->drawContents(&painter);
        return page;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(QStringLiteral("/usr/bin/sqlite3")).isExecutable(), "sqlite3 is not installed");
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(OrdinaryColour);
        QVERIFY(picture.save(file(QStringLiteral("ordinary.png"))));
        QFile css(file(QStringLiteral("ordinary.css")));
        QVERIFY(css.open(QIODevice::WriteOnly));
        css.write("p.mark { color: " + MarkColour.name().toLatin1() + " }");
        css.close();
        QFile text(file(QStringLiteral("notes.txt")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
        text.close();
        m_placeholderFill = RichTextDocument::placeholder().pixel(16, 2);
    }

    void cleanup() { m_db.reset(); }

    // What a name loads: pictures decoded from the file's bytes, data:
    // addresses and the program's resources as before, nothing from the
    // network, the placeholder for any picture that cannot be shown.
    void load_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("loads"); // "picture", "placeholder", "text" or "nothing"

        const QString ordinary = file(QStringLiteral("ordinary.png"));
        const int image = QTextDocument::ImageResource;
        const int styleSheet = QTextDocument::StyleSheetResource;
        QTest::newRow("a picture's path") << image << ordinary << "picture";
        QTest::newRow("its file: address") << image << QUrl::fromLocalFile(ordinary).toString() << "picture";
        QTest::newRow("a data: address") << image << pngAddress() << "picture";
        QTest::newRow("a damaged data: address") << image << "data:image/png;base64,AAAA" << "placeholder";
        QTest::newRow("a missing file") << image << file(QStringLiteral("gone.png")) << "placeholder";
        QTest::newRow("a folder") << image << m_files.path() << "placeholder";
        QTest::newRow("a file that is no picture") << image << file(QStringLiteral("notes.txt")) << "placeholder";
        QTest::newRow("a web address") << image << "http://127.0.0.1:9/picture.png" << "placeholder";
        QTest::newRow("a drive letter") << image << "C:\\JUVA\\PICTURE.BMP" << "placeholder";
        QTest::newRow("a style sheet") << styleSheet << file(QStringLiteral("ordinary.css")) << "text";
        QTest::newRow("a style sheet on the web") << styleSheet << "http://127.0.0.1:9/sheet.css" << "nothing";
        QTest::newRow("a missing style sheet") << styleSheet << file(QStringLiteral("gone.css")) << "nothing";
        QTest::newRow("a resource of the program") << styleSheet << "qrc:/help/topics.json" << "text";
    }

    void load()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(QString, loads);
        const QVariant loaded = RichTextDocument::load(type, QUrl(name));
        if (loads == QLatin1String("picture")) {
            QCOMPARE(loaded.typeId(), QMetaType::QImage);
            QVERIFY(!loaded.value<QImage>().isNull());
            QVERIFY(!isPlaceholder(loaded));
        } else if (loads == QLatin1String("placeholder")) {
            QVERIFY(isPlaceholder(loaded));
        } else if (loads == QLatin1String("text")) {
            QCOMPARE(loaded.typeId(), QMetaType::QString);
            QVERIFY(!loaded.toString().isEmpty());
        } else {
            QVERIFY(loaded.isNull());
        }
    }

    // Written as RTF, a picture that could not be read stays as the
    // placeholder, an ordinary one as itself, and a background picture gives
    // no colour (RTF cannot hold it).
    void writtenAsRtf()
    {
        RichTextDocument doc;
        QVERIFY(RichText::read(QStringLiteral("<html><body><p><img src=\"%1\"><img src=\"%2\"></p>"
                                              "<p style=\"background-image: url(%2)\">Text</p></body></html>")
                                   .arg(file(QStringLiteral("gone.png")), file(QStringLiteral("ordinary.png")))
                                   .toUtf8(),
                               &doc, nullptr));
        RichTextDocument back;
        QVERIFY(RichText::read(RichText::write(&doc), &back, nullptr));
        QList<QRgb> pictures;
        for (const QTextFormat& format : back.allFormats())
            if (format.isImageFormat())
                pictures << back.resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()))
                                .value<QImage>()
                                .pixel(8, 2);
        std::sort(pictures.begin(), pictures.end());
        QList<QRgb> expected{m_placeholderFill, OrdinaryColour};
        std::sort(expected.begin(), expected.end());
        QCOMPARE(pictures, expected);
        for (QTextBlock block = back.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                QCOMPARE(it.fragment().charFormat().background().style(), Qt::NoBrush);
    }

    void databaseNamed_data()
    {
        QTest::addColumn<int>("reference");
        QTest::addColumn<int>("name");
        QTest::addColumn<int>("surface");
        const QList<QPair<const char*, Reference>> references = {{"picture", Reference::Picture},
                                                                 {"background", Reference::Background},
                                                                 {"CSS background", Reference::CssBackground},
                                                                 {"style sheet", Reference::StyleSheet}};
        const QList<QPair<const char*, Name>> names = {{"database", Name::File},       {"-wal", Name::Wal},
                                                       {"-shm", Name::Shm},            {"link", Name::Link},
                                                       {"relative name", Name::Relative},
                                                       {"file: address", Name::FileAddress}};
        for (const auto& [referenceName, reference] : references)
            for (const auto& [nameName, name] : names)
                for (const auto& [surfaceName, surface] :
                     QList<QPair<const char*, Surface>>{{"shown", Surface::View}, {"printed", Surface::Print}})
                    QTest::addRow("%s, %s, %s", referenceName, nameName, surfaceName)
                        << int(reference) << int(name) << int(surface);
    }

    void databaseNamed()
    {
        QFETCH(int, reference);
        QFETCH(int, name);
        QFETCH(int, surface);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        const QString working = QDir::currentPath();
        const auto back = qScopeGuard([&working] { QDir::setCurrent(working); });
        newDatabase();
        QVERIFY(!QTest::currentTestFailed());
        // A change under way, as the program makes one; another client writes meanwhile.
        LockWitness witness(*m_db, tag);
        QDir::setCurrent(QFileInfo(m_db->database()).absolutePath());

        const QByteArray text = html(Reference(reference), named(Name(name)), file(QStringLiteral("ordinary.png")),
                                     file(QStringLiteral("ordinary.css")))
                                    .toUtf8();
        QColor markColour;
        const QImage painted = showOrPrint(Surface(surface), text, &markColour);

        const QString wrong = witness.finish();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        // The ordinary picture and style sheet beside the name still show;
        // a picture or background of the database shows the placeholder.
        // (Qt paints the page's own background on the screen only; most of
        // the placeholder is its light fill.)
        QVERIFY(PixelsOf(painted, OrdinaryColour) >= 16 * 16);
        if (Reference(reference) == Reference::StyleSheet)
            QCOMPARE(markColour, MarkColour);
        else if (Reference(reference) != Reference::Background || Surface(surface) == Surface::View)
            QVERIFY(PixelsOf(painted, m_placeholderFill) >= 400);
    }

    // A copy lays out what the original holds and loads what it names as the
    // original does: a picture the original has not loaded yet (named by a
    // text set directly) loads through the gate, the placeholder for the
    // database; a picture held only by the original (an RTF text's) is kept.
    void copyLoadsThroughGate_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("database") << QString();
        QTest::newRow("-wal") << QStringLiteral("-wal");
    }

    void copyLoadsThroughGate()
    {
        QFETCH(QString, suffix);
        newDatabase();
        QVERIFY(!QTest::currentTestFailed());
        LockWitness witness(*m_db, QString::fromLatin1(QTest::currentDataTag()));
        RichTextDocument doc;
        QImage held(16, 16, QImage::Format_RGB32);
        held.fill(OrdinaryColour);
        doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("rtfpict1")), held);
        doc.setHtml(QStringLiteral("<p><img src=\"%1\" width=\"32\" height=\"32\"><img src=\"rtfpict1\"></p>")
                        .arg(m_db->database() + suffix));

        const std::unique_ptr<RichTextDocument> copy = doc.copy();
        copy->setTextWidth(300);
        QImage page(300, 100, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        copy->drawContents(&painter);
        painter.end();

        const QString wrong = witness.finish();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QVERIFY(PixelsOf(page, OrdinaryColour) >= 16 * 16);
        QVERIFY(PixelsOf(page, m_placeholderFill) >= 400);
    }

    // A tool tip is shown as the text it is: one that names the database as
    // a picture loads nothing.
    void toolTipNamingDatabase_data()
    {
        QTest::addColumn<bool>("ofCell");
        QTest::addColumn<QString>("suffix");
        for (const char* suffix : {"", "-shm"}) {
            QTest::addRow("widget tip, database%s", suffix) << false << QString::fromLatin1(suffix);
            QTest::addRow("sheet cell tip, database%s", suffix) << true << QString::fromLatin1(suffix);
        }
    }

    void toolTipNamingDatabase()
    {
        QFETCH(bool, ofCell);
        QFETCH(QString, suffix);
        newDatabase();
        QVERIFY(!QTest::currentTestFailed());
        LockWitness witness(*m_db, QString::fromLatin1(QTest::currentDataTag()));
        const QString tip = QStringLiteral("<img src=\"%1\"> Hint").arg(m_db->database() + suffix);

        QTableView view;
        SpreadsheetModel model;
        if (ofCell) {
            XlsxWriter writer;
            writer.setText(writer.addSheet(QStringLiteral("Sheet1")), 0, 0, tip);
            SpreadsheetBook book;
            QVERIFY(Spreadsheet::read(writer.toByteArray(), &book));
            model.setSheet(book.sheets.first());
            view.setModel(&model);
        } else {
            view.setToolTip(tip);
        }
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QWidget* target = ofCell ? view.viewport() : static_cast<QWidget*>(&view);
        const QPoint at = ofCell ? view.visualRect(model.index(0, 0)).center() : QPoint(5, 5);
        QHelpEvent event(QEvent::ToolTip, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);

        QTRY_VERIFY(QToolTip::isVisible());
        const QString shown = QToolTip::text();
        QPointer<QLabel> tipLabel;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->inherits("QTipLabel"))
                tipLabel = qobject_cast<QLabel*>(window);
        }
        if (tipLabel)
            tipLabel->grab();
        QToolTip::hideText();
        const QString wrong = witness.finish();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        // Shown as the text it is, in a label that is plain text.
        QCOMPARE(shown, tip);
        QVERIFY(tipLabel);
        QCOMPARE(tipLabel->textFormat(), Qt::PlainText);
    }
};


JUVA_TEST_MAIN(TestRichTextDocument)
#include "tst_richtextdocument.moc"
