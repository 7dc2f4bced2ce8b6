// What the platform layer tells the user: a file that the desktop's opener
// fails to open is named with the reason, however the opener failed; a message
// box is wide enough for its caption.
#include <QtTest>

#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/MessageBox.h"
#include "platform/ShellOpener.h"
#include "support/JuvaTestMain.h"

class TestMessages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_path = qgetenv("PATH");
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("bin")));
        // A name with a blank and a semicolon: the opener gets it as one argument.
        m_file = m_dir.filePath(QStringLiteral("Review checklist;1.txt"));
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1. Title\n");
    }

    void init()
    {
        MessageBox::setTestMode(true);
        MessageBox::takeShown();
        ShellOpener::setRecording(false);
    }

    void cleanup()
    {
        qputenv("PATH", m_path);
        MessageBox::setTestMode(false);
    }

    void failingOpener_data()
    {
        QTest::addColumn<QString>("script"); // the body of the fake xdg-open
        QTest::addColumn<QString>("reason");
        QTest::newRow("the desktop's program needs a terminal")
            << "echo \"$0: 806: x-terminal-emulator: not found\" >&2\nexit 4"
            << "x-terminal-emulator: not found";
        QTest::newRow("a failure without a word") << "exit 3" << "a program that xdg-open needs is missing";
        QTest::newRow("the opener killed") << "kill -9 $$" << "xdg-open ended abnormally";
    }

    // The opener runs apart from the program; its failure, learnt later,
    // becomes a message that names the file and the reason.
    void failingOpener()
    {
        QFETCH(QString, script);
        QFETCH(QString, reason);
        const QString args = m_dir.filePath(QStringLiteral("args.txt"));
        QFile::remove(args);
        fakeOpener(QStringLiteral("printf '%s\\n' \"$#\" \"$1\" > '") + args + QStringLiteral("'\n") + script);
        QVERIFY(ShellOpener::open(m_file));
        QTRY_COMPARE(MessageBox::lastText(), ShellOpener::OpenFailedText(m_file, reason));
        QVERIFY(MessageBox::lastText().contains(m_file));
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, MessageBox::Error);
        QFile received(args);
        QVERIFY(received.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLocal8Bit(received.readAll()), QStringLiteral("1\n") + m_file + QStringLiteral("\n"));
    }

    // No opener on the machine: the message says that it could not be started.
    void missingOpener()
    {
        qputenv("PATH", QFile::encodeName(m_dir.filePath(QStringLiteral("nothing-here"))));
        QVERIFY(ShellOpener::open(m_file));
        QTRY_VERIFY(!MessageBox::lastText().isEmpty());
        QVERIFY2(MessageBox::lastText().startsWith(
                     ShellOpener::OpenFailedText(m_file, QStringLiteral("xdg-open could not be started")).chopped(1)),
                 qPrintable(MessageBox::lastText()));
    }

    // A short message keeps the program's caption whole in its title bar.
    void boxWideEnoughForItsCaption()
    {
        MessageBox::setTestMode(false);
        const QString caption = QStringLiteral("JUVA Read Module");
        MessageBox::setDefaultTitle(caption);
        int width = 0;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
                width = box->width();
                box->accept();
            }
        });
        poll.start(10);
        MessageBox::information(nullptr, QStringLiteral("Your results are ready!"));
        QFont bold = QApplication::font();
        bold.setBold(true);
        QVERIFY2(width >= QFontMetrics(bold).horizontalAdvance(caption) + MessageBox::TitleBarRoom,
                 qPrintable(QString::number(width)));
    }

private:
    void fakeOpener(const QString& body)
    {
        const QString bin = m_dir.filePath(QStringLiteral("bin"));
        QFile opener(bin + QStringLiteral("/xdg-open"));
        QVERIFY(opener.open(QIODevice::WriteOnly | QIODevice::Truncate));
        opener.write(("#!/bin/sh\n" + body + "\n").toLocal8Bit());
        opener.close();
        QVERIFY(opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("PATH", QFile::encodeName(bin) + ':' + m_path);
    }

    QTemporaryDir m_dir;
    QByteArray m_path;
    QString m_file;
};

JUVA_TEST_MAIN(TestMessages)
#include "tst_messages.moc"
