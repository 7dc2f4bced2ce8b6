/*
 * Tests RichText, which reads RTF and HTML into a RichTextDocument and writes a QTextDocument out
 * as RTF. Most tests follow one of two patterns. Some build a document with QTextCursor, pass it
 * through roundTrip (write, then read into a fresh document) and compare formats. Others read
 * hand-made RTF that resembles word processor output and check text, formats, tables, pictures and
 * drawn layout. The helpers find text, tables, images and blocks by content rather than by fixed
 * positions. A failing read must leave the target document empty and report a reason; damaged
 * input gets a message starting "The document is damaged".
 */
#include "platform/RichText.h"

#include "fuzz/RtfRoundTrip.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QPainter>
#include <QTextLayout>
#include <QTextList>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTest>

namespace {

// Compared exactly in truncatedWrittenDocument: every cut of a written document must fail with
// this very message, not just one that starts like it.
const QString Damaged = QStringLiteral("The document is damaged or truncated.");

// Reads rtf into doc and returns doc either way. A failed read only logs a warning, so the test
// then fails on content rather than here. Tests that must see success call RichText::read directly
// under QVERIFY2.
RichTextDocument* readRtf(const QByteArray& rtf, RichTextDocument* doc)
{
    QString error;
    if (!RichText::read(rtf, doc, &error))
        qWarning() << "read failed:" << error;
    return doc;
}

// Writes doc and reads the RTF back into a new document.
std::unique_ptr<QTextDocument> roundTrip(const QTextDocument& doc)
{
    // The copy is read into a fresh RichTextDocument but handed back as a QTextDocument, so
    // callers use only the standard interface.
    auto back = std::make_unique<RichTextDocument>();
    QString error;
    const QByteArray rtf = RichText::write(&doc);
    // Whatever the read produced is returned even on failure. The warning includes the written
    // RTF, so a mismatch can be traced to the writer.
    if (!RichText::read(rtf, back.get(), &error))
        qWarning() << "read of written RTF failed:" << error << rtf;
    return back;
}

// The fragment that holds position pos of the document.
QTextCharFormat formatAt(const QTextDocument& doc, int pos)
{
    // QTextCursor needs a non-const document even to read formats; nothing is changed through it.
    QTextCursor cursor(const_cast<QTextDocument*>(&doc));
    // charFormat() gives the format of the character before the cursor, so the cursor goes one
    // past pos. Example: pos 0 puts the cursor at 1 and reports the first character's format, not
    // the block's.
    cursor.setPosition(pos + 1);
    return cursor.charFormat();
}

QTextCharFormat formatOf(const QTextDocument& doc, const QString& text)
{
    // Uses the first match in the plain text, so tests pick search strings that are unique, such
    // as ", under" or " now", to hit a neighbouring run. A miss returns an empty format, whose
    // checks then fail.
    const int pos = doc.toPlainText().indexOf(text);
    return pos < 0 ? QTextCharFormat() : formatAt(doc, pos);
}

// "T" for each table and the text of each block of the root frame.
QStringList outline(const QTextDocument& doc)
{
    QStringList items;
    // Walks only the direct children of the root frame, so a table's own blocks never appear, and
    // any child frame counts as "T". Example: Intro, a table, Outro gives {Intro, T, Outro}.
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it)
        items << (it.currentFrame() ? QStringLiteral("T") : it.currentBlock().text());
    return items;
}

QTextTable* firstTable(const QTextDocument& doc)
{
    // Only top-level frames are searched, so a table nested inside a cell is not returned. The
    // result is null when the document has no table.
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (auto* table = qobject_cast<QTextTable*>(it.currentFrame()))
            return table;
    }
    return nullptr;
}

QByteArray pngHex(const QImage& image)
{
    // Serialises image to PNG in memory and returns lowercase hex, the form RTF picture data
    // takes. A caller can upper-case it to check that both cases are read.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toHex();
}

QImage testImage()
{
    // Small and not uniform: the single blue pixel at (1,1) makes a flipped, shifted or rescaled
    // copy compare unequal to the original.
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::red);
    image.setPixel(1, 1, qRgb(0, 0, 255));
    return image;
}

QImage resourceImage(const QTextDocument& doc, const QTextImageFormat& format)
{
    // Images live as document resources keyed by the image format's name. An unknown name yields a
    // null image.
    return doc.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
}

QTextImageFormat firstImage(const QTextDocument& doc)
{
    // Scans every fragment of every block in document order, detecting an image by its char
    // format. When there is none, the returned format is invalid, which roundTripPicture checks.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                return it.fragment().charFormat().toImageFormat();
        }
    }
    return {};
}

} // namespace

class TestRichText : public QObject
{
    Q_OBJECT

private slots:
    void roundTripCharacterFormats();
    void roundTripParagraphFormats();
    void roundTripParagraphs_data();
    void roundTripParagraphs();
    void roundTripLinksAndAnchors_data();
    void roundTripLinksAndAnchors();
    void roundTripBookmarkWithoutText();
    void roundTripPicture();
    void roundTripTable();
    void roundTripUnicode();
    void roundTripSymbolFontText();

    void wordProcessorDocument();
    void wordProcessorTable();
    void picturesFromWordProcessors();
    void characterEncodings_data();
    void characterEncodings();
    void skippedDestinations();
    void hyperlinkInstructions_data();
    void hyperlinkInstructions();

    void sniffing_data();
    void sniffing();
    void readsHtml();
    void unsupportedFormat_data();
    void unsupportedFormat();
    void damagedInput_data();
    void damagedInput();
    void truncatedWrittenDocument();
    void deepNesting();
    void hostileButBalancedInput_data();
    void hostileButBalancedInput();
    void tableLimits();

    void fontSizes_data();
    void fontSizes();
    void tabStops_data();
    void tabStops();
    void lineSpacing_data();
    void lineSpacing();
    void symbolBullets_data();
    void symbolBullets();
    void htmlIndents_data();
    void htmlIndents();
    void roundTripListsAndHeadings();
    void officeProcedureLayout();
    void officeTables_data();
    void officeTables();
    void capitals_data();
    void capitals();
    void tabLeaders_data();
    void tabLeaders();
    void footnotes_data();
    void footnotes();
    void mappedSymbolsInTextFont_data();
    void mappedSymbolsInTextFont();
    void hangingIndentFromTextEdge_data();
    void hangingIndentFromTextEdge();
    void roundTripCorpus_data();
    void roundTripCorpus();
};

