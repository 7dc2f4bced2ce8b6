#include <QApplication>
#include <QDialog>
#include <QPainter>
#include <QPrinter>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include "app/TfrmJread.h"
#include "changerequests/TfrmL3FormsOnline.h"
#include "core/Common.h"
#include "core/HelpTopics.h"
#include "core/TfrmSystemInfo.h"
#include "gaf/TfrmCalendar.h"
#include "gaf/TfrmGAF.h"
#include "library/TfrmLevel3.h"
#include "library/TfrmSrch.h"
#include "library/TfrmZoom.h"
#include "printing/TfrmPrintPreview.h"
#include "printing/TfrmStretchToFit.h"
#include "core/ModalWindow.h"
#include "platform/WindowOwner.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "printing/Printer.h"
#include "support/JuvaTestMain.h"

// Every window that the program opens over another (boxes, the input box,
// file and print dialogs, the print preview) is transient for the window it
// was opened from, so that the desktop keeps it in front of that window (also
// of a window kept above the others): the opener's window while it is shown,
// else the window in use. Each opener runs for real here; the window it
// opens is closed as soon as it is up.
class TestWindowOwners : public QObject
{
    Q_OBJECT

private:
    // The name of the window that the next window coming up over `over` is
    // transient for; that window is then closed.
    static void closeNextAndNoteOwner(QWidget* over, QString* owner, bool* onTop = nullptr,
                                      const QWidget* keptOnTop = nullptr, bool* keptOnTopHeld = nullptr)
    {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, over, owner, onTop, keptOnTop, keptOnTopHeld] {
            QWidget* up = ModalWindow::Active();
            if (!up || up == over || !up->isVisible())
                return;
            poll->deleteLater();
            if (onTop)
                *onTop = up->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            if (keptOnTop)
                *keptOnTopHeld = WindowOwner::HoldsOnTop(*keptOnTop);
            const QWindow* keptAbove = up->windowHandle() ? up->windowHandle()->transientParent() : nullptr;
            *owner = QStringLiteral("nothing");
            for (const QWidget* w : QApplication::topLevelWidgets()) {
                if (keptAbove && w->windowHandle() == keptAbove)
                    *owner = w->objectName();
            }
            if (auto* dialog = qobject_cast<QDialog*>(up))
                dialog->reject();
            else
                up->close();
        });
        poll->start(10);
    }

    static std::unique_ptr<QWidget> make(const QString& window)
    {
        if (window == QLatin1String("main window"))
            return std::make_unique<TfrmJread>();
        if (window == QLatin1String("GAF window"))
            return std::make_unique<TfrmGAF>(1, QStringLiteral("MNUMNUMNU"));
        if (window == QLatin1String("viewer"))
            return std::make_unique<TfrmLevel3>();
        if (window == QLatin1String("structure tree"))
            return std::make_unique<TfrmZoom>();
        if (window == QLatin1String("search"))
            return std::make_unique<TfrmSrch>();
        if (window == QLatin1String("calendar kept on top"))
            return std::make_unique<TfrmCalendar>();
        if (window == QLatin1String("forms online list"))
            return std::make_unique<TfrmL3FormsOnline>();
        if (window == QLatin1String("system information"))
            return std::make_unique<TfrmSystemInfo>();
        if (window == QLatin1String("print preview"))
            return std::make_unique<TfrmPrintPreview>(nullptr, QStringLiteral("Print Screen"), Printer::PageSetup(),
                                                      [](QPrinter&, Printer::Target) { return true; });
        return std::make_unique<TfrmStretchToFit>();
    }

