#include <QtTest>

#include <QWidget>

#include <functional>
#include <memory>

#include "core/MinimiseTogether.h"
#include "support/JuvaTestMain.h"

namespace {

constexpr Qt::WindowStates Placement = Qt::WindowMaximized | Qt::WindowFullScreen;

// What a window manager does on its own, and what Qt's reports of it add, as
// seen under openbox, metacity, xfwm4, icewm and kwin_x11.
enum Habit {
    Plain = 0,
    DialogsFollow = 1 << 0,   // minimises and brings back a dialog with the window it is kept above
    FocusToModal = 1 << 1,    // the focused window minimised, another gets the focus, Qt passes it
                              // on to the dialog waited on, and that comes back with its owner
    KeepsDialogsUp = 1 << 2,  // does not minimise a dialog
    GroupRestore = 1 << 3,    // brings back every window of the program with one, those minimised alone too
    Flashes = 1 << 4,         // a window it minimises shows Normal once more, then Iconic
    ReportsBefore = 1 << 5,   // reports the state before once more after each change
    ReportsTwice = 1 << 6,    // sends each report twice
    DropsMaximised = 1 << 7,  // brings a window back unmaximised
    LateReturn = 1 << 8,      // a window the program brings back is reported minimised once more
    FocusNowhere = 1 << 9,    // the focused window minimised, no window gets the focus (xfwm4 and
                              // icewm, having refused it to a window shown before the user's last click)
};
Q_DECLARE_FLAGS(Habits, Habit)

// The program's windows on a desktop with habits. The desktop reports each
// state change to the state machine, as Qt's window state events do; requests
// from the program are done (and reported) when the desktop's turn comes.
class Desktop : public MinimiseTogether::Desk
{
public:
    explicit Desktop(Habits habits)
        : machine(*this)
        , m_habits(habits)
    {
    }

    // A window; a dialog is kept above owner.
    QWidget* open(const QString& name, Qt::WindowStates state, QWidget* owner = nullptr)
    {
        auto& w = m_windows.emplace_back(std::make_unique<QWidget>());
        w->setObjectName(name);
        m_states.insert(w.get(), state);
        if (owner)
            m_owners.insert(w.get(), owner);
        return w.get();
    }
    void close(QWidget* w) { m_closed.append(w); }

    QList<QWidget*> Windows() const override
    {
        QList<QWidget*> windows;
        for (const auto& w : m_windows) {
            if (!m_closed.contains(w.get()))
                windows.append(w.get());
        }
        return windows;
    }
    Qt::WindowStates State(const QWidget& w) const override { return m_states.value(&w); }
    void Minimise(QWidget& w) override
    {
        m_turn.append([this, w = &w] { minimise(w); });
    }
    void Restore(QWidget& w) override
    {
        m_turn.append([this, w = &w] { restore(w); });
    }
    void Place(QWidget& w, Qt::WindowStates placement) override
    {
        // Qt changes the state at once and reports it to the program's own window.
        setState(&w, (State(w) & ~Placement) | placement, true);
    }
    void PutInFront(QWidget& w) override
    {
        m_turn.append([this, w = &w] {
            if (!minimised(w))
                inFront = w;
        });
    }
    QWidget* KeptAbove(const QWidget& w) const override { return m_owners.value(&w); }
    QWidget* WaitedOn() const override { return waitedOn; }
    QWidget* Active() const override { return inFront; }
    QWidget* ShownLast() const override { return m_windows.empty() ? nullptr : m_windows.back().get(); }

    // The user's minimise (title bar, task bar, pager).
    void userMinimises(QWidget* w) { minimise(w); }
    // The user's click on w's task-bar entry.
    void userBringsBack(QWidget* w)
    {
        restore(w);
        inFront = w;
    }
    // The program changes a state itself, as Qt does: at once, reported as
    // the program's; then the desktop reports what it made of it.
    void programSets(QWidget* w, Qt::WindowStates state)
    {
        const Qt::WindowStates before = State(*w);
        setState(w, state, true);
        const bool back = before.testFlag(Qt::WindowMinimized) && !state.testFlag(Qt::WindowMinimized);
        if (back && m_habits.testFlag(LateReturn)) {
            m_turn.append([this, w, before, state] {
                report(w, before, false);
                report(w, state, false);
            });
        }
    }

    // Time passes: the desktop does what it was asked and reports, and the
    // states last, until nothing is left to do.
    void settle()
    {
        for (int round = 0; round < 6; ++round) {
            while (!m_turn.isEmpty())
                m_turn.takeFirst()();
            machine.Settle();
        }
        QVERIFY2(m_turn.isEmpty(), "the program and the desktop did not come to rest");
    }