void TestRichText::roundTripCharacterFormats()
{
    RichTextDocument doc;
    // The default font is set so the writer has a font to record; the read copy must report the
    // same family.
    doc.setDefaultFont(QFont(QStringLiteral("Liberation Sans")));
    QTextCursor c(&doc);
    // Each labelled run gets exactly one set of properties and is followed by a plain space. This
    // keeps runs as separate fragments, so formatOf on a label finds that run alone.
    const auto add = [&c](const QString& text, const std::function<void(QTextCharFormat&)>& set) {
        QTextCharFormat f;
        set(f);
        c.insertText(text, f);
        c.insertText(QStringLiteral(" "), QTextCharFormat());
    };
    add(QStringLiteral("bold"), [](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); });
    add(QStringLiteral("italic"), [](QTextCharFormat& f) { f.setFontItalic(true); });
    add(QStringLiteral("under"), [](QTextCharFormat& f) { f.setFontUnderline(true); });
    add(QStringLiteral("strike"), [](QTextCharFormat& f) { f.setFontStrikeOut(true); });
    add(QStringLiteral("big"), [](QTextCharFormat& f) { f.setFontPointSize(18.5); });
    add(QStringLiteral("serif"), [](QTextCharFormat& f) { f.setFontFamilies({QStringLiteral("Liberation Serif")}); });
    add(QStringLiteral("red"), [](QTextCharFormat& f) { f.setForeground(QColor(200, 10, 20)); });
    add(QStringLiteral("marked"), [](QTextCharFormat& f) { f.setBackground(QColor(Qt::yellow)); });
    add(QStringLiteral("up"), [](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); });
    add(QStringLiteral("down"), [](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); });
    add(QStringLiteral("all"), [](QTextCharFormat& f) {
        f.setFontWeight(QFont::Bold);
        f.setFontItalic(true);
        f.setFontUnderline(true);
        f.setForeground(QColor(0, 128, 0));
    });

    const auto back = roundTrip(doc);
    QCOMPARE(back->toPlainText(), doc.toPlainText());
    QCOMPARE(back->defaultFont().family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(formatOf(*back, QStringLiteral("bold")).fontWeight(), int(QFont::Bold));
    QVERIFY(formatOf(*back, QStringLiteral("italic")).fontItalic());
    QVERIFY(formatOf(*back, QStringLiteral("under")).fontUnderline());
    QVERIFY(formatOf(*back, QStringLiteral("strike")).fontStrikeOut());
    QCOMPARE(formatOf(*back, QStringLiteral("big")).fontPointSize(), 18.5);
    QCOMPARE(formatOf(*back, QStringLiteral("serif")).fontFamilies().toStringList(),
             QStringList{QStringLiteral("Liberation Serif")});
    QCOMPARE(formatOf(*back, QStringLiteral("red")).foreground().color(), QColor(200, 10, 20));
    QCOMPARE(formatOf(*back, QStringLiteral("marked")).background().color(), QColor(Qt::yellow));
    QCOMPARE(formatOf(*back, QStringLiteral("up")).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    QCOMPARE(formatOf(*back, QStringLiteral("down")).verticalAlignment(), QTextCharFormat::AlignSubScript);
    const QTextCharFormat all = formatOf(*back, QStringLiteral("all"));
    QVERIFY(all.fontWeight() == QFont::Bold && all.fontItalic() && all.fontUnderline());
    QCOMPARE(all.foreground().color(), QColor(0, 128, 0));
    // Plain text between the runs stays plain.
    const QTextCharFormat plain = formatAt(*back, doc.toPlainText().indexOf(QStringLiteral(" italic")));
    // " italic" starts at the space after "bold", which has the default format. Bold, a brush or a
    // font family here would mean a property leaked past its run on writing or reading.
    QVERIFY(plain.fontWeight() != QFont::Bold);
    QCOMPARE(plain.foreground().style(), Qt::NoBrush);
    QVERIFY(!plain.hasProperty(QTextFormat::FontFamilies));
}

void TestRichText::roundTripParagraphFormats()
{
    RichTextDocument doc;
    QTextCursor c(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    c.insertText(QStringLiteral("centred"));
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    c.insertBlock(right);
    c.insertText(QStringLiteral("right"));
    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    // Margins and indents are in pixels. By the reader's rule of 15 twips per pixel
    // (wordProcessorDocument reads \li720 as 48), each value here is a whole number of twips, so
    // exact equality after the trip is expected.
    justified.setLeftMargin(48);
    justified.setRightMargin(24);
    justified.setTextIndent(-12);
    justified.setTopMargin(6);
    justified.setBottomMargin(10);
    c.insertBlock(justified);
    c.insertText(QStringLiteral("justified"));
    QTextBlockFormat tabs;
    // Three stop kinds at distinct positions. The checks read type and position by index, so the
    // order of stops must be kept.
    tabs.setTabPositions({QTextOption::Tab(96, QTextOption::LeftTab), QTextOption::Tab(300, QTextOption::RightTab),
                          QTextOption::Tab(400, QTextOption::CenterTab)});
    // A page break policy on the last block checks that block-level flags other than alignment and
    // margins survive the trip.
    tabs.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.insertBlock(tabs);
    c.insertText(QStringLiteral("a\tb\tc"));

    const auto back = roundTrip(doc);
    QCOMPARE(back->blockCount(), 4);
    // Alignment is masked to its horizontal part, so only that part is compared.
    QCOMPARE(back->findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(back->findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    const QTextBlockFormat j = back->findBlockByNumber(2).blockFormat();
    QCOMPARE(j.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    QCOMPARE(j.leftMargin(), 48.0);
    QCOMPARE(j.rightMargin(), 24.0);
    QCOMPARE(j.textIndent(), -12.0);
    QCOMPARE(j.topMargin(), 6.0);
    QCOMPARE(j.bottomMargin(), 10.0);
    const QTextBlock t = back->findBlockByNumber(3);
    QCOMPARE(t.text(), QStringLiteral("a\tb\tc"));
    QCOMPARE(t.blockFormat().pageBreakPolicy(), QTextFormat::PageBreak_AlwaysBefore);
    const QList<QTextOption::Tab> readTabs = t.blockFormat().tabPositions();
    QCOMPARE(readTabs.size(), 3);
    QCOMPARE(readTabs.at(0).position, 96.0);
    QCOMPARE(readTabs.at(1).type, QTextOption::RightTab);
    QCOMPARE(readTabs.at(2).type, QTextOption::CenterTab);
    QCOMPARE(readTabs.at(2).position, 400.0);
}

void TestRichText::roundTripParagraphs_data()
{
    QTest::addColumn<QStringList>("blocks");
    QTest::newRow("one") << QStringList{QStringLiteral("A")};
    // A document always has one block, so an empty document must read back as a single empty
    // block, not as none.
    QTest::newRow("empty document") << QStringList{QString()};
    // An empty last block is its own outline item, so the block count after the trip must match
    // exactly.
    QTest::newRow("empty last") << QStringList{QStringLiteral("A"), QString()};
    QTest::newRow("empty first") << QStringList{QString(), QStringLiteral("A")};
    QTest::newRow("empty between") << QStringList{QStringLiteral("A"), QString(), QString(), QStringLiteral("B")};
    // QChar::LineSeparator is a line break inside one block, so the outline shows one item holding
    // it, not two blocks.
    QTest::newRow("line break") << QStringList{QStringLiteral("A") + QChar::LineSeparator + QStringLiteral("B")};
    // Leading, trailing and doubled spaces, and a block holding only a space, must come back
    // unchanged, not collapsed.
    QTest::newRow("blanks") << QStringList{QStringLiteral("  two  spaces "), QStringLiteral(" ")};
}

void TestRichText::roundTripParagraphs()
{
    QFETCH(QStringList, blocks);
    RichTextDocument doc;
    QTextCursor c(&doc);
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        // insertBlock is called only between items, because the document starts with one empty
        // block that takes the first item.
        if (i > 0)
            c.insertBlock();
        c.insertText(blocks.at(i));
    }
    const auto back = roundTrip(doc);
    QCOMPARE(outline(*back), blocks);
}

void TestRichText::roundTripLinksAndAnchors_data()
{
    QTest::addColumn<QString>("href");
    QTest::newRow("web") << QStringLiteral("https://example.org/a?b=1&c=2");
    // Tags such as ***LIN*** are plain href text. The trip must carry them unchanged, including
    // backslashes and spaces in paths.
    QTest::newRow("link tag with path") << QStringLiteral("***LIN***S:\\DOCS\\Quality Manual.DOC");
    QTest::newRow("image tag") << QStringLiteral("***IMA***HEPROC_files\\chart.png");
    QTest::newRow("graphic tag") << QStringLiteral("***GAF***000123");
    QTest::newRow("object tag") << QStringLiteral("***OLE***");
    // Quotes, braces and backslashes are special in RTF syntax and in field instructions. They
    // must be escaped on writing and restored on reading.
    QTest::newRow("quotes and braces") << QStringLiteral("x \"quoted\" {brace} \\\\server\\share");
    QTest::newRow("unicode") << QStringLiteral("https://example.org/gr\u00fc\u00dfe/\u65e5\u672c");
    QTest::newRow("bookmark") << QStringLiteral("#section2");
    QTest::newRow("file and bookmark") << QStringLiteral("manual.doc#part 3");
}

void TestRichText::roundTripLinksAndAnchors()
{
    QFETCH(QString, href);
    RichTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("See "));
    QTextCharFormat link;
    // Two adjacent runs share the href. The first names two anchors, while the second is bold and
    // names none, so anchor names must not spread from one run to the next.
    link.setAnchor(true);
    link.setAnchorHref(href);
    link.setAnchorNames({QStringLiteral("here"), QStringLiteral("also here")});
    link.setFontUnderline(true);
    link.setForeground(QColor(Qt::blue));
    c.insertText(QStringLiteral("the link"), link);
    link.setFontWeight(QFont::Bold);
    link.setAnchorNames({});
    c.insertText(QStringLiteral(" bold part"), link);
    c.insertText(QStringLiteral(" after."), QTextCharFormat());

    const auto back = roundTrip(doc);
    QCOMPARE(back->toPlainText(), doc.toPlainText());
    const QTextCharFormat first = formatOf(*back, QStringLiteral("the link"));
    QVERIFY(first.isAnchor());
    QCOMPARE(first.anchorHref(), href);
    QCOMPARE(first.anchorNames(), (QStringList{QStringLiteral("here"), QStringLiteral("also here")}));
    QVERIFY(first.fontUnderline());
    const QTextCharFormat second = formatOf(*back, QStringLiteral("bold part"));
    QCOMPARE(second.anchorHref(), href);
    QCOMPARE(second.fontWeight(), int(QFont::Bold));
    // The bold run carries the link but not the first run's anchor names.
    QVERIFY(second.anchorNames().isEmpty());
    QVERIFY(!formatOf(*back, QStringLiteral("after")).isAnchor());
    QVERIFY(!formatOf(*back, QStringLiteral("See")).isAnchor());
}

void TestRichText::roundTripBookmarkWithoutText()
{
    // A bookmark that encloses nothing (as word processors write a point
    // bookmark) names the character that follows it.
    RichTextDocument doc;
    // The bookmark's start and end are adjacent, so it encloses nothing. Its name is expected on
    // the "A" of After only.
    readRtf("{\\rtf1 Before {\\*\\bkmkstart Point}{\\*\\bkmkend Point}After}", &doc);
    QCOMPARE(doc.toPlainText(), QStringLiteral("Before After"));
    QCOMPARE(formatOf(doc, QStringLiteral("A")).anchorNames(), QStringList{QStringLiteral("Point")});
    // formatOf("fter") reads the character 'f', which must carry no name; this proves the name
    // covers one character only.
    QVERIFY(formatOf(doc, QStringLiteral("fter")).anchorNames().isEmpty());
    const auto back = roundTrip(doc);
    QCOMPARE(formatOf(*back, QStringLiteral("After")).anchorNames(), QStringList{QStringLiteral("Point")});
}

void TestRichText::roundTripPicture()
{
    RichTextDocument doc;
    const QImage image = testImage();
    // The image is registered as a resource under the same name the image format uses; the writer
    // has to find it there to embed it.
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("HEPROC_files/logo.png")), image);
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Logo: "));
    QTextImageFormat f;
    f.setName(QStringLiteral("HEPROC_files/logo.png"));
    // The shown size, 40 by 30, differs from the 4 by 3 pixels of the image, so the written size
    // must be the format's, not taken from the pixels.
    f.setWidth(40);
    f.setHeight(30);
    c.insertImage(f);
    c.insertText(QStringLiteral(" end"));

    const auto back = roundTrip(doc);
    QCOMPARE(back->toPlainText(), doc.toPlainText());
    const QTextImageFormat read = firstImage(*back);
    QVERIFY(read.isValid());
    QCOMPARE(read.width(), 40.0);
    QCOMPARE(read.height(), 30.0);
    const QImage readImage = resourceImage(*back, read);
    QCOMPARE(readImage.size(), image.size());
    // Converted because the read image may come in another pixel format; the pixel values must
    // still match exactly.
    QCOMPARE(readImage.convertToFormat(QImage::Format_ARGB32), image);
}

void TestRichText::roundTripTable()
{
    RichTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Before"));
    QTextTableFormat tf;
    tf.setBorder(1);
    // Fixed widths in pixels for three columns; only the middle one, 60, is checked after the
    // trip.
    tf.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 100), QTextLength(QTextLength::FixedLength, 60),
                                  QTextLength(QTextLength::FixedLength, 200)});
    QTextTable* table = c.insertTable(2, 3, tf);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("Key"), bold);
    table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("Rev"), bold);
    // Cell (0,2) holds two blocks, the second centred, to check that paragraphs inside a cell keep
    // their own formats.
    QTextCursor cell = table->cellAt(0, 2).firstCursorPosition();
    cell.insertText(QStringLiteral("Line 1"));
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cell.insertBlock(centred);
    cell.insertText(QStringLiteral("Line 2"));
    table->cellAt(1, 0).firstCursorPosition().insertText(QStringLiteral("QP-001"));
    table->cellAt(1, 2).firstCursorPosition().insertText(QStringLiteral("\u00c4nderung"));
    // lastCursorPosition is the end of the table's last cell. Moving to the next block leaves the
    // table, so "After" is written outside it.
    QTextCursor after = table->lastCursorPosition();
    after.movePosition(QTextCursor::NextBlock);
    after.insertText(QStringLiteral("After"));

    const auto back = roundTrip(doc);
    // Comparing outlines checks that the text before and after the table stays outside it, in the
    // same order.
    QCOMPARE(outline(*back), outline(doc));
    QTextTable* read = firstTable(*back);
    QVERIFY(read);
    QCOMPARE(read->rows(), 2);
    QCOMPARE(read->columns(), 3);
    QVERIFY(read->format().border() > 0);
    const QList<QTextLength> widths = read->format().columnWidthConstraints();
    QCOMPARE(widths.size(), 3);
    QCOMPARE(widths.at(1).rawValue(), 60.0);
    const auto cellText = [read](int r, int col) {
        const QTextTableCell cell = read->cellAt(r, col);
        QTextCursor cur = cell.firstCursorPosition();
        // Selecting from the first to the last cursor position of a cell gives its text, with
        // QChar::ParagraphSeparator between its blocks.
        cur.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return cur.selectedText();
    };
    QCOMPARE(cellText(0, 0), QStringLiteral("Key"));
    QCOMPARE(cellText(0, 2), QStringLiteral("Line 1") + QChar::ParagraphSeparator + QStringLiteral("Line 2"));
    // Cell (1,1) was never written to and must stay empty rather than pick up a neighbour's text.
    QCOMPARE(cellText(1, 1), QString());
    QCOMPARE(cellText(1, 2), QStringLiteral("\u00c4nderung"));
    QCOMPARE(formatOf(*back, QStringLiteral("Key")).fontWeight(), int(QFont::Bold));
    QCOMPARE(read->cellAt(0, 2).lastCursorPosition().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
}

void TestRichText::roundTripUnicode()
{
    // Covers Latin letters, a dash, CJK, Cyrillic, a character outside the BMP (a surrogate pair
    // in UTF-16), the RTF specials { } and \, and the no-break space, soft hyphen and non-breaking
    // hyphen.
    const QString text = QStringLiteral("Gr\u00fc\u00dfe \u2013 \u65e5\u672c\u8a9e \u0416 \U0001F600 {x} a\\b "
                                        "\u00a0nbsp soft\u00adhyphen no\u2011break \u20ac");
    RichTextDocument doc;
    QTextCursor(&doc).insertText(text);
    const QByteArray rtf = RichText::write(&doc);
    // Every byte must be below 0x80, so all non-ASCII text has to be written as escapes.
    for (const char c : rtf)
        QVERIFY2(static_cast<unsigned char>(c) < 0x80, "RTF is 7-bit");
    const auto back = roundTrip(doc);
    // toRawText is used because toPlainText would turn the no-break space into an ordinary space
    // and hide a loss.
    QCOMPARE(back->toRawText(), text);
}

