#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QWindow>
#include <QtTest>

#include "core/ModalWindow.h"
#include "core/SteppingAside.h"
#include "core/TfrmJSuperBase.h"
#include "platform/MessageBox.h"
#include "platform/WindowOwner.h"
#include "support/JuvaTestMain.h"
#include "support/ModalScript.h"

namespace {

// A top-level window that counts the clicks on its button and, through an
// event filter as the GAF window's hot spots, on its spot.
struct CountingWindow : QDialog
{
    explicit CountingWindow(const QString& name)
        : button(new QPushButton(QStringLiteral("Act"), this))
        , spot(new QLabel(QStringLiteral("Spot"), this))
    {
        setObjectName(name);
        resize(200, 100);
        button->setGeometry(10, 10, 100, 30);
        spot->setGeometry(10, 50, 100, 30);
        spot->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this] { ++clicks; });
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == spot && event->type() == QEvent::MouseButtonRelease)
            ++clicks;
        if (watched == spot && event->type() == QEvent::MouseButtonDblClick)
            ++doubleClicks;
        return QDialog::eventFilter(watched, event);
    }
    QPushButton* button;
    QLabel* spot;
    int clicks = 0;
    int doubleClicks = 0;
};

// A mouse event of the left button on w's centre at time ms, as the desktop sends it.
void sendMouse(QWidget* w, QEvent::Type type, quint64 ms)
{
    const QPointF at = QRectF(w->rect()).center();
    QMouseEvent event(type, at, w->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    event.setTimestamp(ms);
    QCoreApplication::sendEvent(w, &event);
}

QString activeName()
{
    return QApplication::activeWindow() ? QApplication::activeWindow()->objectName() : QString();
}

// Whether a window has taken the focus since this was made.
class ActivationSeen : public QObject
{
public:
    explicit ActivationSeen(QWidget& w) { w.installEventFilter(this); }
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate)
            seen = true;
        return QObject::eventFilter(watched, event);
    }
};

void showActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

} // namespace