    bool minimised(const QWidget* w) const { return m_states.value(w).testFlag(Qt::WindowMinimized); }
    Qt::WindowStates placement(const QWidget* w) const { return m_states.value(w) & Placement; }

    QWidget* waitedOn = nullptr;
    QWidget* inFront = nullptr;
    MinimiseTogether machine;

private:
    void report(QWidget* w, Qt::WindowStates state, bool byProgram)
    {
        m_states.insert(w, state);
        machine.Changed(*w, byProgram);
    }
    void setState(QWidget* w, Qt::WindowStates state, bool byProgram = false)
    {
        const Qt::WindowStates before = m_states.value(w);
        if (before == state)
            return;
        if (m_habits.testFlag(ReportsBefore) && !byProgram) {
            report(w, state, false);
            report(w, before, false);
        }
        report(w, state, byProgram);
        if (m_habits.testFlag(ReportsTwice) && !byProgram)
            report(w, state, false);
    }
    bool dialog(const QWidget* w) const { return m_owners.contains(w); }
    void minimise(QWidget* w)
    {
        if (minimised(w) || (m_habits.testFlag(KeepsDialogsUp) && dialog(w)))
            return;
        const Qt::WindowStates state = State(*w) | Qt::WindowMinimized;
        if (m_habits.testFlag(Flashes)) {
            setState(w, state);
            setState(w, state & ~Qt::WindowMinimized);
        }
        setState(w, state);
        if (m_habits.testFlag(DialogsFollow)) {
            for (QWidget* other : Windows()) {
                if (m_owners.value(other) == w)
                    minimise(other);
            }
        }
        if (inFront != w)
            return;
        // The focus goes to another window shown.
        inFront = nullptr;
        if (m_habits.testFlag(FocusNowhere))
            return;
        const QList<QWidget*> windows = Windows();
        const auto shown = std::find_if(windows.cbegin(), windows.cend(), [this](QWidget* x) { return !minimised(x); });
        if (shown == windows.cend())
            return;
        inFront = *shown;
        if (m_habits.testFlag(FocusToModal) && waitedOn && waitedOn != inFront && minimised(waitedOn)) {
            for (QWidget* x = waitedOn; x; x = m_owners.value(x))
                restore(x);
            inFront = waitedOn;
        }
    }
    void restore(QWidget* w)
    {
        const auto back = [this](QWidget* x) {
            Qt::WindowStates state = State(*x) & ~Qt::WindowMinimized;
            if (m_habits.testFlag(DropsMaximised))
                state &= ~Placement;
            setState(x, state);
        };
        if (!minimised(w))
            return;
        back(w);
        if (m_habits.testFlag(DialogsFollow)) {
            for (QWidget* other : Windows()) {
                if (m_owners.value(other) == w)
                    restore(other);
            }
        }
        if (m_habits.testFlag(GroupRestore)) {
            for (QWidget* other : Windows()) {
                if (minimised(other))
                    back(other);
            }
        }
    }

    Habits m_habits;
    std::vector<std::unique_ptr<QWidget>> m_windows;
    QHash<const QWidget*, Qt::WindowStates> m_states;
    QHash<const QWidget*, QWidget*> m_owners;
    QList<QWidget*> m_closed;
    QList<std::function<void()>> m_turn;
};

} // namespace

Q_DECLARE_OPERATORS_FOR_FLAGS(Habits)
Q_DECLARE_METATYPE(Habits)