// Text typed in a symbol font stays the same text: a reader maps the plain
// bytes of such a font to its glyphs, so the writer must not write plain bytes.
void TestRichText::roundTripSymbolFontText()
{
    // The same check runs for both families: text in the symbol-font run must read back as the
    // same characters, whichever symbol font it is in.
    for (const QString& family : {QStringLiteral("Wingdings"), QStringLiteral("Symbol")}) {
        RichTextDocument doc;
        QTextCharFormat symbols;
        symbols.setFontFamilies({family});
        QTextCursor cursor(&doc);
        cursor.insertText(QStringLiteral("plain "));
        cursor.insertText(QStringLiteral("lnoquv-\u00b7"), symbols);
        const auto back = roundTrip(doc);
        QCOMPARE(back->toRawText(), doc.toRawText());
    }
    // The same with the symbol font as the document's default font.
    RichTextDocument doc;
    // With a symbol font as the document default, even unformatted text is in that font, so the
    // writer must treat the whole body that way.
    doc.setDefaultFont(QFont(QStringLiteral("Wingdings")));
    QTextCursor(&doc).insertText(QStringLiteral("o"));
    QCOMPARE(roundTrip(doc)->toRawText(), QStringLiteral("o"));
}

void TestRichText::wordProcessorDocument()
{
    // Resembles word processor output. It has a font table with an alternate-name group and a
    // colour table opening with an empty auto entry. It also has info, a style sheet, a header and
    // a footer that must not reach the body. The body holds a field hyperlink, an old-style bullet
    // whose \pntext gives the shown marker, and both cp1252 and Unicode escapes.
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033"
        "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f1\\fswiss\\fprq2\\fcharset0 Arial{\\*\\falt Helvetica};}"
        "{\\f2\\fnil\\fcharset2 Symbol;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;\\red255\\green255\\blue0;}\r\n"
        "{\\*\\generator Riched20 10.0.19041}{\\info{\\title Quality Manual}{\\author QA}}"
        "{\\stylesheet{\\s0\\snext0 Normal;}{\\*\\cs10 Default Paragraph Font;}}"
        "{\\header \\pard\\plain Header text\\par}{\\footer \\pard\\plain Page footer\\par}\r\n"
        "\\viewkind4\\uc1 \r\n"
        "\\pard\\sa200\\sl276\\slmult1\\qc\\b\\f1\\fs32 Title\\b0\\par\r\n"
        "\\pard\\li720\\ri360\\fi-360\\sb120\\f0\\fs24 Normal \\i italic\\i0 , \\ul under\\ulnone , \\strike gone\\strike0 ,"
        " \\cf1 red\\cf0 , {\\highlight3 marked} and \\b bold\\b0 .\\par\r\n"
        "\\pard\\qj See {\\field{\\*\\fldinst{\\rtlch HYPERLINK \"http://example.org/\" }}"
        "{\\fldrslt{\\ul\\cf2 the site}}} now.\\line Next line\\tab tabbed\\par\r\n"
        "\\pard{\\pntext\\f2\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li720 Bullet item\\par\r\n"
        "\\pard\\qr Caf\\'e9 \\u8364?uro\\par\r\n"
        "\\pard Last\\par\r\n}\r\n";
    RichTextDocument doc;
    QString error;
    QVERIFY2(RichText::read(rtf, &doc, &error), qPrintable(error));
    QCOMPARE(outline(doc),
             (QStringList{QStringLiteral("Title"),
                          QStringLiteral("Normal italic, under, gone, red, marked and bold."),
                          QStringLiteral("See the site now.") + QChar::LineSeparator + QStringLiteral("Next line\ttabbed"),
                          QStringLiteral("\u2022\tBullet item"), QStringLiteral("Caf\u00e9 \u20acuro"),
                          QStringLiteral("Last")}));
    // \deff0 makes font 0 the document's default font.
    QCOMPARE(doc.defaultFont().family(), QStringLiteral("Times New Roman"));

    const QTextCharFormat title = formatOf(doc, QStringLiteral("Title"));
    QCOMPARE(title.fontWeight(), int(QFont::Bold));
    // \fs32 counts half points: 32 / 2 = 16 pt.
    QCOMPARE(title.fontPointSize(), 16.0);
    QCOMPARE(title.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    QCOMPARE(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    const QTextBlockFormat second = doc.findBlockByNumber(1).blockFormat();
    // Twips to pixels at 15 each: \li720 gives 48, \ri360 gives 24, \fi-360 gives -24 and \sb120
    // gives 8.
    QCOMPARE(second.leftMargin(), 48.0);
    QCOMPARE(second.rightMargin(), 24.0);
    QCOMPARE(second.textIndent(), -24.0);
    QCOMPARE(second.topMargin(), 8.0);
    QVERIFY(formatOf(doc, QStringLiteral("italic")).fontItalic());
    QVERIFY(!formatOf(doc, QStringLiteral(", under")).fontItalic());
    QVERIFY(formatOf(doc, QStringLiteral("under")).fontUnderline());
    QVERIFY(formatOf(doc, QStringLiteral("gone")).fontStrikeOut());
    QCOMPARE(formatOf(doc, QStringLiteral("red")).foreground().color(), QColor(Qt::red));
    // \cf0 restores the auto colour, so text after "red" has no foreground brush at all, not an
    // explicit black.
    QCOMPARE(formatOf(doc, QStringLiteral(", marked")).foreground().style(), Qt::NoBrush);
    QCOMPARE(formatOf(doc, QStringLiteral("marked")).background().color(), QColor(Qt::yellow));
    // Body text in the default font carries no family of its own, so it follows the document's
    // default font.
    QVERIFY(!formatOf(doc, QStringLiteral("Normal")).hasProperty(QTextFormat::FontFamilies));

    const QTextCharFormat link = formatOf(doc, QStringLiteral("the site"));
    QVERIFY(link.isAnchor());
    QCOMPARE(link.anchorHref(), QStringLiteral("http://example.org/"));
    // The link's colour comes from \cf2 in the field result, entry 2 of the colour table, blue.
    QCOMPARE(link.foreground().color(), QColor(Qt::blue));
    QVERIFY(!formatOf(doc, QStringLiteral(" now")).isAnchor());
    QCOMPARE(doc.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
}

void TestRichText::wordProcessorTable()
{
    // Row properties both before the cells and, as newer word processors
    // write them, again after the cells.
    const QByteArray rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Calibri;}}\n"
        "\\pard Intro\\par\n"
        "\\trowd\\trgaph108\\trleft-108\\clbrdrt\\brdrs\\brdrw10\\cellx2000\\clbrdrt\\brdrs\\brdrw10\\cellx5000\n"
        "\\pard\\intbl\\b Name\\b0\\cell Value\\cell\n"
        "{\\trowd\\trgaph108\\cellx2000\\cellx5000\\row}\n"
        "\\trowd\\trgaph108\\cellx2000\\cellx5000\n"
        "\\pard\\intbl Key\\cell\\pard\\intbl\\qc 1\\par 2\\cell\\row\n"
        "\\pard Outro\\par}";
    RichTextDocument doc;
    readRtf(rtf, &doc);
    // The group after the first row's cells repeats the row properties. It must not start another
    // table or row, so both rows land in one table between Intro and Outro.
    QCOMPARE(outline(doc), (QStringList{QStringLiteral("Intro"), QStringLiteral("T"), QStringLiteral("Outro")}));
    QTextTable* table = firstTable(doc);
    QVERIFY(table);
    QCOMPARE(table->rows(), 2);
    QCOMPARE(table->columns(), 2);
    QVERIFY(table->format().border() > 0);
    // Column 1 runs from \cellx2000 to \cellx5000: 3000 twips, i.e. 200 px.
    QCOMPARE(table->format().columnWidthConstraints().at(1).rawValue(), 200.0);
    QCOMPARE(table->cellAt(0, 0).firstCursorPosition().block().text(), QStringLiteral("Name"));
    QCOMPARE(table->cellAt(0, 1).firstCursorPosition().block().text(), QStringLiteral("Value"));
    QCOMPARE(table->cellAt(1, 0).firstCursorPosition().block().text(), QStringLiteral("Key"));
    const QTextTableCell cell = table->cellAt(1, 1);
    QCOMPARE(cell.firstCursorPosition().block().text(), QStringLiteral("1"));
    // \par splits cell (1,1) into the blocks "1" and "2", and \qc, set before "1", still holds for
    // the last one.
    QCOMPARE(cell.lastCursorPosition().block().text(), QStringLiteral("2"));
    QCOMPARE(cell.lastCursorPosition().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(formatOf(doc, QStringLiteral("Name")).fontWeight(), int(QFont::Bold));
}

void TestRichText::picturesFromWordProcessors()
{
    const QImage image = testImage();
    // A picture as a shape with a metafile fallback (only the PNG is used), a
    // bare PNG picture scaled to half its goal size, and a metafile-only
    // picture, which is left out.
    const QByteArray rtf = "{\\rtf1\\ansi A{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn shapeType}{\\sv 75}}}"
                           "\\picscalex100\\picscaley100\\picw106\\pich79\\picwgoal600\\pichgoal450\\pngblip\n"
                           + pngHex(image).toUpper()
                           + "\n}}{\\nonshppict{\\pict\\wmetafile8\\picw106\\pich79 0100090000}}"
                             "B{\\pict\\pngblip\\picscalex50\\picscaley50\\picwgoal600\\pichgoal450 "
                           + pngHex(image)
                           + "}C{\\pict\\wmetafile8 010009000003}D}";
    RichTextDocument doc;
    readRtf(rtf, &doc);
    // U+FFFC stands for each image in plain text. There are two here and none for the
    // metafile-only picture, whose group leaves no character.
    QCOMPARE(doc.toPlainText(), QStringLiteral("A\uFFFCB\uFFFCCD"));
    // Position 1 is the first image, right after "A".
    const QTextImageFormat first = formatAt(doc, 1).toImageFormat();
    // \picwgoal600 by \pichgoal450 twips at 100 % scale gives 40 by 30 px.
    QCOMPARE(first.width(), 40.0);
    QCOMPARE(first.height(), 30.0);
    QCOMPARE(resourceImage(doc, first).convertToFormat(QImage::Format_ARGB32), image);
    const QTextImageFormat second = formatAt(doc, 3).toImageFormat();
    // \picscalex50 halves the 600 twips goal width to 300 twips, i.e. 20 px.
    QCOMPARE(second.width(), 20.0);
    // Each picture gets its own resource name even when the data are the same.
    QVERIFY(second.name() != first.name());
}

void TestRichText::characterEncodings_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    // With \ansicpg1252, 0x80 is the euro, 0x96 the en dash and 0x93 the left double quote.
    QTest::newRow("cp1252") << QByteArray("{\\rtf1\\ansi\\ansicpg1252 \\'e9\\'80\\'96\\'93\\'fc}")
                            << QStringLiteral("\u00e9\u20ac\u2013\u201c\u00fc");
    QTest::newRow("cp1251 document") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}") << QStringLiteral("\u041f\u0440\u0438");
    // A font's \fcharset applies only inside its group. 204 is Cyrillic and 161 Greek, and text
    // reverts to the document's cp1252 after each group.
    QTest::newRow("font charset")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial Cyr;}"
                      "{\\f2\\fcharset161 Arial Greek;}}\\'e9{\\f1\\'cf}{\\f2\\'e1}\\'e9}")
        << QStringLiteral("\u00e9\u041f\u03b1\u00e9");
    QTest::newRow("shift-jis") << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'93\\'fa\\'96\\'7b}") << QStringLiteral("\u65e5\u672c");
    // 0xFF is no valid character in code page 932, so it becomes U+FFFD rather than being dropped.
    QTest::newRow("byte without meaning") << QByteArray("{\\rtf1\\ansi\\ansicpg932 a\\'ffb}") << QStringLiteral("a\ufffdb");
    // U+F0B7 is the Symbol font's bullet.
    QTest::newRow("unicode with fallback") << QByteArray("{\\rtf1 a\\u8364?b\\u-3913 ?c}") << QStringLiteral("a\u20acb\u2022c");
    QTest::newRow("uc2 skips two") << QByteArray("{\\rtf1\\uc2 \\u26085\\'93\\'fa\\u26412 XYz}") << QStringLiteral("\u65e5\u672cz");
    QTest::newRow("uc0 skips none") << QByteArray("{\\rtf1\\uc0 \\u233 x}") << QStringLiteral("\u00e9x");
    QTest::newRow("uc in group only") << QByteArray("{\\rtf1 {\\uc2 \\u233 xx}\\u233 xy}") << QStringLiteral("\u00e9\u00e9y");
    // Negative values are read as unsigned 16-bit: -10179 + 65536 = 0xD83D and -8704 + 65536 =
    // 0xDE00, a surrogate pair for U+1F600.
    QTest::newRow("surrogate pair") << QByteArray("{\\rtf1 \\u-10179?\\u-8704?!}") << QStringLiteral("\U0001F600!");
    QTest::newRow("symbols") << QByteArray("{\\rtf1 a\\~b\\-c\\_d\\{\\}\\\\\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}")
                             << QStringLiteral("a\u00a0b\u00adc\u2011d{}\\\u2014\u2013\u2022\u2018\u2019\u201c\u201d");
    // Raw CR and LF bytes in RTF source are not text; only \par or \line break lines.
    QTest::newRow("line breaks in source ignored") << QByteArray("{\\rtf1 ab\r\ncd\nef}") << QStringLiteral("abcdef");
    // \v hides text until \v0 or until its group ends.
    QTest::newRow("hidden text") << QByteArray("{\\rtf1 a{\\v hidden}b\\v c\\v0 d}") << QStringLiteral("abd");
}

