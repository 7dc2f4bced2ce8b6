// JUVA_DB_TEST: runs on SQLite and on MariaDB.
#include <QtTest>

#include <QDir>
#include <QLabel>
#include <QMovie>

#include "GifWriter.h"
#include "core/data/CIni.h"
#include "core/data/DataMod.h"
#include "gaf/MediaFrames.h"
#include "gaf/TFrameGIF.h"
#include "platform/WorkFolder.h"
#include "support/JuvaTestMain.h"
#include "support/TestDatabase.h"

namespace {

// Checks the GIF frame of kind 20. The frame finds the picture named by GIFFILE under the OLE
// folder in <flow key>/GIF, or else in a J_FLOW_GIF row, whose bytes it copies into the work
// folder; it then applies the GIFLOOP, GIFSTRETCH and GIFTRANSPARENT switches from the second
// parameter text. initTestCase sets up the database, work folder, IniSettings and media frame
// registration. Each case takes a fresh key (GAF1, GAF2 and so on) from m_gafs, so its files and
// rows never meet another case's. make replaces m_panel, so a frame lasts until the next make. The
// helpers build 8 by 6 three-frame GIFs with GifWriter and write them to disk.
QImage filled(const QColor& colour)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Red, white, then green. loop sets whether the file itself asks to repeat.
QByteArray threeFrames(bool loop)
{
    return GifWriter::Animated({filled(Qt::red), filled(Qt::white), filled(QColor(0, 128, 0))}, 1, loop);
}

// Creates the parent folders first; true only when every byte was written.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class tst_FrameGIF : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void findsThePicture_data();
    void findsThePicture();
    void switches_data();
    void switches();

private:
    // A frame of kind 20 made by the registered creator; throws what Setup throws.
    TFrameGIF* make(const QString& flwKey, const QString& paramText, const QString& paramText2);
    // Compared before and after a case to prove no work copy is left behind.
    QStringList workFiles() const;

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QWidget> m_panel;
    QString m_pictures;
    // Numbers the flow keys so each case gets its own folder and database row.
    int m_gafs = 0;
};

void tst_FrameGIF::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    m_db->installGlobalWrapper();
    QVERIFY(WorkFolder::create({m_db->tempPath()}));
    IniSettings = new CIni;
    m_pictures = m_db->tempPath() + QStringLiteral("/OLE");
    QVERIFY(QDir().mkpath(m_pictures));
    // The frame reads pictures from here, under one subfolder per flow key.
    IniSettings->OLEFilesPath = m_pictures + QLatin1Char('\\');
    MediaFrames::Register();
    // make calls Find(20), so registration must add a creator for kind 20.
    QVERIFY(GafFrames::Find(20));
}

void tst_FrameGIF::cleanupTestCase()
{
    m_panel.reset();
    delete IniSettings;
    IniSettings = nullptr;
}

TFrameGIF* tst_FrameGIF::make(const QString& flwKey, const QString& paramText, const QString& paramText2)
{
    m_panel = std::make_unique<QWidget>();
    m_panel->resize(80, 60);
    GafFrameInputs in;
    in.Kind = 20;
    in.FrameTitle = QStringLiteral("Our logo");
    in.FlwKey = flwKey;
    // Differs from FlwKey; the picture is looked up by FlwKey, which carries each case's key.
    in.GafFlwKey = QStringLiteral("MNUMNUMNU");
    in.ParamText = paramText;
    in.ParamText2 = paramText2;
    // Exceptions from Setup pass through to findsThePicture's catch.
    if (!GafFrames::Find(20)(m_panel.get(), in))
        return nullptr;
    return m_panel->findChild<TFrameGIF*>();
}

QStringList tst_FrameGIF::workFiles() const
{
    return QDir(WorkFolder::path()).entryList(QDir::Files);
}

void tst_FrameGIF::findsThePicture_data()
{
    QTest::addColumn<QString>("paramText");
    QTest::addColumn<QString>("place");     // "folder", "link out" or "" for none
    QTest::addColumn<QString>("storedName"); // the J_FLOW_GIF row's name, "" for none
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("expected");  // "folder", "work" or the start of the error

    const QByteArray gif = threeFrames(false);
    QTest::newRow("folder") << "GIFFILE=logo.gif;" << "folder" << "logo.gif" << gif << "folder";
    QTest::newRow("database") << "GIFFILE=logo.gif;" << "" << "logo.gif" << gif << "work";
    // No file and no row: the frame raises an error.
    QTest::newRow("neither") << "GIFFILE=logo.gif;" << "" << "" << QByteArray() << "The picture \"logo.gif\" is neither";
    QTest::newRow("stored bytes not a GIF") << "GIFFILE=logo.gif;" << "" << "logo.gif" << QByteArray("BM....")
                                            << "The stored picture \"logo.gif\" is not a GIF";
    // A name with a path part is refused even though a matching row exists.
    QTest::newRow("name leaving the folder") << "GIFFILE=../logo.gif;" << "" << "../logo.gif" << gif
                                             << "\"../logo.gif\" is not a plain file name.";
    // A link inside the folder that points outside it counts as no file.
    QTest::newRow("link out of the folder") << "GIFFILE=logo.gif;" << "link out" << "" << QByteArray()
                                            << "The picture \"logo.gif\" is neither";
    // When GIFFILE is not the first switch, the message shows the name as read from the wrong
    // place.
    QTest::newRow("another switch first") << "ObjColor=Red;GIFFILE=logo.gif;" << "folder" << "logo.gif" << gif
                                          << "The picture \"=Red;GIFFILE=logo.gif\" is neither";
    // Only the opening quote of the message is checked.
    QTest::newRow("file not a GIF") << "GIFFILE=logo.gif;" << "not a gif" << "" << QByteArray() << "\"";
}