class TestMinimiseTogether : public QObject
{
    Q_OBJECT

private:
    // The habits seen, each with the desktop that showed it.
    static void desktops()
    {
        QTest::addColumn<Habits>("habits");
        QTest::newRow("openbox, metacity") << Habits(Plain);
        QTest::newRow("xfwm4") << Habits(DialogsFollow | FocusToModal);
        QTest::newRow("icewm") << Habits(KeepsDialogsUp);
        QTest::newRow("kwin_x11") << Habits(LateReturn);
        // What Qt's own state changes made of them: reports of the state
        // before (icewm), flashes and windows back unmaximised (openbox),
        // every window back (kwin_x11).
        QTest::newRow("reports before, twice") << Habits(ReportsBefore | ReportsTwice);
        QTest::newRow("flashes, unmaximised") << Habits(Flashes | DropsMaximised);
        QTest::newRow("every window back") << Habits(GroupRestore);
        QTest::newRow("every habit at once") << Habits(DialogsFollow | FocusToModal | GroupRestore | Flashes
                                                      | ReportsBefore | ReportsTwice | DropsMaximised | LateReturn);
    }

private slots:
    // The main window, the main-menu GAF, the search that made way for the GAF
    // opened from it, and that GAF. The user minimises the GAF: every window
    // is minimised and stays so; the user brings back the main-menu GAF: the
    // others come back, maximised as before, except the search, and the
    // main-menu GAF is in front.
    void minimiseAndBringBack_data() { desktops(); }
    void minimiseAndBringBack()
    {
        QFETCH(Habits, habits);
        Desktop desktop(habits);
        QWidget* main = desktop.open(QStringLiteral("main"), Qt::WindowMaximized);
        QWidget* menu = desktop.open(QStringLiteral("menu"), Qt::WindowMaximized);
        QWidget* search = desktop.open(QStringLiteral("search"), Qt::WindowNoState);
        QWidget* gaf = desktop.open(QStringLiteral("gaf"), Qt::WindowMaximized);
        desktop.waitedOn = search;
        desktop.machine.MinimiseAlone(*search);
        desktop.settle();
        QVERIFY(desktop.minimised(search));
        QVERIFY(!desktop.minimised(main));

        desktop.userMinimises(gaf);
        desktop.settle();
        for (QWidget* w : {main, menu, search, gaf})
            QVERIFY2(desktop.minimised(w), qPrintable(w->objectName()));

        desktop.userBringsBack(menu);
        desktop.settle();
        for (QWidget* w : {main, menu, gaf}) {
            QVERIFY2(!desktop.minimised(w), qPrintable(w->objectName()));
            QCOMPARE(desktop.placement(w), Qt::WindowStates(Qt::WindowMaximized));
        }
        QVERIFY(desktop.minimised(search));
        QVERIFY(desktop.machine.MinimisedAlone(*search));
        QCOMPARE(desktop.inFront, menu);
    }

    // A modal dialog over the viewer waits for the user's answer: whichever
    // window the user minimises, every window is minimised and stays so, and
    // whichever the user brings back, the dialog comes back in front.
    void windowWaitedOnComesBackInFront_data() { desktops(); }
    void windowWaitedOnComesBackInFront()
    {
        QFETCH(Habits, habits);
        Desktop desktop(habits);
        QWidget* main = desktop.open(QStringLiteral("main"), Qt::WindowMaximized);
        QWidget* viewer = desktop.open(QStringLiteral("viewer"), Qt::WindowMaximized);
        QWidget* dialog = desktop.open(QStringLiteral("dialog"), Qt::WindowNoState, viewer);
        desktop.waitedOn = dialog;
        desktop.inFront = dialog;

        for (QWidget* minimised : {main, viewer}) {
            desktop.userMinimises(minimised);
            desktop.settle();
            QVERIFY2(desktop.minimised(main), qPrintable(minimised->objectName()));
            QVERIFY2(desktop.minimised(viewer), qPrintable(minimised->objectName()));

            desktop.userBringsBack(main);
            desktop.settle();
            for (QWidget* w : {main, viewer, dialog})
                QVERIFY2(!desktop.minimised(w), qPrintable(w->objectName()));
            QCOMPARE(desktop.placement(viewer), Qt::WindowStates(Qt::WindowMaximized));
            QCOMPARE(desktop.inFront, dialog);
        }
    }

    // The user brings back the window the program had minimised alone: it is
    // one of the others again, and the program comes back with it.
    void windowMinimisedAloneBroughtBackByTheUser()
    {
        Desktop desktop(Plain);
        QWidget* main = desktop.open(QStringLiteral("main"), Qt::WindowMaximized);
        QWidget* search = desktop.open(QStringLiteral("search"), Qt::WindowNoState);
        desktop.machine.MinimiseAlone(*search);
        desktop.settle();
        desktop.userMinimises(main);
        desktop.settle();
        QVERIFY(desktop.minimised(main));

        desktop.userBringsBack(search);
        desktop.settle();
        QVERIFY(!desktop.minimised(main));
        QVERIFY(!desktop.minimised(search));
        QVERIFY(!desktop.machine.MinimisedAlone(*search));
        QCOMPARE(desktop.inFront, search);
    }

    // The windows keep their states before the desktop gets to the program's
    // minimise of the search (a loaded machine, kwin_x11): the search stays
    // minimised alone, and when the user brings it back nothing else is
    // minimised.
    void desktopSlowToMinimiseAlone_data() { desktops(); }
    void desktopSlowToMinimiseAlone()
    {
        QFETCH(Habits, habits);
        Desktop desktop(habits);
        QWidget* main = desktop.open(QStringLiteral("main"), Qt::WindowMaximized);
        QWidget* search = desktop.open(QStringLiteral("search"), Qt::WindowNoState);
        QWidget* gaf = desktop.open(QStringLiteral("gaf"), Qt::WindowMaximized);
        desktop.machine.MinimiseAlone(*search);
        desktop.machine.Settle();
        desktop.settle();
        QVERIFY(desktop.minimised(search));
        QVERIFY(desktop.machine.MinimisedAlone(*search));
        QVERIFY(!desktop.minimised(main));
        QVERIFY(!desktop.minimised(gaf));

        desktop.userBringsBack(search);
        desktop.settle();
        for (QWidget* w : {main, search, gaf})
            QVERIFY2(!desktop.minimised(w), qPrintable(w->objectName()));
        QCOMPARE(desktop.inFront, search);
    }