void TestRichText::characterEncodings()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    RichTextDocument doc;
    readRtf(rtf, &doc);
    QCOMPARE(doc.toRawText(), text);
}

void TestRichText::skippedDestinations()
{
    // Groups marked \* and non-body groups (info, style sheet, list table, headers, footers, theme
    // data) add no text. An object's \result and a field's \fldrslt do add text. The footnote's
    // text is moved after the body. \bin2 makes the two bytes "{}" data, not a group.
    const QByteArray rtf =
        "{\\rtf1\\ansi{\\*\\unknowndest secret}{\\info{\\title T}{\\author A}}{\\stylesheet{\\s1 Heading;}}"
        "{\\*\\listtable{\\list{\\listlevel{\\leveltext\\'02\\'00.;}}}}{\\*\\rsidtbl \\rsid1}"
        "{\\headerl left}{\\footerf first}{\\*\\themedata 504b0304}"
        "Body{\\footnote\\pard note}"
        "{\\object\\objemb{\\*\\objclass Excel}{\\*\\objdata 0105000002}{\\result shown}}"
        "{\\*\\bkmkstart}{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}"
        "{\\xe {\\v index}}{\\bin2 {}}end}";
    RichTextDocument doc;
    readRtf(rtf, &doc);
    QCOMPARE(doc.toPlainText(), QStringLiteral("Bodyshown7end\nnote"));
    // A PAGE field gives its result as plain text, not as a link.
    QVERIFY(!formatOf(doc, QStringLiteral("7")).isAnchor());
}

void TestRichText::hyperlinkInstructions_data()
{
    QTest::addColumn<QByteArray>("instruction");
    QTest::addColumn<QString>("href");
    QTest::newRow("plain") << QByteArray("HYPERLINK \"http://a.b/\"") << QStringLiteral("http://a.b/");
    QTest::newRow("unquoted") << QByteArray("HYPERLINK http://a.b/c") << QStringLiteral("http://a.b/c");
    // The C++ literal holds four backslashes per separator. RTF unescaping halves them to two, and
    // the field instruction's own escaping halves them again to one.
    QTest::newRow("doubled backslashes") << QByteArray("HYPERLINK \"C:\\\\\\\\DOCS\\\\\\\\A.DOC\"")
                                         << QStringLiteral("C:\\DOCS\\A.DOC");
    // Switches such as \o, with their argument, are skipped wherever they appear. \l turns its
    // argument into a bookmark href starting with #.
    QTest::newRow("tooltip first") << QByteArray("HYPERLINK \\\\o \"tip\" \"http://x/\"") << QStringLiteral("http://x/");
    QTest::newRow("tooltip after") << QByteArray("HYPERLINK \"http://x/\" \\\\o \"tip\"") << QStringLiteral("http://x/");
    QTest::newRow("bookmark") << QByteArray("HYPERLINK \\\\l \"_Toc1\"") << QStringLiteral("#_Toc1");
    // The instruction may be split over groups, and the pieces are joined before the keyword is
    // matched.
    QTest::newRow("split over groups") << QByteArray("{HYPER}{LINK \"ht}{tp://s/\"}") << QStringLiteral("http://s/");
    QTest::newRow("lower case") << QByteArray(" hyperlink \"x\"") << QStringLiteral("x");
    // A field that is not HYPERLINK leaves its result as plain text, so the href is empty.
    QTest::newRow("not a link") << QByteArray("PAGEREF _Toc1 \\\\h") << QString();
}

void TestRichText::hyperlinkInstructions()
{
    QFETCH(QByteArray, instruction);
    QFETCH(QString, href);
    RichTextDocument doc;
    // The instruction is spliced raw into \fldinst, and the field's result text must be shown in
    // every case.
    readRtf("{\\rtf1 {\\field{\\*\\fldinst " + instruction + "}{\\fldrslt text}}}", &doc);
    QCOMPARE(doc.toPlainText(), QStringLiteral("text"));
    QCOMPARE(formatAt(doc, 0).anchorHref(), href);
}

void TestRichText::sniffing_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("rtf");
    QTest::addColumn<bool>("html");
    QTest::newRow("rtf") << QByteArray("{\\rtf1\\ansi x}") << true << false;
    // A UTF-8 BOM and leading whitespace are skipped before looking for {\rtf.
    QTest::newRow("rtf after blanks and BOM") << QByteArray("\xEF\xBB\xBF \r\n{\\rtf1 x}") << true << false;
    QTest::newRow("html") << QByteArray("<html><body>x</body></html>") << false << true;
    QTest::newRow("doctype") << QByteArray("<!DOCTYPE html>\n<html>") << false << true;
    QTest::newRow("fragment after BOM") << QByteArray("\xEF\xBB\xBF\n  <p>Hello</p>") << false << true;
    // Tag names are matched regardless of case.
    QTest::newRow("upper case body") << QByteArray("<BODY BGCOLOR=white>x") << false << true;
    // XML is not taken as HTML, and neither is text that only mentions a tag further on.
    QTest::newRow("xml") << QByteArray("<?xml version=\"1.0\"?><doc/>") << false << false;
    QTest::newRow("text mentioning tags") << QByteArray("plain <p> text") << false << false;
    // Only known HTML tags count; an unknown tag at the start is not enough.
    QTest::newRow("unknown tag") << QByteArray("<pdf>") << false << false;
    // An incomplete "{\rt" is not RTF, which is why truncatedWrittenDocument starts its cuts past
    // this length.
    QTest::newRow("brace only") << QByteArray("{\\rt") << false << false;
    QTest::newRow("empty") << QByteArray() << false << false;
}

void TestRichText::sniffing()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, rtf);
    QFETCH(bool, html);
    QCOMPARE(RichText::isRtf(data), rtf);
    QCOMPARE(RichText::isHtml(data), html);
}

void TestRichText::readsHtml()
{
    RichTextDocument doc;
    QString error;
    // The meta charset says UTF-8, so the raw bytes decode to u-umlaut and sharp s. The link's
    // href keeps its tag text as written.
    QVERIFY(RichText::read("<html><head><meta charset=\"utf-8\"></head><body><p>Gr\xC3\xBC\xC3\x9F"
                           "e <b>bold</b> <a href=\"***LIN***x.doc\">link</a></p></body></html>",
                           &doc, &error));
    QCOMPARE(doc.toPlainText(), QStringLiteral("Gr\u00fc\u00dfe bold link"));
    QCOMPARE(formatOf(doc, QStringLiteral("bold")).fontWeight(), int(QFont::Bold));
    QCOMPARE(formatOf(doc, QStringLiteral("link")).anchorHref(), QStringLiteral("***LIN***x.doc"));
}

void TestRichText::unsupportedFormat_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("plain text") << QByteArray("Hello world");
    QTest::newRow("pdf") << QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3");
    QTest::newRow("zip") << QByteArray("PK\x03\x04\x14\x00", 6);
    // The NUL bytes before {\rtf1} keep the data from counting as RTF; the explicit length keeps
    // them in the array.
    QTest::newRow("binary") << QByteArray("\x00\x01\x02{\\rtf1}", 10);
}

void TestRichText::unsupportedFormat()
{
    QFETCH(QByteArray, data);
    RichTextDocument doc;
    // Old content goes in first, so the test sees that a refused read also clears the document.
    QTextCursor(&doc).insertText(QStringLiteral("old content"));
    QString error;
    QVERIFY(!RichText::read(data, &doc, &error));
    QVERIFY2(error.contains(QStringLiteral("unsupported format")), qPrintable(error));
    QVERIFY(doc.isEmpty());
}

void TestRichText::damagedInput_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("no closing brace") << QByteArray("{\\rtf1 abc");
    QTest::newRow("open inner group") << QByteArray("{\\rtf1 {\\b x}{\\i y");
    // Input cut in the middle of a hex escape, after a backslash or inside a control word must be
    // reported as damaged, not read as far as it goes.
    QTest::newRow("cut in hex escape") << QByteArray("{\\rtf1 x\\'4");
    QTest::newRow("cut after backslash") << QByteArray("{\\rtf1 x\\");
    QTest::newRow("cut in control word") << QByteArray("{\\rtf1 x\\pa");
    // Picture data and table rows cut short count as damage too, not as a shorter picture or
    // table.
    QTest::newRow("cut in picture") << QByteArray("{\\rtf1 {\\pict\\pngblip 89504e470d0a");
    QTest::newRow("cut in table") << QByteArray("{\\rtf1 \\trowd\\cellx1000\\intbl a\\cell");
    // \bin claims 999 bytes when only a few remain.
    QTest::newRow("binary longer than data") << QByteArray("{\\rtf1 \\bin999 ab}");
    QTest::newRow("negative binary length") << QByteArray("{\\rtf1 \\bin-5 ab}");
    // Counting the \rtf1 group, there are 5001 opening and 5001 closing braces. The input is
    // balanced, yet 5000 levels deeper, and the reader reports that as damage.
    QTest::newRow("too deep") << QByteArray(5000, '{').prepend("{\\rtf1 ") + QByteArray(5001, '}');
}

