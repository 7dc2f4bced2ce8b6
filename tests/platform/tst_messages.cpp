// What the platform layer tells the user: a file that the desktop's opener
// fails to open is named with the reason, however the opener failed, and a
// program that the opener leaves running lives on, its output kept to the
// last 4 KiB; a message box is wide enough for its caption.
#include <QtTest>

#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/MessageBox.h"
#include "platform/ShellOpener.h"
#include "platform/WorkFolder.h"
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
        QVERIFY(WorkFolder::create({m_dir.path()}));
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
        ShellOpener::setFailureWindow(10000);
        for (const QString& log : errorFiles())
            QFile::remove(WorkFolder::path() + log);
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
        QTest::newRow("its last word after much output")
            << "i=0; while [ $i -lt 3000 ]; do echo \"warning $i\" >&2; i=$((i+1)); done\n"
               "echo 'gio: Operation not supported' >&2\nexit 4"
            << "gio: Operation not supported";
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
        QCOMPARE(errorFiles(), QStringList()); // told, the opener's output goes
    }

    // An opener that starts the program and returns at once (gio, kde-open, a
    // program that forks) leaves it running: what the program writes to its
    // error output later neither kills it nor is lost, and it is no failure.
    void programOutlivesItsOpener()
    {
        const QString marker = m_dir.filePath(QStringLiteral("survived.txt"));
        QFile::remove(marker);
        fakeOpener(QStringLiteral("(sleep 1; echo 'viewer: a late warning' >&2; echo alive > '%1') &\nexit 0")
                       .arg(marker));
        QVERIFY(ShellOpener::open(m_file));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(marker), 10000);
        QTRY_COMPARE(errorOutput(), QStringLiteral("viewer: a late warning\n"));
        QVERIFY(MessageBox::takeShown().isEmpty());
        QTRY_COMPARE(children(QStringLiteral("tail")), 0);
    }

    // xdg-open in generic mode waits for the program it started: the end of
    // its output is kept, and its end long after the start, even in failure,
    // is not told as a file that could not be opened.
    void openerThatWaitsForItsProgram()
    {
        ShellOpener::setFailureWindow(300);
        const QString marker = m_dir.filePath(QStringLiteral("ended.txt"));
        QFile::remove(marker);
        fakeOpener(QStringLiteral("i=0; while [ $i -lt 3000 ]; do echo \"viewer: line $i\" >&2; i=$((i+1)); done\n"
                                  "sleep 1\necho 'viewer: closed with an error' >&2\necho > '%1'\nexit 1")
                       .arg(marker));
        QVERIFY(ShellOpener::open(m_file));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(marker), 10000);
        QTRY_VERIFY(errorOutput().endsWith(QStringLiteral("viewer: closed with an error\n")));
        QTRY_COMPARE(children(QStringLiteral("xdg-open")), 0);
        QVERIFY(MessageBox::takeShown().isEmpty());
        QCOMPARE(errorOutput().size(), 4096);
        QVERIFY(errorOutput().contains(QStringLiteral("viewer: line 2999\n")));
    }

    // A program left running that writes without end (20 MB here) fills no
    // file: the log keeps its last 4 KiB. Its output goes to a pipe whose
    // reader is no part of this program, so no end of this program can close
    // it under the program, and the program runs on to its own end.
    void logOfARunningProgramHasABound()
    {
        const QString marker = m_dir.filePath(QStringLiteral("wrote.txt"));
        const QString pipe = m_dir.filePath(QStringLiteral("pipe.txt"));
        QFile::remove(marker);
        fakeOpener(QStringLiteral("(i=0; while [ $i -lt 200 ]; do head -c 100000 /dev/zero | tr '\\0' x >&2; "
                                  "i=$((i+1)); done; readlink /proc/self/fd/2 > '%1'; echo 'viewer: done' >&2; "
                                  "echo > '%2') &\nexit 0")
                       .arg(pipe, marker));
        QVERIFY(ShellOpener::open(m_file));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(marker), 30000);
        QTRY_VERIFY(errorOutput().endsWith(QStringLiteral("viewer: done\n")));
        QCOMPARE(errorOutput().size(), 4096);
        QFile written(pipe);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QString target = QString::fromLocal8Bit(written.readAll()).trimmed();
        QVERIFY2(target.startsWith(QStringLiteral("pipe:")), qPrintable(target));
        QVERIFY2(!descriptorTargets().contains(target), qPrintable(target));
        QVERIFY(MessageBox::takeShown().isEmpty());
        QTRY_COMPARE(children(QStringLiteral("tail")), 0);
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
        // The keeper of the log ends with the pipe nobody writes to.
        QTRY_COMPARE(children(QStringLiteral("tail")), 0);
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
    static QStringList errorFiles()
    {
        return QDir(WorkFolder::path()).entryList({QStringLiteral("opener-*.log")}, QDir::Files);
    }

    // Where this program's descriptors lead.
    static QStringList descriptorTargets()
    {
        QStringList targets;
        const QDir fds(QStringLiteral("/proc/self/fd"));
        for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            targets << QFile::symLinkTarget(fds.filePath(fd)).section(QLatin1Char('/'), -1);
        return targets;
    }

    // The processes of that name this program started that it has not yet
    // seen end: the opener ("xdg-open") or the keeper of its log ("tail").
    static int children(const QString& name)
    {
        int found = 0;
        const QString parent = QString::number(QCoreApplication::applicationPid());
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            // "pid (name) state parent ..."
            const QString line = QString::fromLocal8Bit(stat.readAll());
            const qsizetype open = line.indexOf(QLatin1Char('('));
            const qsizetype close = line.lastIndexOf(QLatin1Char(')'));
            if (line.mid(open + 1, close - open - 1) == name
                && line.mid(close + 2).section(QLatin1Char(' '), 1, 1) == parent)
                ++found;
        }
        return found;
    }

    // What the one opener of a test wrote to its error output.
    static QString errorOutput()
    {
        const QStringList files = errorFiles();
        QFile file(files.size() == 1 ? WorkFolder::path() + files.first() : QString());
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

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