    // The search makes way for the GAF opened from it, and the desktop leaves
    // the focus with no window: the GAF, shown last, takes it.
    void windowShownLastTakesTheFocusLeftNowhere()
    {
        Desktop desktop(FocusNowhere);
        desktop.open(QStringLiteral("main"), Qt::WindowMaximized);
        QWidget* search = desktop.open(QStringLiteral("search"), Qt::WindowNoState);
        desktop.inFront = search;
        QWidget* gaf = desktop.open(QStringLiteral("gaf"), Qt::WindowMaximized);
        desktop.machine.MinimiseAlone(*search);
        desktop.settle();
        QVERIFY(desktop.minimised(search));
        QCOMPARE(desktop.inFront, gaf);
    }

    // The program brings back a window it minimised alone: the others stay
    // as they are, the next minimise takes it along, and it comes back with
    // the others.
    void windowMinimisedAloneBroughtBackByTheProgram_data() { desktops(); }
    void windowMinimisedAloneBroughtBackByTheProgram()
    {
        QFETCH(Habits, habits);
        Desktop desktop(habits);
        QWidget* main = desktop.open(QStringLiteral("main"), Qt::WindowMaximized);
        QWidget* tree = desktop.open(QStringLiteral("tree"), Qt::WindowMaximized);
        desktop.machine.MinimiseAlone(*tree);
        desktop.settle();
        desktop.programSets(tree, Qt::WindowMaximized);
        QVERIFY(!desktop.machine.MinimisedAlone(*tree));
        desktop.settle();
        QVERIFY(!desktop.minimised(main));
        QVERIFY(!desktop.minimised(tree));

        desktop.userMinimises(main);
        desktop.settle();
        QVERIFY(desktop.minimised(tree));
        desktop.userBringsBack(main);
        desktop.settle();
        QVERIFY(!desktop.minimised(tree));
        QCOMPARE(desktop.inFront, main);
    }

    // The search makes way for a GAF opened from it, and the GAF closes
    // before the desktop has minimised the search: the program brings the
    // search back first (as the most, then the least), and the desktop then
    // does the minimise asked before. The search comes back; the others stay.
    void windowBroughtBackBeforeTheDesktopMinimisedIt_data() { desktops(); }
    void windowBroughtBackBeforeTheDesktopMinimisedIt()
    {
        QFETCH(Habits, habits);
        Desktop desktop(habits);
        QWidget* main = desktop.open(QStringLiteral("main"), Qt::WindowMaximized);
        QWidget* search = desktop.open(QStringLiteral("search"), Qt::WindowNoState);
        QWidget* gaf = desktop.open(QStringLiteral("gaf"), Qt::WindowMaximized);
        desktop.waitedOn = search;
        desktop.machine.MinimiseAlone(*search);
        desktop.close(gaf);
        desktop.programSets(search, Qt::WindowMaximized);
        desktop.programSets(search, Qt::WindowNoState);
        desktop.settle();
        QVERIFY(!desktop.minimised(main));
        QVERIFY(!desktop.minimised(search));
        QCOMPARE(desktop.placement(search), Qt::WindowStates(Qt::WindowNoState));
        QVERIFY(!desktop.machine.MinimisedAlone(*search));
    }

    // Windows closed while the program was minimised are left out; when none
    // of those minimised is left, a window the program shows later is no
    // reason to bring anything back, and a later minimise starts afresh.
    void windowsClosedWhileMinimised()
    {
        Desktop desktop(Plain);
        QWidget* main = desktop.open(QStringLiteral("main"), Qt::WindowMaximized);
        QWidget* gaf = desktop.open(QStringLiteral("gaf"), Qt::WindowMaximized);
        desktop.userMinimises(gaf);
        desktop.settle();
        desktop.close(gaf);
        desktop.userBringsBack(main);
        desktop.settle();
        QVERIFY(!desktop.minimised(main));
        QCOMPARE(desktop.inFront, main);

        desktop.userMinimises(main);
        desktop.settle();
        desktop.close(main);
        desktop.settle();
        QWidget* box = desktop.open(QStringLiteral("box"), Qt::WindowNoState);
        desktop.settle();
        QVERIFY(!desktop.minimised(box));
        desktop.userMinimises(box);
        desktop.settle();
        QVERIFY(desktop.minimised(box));
    }
};

JUVA_TEST_MAIN(TestMinimiseTogether)
#include "tst_MinimiseTogether.moc"