class TestModalWindow : public QObject
{
    Q_OBJECT

private slots:
    void endsWhateverClosesIt_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("accept") << "accept" << int(QDialog::Accepted);
        QTest::newRow("reject") << "reject" << int(QDialog::Rejected);
        QTest::newRow("close box") << "close" << int(QDialog::Rejected);
        QTest::newRow("Esc") << "esc" << int(QDialog::Rejected);
        QTest::newRow("hidden") << "hide" << int(QDialog::Rejected);
        QTest::newRow("destroyed") << "delete" << int(QDialog::Rejected);
    }

    void endsWhateverClosesIt()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        CountingWindow opener(QStringLiteral("opener"));
        CountingWindow other(QStringLiteral("other"));
        showActive(other);
        showActive(opener);
        auto* modal = new CountingWindow(QStringLiteral("modal"));
        bool othersWaited = false;
        whenActive(modal, [&] {
            othersWaited = !opener.isEnabled() && !other.isEnabled() && modal->isEnabled();
            if (how == QLatin1String("accept"))
                modal->accept();
            else if (how == QLatin1String("reject"))
                modal->reject();
            else if (how == QLatin1String("close"))
                modal->close();
            else if (how == QLatin1String("esc"))
                QTest::keyClick(modal, Qt::Key_Escape);
            else if (how == QLatin1String("hide"))
                modal->hide();
            else
                delete modal;
        }, 5);
        QCOMPARE(ModalWindow::Run(*modal), result);
        if (how != QLatin1String("delete"))
            delete modal;
        QVERIFY(othersWaited);
        QVERIFY(opener.isEnabled());
        QVERIFY(other.isEnabled());
        QVERIFY(!ModalWindow::Active());
        QTRY_VERIFY(opener.isActiveWindow());
    }

    // A window runs transient for the window it was opened from, so that the
    // desktop keeps it in front of that window: its parent's window while
    // that is shown, else the window in use, also when the desktop has not
    // yet told which window took over from a modal one that just closed.
    void keptAboveTheWindowItWasOpenedFrom_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<bool>("rightAfterAnother");
        QTest::addColumn<QString>("owner");
        QTest::newRow("no parent") << QString() << false << "opener";
        QTest::newRow("shown parent") << "other" << false << "other";
        QTest::newRow("hidden parent") << "hidden" << false << "opener";
        QTest::newRow("minimised parent") << "minimised" << false << "opener";
        QTest::newRow("right after another closed") << QString() << true << "opener";
        QTest::newRow("hidden parent, right after another closed") << "hidden" << true << "opener";
    }

    void keptAboveTheWindowItWasOpenedFrom()
    {
        QFETCH(QString, parent);
        QFETCH(bool, rightAfterAnother);
        QFETCH(QString, owner);
        CountingWindow other(QStringLiteral("other"));
        CountingWindow minimised(QStringLiteral("minimised"));
        CountingWindow hidden(QStringLiteral("hidden"));
        showActive(other);
        minimised.showMinimized();
        CountingWindow opener(QStringLiteral("opener"));
        showActive(opener);
        CountingWindow modal(QStringLiteral("modal"));
        for (CountingWindow* w : {&other, &minimised, &hidden}) {
            if (w->objectName() == parent)
                modal.setParent(w, Qt::Dialog);
        }
        if (rightAfterAnother) {
            CountingWindow first(QStringLiteral("first"));
            whenActive(&first, [&] { first.accept(); });
            ModalWindow::Run(first);
        }
        QString keptAbove;
        whenActive(&modal, [&] {
            const QWindow* over = modal.windowHandle()->transientParent();
            for (const CountingWindow* w : {&other, &minimised, &hidden, &opener}) {
                if (over && w->windowHandle() == over)
                    keptAbove = w->objectName();
            }
            modal.accept();
        });
        ModalWindow::Run(modal);
        QCOMPARE(keptAbove, owner);
    }

    // A window opened while a modal one runs takes clicks; the windows open
    // before it wait, also a window that owns the modal one.
    void windowOpenedMeanwhileIsUsable()
    {
        CountingWindow opener(QStringLiteral("opener"));
        showActive(opener);
        CountingWindow modal(QStringLiteral("modal"));
        modal.setParent(&opener, Qt::Dialog);
        CountingWindow later(QStringLiteral("later"));
        whenActive(&modal, [&] {
            const auto accept = qScopeGuard([&] { modal.accept(); });
            later.show();
            QVERIFY(QTest::qWaitForWindowExposed(&later));
            for (CountingWindow* w : {&later, &opener}) {
                QTest::mouseClick(w->button, Qt::LeftButton);
                QTest::mouseClick(w->spot, Qt::LeftButton);
                QTest::keyClick(w->button, Qt::Key_Space);
            }
        }, 5);
        QCOMPARE(ModalWindow::Run(modal), int(QDialog::Accepted));
        QCOMPARE(later.clicks, 3);
        QCOMPARE(opener.clicks, 0);
        QVERIFY(opener.isEnabled());
        QVERIFY(later.isEnabled());
    }

    // A window asked for again while it runs (the search from a GAF it opened)
    // comes back on top; it is not run a second time, and the first run goes on.
    void runningWindowComesBack()
    {
        CountingWindow opener(QStringLiteral("opener"));
        showActive(opener);
        CountingWindow modal(QStringLiteral("modal"));
        int again = -1;
        whenActive(&modal, [&] {
            modal.showMinimized();
            again = ModalWindow::Run(modal);
            QVERIFY(!modal.isMinimized());
            QCOMPARE(ModalWindow::Active(), &modal);
            modal.accept();
        });
        QCOMPARE(ModalWindow::Run(modal), int(QDialog::Accepted));
        QCOMPARE(again, int(QDialog::Rejected));
        QVERIFY(opener.isEnabled());
    }

    // An opening routine asks first whether its window runs: a window that
    // runs comes back and the user is told; one that waits on a window opened
    // after it stays as it is, and that window comes back in its place; a
    // window that does not run is left to the routine.
    void bringBackRunning_data()
    {
        QTest::addColumn<bool>("runs");
        QTest::addColumn<bool>("waitsOnInner");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("told");
        QTest::newRow("not running") << false << false << QString() << QString();
        QTest::newRow("running, own words") << true << false << QString() << "\"Modal window\" is open already.";
        QTest::newRow("running, given words") << true << false << "Search Function Already Open"
                                              << "Search Function Already Open";
        QTest::newRow("running, waiting on another") << true << true << QString()
                                                     << "\"Modal window\" is open already.";
    }

    void bringBackRunning()
    {
        QFETCH(bool, runs);
        QFETCH(bool, waitsOnInner);
        QFETCH(QString, refusal);
        QFETCH(QString, told);
        MessageBox::setTestMode(true);
        MessageBox::takeShown();
        CountingWindow opener(QStringLiteral("opener"));
        showActive(opener);
        CountingWindow modal(QStringLiteral("modal"));
        modal.setWindowTitle(QStringLiteral("Modal window"));
        CountingWindow inner(QStringLiteral("inner"));
        bool answer = !runs;
        QString text;
        QString front;
        const auto ask = [&] {
            (runs ? modal : opener).showMinimized();
            if (waitsOnInner)
                inner.showMinimized();
            answer = ModalWindow::BringBackRunning(modal, refusal);
            const QList<MessageBox::Shown> shown = MessageBox::takeShown();
            QVERIFY(shown.size() <= 1);
            text = shown.isEmpty() ? QString() : shown.first().text;
            front = !shown.isEmpty() && shown.first().parent ? shown.first().parent->objectName() : QString();
            QCOMPARE(modal.isMinimized(), runs && waitsOnInner);
            QCOMPARE(inner.isMinimized(), false);
        };
        if (!runs) {
            ask();
        } else {
            whenActive(&modal, [&] {
                if (waitsOnInner) {
                    whenActive(&inner, [&] {
                        ask();
                        inner.accept();
                    });
                    ModalWindow::Run(inner);
                } else {
                    ask();
                }
                modal.accept();
            });
            QCOMPARE(ModalWindow::Run(modal), int(QDialog::Accepted));
        }
        QCOMPARE(answer, runs);
        QCOMPARE(text, told);
        QCOMPARE(front, runs ? (waitsOnInner ? QStringLiteral("inner") : QStringLiteral("modal")) : QString());
        MessageBox::setTestMode(false);
    }

    // A waiting window that the program shows again (a GAF that comes back
    // when a GAF opened over it closes) leaves the window the program waits
    // on in front; a window opened while it runs is left as it is.
    void waitingWindowShownAgainLeavesTheFrontWindow()
    {
        CountingWindow gaf(QStringLiteral("gaf"));
        showActive(gaf);
        CountingWindow list(QStringLiteral("list"));
        CountingWindow page(QStringLiteral("page"));
        bool pageLeft = false;
        bool listBack = false;
        whenActive(&list, [&] {
            const auto accept = qScopeGuard([&] { list.accept(); });
            showActive(page);
            pageLeft = !ModalWindow::BringBackWaitedOn(page);
            page.hide();
            gaf.raise();
            gaf.activateWindow();
            listBack = ModalWindow::BringBackWaitedOn(gaf);
            QTRY_VERIFY(list.isActiveWindow());
        }, 5);
        QCOMPARE(ModalWindow::Run(list), int(QDialog::Accepted));
        QVERIFY(pageLeft);
        QVERIFY(listBack);
        QVERIFY(!ModalWindow::BringBackWaitedOn(gaf));
    }

    // A window opened by the first click of a double click does not take the
    // second click as a double click of its own widget; its own double clicks count.
    // The events of the window's spot, as "P1000" (press at 1000 ms), "R" release, "D" double click,
    // "K" a key, "W" the wheel.
    void doubleClickBegunElsewhere_data()
    {
        QTest::addColumn<QString>("events");
        QTest::addColumn<int>("doubleClicks");
        // The desktop sends the second press as a press and a double click ...
        QTest::newRow("second click on the opener, press and double click") << "P1200 D1200 R1250" << 0;
        QTest::newRow("double click in the window, press and double click")
            << "P1000 R1050 P1200 D1200 R1250" << 1;
        // ... or as the double click alone, as the X desktop does.
        QTest::newRow("second click on the opener, double click alone") << "D1200 R1250" << 0;
        QTest::newRow("double click in the window, double click alone") << "P1000 R1050 D1200 R1250" << 1;
        QTest::newRow("second double click in the window") << "D1200 R1250 P2000 R2050 D2100 R2150" << 1;
        // Keys and the wheel are no clicks: they neither begin nor end one.
        QTest::newRow("keys and wheel, then the opener's second click") << "K1100 W1150 D1200 R1250" << 0;
        QTest::newRow("keys and wheel within a double click") << "P1000 K1020 R1050 W1100 K1150 D1200 R1250" << 1;
    }

    void doubleClickBegunElsewhere()
    {
        QFETCH(QString, events);
        QFETCH(int, doubleClicks);
        CountingWindow opener(QStringLiteral("opener"));
        showActive(opener);
        CountingWindow modal(QStringLiteral("modal"));
        whenActive(&modal, [&] {
            const QHash<QChar, QEvent::Type> types{{QLatin1Char('P'), QEvent::MouseButtonPress},
                                                   {QLatin1Char('R'), QEvent::MouseButtonRelease},
                                                   {QLatin1Char('D'), QEvent::MouseButtonDblClick}};
            for (const QString& e : events.split(QLatin1Char(' '))) {
                const quint64 ms = e.mid(1).toULongLong();
                if (e.at(0) == QLatin1Char('K')) {
                    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
                    key.setTimestamp(ms);
                    QCoreApplication::sendEvent(modal.spot, &key);
                } else if (e.at(0) == QLatin1Char('W')) {
                    const QPointF at = QRectF(modal.spot->rect()).center();
                    QWheelEvent wheel(at, modal.spot->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                                      Qt::NoModifier, Qt::NoScrollPhase, false);
                    wheel.setTimestamp(ms);
                    QCoreApplication::sendEvent(modal.spot, &wheel);
                } else {
                    sendMouse(modal.spot, types.value(e.at(0)), ms);
                }
            }
            modal.accept();
        }, 5);
        ModalWindow::Run(modal);
        QCOMPARE(modal.doubleClicks, doubleClicks);
    }

    // A modal window run from a window opened while another modal one runs.
    void nests()
    {
        CountingWindow main(QStringLiteral("main"));
        showActive(main);
        CountingWindow outer(QStringLiteral("outer"));
        CountingWindow gaf(QStringLiteral("gaf"));
        CountingWindow inner(QStringLiteral("inner"));
        QStringList seen;
        whenActive(&outer, [&] {
            const auto close = qScopeGuard([&] {
                gaf.close();
                outer.accept();
            });
            showActive(gaf);
            whenActive(&inner, [&] {
                seen << QStringLiteral("inner: main %1 outer %2 gaf %3")
                            .arg(main.isEnabled())
                            .arg(outer.isEnabled())
                            .arg(gaf.isEnabled());
                inner.reject();
            }, 5);
            ModalWindow::Run(inner);
            seen << QStringLiteral("back: main %1 outer %2 gaf %3, on top %4")
                        .arg(main.isEnabled())
                        .arg(outer.isEnabled())
                        .arg(gaf.isEnabled())
                        .arg(ModalWindow::Active()->objectName());
            QTRY_VERIFY(gaf.isActiveWindow());
        }, 5);
        QCOMPARE(ModalWindow::Run(outer), int(QDialog::Accepted));
        QCOMPARE(seen, (QStringList{QStringLiteral("inner: main 0 outer 0 gaf 0"),
                                    QStringLiteral("back: main 0 outer 1 gaf 1, on top outer")}));
        QVERIFY(main.isEnabled());
        QTRY_VERIFY(main.isActiveWindow());
    }

    // While a window runs, the windows kept on top of the others (the search,
    // the calendar kept on top) give that state up, so that raising one never
    // covers the running window, and take it back when it ends; a window kept
    // on top that runs holds it, as does one opened while another runs. None
    // is minimised for it.
    void windowsOnTopGiveWay_data()
    {
        QTest::addColumn<QString>("running");
        QTest::newRow("a dialog of the window kept on top") << "dialog";
        QTest::newRow("a window of its own opened from it") << "window of its own";
        QTest::newRow("the window kept on top itself") << "search";
    }

    void windowsOnTopGiveWay()
    {
        QFETCH(QString, running);
        CountingWindow main(QStringLiteral("main"));
        WindowOwner::StandAlone(main);
        showActive(main);
        CountingWindow calendar(QStringLiteral("calendar"));
        WindowOwner::StandAlone(calendar, Qt::WindowStaysOnTopHint);
        showActive(calendar);
        CountingWindow search(QStringLiteral("search"));
        WindowOwner::StandAlone(search, Qt::WindowStaysOnTopHint);
        CountingWindow opened(QStringLiteral("opened"));
        opened.setParent(&search, Qt::Dialog);
        if (running == QLatin1String("window of its own"))
            WindowOwner::StandAlone(opened);
        if (running != QLatin1String("search"))
            showActive(search);
        QDialog& modal = running == QLatin1String("search") ? static_cast<QDialog&>(search) : opened;
        CountingWindow later(QStringLiteral("later"));
        WindowOwner::StandAlone(later, Qt::WindowStaysOnTopHint);
        QStringList holding;
        whenActive(&modal, [&] {
            const auto accept = qScopeGuard([&] { modal.accept(); });
            later.show();
            for (const CountingWindow* w : {&calendar, &search, &later}) {
                if (WindowOwner::HoldsOnTop(*w))
                    holding.append(w->objectName());
                QVERIFY(!w->isMinimized());
            }
        });
        ModalWindow::Run(modal);
        const QStringList expected = running == QLatin1String("search")
            ? QStringList{QStringLiteral("search"), QStringLiteral("later")}
            : QStringList{QStringLiteral("later")};
        QCOMPARE(holding, expected);
        QVERIFY(WindowOwner::HoldsOnTop(calendar));
        QVERIFY(WindowOwner::HoldsOnTop(search));
        QVERIFY(!WindowOwner::HoldsOnTop(main));
    }

    // A waiting window that the user activates (its task-bar entry, a click
    // on its title bar), or that the desktop activates when a window closes,
    // brings the window the program waits on in front with the keyboard, also
    // a window waiting on an outer run; a running window minimised stays so.
    // A focus that comes straight from the running window is handed back only
    // once it has settled: the desktop may hand it on while it minimises
    // that window for the user, and asked back then, it would come up again.
    void activatedWaitingWindowBringsTheRunningOneForward_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("activated");
        QTest::addColumn<bool>("runningMinimised");
        QTest::addColumn<QString>("atOnce");
        QTest::addColumn<QString>("settled");
        QTest::newRow("the window it was opened from, the focus from the running window")
            << "inner" << "outer" << false << "outer" << "inner";
        QTest::newRow("a window waiting on an outer run, the focus from the running window")
            << "inner" << "main" << false << "main" << "inner";
        QTest::newRow("the window it was opened from, the focus from a window opened meanwhile")
            << "page" << "outer" << false << "inner" << "inner";
        QTest::newRow("a window waiting on an outer run, the running window minimised")
            << "inner" << "main" << true << "main" << "main";
    }

    void activatedWaitingWindowBringsTheRunningOneForward()
    {
        QFETCH(QString, from);
        QFETCH(QString, activated);
        QFETCH(bool, runningMinimised);
        QFETCH(QString, atOnce);
        QFETCH(QString, settled);
        CountingWindow main(QStringLiteral("main"));
        showActive(main);
        CountingWindow outer(QStringLiteral("outer"));
        CountingWindow inner(QStringLiteral("inner"));
        CountingWindow page(QStringLiteral("page"));
        QString activeAtOnce;
        QString activeSettled;
        bool innerMinimised = false;
        whenActive(&outer, [&] {
            whenActive(&inner, [&] {
                const auto reject = qScopeGuard([&] {
                    page.hide();
                    inner.reject();
                });
                if (from == QLatin1String("page"))
                    showActive(page);
                if (runningMinimised) {
                    inner.showMinimized();
                    QTRY_VERIFY(inner.isMinimized());
                }
                QWidget& target = activated == QLatin1String("main") ? static_cast<QWidget&>(main) : outer;
                ActivationSeen seen(target);
                target.activateWindow();
                QTRY_VERIFY(seen.seen);
                // What answers the activation at once has had its turn.
                bool answered = false;
                QTimer::singleShot(0, [&answered] { answered = true; });
                QTRY_VERIFY(answered);
                activeAtOnce = activeName();
                QTest::qWait(2 * ModalWindow::FocusSettledMs);
                activeSettled = activeName();
                innerMinimised = inner.isMinimized();
            }, 5);
            ModalWindow::Run(inner);
            outer.accept();
        }, 5);
        ModalWindow::Run(outer);
        QCOMPARE(activeAtOnce, atOnce);
        QCOMPARE(activeSettled, settled);
        QCOMPARE(innerMinimised, runningMinimised);
        QCOMPARE(main.clicks + outer.clicks, 0);
    }

    // When a window ends and the desktop gives the focus to a window that
    // waits on an outer run (the search behind the viewer, once the draft
    // editor is cancelled), the outer running window takes it back.
    void focusBackAfterAnInnerWindowEnds()
    {
        CountingWindow search(QStringLiteral("search"));
        WindowOwner::StandAlone(search, Qt::WindowStaysOnTopHint);
        showActive(search);
        CountingWindow viewer(QStringLiteral("viewer"));
        WindowOwner::StandAlone(viewer);
        viewer.setParent(&search, viewer.windowFlags());
        CountingWindow editor(QStringLiteral("editor"));
        editor.setParent(&viewer, Qt::Dialog);
        bool viewerBack = false;
        whenActive(&viewer, [&] {
            const auto accept = qScopeGuard([&] { viewer.accept(); });
            whenActive(&editor, [&] { editor.reject(); }, 5);
            ModalWindow::Run(editor);
            search.activateWindow();
            viewerBack = QTest::qWaitFor([&] { return viewer.isActiveWindow(); });
        }, 5);
        ModalWindow::Run(viewer);
        QVERIFY(viewerBack);
        QTRY_VERIFY(search.isActiveWindow());
    }

    // The user minimising one window minimises the whole application; bringing
    // any of those windows back brings back the others, and the window the
    // program waits on is in front. A window that stepped aside (the search
    // for a GAF opened from it) stays hidden throughout.
    void minimisingOneMinimisesTheApplication()
    {
        TfrmJSuperBase main;
        TfrmJSuperBase gaf;
        TfrmJSuperBase aside;
        TfrmJSuperBase waitedOn;
        for (TfrmJSuperBase* w : {&main, &gaf, &aside})
            showActive(*w);
        SteppingAside::StepAside(aside);
        QVERIFY(!aside.isVisible());
        QVERIFY(!main.isMinimized());
        whenActive(&waitedOn, [&] {
            const auto accept = qScopeGuard([&] { waitedOn.accept(); });
            gaf.setWindowState(gaf.windowState() | Qt::WindowMinimized);
            for (TfrmJSuperBase* w : {&main, &gaf, &waitedOn})
                QTRY_VERIFY(w->isMinimized());
            main.setWindowState(main.windowState() & ~Qt::WindowMinimized);
            QTRY_VERIFY(!gaf.isMinimized());
            QTRY_VERIFY(!waitedOn.isMinimized());
            QTRY_VERIFY(waitedOn.isActiveWindow());
            QVERIFY(!aside.isVisible());
        }, 5);
        QCOMPARE(ModalWindow::Run(waitedOn), int(QDialog::Accepted));
        QVERIFY(!aside.isVisible());
        QVERIFY(SteppingAside::ComeBack(aside));
    }

    // A running window that steps aside for a window opened from it keeps
    // running, hidden: no window is the one to answer meanwhile, the window
    // opened takes clicks and is the one kept in front, a click on a waiting
    // window brings nothing back, and the user's turning to a waiting window
    // brings the window opened back in front. Asked for again (the search
    // from the GAF it opened), it comes back as it was, with the keyboard;
    // closed, its run ends.
    void runningWindowStepsAside()
    {
        CountingWindow opener(QStringLiteral("opener"));
        showActive(opener);
        CountingWindow search(QStringLiteral("search"));
        CountingWindow gaf(QStringLiteral("gaf"));
        QString answering = QStringLiteral("none");
        QString inFront = QStringLiteral("none");
        bool turnedBack = false;
        bool stillAside = false;
        int shownOnReturn = 0;
        whenActive(&search, [&] {
            search.resize(321, 123);
            showActive(gaf);
            SteppingAside::StepAside(search);
            answering = ModalWindow::Active() ? ModalWindow::Active()->objectName() : QStringLiteral("none");
            inFront = ModalWindow::InFront() ? ModalWindow::InFront()->objectName() : QStringLiteral("none");
            QTest::mouseClick(gaf.button, Qt::LeftButton);
            QTest::mouseClick(opener.button, Qt::LeftButton);
            QTest::qWait(50);
            opener.activateWindow();
            turnedBack = QTest::qWaitFor([&] { return gaf.isActiveWindow(); }, 2000);
            stillAside = !search.isVisible() && SteppingAside::SteppedAside(search);
            ModalWindow::BringBackRunning(search, QStringLiteral("open"));
            shownOnReturn = search.isVisible() && search.size() == QSize(321, 123) ? 1 : 0;
            QTRY_VERIFY(search.isActiveWindow());
            QVERIFY(!SteppingAside::SteppedAside(search));
            gaf.close();
            search.accept();
        }, 5);
        MessageBox::setTestMode(true);
        const auto testModeOff = qScopeGuard([] { MessageBox::setTestMode(false); });
        QCOMPARE(ModalWindow::Run(search), int(QDialog::Accepted));
        QCOMPARE(MessageBox::lastText(), QStringLiteral("open"));
        QCOMPARE(answering, QStringLiteral("none"));
        QCOMPARE(inFront, QStringLiteral("gaf"));
        QVERIFY(turnedBack);
        QCOMPARE(gaf.clicks, 1);
        QCOMPARE(opener.clicks, 0);
        QVERIFY(stillAside);
        QCOMPARE(shownOnReturn, 1);
        QVERIFY(opener.isEnabled());
    }

    // A window minimised by the desktop while the program waits on it comes
    // back with a click on a waiting window; the click itself goes nowhere.
    void minimisedComesBackOnClick()
    {
        CountingWindow opener(QStringLiteral("opener"));
        showActive(opener);
        CountingWindow modal(QStringLiteral("modal"));
        bool cameBack = false;
        whenActive(&modal, [&] {
            const auto accept = qScopeGuard([&] { modal.accept(); });
            modal.showMinimized();
            QTRY_VERIFY(modal.isMinimized());
            QTest::mouseClick(opener.button, Qt::LeftButton);
            QTRY_VERIFY(!modal.isMinimized());
            QTRY_VERIFY(modal.isActiveWindow());
            cameBack = true;
        }, 5);
        QCOMPARE(ModalWindow::Run(modal), int(QDialog::Accepted));
        QVERIFY(cameBack);
        QCOMPARE(opener.clicks, 0);
    }

    // The end of the program ends the run; nothing stays disabled. (Last: the
    // application's loops do not run again after it.)
    void programEnd()
    {
        CountingWindow opener(QStringLiteral("opener"));
        showActive(opener);
        CountingWindow modal(QStringLiteral("modal"));
        whenActive(&modal, [] { QCoreApplication::exit(0); }, 5);
        ModalWindow::Run(modal);
        QVERIFY(!modal.isVisible());
        QVERIFY(opener.isEnabled());
    }
};

JUVA_TEST_MAIN(TestModalWindow)
#include "tst_ModalWindow.moc"
