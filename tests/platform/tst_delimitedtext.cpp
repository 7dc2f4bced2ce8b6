/*
 * Tests DelimitedText::Read, which splits raw bytes into rows of fields at a given separator, and
 * DelimitedText::ListSeparator, which follows the default QLocale. Data-driven rows pair input
 * bytes with the rows expected, covering line breaks, quoting, byte order marks and the field
 * limit whose overflow throws TooLarge.
 */
#include <QtTest>

#include <QLocale>

#include "platform/DelimitedText.h"

using Rows = QList<QStringList>;

class TestDelimitedText : public QObject
{
    Q_OBJECT
private slots:
    void read_data();
    void read();
    void encodings_data();
    void encodings();
    void fieldLimit();
    void listSeparator();
};

void TestDelimitedText::read_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Rows>("rows");
    // Empty input gives no rows at all, not one row holding an empty field.
    QTest::newRow("empty") << QByteArray() << Rows {};
    QTest::newRow("one row") << QByteArray("a,b,c") << Rows {{"a", "b", "c"}};
    QTest::newRow("closing line break") << QByteArray("a,b\r\n") << Rows {{"a", "b"}};
    // Each break form ends a row, and CR LF counts as one break, not two.
    QTest::newRow("LF, CR and CR LF") << QByteArray("a\nb\rc\r\nd") << Rows {{"a"}, {"b"}, {"c"}, {"d"}};
    QTest::newRow("empty fields") << QByteArray(",x,\n,") << Rows {{"", "x", ""}, {"", ""}};
    // A blank line mid-text yields a row with one empty field, while a closing break (row above)
    // adds none.
    QTest::newRow("empty line") << QByteArray("a\n\nb\n") << Rows {{"a"}, {""}, {"b"}};
    QTest::newRow("ragged rows") << QByteArray("a\nb,c,d\n") << Rows {{"a"}, {"b", "c", "d"}};
    QTest::newRow("quoted separator and break")
        << QByteArray("\"Smith, Ann\",\"line one\r\nline two\",x\n")
        << Rows {{"Smith, Ann", "line one\r\nline two", "x"}};
    QTest::newRow("doubled quote") << QByteArray("\"say \"\"hi\"\"\",\"\"\"\"") << Rows {{"say \"hi\"", "\""}};
    QTest::newRow("quoted empty") << QByteArray("\"\",b") << Rows {{"", "b"}};
    // After the closing quote, plain characters keep joining the same field and the quotes are
    // dropped.
    QTest::newRow("text after the closing quote") << QByteArray("\"ab\"cd,e") << Rows {{"abcd", "e"}};
    // A quote opens quoting only at the start of a field.
    QTest::newRow("quote inside a plain field") << QByteArray("5\" pipe,x") << Rows {{"5\" pipe", "x"}};
    // With no closing quote, separators and breaks up to the end all stay in one field.
    QTest::newRow("unclosed quote runs to the end") << QByteArray("\"open,\nstill") << Rows {{"open,\nstill"}};
    QTest::newRow("tab kept") << QByteArray("a\tb,c") << Rows {{"a\tb", "c"}};
}

void TestDelimitedText::read()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Rows, rows);
    QCOMPARE(DelimitedText::Read(bytes, QLatin1Char(','), 1000), rows);
}

void TestDelimitedText::encodings_data()
{
    const QString text = QStringLiteral("Größe,Ünit\n");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QTest::newRow("UTF-8 without BOM") << text.toUtf8();
    // These Latin-1 bytes are not valid UTF-8, yet must give the same text, so Read cannot simply
    // assume UTF-8 when there is no BOM.
    QTest::newRow("Latin-1 without BOM") << text.toLatin1();
    QStringEncoder le(QStringConverter::Utf16LE);
    QTest::newRow("UTF-16 LE with BOM") << QByteArray("\xFF\xFE") + QByteArray(le.encode(text));
    QStringEncoder be(QStringConverter::Utf16BE);
    QTest::newRow("UTF-16 BE with BOM") << QByteArray("\xFE\xFF") + QByteArray(be.encode(text));
}

void TestDelimitedText::encodings()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(DelimitedText::Read(bytes, QLatin1Char(','), 10),
             (Rows {{QStringLiteral("Größe"), QStringLiteral("Ünit")}}));
}

void TestDelimitedText::fieldLimit()
{
    QCOMPARE(DelimitedText::Read("a,b\nc,d", QLatin1Char(','), 4).size(), 2);
    // A fifth field, from a trailing separator or from a new row, must throw; reaching QFAIL means
    // nothing was thrown, and the bytes name the failing case.
    for (const QByteArray& bytes : {QByteArray("a,b\nc,d,"), QByteArray("a,b\nc,d\ne")}) {
        try {
            DelimitedText::Read(bytes, QLatin1Char(','), 4);
            QFAIL(bytes.constData());
        } catch (const DelimitedText::TooLarge& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("The text holds more than 4 fields."));
        }
    }
    // With ';' as the separator, a comma is ordinary text.
    QCOMPARE(DelimitedText::Read("a;b,c", QLatin1Char(';'), 4), (Rows {{"a", "b,c"}}));
}

void TestDelimitedText::listSeparator()
{
    // The default locale is saved and restored afterwards so later tests are unaffected.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    QCOMPARE(DelimitedText::ListSeparator(), QLatin1Char(','));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(DelimitedText::ListSeparator(), QLatin1Char(';'));
    QLocale::setDefault(saved);
}

QTEST_GUILESS_MAIN(TestDelimitedText)
#include "tst_delimitedtext.moc"