void TestRichText::damagedInput()
{
    QFETCH(QByteArray, data);
    RichTextDocument doc;
    QTextCursor(&doc).insertText(QStringLiteral("old content"));
    QString error;
    QVERIFY(!RichText::read(data, &doc, &error));
    QVERIFY2(error.startsWith(QStringLiteral("The document is damaged")), qPrintable(error));
    QVERIFY(doc.isEmpty());
    // A null error pointer is allowed and must not change the outcome.
    QVERIFY(!RichText::read(data, &doc, nullptr));
}

void TestRichText::truncatedWrittenDocument()
{
    // Any cut of a written document is refused, never shown half.
    RichTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Heading"));
    c.insertBlock();
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("***GAF***7"));
    c.insertText(QStringLiteral("go"), link);
    // The document holds a paragraph, a link with a tag href, a table and an image, so the cuts
    // fall inside each kind of construct.
    c.insertTable(2, 2);
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("p.png")), testImage());
    QTextImageFormat image;
    image.setName(QStringLiteral("p.png"));
    c.insertImage(image);
    // trimmed drops trailing whitespace. Because the loop stops before the full length, even the
    // longest cut, which drops only the closing brace, really removes content.
    const QByteArray rtf = RichText::write(&doc).trimmed();
    RichTextDocument back;
    // The whole text must read, so every failure below comes from a cut alone.
    QVERIFY(RichText::read(rtf, &back, nullptr));
    // Cuts start at the length of "{\rtf", because shorter prefixes are not recognised as RTF at
    // all and would fail as an unsupported format instead. Example: 500 bytes of RTF give cuts of
    // 5 to 499 bytes.
    for (qsizetype cut = qsizetype(strlen("{\\rtf")); cut < rtf.size(); ++cut) {
        QString error;
        if (RichText::read(rtf.left(cut), &back, &error))
            QFAIL(qPrintable(QStringLiteral("cut at %1 was accepted").arg(cut)));
        QCOMPARE(error, Damaged);
        // back still holds the full document read before the loop, and each failed read must empty
        // it.
        QVERIFY(back.isEmpty());
    }
}

void TestRichText::deepNesting()
{
    // 900 levels must still be read, with \b ending where its innermost group closes.
    const int depth = 900;
    const QByteArray rtf = "{\\rtf1 " + QByteArray(depth, '{') + "\\b deep" + QByteArray(depth, '}') + " flat}";
    RichTextDocument doc;
    QString error;
    QVERIFY2(RichText::read(rtf, &doc, &error), qPrintable(error));
    QCOMPARE(doc.toPlainText(), QStringLiteral("deep flat"));
    QCOMPARE(formatOf(doc, QStringLiteral("deep")).fontWeight(), int(QFont::Bold));
    QVERIFY(formatOf(doc, QStringLiteral("flat")).fontWeight() != QFont::Bold);

    // A million unclosed braces must be refused with the depth message, even though the input is
    // also unbalanced.
    const QByteArray tooDeep = "{\\rtf1 " + QByteArray(1'000'000, '{');
    QVERIFY(!RichText::read(tooDeep, &doc, &error));
    QVERIFY(error.contains(QStringLiteral("nested too deeply")));
}

void TestRichText::hostileButBalancedInput_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("text");
    QTest::newRow("huge numbers") << QByteArray("{\\rtf1 \\fs99999999999999\\li-99999999999\\u99999999999 ?x\\cf99999}")
                                  << QStringLiteral("\uffffx");
    // A Unicode escape that gives a control character, here U+0007, is dropped with its fallback,
    // and so is the huge negative one.
    QTest::newRow("control character as unicode") << QByteArray("{\\rtf1 a\\u-99999999999 ?\\u7?b}") << QStringLiteral("ab");
    // Font and colour indices not in any table, and a negative background index, are ignored.
    QTest::newRow("unknown font and colour") << QByteArray("{\\rtf1 \\f77\\cf5\\cb-1\\highlight3 x}") << QStringLiteral("x");
    // Invalid hex digits, or a picture with no type, give no image and no placeholder character.
    QTest::newRow("bad picture data") << QByteArray("{\\rtf1 a{\\pict\\pngblip 0123zz456789abcdef}b}") << QStringLiteral("ab");
    QTest::newRow("picture without type") << QByteArray("{\\rtf1 a{\\pict 89504e47}b}") << QStringLiteral("ab");
    // Boundaries near the int limits, one of them going backwards, still give a table whose cells
    // hold a and b.
    QTest::newRow("huge cell boundaries")
        << QByteArray("{\\rtf1 \\trowd\\cellx2000000000\\cellx-2100000000\\cellx2100000000 \\intbl a\\cell b\\cell\\row}")
        << QStringLiteral("\na\nb\n");
    // \cell and \row outside a table add nothing, while \nestcell becomes a tab.
    QTest::newRow("cell outside a table") << QByteArray("{\\rtf1 a\\cell b\\row c\\nestcell d}") << QStringLiteral("abc\td");
    // Anything after the outer group closes is ignored, even unbalanced braces.
    QTest::newRow("text after the end") << QByteArray("{\\rtf1 a}b}}{") << QStringLiteral("a");
    // A control word stops after 32 letters. The first 32 of these 38 letters are the word, so
    // "ghijkl" is text.
    QTest::newRow("control word too long")
        << QByteArray("{\\rtf1 \\abcdefghijklmnopqrstuvwxyzabcdefghijkl x}") << QStringLiteral("ghijkl x");
    // The explicit length keeps the NUL in the data; the reader drops it.
    QTest::newRow("stray nul bytes") << QByteArray("{\\rtf1 a\0b}", 11) << QStringLiteral("ab");
    QTest::newRow("binary in text") << QByteArray("{\\rtf1 a\\bin2 {}b}") << QStringLiteral("ab");
    // A field inside a field result shows only its text, giving x1yz, and the outer link is not
    // cut short.
    QTest::newRow("nested field results")
        << QByteArray("{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"a\"}{\\fldrslt x{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}y}}z}")
        << QStringLiteral("x1yz");
}

void TestRichText::hostileButBalancedInput()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, text);
    RichTextDocument doc;
    QString error;
    // A successful read is required before the round trip below is compared.
    QVERIFY2(RichText::read(data, &doc, &error), qPrintable(error));
    QCOMPARE(doc.toPlainText(), text);
    // What was read can be written and read again.
    QCOMPARE(roundTrip(doc)->toRawText(), doc.toRawText());
}

void TestRichText::tableLimits()
{
    // Cells past the 63rd column share the last one; nothing is lost.
    QByteArray rtf = "{\\rtf1 \\trowd";
    // 100 boundaries at 100-twip steps, more than the table takes: it gets at most 63 columns.
    for (int i = 1; i <= 100; ++i)
        rtf += "\\cellx" + QByteArray::number(i * 100);
    rtf += "\\pard\\intbl ";
    for (int i = 1; i <= 100; ++i)
        rtf += QByteArray::number(i) + "\\cell ";
    rtf += "\\row}";
    RichTextDocument doc;
    readRtf(rtf, &doc);
    QTextTable* table = firstTable(doc);
    QVERIFY(table);
    QCOMPARE(table->rows(), 1);
    QCOMPARE(table->columns(), 63);
    // Columns 0 to 61 hold cells 1 to 62. Column 62 takes cell 63 and then every later cell as
    // further blocks, so its last block is "100".
    QCOMPARE(table->cellAt(0, 61).firstCursorPosition().block().text(), QStringLiteral("62"));
    QCOMPARE(table->cellAt(0, 62).firstCursorPosition().block().text(), QStringLiteral("63"));
    QCOMPARE(table->cellAt(0, 62).lastCursorPosition().block().text(), QStringLiteral("100"));
}

// The first block whose text holds `text`.
QTextBlock blockWith(const QTextDocument& doc, const QString& text)
{
    // Returns an invalid block when nothing matches, so callers then read a default format.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.text().contains(text))
            return b;
    }
    return {};
}

// Font 0 is a text font and the default through \deff0. Fonts 1 (Symbol) and 2 (Wingdings) both
// use \fcharset2, the symbol character set.
const QByteArray FontTable = R"({\fonttbl{\f0\froman Times New Roman;}{\f1\ftech\fcharset2 Symbol;}{\f2\fnil\fcharset2 Wingdings;}})";

QByteArray rtfDocument(const QByteArray& body)
{
    // The body may bring its own font table or style sheet after this one, as one row of
    // mappedSymbolsInTextFont does.
    return R"({\rtf1\ansi\deff0)" + FontTable + body + "}";
}

void TestRichText::fontSizes_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");

    // Normal is \fs22 (11 pt). Heading 1 adds bold and \fs32 (16 pt). Strong is based on Normal
    // and adds only bold. cs10 is a character style, so its \fs40 does not affect these
    // paragraphs.
    const QByteArray styles = R"({\stylesheet{\ql\fs22 Normal;}{\s1\b\fs32\sbasedon0 heading 1;}{\s2\sbasedon0\b Strong;}{\*\cs10\fs40 Default Paragraph Font;}})";
    // Without any \fs, the size is 12 pt, the RTF default of 24 half points.
    QTest::newRow("no size given") << rtfDocument(R"(\pard Body\par)") << 12.0 << false;
    QTest::newRow("plain resets to 12 pt") << rtfDocument(R"(\pard\fs20\b x\plain Body\par)") << 12.0 << false;
    QTest::newRow("size given") << rtfDocument(R"(\pard\fs18 Body\par)") << 9.0 << false;
    QTest::newRow("style sheet's body size") << rtfDocument(styles + R"(\pard\plain\s0 Body\par)") << 11.0 << false;
    QTest::newRow("heading style") << rtfDocument(styles + R"(\pard\plain\s1 Body\par)") << 16.0 << true;
    // Strong takes 11 pt from Normal through \sbasedon0 and adds bold.
    QTest::newRow("based on another style") << rtfDocument(styles + R"(\pard\plain\s2 Body\par)") << 11.0 << true;
    // \fs20 after the style wins: 10 pt, still bold from the style.
    QTest::newRow("own size over the style's")
        << rtfDocument(styles + R"(\pard\plain\s1\fs20 Body\par)") << 10.0 << true;
    // An undefined style number changes nothing: 12 pt, not bold.
    QTest::newRow("unknown style") << rtfDocument(styles + R"(\pard\plain\s9 Body\par)") << 12.0 << false;
}

void TestRichText::fontSizes()
{
    QFETCH(QByteArray, rtf);
    QFETCH(double, points);
    QFETCH(bool, bold);
    RichTextDocument doc;
    readRtf(rtf, &doc);
    const QTextCharFormat format = formatOf(doc, QStringLiteral("Body"));
    QCOMPARE(format.fontPointSize(), points);
    // Compared with >= so that any weight from Bold up counts as bold.
    QCOMPARE(format.fontWeight() >= QFont::Bold, bold);
}