private slots:
    void initTestCase()
    {
        MessageBox::setTestMode(false);
        FileDialog::setTestMode(false);
        Printer::setTestMode(QString());
    }

    void keptAboveTheOpener_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("parent");
        // The input box takes no parent: it goes over the window in use.
        QTest::newRow("input box") << "input box" << QString();
        for (const QString& opener : QStringList{"message box", "file dialog", "print dialog", "print preview"}) {
            QTest::addRow("%s, no parent", qPrintable(opener)) << opener << QString();
            QTest::addRow("%s, parent the window in use", qPrintable(opener)) << opener << "inUse";
            QTest::addRow("%s, hidden parent", qPrintable(opener)) << opener << "hidden";
        }
    }

    void keptAboveTheOpener()
    {
        QFETCH(QString, opener);
        QFETCH(QString, parent);
        QDialog other;
        other.setObjectName(QStringLiteral("other"));
        other.show();
        // The window in use is kept above the others, as the search is.
        QDialog inUse;
        inUse.setObjectName(QStringLiteral("inUse"));
        inUse.setWindowFlag(Qt::WindowStaysOnTopHint);
        inUse.show();
        inUse.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&inUse));
        QDialog hidden;
        hidden.setObjectName(QStringLiteral("hidden"));
        QWidget* given = parent == QLatin1String("inUse") ? static_cast<QWidget*>(&inUse)
            : parent == QLatin1String("hidden")           ? static_cast<QWidget*>(&hidden)
                                                          : nullptr;
        QString owner;
        closeNextAndNoteOwner(&inUse, &owner);
        const Printer::PageSetup setup;
        if (opener == QLatin1String("message box")) {
            MessageBox::information(given, QStringLiteral("Over the window in use"));
        } else if (opener == QLatin1String("input box")) {
            QString value;
            Common::InputQueryMax(QStringLiteral("Search"), QStringLiteral("Enter Text"), value, 50);
        } else if (opener == QLatin1String("file dialog")) {
            FileDialog::getOpenFileName(given, QStringLiteral("Open"), QDir::tempPath());
        } else if (opener == QLatin1String("print dialog")) {
            Printer::Choose(given, setup);
        } else {
            Printer::Preview(given, QStringLiteral("Preview"), setup, [](QPrinter& printer, Printer::Target) {
                QPainter painter(&printer);
                painter.drawText(100, 100, QStringLiteral("Page"));
                return true;
            });
        }
        QCOMPARE(owner, QStringLiteral("inUse"));
    }

    // A window opened for a window the program names (Stretch to Fit for the
    // GAF it prints, the help for the window whose Help was clicked) goes over
    // that window, also while another is the active one (the calendar kept on
    // top, clicked last: the desktop may not yet have told of the turn back).
    // The help window, shown already, goes over the window it is asked from next.
    void keptAboveTheWindowNamed_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::newRow("stretch to fit") << "stretch to fit";
        QTest::newRow("help") << "help";
    }

    void keptAboveTheWindowNamed()
    {
        QFETCH(QString, opener);
        QDialog named;
        named.setObjectName(QStringLiteral("named"));
        WindowOwner::StandAlone(named);
        named.show();
        QWidget calendar;
        calendar.setObjectName(QStringLiteral("calendar"));
        WindowOwner::StandAlone(calendar, Qt::WindowStaysOnTopHint);
        calendar.show();
        calendar.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&calendar));
        const auto ownerOf = [](const QWidget* w) {
            const QWindow* keptAbove = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
            for (const QWidget* top : QApplication::topLevelWidgets()) {
                if (keptAbove && top->windowHandle() == keptAbove)
                    return top->objectName();
            }
            return QStringLiteral("nothing");
        };
        if (opener == QLatin1String("stretch to fit")) {
            QString owner;
            closeNextAndNoteOwner(&calendar, &owner);
            TfrmStretchToFit ask;
            ask.AskStretch(&named);
            QCOMPARE(owner, QStringLiteral("named"));
            return;
        }
        HelpTopics::ShowContext(3, &named);
        QWidget* help = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("frmHelpTopic"))
                help = w;
        }
        QVERIFY(help && help->isVisible());
        QCOMPARE(ownerOf(help), QStringLiteral("named"));
        HelpTopics::ShowContext(3, &calendar);
        QVERIFY(help->isVisible());
        QCOMPARE(ownerOf(help), QStringLiteral("calendar"));
        help->hide();
    }

    // A window that waits on another (disabled) is not the window in use
    // while another is shown: a window opened as the desktop gives the focus
    // to a waiting one (the draft editor, as the search behind the viewer
    // takes the focus from the template list just closed) goes over the
    // window in use; over a waiting one only when no other is shown.
    void waitingWindowIsNotInUse()
    {
        QDialog viewer;
        viewer.setObjectName(QStringLiteral("viewer"));
        viewer.show();
        viewer.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&viewer));
        QDialog search;
        search.setObjectName(QStringLiteral("search"));
        search.show();
        search.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&search));
        search.setEnabled(false);
        QCOMPARE(WindowOwner::Of(nullptr), &viewer);
        viewer.setEnabled(false);
        QCOMPARE(WindowOwner::Of(nullptr), &search);
    }

    // The main window, the GAF windows and the windows a user keeps beside the
    // others are windows of their own to the desktop: Qt's X11 layer makes a
    // window of type Qt::Window normal and transient for nothing, with
    // minimise and maximise buttons. A window that asks for an answer stays a
    // dialog, which is made transient for the window it is opened from.
    void windowKinds_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("ofItsOwn");
        QTest::addColumn<bool>("onTop");
        QTest::newRow("main window") << "main window" << true << false;
        QTest::newRow("GAF window") << "GAF window" << true << false;
        QTest::newRow("viewer") << "viewer" << true << false;
        QTest::newRow("structure tree") << "structure tree" << true << false;
        QTest::newRow("search") << "search" << true << true;
        QTest::newRow("calendar kept on top") << "calendar kept on top" << true << true;
        QTest::newRow("forms online list") << "forms online list" << true << false;
        QTest::newRow("print preview") << "print preview" << true << false;
        QTest::newRow("system information") << "system information" << false << false;
        QTest::newRow("stretch to fit") << "stretch to fit" << false << false;
    }

    void windowKinds()
    {
        QFETCH(QString, window);
        QFETCH(bool, ofItsOwn);
        QFETCH(bool, onTop);
        const std::unique_ptr<QWidget> w = make(window);
        QVERIFY(w->isWindow());
        QCOMPARE(w->windowType(), ofItsOwn ? Qt::Window : Qt::Dialog);
        QCOMPARE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        if (ofItsOwn) {
            QVERIFY(w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
            QVERIFY(w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        }
    }

    // While a window that asks for an answer is up, a window kept on top of
    // the others (the calendar kept on top) gives that state up, so that
    // raising it never covers the window to answer, and takes it back when the
    // answer is given; the window that asks is never kept on top itself.
    void windowKeptOnTopGivesWay_data()
    {
        QTest::addColumn<QString>("opener");
        for (const char* opener : {"message box", "input box", "file dialog", "print dialog", "modal window"})
            QTest::newRow(opener) << opener;
    }

    void windowKeptOnTopGivesWay()
    {
        QFETCH(QString, opener);
        QDialog inUse;
        inUse.setObjectName(QStringLiteral("inUse"));
        WindowOwner::StandAlone(inUse);
        inUse.show();
        QWidget calendar;
        WindowOwner::StandAlone(calendar, Qt::WindowStaysOnTopHint);
        calendar.show();
        inUse.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&inUse));
        QDialog modal(&inUse);
        modal.setObjectName(QStringLiteral("modal"));
        QString owner;
        bool onTop = true;
        bool calendarHeldOnTop = true;
        closeNextAndNoteOwner(&inUse, &owner, &onTop, &calendar, &calendarHeldOnTop);
        if (opener == QLatin1String("message box")) {
            MessageBox::information(&inUse, QStringLiteral("Over the calendar"));
        } else if (opener == QLatin1String("input box")) {
            QString value;
            Common::InputQueryMax(QStringLiteral("Search"), QStringLiteral("Enter Text"), value, 50);
        } else if (opener == QLatin1String("file dialog")) {
            FileDialog::getOpenFileName(&inUse, QStringLiteral("Open"), QDir::tempPath());
        } else if (opener == QLatin1String("print dialog")) {
            Printer::Choose(&inUse, Printer::PageSetup());
        } else {
            ModalWindow::Run(modal);
        }
        QCOMPARE(owner, QStringLiteral("inUse"));
        QVERIFY(!onTop);
        QVERIFY(!calendarHeldOnTop);
        QVERIFY(WindowOwner::HoldsOnTop(calendar));
    }
};

JUVA_TEST_MAIN(TestWindowOwners)
#include "tst_WindowOwners.moc"
