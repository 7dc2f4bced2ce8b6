// Pictures named from outside are decoded from the file the gate let through:
// a picture is read as it is, and what is no picture file (a pipe, a file over
// the limit, bytes of no known format) is refused with a reason, unread and
// without waiting.
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include "platform/Picture.h"

class TestPicture : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(path(QStringLiteral("plan.bmp"))));
        QFile notPicture(path(QStringLiteral("notes.bmp")));
        QVERIFY(notPicture.open(QIODevice::WriteOnly));
        notPicture.write("BM not a picture");
        notPicture.close();
        // Sparse: larger than the limit on paper, nothing on the disk.
        QFile large(path(QStringLiteral("large.bmp")));
        QVERIFY(large.open(QIODevice::WriteOnly));
        QVERIFY(large.resize(Picture::MaxFileBytes + 1));
        large.close();
        QCOMPARE(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe.bmp"))).constData(), 0600), 0);
    }

    void read_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error"); // what the reason says; empty for a picture read
        QTest::newRow("a picture") << "plan.bmp" << QString();
        QTest::newRow("no picture") << "notes.bmp" << "cannot be read";
        QTest::newRow("over the limit") << "large.bmp" << "is larger than";
        // Opening a pipe waits for a writer.
        QTest::newRow("a pipe") << "pipe.bmp" << "is not a file";
        QTest::newRow("missing") << "none.bmp" << "cannot be opened";
    }

    void read()
    {
        QFETCH(QString, name);
        QFETCH(QString, error);
        QString reason;
        const QImage picture = Picture::read(path(name), &reason);
        if (error.isEmpty()) {
            QCOMPARE(picture.size(), QSize(40, 30));
            QCOMPARE(picture.pixelColor(20, 15), QColor(Qt::darkCyan));
            QVERIFY(reason.isEmpty());
        } else {
            QVERIFY(picture.isNull());
            QVERIFY2(reason.contains(path(name)) && reason.contains(error), qPrintable(reason));
        }
    }
};

QTEST_GUILESS_MAIN(TestPicture)
#include "tst_picture.moc"