// Tab stops as Qt holds them: pixels from where the paragraph's first line starts.
void TestRichText::tabStops_data()
{
    QTest::addColumn<QByteArray>("paragraph");
    QTest::addColumn<QList<double>>("stops");

    // The first line starts at 709 - 283 = 426 twips, so the stop at 709 lies 283 twips past it,
    // i.e. 283/15 px.
    QTest::newRow("bullet under a hanging indent")
        << QByteArray(R"(\pard\li709\fi-283\tx709 \bullet\tab First point\par)") << QList<double>{283 / 15.0};
    // With no \tx, the hanging indent acts as a stop at \li: 720 - 360 = 360 twips past the first
    // line, i.e. 24 px.
    QTest::newRow("hanging indent without stops") << QByteArray(R"(\pard\li720\fi-360 a\tab b\par)")
                                                   << QList<double>{24};
    // The line starts at 1440. The stops at 2880 and 4320 lie 1440 and 2880 twips past it: 96 and
    // 192 px.
    QTest::newRow("stops measured from the margin")
        << QByteArray(R"(\pard\li1440\tx2880\tqr\tx4320 a\tab b\tab c\par)") << QList<double>{96, 192};
    // \li coming after \tx gives the same 96 px, so stops are measured once the whole paragraph's
    // properties are known.
    QTest::newRow("indents after the stops") << QByteArray(R"(\pard\tx2880\li1440 a\tab b\par)") << QList<double>{96};
    // A stop at 720 lies left of the line start at 1440 and is dropped.
    QTest::newRow("stop left of the line start") << QByteArray(R"(\pard\li1440\tx720 a\tab b\par)") << QList<double>{};
    // \fi720 moves the line start to 720, so the stop at 1440 is 720 twips past it, i.e. 48 px.
    QTest::newRow("first-line indent") << QByteArray(R"(\pard\fi720\tx1440 a\tab b\par)") << QList<double>{48};
}

void TestRichText::tabStops()
{
    QFETCH(QByteArray, paragraph);
    QFETCH(QList<double>, stops);
    RichTextDocument doc;
    readRtf(rtfDocument(paragraph), &doc);
    QList<double> positions;
    for (const QTextOption::Tab& tab : doc.begin().blockFormat().tabPositions())
        positions << tab.position;
    QCOMPARE(positions.size(), stops.size());
    for (qsizetype i = 0; i < stops.size(); ++i)
        QVERIFY2(qAbs(positions.at(i) - stops.at(i)) < 0.01, qPrintable(QString::number(positions.at(i))));
    // Written back, the stops are again measured from the margin.
    const std::unique_ptr<QTextDocument> back = roundTrip(doc);
    QCOMPARE(back->begin().blockFormat().tabPositions().size(), stops.size());
}

void TestRichText::lineSpacing_data()
{
    QTest::addColumn<QByteArray>("paragraph");
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("height");

    // \slmult1 makes \sl a multiple of 240 twips: 276/240 = 1.15, i.e. 115 %.
    QTest::newRow("1.15 lines") << QByteArray(R"(\pard\sl276\slmult1 x\par)") << int(QTextBlockFormat::ProportionalHeight) << 115.0;
    QTest::newRow("double") << QByteArray(R"(\pard\sl480\slmult1 x\par)") << int(QTextBlockFormat::ProportionalHeight) << 200.0;
    // \slmult0 with a positive \sl is a minimum: 360 twips = 18 pt = 24 px.
    QTest::newRow("at least 18 pt") << QByteArray(R"(\pard\sl360\slmult0 x\par)") << int(QTextBlockFormat::MinimumHeight) << 24.0;
    // A negative \sl is an exact height: 240 twips = 12 pt = 16 px.
    QTest::newRow("exactly 12 pt") << QByteArray(R"(\pard\sl-240\slmult0 x\par)") << int(QTextBlockFormat::FixedHeight) << 16.0;
    QTest::newRow("single") << QByteArray(R"(\pard\sl0 x\par)") << int(QTextBlockFormat::SingleHeight) << 0.0;
    // \pard resets the spacing set by an earlier \sl.
    QTest::newRow("reset by pard") << QByteArray(R"(\pard\sl480\slmult1\pard x\par)") << int(QTextBlockFormat::SingleHeight) << 0.0;
}

void TestRichText::lineSpacing()
{
    QFETCH(QByteArray, paragraph);
    QFETCH(int, type);
    QFETCH(double, height);
    RichTextDocument doc;
    readRtf(rtfDocument(paragraph), &doc);
    const std::unique_ptr<QTextDocument> back = roundTrip(doc);
    // The document as read and its round trip must agree on type and height.
    for (const QTextDocument* d : {static_cast<const QTextDocument*>(&doc), static_cast<const QTextDocument*>(back.get())}) {
        const QTextBlockFormat format = d->begin().blockFormat();
        QCOMPARE(format.lineHeightType(), type);
        QCOMPARE(format.lineHeight(), height);
    }
}

void TestRichText::symbolBullets_data()
{
    QTest::addColumn<QByteArray>("paragraph");
    QTest::addColumn<QString>("text");

    // In Symbol, byte 0xB7 and code point 61623 (U+F0B7) both become U+2022.
    QTest::newRow("Symbol byte") << QByteArray(R"(\pard{\f1\'b7}\tab One\par)") << QStringLiteral("\u2022\tOne");
    QTest::newRow("Symbol code point") << QByteArray(R"(\pard{\f1\u61623?}\tab One\par)") << QStringLiteral("\u2022\tOne");
    // U+F0B7 in a text font is still taken as Symbol's bullet.
    QTest::newRow("private code point in a text font")
        << QByteArray(R"(\pard\u61623?\tab One\par)") << QStringLiteral("\u2022\tOne");
    // The \listtext marker becomes text of the paragraph and is mapped like any other Symbol text.
    QTest::newRow("listtext of a word processor")
        << QByteArray(R"(\pard{\listtext\pard\plain\f1\'b7\tab}One\par)") << QStringLiteral("\u2022\tOne");
    QTest::newRow("Wingdings square") << QByteArray(R"(\pard{\f2\'a7}\tab One\par)") << QStringLiteral("\u25aa\tOne");
    QTest::newRow("Wingdings arrow") << QByteArray(R"(\pard{\f2\'d8}\tab One\par)") << QStringLiteral("\u27a2\tOne");
    // 0xB7 in a text font is cp1252's middle dot and stays U+00B7.
    QTest::newRow("text font keeps its character") << QByteArray(R"(\pard\'b7 One\par)") << QStringLiteral("\u00b7 One");
    // A private code point reads the same in any font (so that a document
    // written again reads the same): its font's table first, then either.
    QTest::newRow("Symbol's code point in Wingdings")
        << QByteArray(R"(\pard{\f2\u61623?}\tab One\par)") << QStringLiteral("\u2022\tOne");
    // 61548 is U+F06C. In a text font it reads as Wingdings' U+25CF.
    QTest::newRow("Wingdings' code point in a text font")
        << QByteArray(R"(\pard\u61548?\tab One\par)") << QStringLiteral("\u25cf\tOne");
}

void TestRichText::symbolBullets()
{
    QFETCH(QByteArray, paragraph);
    QFETCH(QString, text);
    RichTextDocument doc;
    readRtf(rtfDocument(paragraph), &doc);
    QCOMPARE(doc.toPlainText(), text);
}

void TestRichText::htmlIndents_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("first");

    // CSS lengths become pixels at 96 per inch: 2.54 cm = 1 in = 96 px.
    QTest::newRow("centimetres on p") << QByteArray(R"(<p style="margin-left:2.54cm">Body</p>)") << 96.0 << 0.0;
    // At 96 px per 72 pt, 36 pt gives 48 px and -18 pt gives -24 px.
    QTest::newRow("points on div") << QByteArray(R"(<div style="margin-left: 36pt; text-indent:-18pt">Body</div>)") << 48.0 << -24.0;
    // Pixel lengths pass through unchanged.
    QTest::newRow("pixels as before") << QByteArray(R"(<p style="margin-left:30px">Body</p>)") << 30.0 << 0.0;
    // Converting the margin must leave font-size alone: 12 pt stays 12 pt, while 1in gives 96 px.
    QTest::newRow("font size untouched") << QByteArray(R"(<p style="font-size:12pt;margin-left:1in">Body</p>)") << 96.0 << 0.0;
}

void TestRichText::htmlIndents()
{
    QFETCH(QByteArray, html);
    QFETCH(double, left);
    QFETCH(double, first);
    RichTextDocument doc;
    QString error;
    QVERIFY2(RichText::read("<html><body>" + html + "</body></html>", &doc, &error), qPrintable(error));
    const QTextBlock block = blockWith(doc, QStringLiteral("Body"));
    QVERIFY(qAbs(block.blockFormat().leftMargin() - left) < 0.01);
    QVERIFY(qAbs(block.blockFormat().textIndent() - first) < 0.01);
    if (html.contains("font-size"))
        QCOMPARE(formatOf(doc, QStringLiteral("Body")).fontPointSize(), 12.0);
}

// Documents made in the program's editors (HTML underneath) keep their lists
// and headings when they are written as RTF and read again.
void TestRichText::roundTripListsAndHeadings()
{
    RichTextDocument doc;
    doc.setHtml(QStringLiteral("<h1>Title</h1><p>Body</p><ul><li>One</li><li>Two</li></ul>"
                               "<ol><li>First</li><li>Second</li></ol><ol type=\"a\"><li>Alpha</li></ol>"));
    // The heading's size is compared against the default body size, with h1 expected at twice it.
    const double body = doc.defaultFont().pointSizeF();
    const QByteArray rtf = RichText::write(&doc);
    // Lists are written in the old \pn form with a \pntext marker: \pnlvlblt for bullets, \pndec
    // for numbers and \pnlcltr for lower-case letters.
    QVERIFY(rtf.contains("\\pntext"));
    QVERIFY(rtf.contains("\\pnlvlblt"));
    QVERIFY(rtf.contains("\\pndec"));
    QVERIFY(rtf.contains("\\pnlcltr"));
    const std::unique_ptr<QTextDocument> back = roundTrip(doc);
    // The markers come back as text (a bullet, "1.", "a."), each followed by a tab.
    QCOMPARE(back->toPlainText(), QStringLiteral("Title\nBody\n\u2022\tOne\n\u2022\tTwo\n1.\tFirst\n2.\tSecond\na.\tAlpha"));
    QCOMPARE(formatOf(*back, QStringLiteral("Title")).fontPointSize(), body * 2);
    QVERIFY(formatOf(*back, QStringLiteral("Title")).fontWeight() >= QFont::Bold);
    QCOMPARE(formatOf(*back, QStringLiteral("Body")).fontPointSize(), body);
    // The marker hangs in the list's indent and the text starts at it.
    const QTextBlockFormat item = blockWith(*back, QStringLiteral("One")).blockFormat();
    // The left margin equals the editor's indent width. The text indent hangs the marker 24 px to
    // its left, and a tab stop at 24 px puts the text at the margin.
    QCOMPARE(item.leftMargin(), doc.indentWidth());
    QCOMPARE(item.textIndent(), -24.0);
    QCOMPARE(item.tabPositions().size(), 1);
    QCOMPARE(item.tabPositions().first().position, 24.0);
}