void tst_FrameGIF::findsThePicture()
{
    QFETCH(QString, paramText);
    QFETCH(QString, place);
    QFETCH(QString, storedName);
    QFETCH(QByteArray, stored);
    QFETCH(QString, expected);

    const QString key = QStringLiteral("GAF%1").arg(++m_gafs);
    const QString inFolder = m_pictures + QLatin1Char('/') + key + QStringLiteral("/GIF/logo.gif");
    if (place == QLatin1String("folder"))
        QVERIFY(writeFile(inFolder, threeFrames(false)));
    if (place == QLatin1String("not a gif"))
        QVERIFY(writeFile(inFolder, "plain text"));
    if (place == QLatin1String("link out")) {
        const QString outside = m_db->tempPath() + QStringLiteral("/outside.gif");
        QVERIFY(writeFile(outside, threeFrames(false)));
        QVERIFY(QDir().mkpath(QFileInfo(inFolder).path()));
        QVERIFY(QFile::link(outside, inFolder));
    }
    if (!storedName.isEmpty())
        m_db->exec(QStringLiteral("INSERT INTO J_FLOW_GIF (FlowKey, FileName, TheFileBLOB) VALUES (?, ?, ?)"),
                   {key, storedName, stored});
    // Every case, whether it passes or throws, must leave the work folder as it found it.
    const QStringList before = workFiles();

    try {
        TFrameGIF* f = make(key, paramText, QString());
        QVERIFY(f);
        QVERIFY(f->Movie && f->Movie->isValid());
        QCOMPARE(f->Animator->toolTip(), QStringLiteral("Our logo"));
        QCOMPARE(f->PictureName, QStringLiteral("logo.gif"));
        if (expected == QLatin1String("folder")) {
            // A file in the folder is used in place, by its canonical path, and nothing is copied.
            QCOMPARE(f->PictureFile, QFileInfo(inFolder).canonicalFilePath());
            QCOMPARE(workFiles(), before);
        } else {
            QCOMPARE(expected, QStringLiteral("work"));
            // The copy is named by the work folder path, the key and the picture name joined
            // together.
            QCOMPARE(f->PictureFile, WorkFolder::path() + key + QStringLiteral("logo.gif"));
            QFile copy(f->PictureFile);
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), stored);
            // The copy goes with the frame that shows it.
            delete f;
            QCOMPARE(workFiles(), before);
        }
    } catch (const std::exception& e) {
        const QString message = QString::fromUtf8(e.what());
        // An exception passes only for an error row whose expected text begins the message.
        QVERIFY2(!expected.isEmpty() && expected != QLatin1String("folder") && expected != QLatin1String("work")
                     && message.startsWith(expected),
                 qPrintable(message));
        QCOMPARE(workFiles(), before);
    }
}

void tst_FrameGIF::switches_data()
{
    QTest::addColumn<QString>("paramText2");
    QTest::addColumn<bool>("fileLoops");
    // fileLoops is the file's own flag; the frame's Loop follows GIFLOOP alone.
    QTest::newRow("one pass of a looping file") << "" << true;
    QTest::newRow("stretched, transparent") << "GIFSTRETCH=YES;GIFTRANSPARENT=YES;" << true;
    QTest::newRow("loop of a one-pass file") << "GIFLOOP=YES;" << false;
}

void tst_FrameGIF::switches()
{
    QFETCH(QString, paramText2);
    QFETCH(bool, fileLoops);
    const QString key = QStringLiteral("GAF%1").arg(++m_gafs);
    QVERIFY(writeFile(m_pictures + QLatin1Char('/') + key + QStringLiteral("/GIF/a.gif"), threeFrames(fileLoops)));
    TFrameGIF* f = make(key, QStringLiteral("GIFFILE=a.gif;"), paramText2);
    QVERIFY(f);
    QCOMPARE(f->Movie->frameCount(), 3);
    QCOMPARE(f->Loop, paramText2.contains(QLatin1String("GIFLOOP=YES;")));
    QCOMPARE(f->Animator->hasScaledContents(), paramText2.contains(QLatin1String("GIFSTRETCH=YES;")));
    QCOMPARE(f->Animator->autoFillBackground(), !paramText2.contains(QLatin1String("GIFTRANSPARENT=YES;")));
    if (f->Loop) {
        // Played past its end: the one-pass file starts again.
        int wraps = 0;
        // Counting returns to frame 0 after make; two of them prove at least one pass past the
        // last frame.
        connect(f->Movie, &QMovie::frameChanged, this, [&wraps](int n) { wraps += n == 0; });
        QTRY_VERIFY(wraps >= 2);
        QVERIFY(f->Movie->state() == QMovie::Running);
    } else {
        // One pass: it rests on its last frame.
        QTRY_COMPARE(f->Movie->state(), QMovie::Paused);
        QCOMPARE(f->Movie->currentFrameNumber(), 2);
    }
}

JUVA_TEST_MAIN(tst_FrameGIF)
#include "tst_FrameGIF.moc"