// An office-written procedure laid out offscreen: heading, bullets and a
// table where the office suite puts them.
void TestRichText::officeProcedureLayout()
{
    // "Symbol" is a real font here, one without a glyph at U+2022.
    QVERIFY2(QFontInfo(QFont(QStringLiteral("Symbol"))).family().startsWith(QLatin1String("Standard Symbols PS")),
             "the Symbol font of fonts-urw-base35 is missing (scripts/install-deps.sh installs it)");
    const QByteArray rtf = rtfDocument(
        R"({\stylesheet{\fs22 Normal;}{\s1\b\fs32\sbasedon0 heading 1;}})"
        R"(\pard\plain\s1 Purpose\par)"
        R"(\pard\plain\s0\sl276\slmult1 Body text of the procedure.\par)"
        R"({\listtext\pard\plain\f1\'b7\tab}\pard\plain\s0\li709\fi-283\tx709 First point, long enough to wrap onto )"
        R"(a second line under the first one when the page is as narrow as this one is made.\par)"
        R"(\trowd\cellx2000\cellx4000\pard\intbl One\cell Two\cell\row)"
        R"(\pard After\par)");
    RichTextDocument doc;
    readRtf(rtf, &doc);
    // No document margin and a fixed 300 px width make pixel positions comparable with twips
    // divided by 15.
    doc.setDocumentMargin(0);
    doc.setTextWidth(300);
    // The +1 covers a fractional document height so the last line fits in the image.
    QImage page(300, int(doc.size().height()) + 1, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        doc.drawContents(&painter);
    }

    const QTextBlock heading = blockWith(doc, QStringLiteral("Purpose"));
    const QTextBlock body = blockWith(doc, QStringLiteral("Body text"));
    // The heading is 16 pt bold against the body's 11 pt, so its first line must be clearly
    // taller.
    QVERIFY(heading.layout()->lineAt(0).height() > body.layout()->lineAt(0).height() * 1.2);
    QCOMPARE(formatOf(doc, QStringLiteral("Body text")).fontPointSize(), 11.0);

    // The text of the bulleted line starts at the indent (709 twips), on the
    // first line after the tab and on the wrapped line under it.
    const QTextBlock bullet = blockWith(doc, QStringLiteral("First point"));
    QTextLayout* layout = bullet.layout();
    QVERIFY(layout->lineCount() >= 2);
    const qreal textX = layout->lineAt(0).cursorToX(bullet.text().indexOf(QStringLiteral("First")));
    QVERIFY2(qAbs(textX - 709 / 15.0) < 0.5, qPrintable(QString::number(textX)));
    // The wrapped line starts at the left indent: 709/15 ≈ 47.3 px.
    QVERIFY2(qAbs(layout->lineAt(1).x() - 709 / 15.0) < 0.5, qPrintable(QString::number(layout->lineAt(1).x())));
    QCOMPARE(bullet.text().left(2), QStringLiteral("\u2022\t"));
    // The bullet is drawn in the hanging indent, left of the text.
    const QRectF firstLine = layout->lineAt(0).rect().translated(layout->position());
    bool bulletDrawn = false;
    // Scans x from 24 to 45, around the first-line start at 426 twips (28.4 px) and up to the text
    // at 47.3 px, for any pixel darker than mid grey in the first line's rows.
    for (int x = 24; x < 46 && !bulletDrawn; ++x) {
        for (int y = int(firstLine.top()); y < int(firstLine.bottom()) && !bulletDrawn; ++y)
            bulletDrawn = qGray(page.pixel(x, y)) < 128;
    }
    QVERIFY(bulletDrawn);

    // The table's cells are 2000 twips wide.
    QTextTable* table = firstTable(doc);
    QVERIFY(table);
    const QRectF two = doc.documentLayout()->blockBoundingRect(table->cellAt(0, 1).firstCursorPosition().block());
    // Column 0 ends at 2000 twips, 133.3 px; 6 px of tolerance allows for cell padding and
    // borders.
    QVERIFY2(qAbs(two.x() - 2000 / 15.0) < 6, qPrintable(QString::number(two.x())));
    // "After" must come below the table, not beside or inside it.
    QVERIFY(doc.documentLayout()->blockBoundingRect(blockWith(doc, QStringLiteral("After"))).y() > two.y());
}

// Each cell of the table that is not part of another, as
// "row,column rows x columns: text", with " on #rrggbb" for a shaded cell.
QStringList cellsOf(const QTextTable& table)
{
    QStringList cells;
    for (int r = 0; r < table.rows(); ++r) {
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            // A cell spanning several grid positions is reported only at its top-left. Elsewhere
            // cellAt returns the same cell with another row or column.
            if (cell.row() != r || cell.column() != c)
                continue;
            QTextCursor text = cell.firstCursorPosition();
            text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            // Blocks in a cell are joined with '|'. Example: a merged cell three rows tall and
            // shaded grey reads "0,0 3x1: Tall|more on #d9d9d9".
            QString item = QStringLiteral("%1,%2 %3x%4: %5").arg(r).arg(c).arg(cell.rowSpan()).arg(cell.columnSpan())
                               .arg(text.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('|')));
            if (cell.format().background().style() != Qt::NoBrush)
                item += QStringLiteral(" on ") + cell.format().background().color().name();
            cells << item;
        }
    }
    return cells;
}

// Entry 0 is auto, entry 1 is 217 grey (#d9d9d9) and entry 2 is yellow. \clcbpat picks a cell's
// shading by this index.
const QByteArray Colours = R"({\colortbl;\red217\green217\blue217;\red255\green255\blue0;})";

void TestRichText::officeTables_data()
{
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<QList<double>>("widths");
    QTest::addColumn<QStringList>("cells");

    // A single cell reaching 4000, above a row split at 2000, spans both columns, each 2000/15 px
    // wide.
    QTest::newRow("merged header over two columns")
        << QByteArray(R"(\trowd\clcbpat1\cellx4000\pard\intbl Header\cell\row)"
                      R"(\trowd\cellx2000\clcbpat2\cellx4000\pard\intbl Left\cell Right\cell\row)")
        << QList<double>{2000 / 15.0, 2000 / 15.0}
        << QStringList{"0,0 1x2: Header on #d9d9d9", "1,0 1x1: Left", "1,1 1x1: Right on #ffff00"};
    // The second row splits the first column at 1000, so A spans two columns while C and D get one
    // each. The widths are 1000, 1000 and 2000 twips.
    QTest::newRow("a later row splits a column")
        << QByteArray(R"(\trowd\cellx2000\cellx4000\pard\intbl A\cell B\cell\row)"
                      R"(\trowd\cellx1000\cellx2000\cellx4000\pard\intbl C\cell D\cell E\cell\row)")
        << QList<double>{1000 / 15.0, 1000 / 15.0, 2000 / 15.0}
        << QStringList{"0,0 1x2: A", "0,2 1x1: B", "1,0 1x1: C", "1,1 1x1: D", "1,2 1x1: E"};
    // A row with fewer cells still has every column; the position no cell reaches is an empty
    // cell.
    QTest::newRow("a row narrower than the others")
        << QByteArray(R"(\trowd\cellx2000\cellx4000\pard\intbl A\cell B\cell\row)"
                      R"(\trowd\cellx2000\pard\intbl C\cell\row)")
        << QList<double>{2000 / 15.0, 2000 / 15.0}
        << QStringList{"0,0 1x1: A", "0,1 1x1: B", "1,0 1x1: C", "1,1 1x1: "};
    // \clmgf starts a horizontal merge and \clmrg continues it. The result is one 1x2 cell, and
    // the continuation's empty \cell adds nothing.
    QTest::newRow("cells merged across")
        << QByteArray(R"(\trowd\clmgf\cellx2000\clmrg\cellx4000\pard\intbl Wide\cell\cell\row)"
                      R"(\trowd\cellx2000\cellx4000\pard\intbl L\cell R\cell\row)")
        << QList<double>{2000 / 15.0, 2000 / 15.0}
        << QStringList{"0,0 1x2: Wide", "1,0 1x1: L", "1,1 1x1: R"};
    // \clvmgf starts a vertical merge and each \clvmrg continues it. Text in a continuation joins
    // the merged cell as a new block, so "more" ends up under "Tall", and the grey of the first
    // cell is kept.
    QTest::newRow("cells merged down")
        << QByteArray(R"(\trowd\clvmgf\clcbpat1\cellx2000\cellx4000\pard\intbl Tall\cell A\cell\row)"
                      R"(\trowd\clvmrg\clcbpat1\cellx2000\cellx4000\pard\intbl\cell B\cell\row)"
                      R"(\trowd\clvmrg\cellx2000\cellx4000\pard\intbl more\cell C\cell\row)")
        << QList<double>{2000 / 15.0, 2000 / 15.0}
        << QStringList{"0,0 3x1: Tall|more on #d9d9d9", "0,1 1x1: A", "1,1 1x1: B", "2,1 1x1: C"};
}

// Tables of office documents: each row has its own cell boundaries, shading
// and merges; written and read again, the table is the same.
void TestRichText::officeTables()
{
    QFETCH(QByteArray, rows);
    QFETCH(QList<double>, widths);
    QFETCH(QStringList, cells);
    RichTextDocument doc;
    readRtf(rtfDocument(Colours + R"(\pard Before\par)" + rows + R"(\pard After\par)"), &doc);
    QCOMPARE(outline(doc), (QStringList{QStringLiteral("Before"), QStringLiteral("T"), QStringLiteral("After")}));
    QTextTable* table = firstTable(doc);
    QVERIFY(table);
    QCOMPARE(cellsOf(*table), cells);
    QList<double> read;
    for (const QTextLength& width : table->format().columnWidthConstraints())
        read << width.rawValue();
    QCOMPARE(read, widths);

    // The same cell list after the trip shows that merges, spans and shading are written and read
    // again.
    const std::unique_ptr<QTextDocument> back = roundTrip(doc);
    QVERIFY(firstTable(*back));
    QCOMPARE(cellsOf(*firstTable(*back)), cells);
}

void TestRichText::capitals_data()
{
    QTest::addColumn<QByteArray>("paragraph");
    QTest::addColumn<int>("capitalization");

    QTest::newRow("caps") << QByteArray(R"(\pard{\caps Heading} x\par)") << int(QFont::AllUppercase);
    QTest::newRow("small caps") << QByteArray(R"(\pard{\scaps Heading} x\par)") << int(QFont::SmallCaps);
    // \caps0 inside the group turns off the paragraph's \caps for that text.
    QTest::newRow("caps off") << QByteArray(R"(\pard\caps{\caps0 Heading} x\par)") << int(QFont::MixedCase);
    // Capitals coming from a style's definition apply the same as direct ones.
    QTest::newRow("caps of a style")
        << QByteArray(R"({\stylesheet{\s0 Normal;}{\s1\caps\b heading 1;}}\pard\plain\s1 Heading\par)")
        << int(QFont::AllUppercase);
}

void TestRichText::capitals()
{
    QFETCH(QByteArray, paragraph);
    QFETCH(int, capitalization);
    RichTextDocument doc;
    readRtf(rtfDocument(paragraph), &doc);
    // The letters stay as typed, because capitals are a format, not a change of text.
    QCOMPARE(doc.begin().text().left(7), QStringLiteral("Heading"));
    QCOMPARE(int(formatOf(doc, QStringLiteral("Heading")).fontCapitalization()), capitalization);
    QCOMPARE(int(formatOf(*roundTrip(doc), QStringLiteral("Heading")).fontCapitalization()), capitalization);
}

void TestRichText::tabLeaders_data()
{
    QTest::addColumn<QByteArray>("paragraph");
    QTest::addColumn<int>("underline");

    // Leaders are kept as the underline style of the tab character: dots and middle dots become
    // DotLine, hyphens become DashUnderline and \tlul becomes SingleUnderline.
    QTest::newRow("dots") << QByteArray(R"(\pard\tqr\tldot\tx4000 Chapter\tab 5\par)") << int(QTextCharFormat::DotLine);
    QTest::newRow("middle dots") << QByteArray(R"(\pard\tqr\tlmdot\tx4000 Chapter\tab 5\par)") << int(QTextCharFormat::DotLine);
    QTest::newRow("hyphens") << QByteArray(R"(\pard\tlhyph\tx4000 Chapter\tab 5\par)") << int(QTextCharFormat::DashUnderline);
    QTest::newRow("line") << QByteArray(R"(\pard\tlul\tx4000 Chapter\tab 5\par)") << int(QTextCharFormat::SingleUnderline);
    // With two tabs, only the last one is checked, because it is the one that reaches the dotted
    // stop.
    QTest::newRow("second stop") << QByteArray(R"(\pard\tx1800\tqr\tldot\tx4000 Chapter\tab\tab 5\par)")
                                 << int(QTextCharFormat::DotLine);
    // The bullet's tab goes to the stop at 709 and has no leader; the second tab has the leader.
    QTest::newRow("after a hanging bullet")
        << QByteArray(R"(\pard\li709\fi-283\tx709\tqr\tldot\tx4000 \bullet\tab Chapter\tab 5\par)")
        << int(QTextCharFormat::DotLine);
    QTest::newRow("no leader") << QByteArray(R"(\pard\tqr\tx4000 Chapter\tab 5\par)") << int(QTextCharFormat::NoUnderline);
}

// A leader fills the space that a tab leaves before the stop.
void TestRichText::tabLeaders()
{
    QFETCH(QByteArray, paragraph);
    QFETCH(int, underline);
    RichTextDocument doc;
    readRtf(rtfDocument(paragraph), &doc);
    const std::unique_ptr<QTextDocument> back = roundTrip(doc);
    for (QTextDocument* d : {static_cast<QTextDocument*>(&doc), back.get()}) {
        const QTextBlock block = d->begin();
        // The last tab in the block is the one that reaches the stop carrying the leader.
        const int tab = int(block.text().lastIndexOf(QLatin1Char('\t')));
        QCOMPARE(int(formatAt(*d, block.position() + tab).underlineStyle()), underline);
        // The leader must not spill onto the text before the tab.
        QCOMPARE(formatOf(*d, QStringLiteral("Chapter")).underlineStyle(), QTextCharFormat::NoUnderline);
    }

    // Drawn: dark pixels between the end of "Chapter" and "5".
    doc.setDocumentMargin(0);
    doc.setTextWidth(400);
    QImage page(400, int(doc.size().height()) + 1, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        doc.drawContents(&painter);
    }
    const QTextBlock block = doc.begin();
    const QTextLine line = block.layout()->lineAt(0);
    const int tab = int(block.text().lastIndexOf(QLatin1Char('\t')));
    // A 3 px inset on both sides keeps the glyph edges of "Chapter" and "5" out of the count.
    const int from = int(line.cursorToX(tab)) + 3;
    const int to = int(line.cursorToX(tab + 1)) - 3;
    // The right stop at 4000 twips, about 267 px, leaves well over 100 px of tab.
    QVERIFY(to - from > 100);
    int dark = 0;
    for (int x = from; x < to; ++x) {
        for (int y = 0; y < page.height(); ++y)
            dark += qGray(page.pixel(x, y)) < 160 ? 1 : 0;
    }
    // Dark pixels are counted over every row of each column. With a leader, the count must exceed
    // a quarter of the gap's width; without one, it must stay at or below that.
    QCOMPARE(dark > (to - from) / 4, underline != QTextCharFormat::NoUnderline);
}

void TestRichText::footnotes_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mark");

    // \chftn gives automatic numbers 1 and 2 in citation order. The footnote texts go after the
    // body in that order, each starting with its mark.
    QTest::newRow("numbered")
        << QByteArray(R"(\pard Text{\super\chftn}{\footnote\pard\plain{\super\chftn} Note text.} more.\par)"
                      R"(\pard Second{\super\chftn}{\footnote\pard\plain{\super\chftn} Other note.}.\par)")
        << QStringLiteral("Text1 more.\nSecond2.\n1 Note text.\n2 Other note.") << QStringLiteral("2");
    // A literal mark such as * is used as it stands.
    QTest::newRow("own mark")
        << QByteArray(R"(\pard Text{\super *}{\footnote\pard\plain{\super *} Star note.}\par)")
        << QStringLiteral("Text*\n* Star note.") << QStringLiteral("*");
    QTest::newRow("two paragraphs")
        << QByteArray(R"(\pard Text{\super\chftn}{\footnote\pard\plain{\super\chftn} One.\par\pard Two.}\par)")
        << QStringLiteral("Text1\n1 One.\nTwo.") << QStringLiteral("1");
    // A footnote cited in a table still goes to the end of the document, after the text that
    // follows the table.
    QTest::newRow("in a table")
        << QByteArray(R"(\trowd\cellx2000\pard\intbl Cell{\super\chftn}{\footnote\pard\plain{\super\chftn} In cell.}\cell\row)"
                      R"(\pard After\par)")
        << QStringLiteral("\nCell1\nAfter\n1 In cell.") << QStringLiteral("1");
    // Hidden text inside a footnote is dropped like hidden text anywhere else.
    QTest::newRow("hidden part")
        << QByteArray(R"(\pard Text{\super\chftn}{\footnote\pard\plain{\super\chftn} Shown{\v  hidden}.}\par)")
        << QStringLiteral("Text1\n1 Shown.") << QStringLiteral("1");
}

// Footnotes keep their mark in the text and show at the end of the document.
void TestRichText::footnotes()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    QFETCH(QString, mark);
    RichTextDocument doc;
    readRtf(rtfDocument(body), &doc);
    QCOMPARE(doc.toPlainText(), text);
    // The last footnote's mark: where it is cited and where its text starts.
    const int cited = int(text.indexOf(mark));
    QCOMPARE(formatAt(doc, cited).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    // Searching for a newline, the mark and a space finds the start of that footnote's text; +1
    // skips the newline to land on the mark itself.
    QCOMPARE(formatAt(doc, int(text.indexOf(QLatin1Char('\n') + mark + QLatin1Char(' '))) + 1).verticalAlignment(),
             QTextCharFormat::AlignSuperScript);
    QCOMPARE(roundTrip(doc)->toPlainText(), text);
}

void TestRichText::mappedSymbolsInTextFont_data()
{
    QTest::addColumn<QByteArray>("paragraph");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");

    QTest::newRow("Symbol byte") << QByteArray(R"(\pard{\f1\'b7}\tab One\par)") << QStringLiteral("\u2022") << QString();
    QTest::newRow("Symbol code point") << QByteArray(R"(\pard{\f1\u61623?}\tab One\par)") << QStringLiteral("\u2022") << QString();
    QTest::newRow("Wingdings square") << QByteArray(R"(\pard{\f2\'a7}\tab One\par)") << QStringLiteral("\u25aa") << QString();
    // "S-S" means a and b are left as Symbol's own characters and keep that font, while the mapped
    // bullet between them leaves it.
    QTest::newRow("among unmapped letters")
        << QByteArray(R"(\pard{\f1 a\'b7b}\tab One\par)") << QStringLiteral("a\u2022b") << QStringLiteral("S-S");
    // Arial is the surrounding font here, so the bullet may take Arial; the check treats Arial as
    // a text font.
    QTest::newRow("in a text font of its own")
        << QByteArray(R"({\fonttbl{\f3\fswiss Arial;}}\pard\f3{\f1\'b7}\tab One\par)") << QStringLiteral("\u2022") << QString();
}

// A character mapped from a symbol font shows in the text font, which has it;
// characters left as the symbol font's own keep that font.
void TestRichText::mappedSymbolsInTextFont()
{
    QFETCH(QByteArray, paragraph);
    QFETCH(QString, text);
    QFETCH(QString, family);
    RichTextDocument doc;
    readRtf(rtfDocument(paragraph), &doc);
    QCOMPARE(doc.toPlainText().left(text.size()), text);
    for (int i = 0; i < text.size(); ++i) {
        const QStringList families = formatAt(doc, i).fontFamilies().toStringList();
        // A character counts as being in a symbol font when its first family is anything but
        // Arial. No family at all means it follows the text font.
        const bool symbolFont = !families.isEmpty() && families.first() != QLatin1String("Arial");
        // The family string is read per character: 'S' expects a symbol font, and any other
        // character, or none, expects a text font.
        QCOMPARE(symbolFont, i < family.size() && family.at(i) == QLatin1Char('S'));
    }
}

void TestRichText::hangingIndentFromTextEdge_data()
{
    QTest::addColumn<QByteArray>("paragraph");
    QTest::addColumn<int>("margin");
    QTest::addColumn<double>("indent");

    // The line starts at 426 twips and the text at the stop at 709, 709/15 ≈ 47.3 px from a plain
    // paragraph's start.
    const QByteArray office = R"(\pard\li709\fi-283\tx709{\f1\'b7}\tab Point\par)";
    QTest::newRow("709 twips, no document margin") << office << 0 << 709 / 15.0;
    // A margin of -1 keeps the default document margin; the measured distance must not depend on
    // it.
    QTest::newRow("709 twips, default document margin") << office << -1 << 709 / 15.0;
    // With no stop, the text goes to \li: 720/15 = 48 px.
    QTest::newRow("720 twips without a stop") << QByteArray(R"(\pard\li720\fi-360 \bullet\tab Point\par)") << -1 << 48.0;
}

// The text after a bullet starts at the paragraph's indent, measured from
// where a paragraph without indent starts.
void TestRichText::hangingIndentFromTextEdge()
{
    QFETCH(QByteArray, paragraph);
    QFETCH(int, margin);
    QFETCH(double, indent);
    RichTextDocument doc;
    // A plain paragraph comes first to give the zero point for the measurement.
    readRtf(rtfDocument(R"(\pard Plain\par)" + paragraph), &doc);
    if (margin >= 0)
        doc.setDocumentMargin(margin);
    doc.setTextWidth(500);
    const auto textX = [&doc](const QString& word) {
        const QTextBlock block = blockWith(doc, word);
        const QRectF rect = doc.documentLayout()->blockBoundingRect(block);
        // The block's x plus the cursor x of the word within its line gives the word's distance
        // from the page's left edge.
        return rect.x() + block.layout()->lineAt(0).cursorToX(block.text().indexOf(word));
    };
    const double x = textX(QStringLiteral("Point")) - textX(QStringLiteral("Plain"));
    QVERIFY2(qAbs(x - indent) < 0.5, qPrintable(QString::number(x)));
}

void TestRichText::roundTripCorpus_data()
{
    QTest::addColumn<QString>("path");
    // JUVA_SOURCE_DIR comes from the build. An empty directory fails the data function instead of
    // passing with no rows.
    const QDir corpus(QStringLiteral(JUVA_SOURCE_DIR "/tests/fuzz/corpus/rtf"));
    const QStringList files = corpus.entryList(QDir::Files, QDir::Name);
    QVERIFY(!files.isEmpty());
    for (const QString& file : files)
        QTest::newRow(qPrintable(file)) << corpus.filePath(file);
}

// Every document of the fuzz corpus, written and read again, keeps its
// characters in their fonts and character sets.
void TestRichText::roundTripCorpus()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    RichTextDocument doc;
    QString error;
    // Each corpus file must first read without error before its round trip is compared.
    QVERIFY2(RichText::read(data, &doc, &error), qPrintable(error));
    // A non-empty difference is printed as the failure message.
    const QString difference = RtfRoundTrip::difference(data);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

QTEST_MAIN(TestRichText)
#include "platform/RichTextDocument.h"
#include "tst_richtext.moc"
