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
    GroupRestore = 1 << 3,    // brings back every window of the program with one
    Flashes = 1 << 4,         // a window it minimises shows Normal once more, then Iconic
    ReportsBefore = 1 << 5,   // reports the state before once more after each change
    ReportsTwice = 1 << 6,    // sends each report twice
    DropsMaximised = 1 << 7,  // brings a window back unmaximised
    LateReturn = 1 << 8,      // a window the program brings back is reported minimised once more
};
Q_DECLARE_FLAGS(Habits, Habit)

// The program's windows on a desktop with habits. The desktop reports each
// state change to the state machine, as Qt's window state events do; requests
// from the program are done (and reported) when the desktop's turn comes. The
// desktop stacks the windows (a window shown or raised goes on top) and hands
// the focus on when the focused window is minimised; a window that waits on
// the window the program waits on hands that focus on to it, as the program's
// modal windows do. What the program does on the way is checked as well as
// where it ends: faults() tells a window it brought back while the user had
// the program minimised, one it minimised after the user brought the program
// back, and a program minimised that came up again on its own.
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
        m_stack.append(w.get());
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
        if (m_phase == Phase::Back)
            m_faults.append(w.objectName() + QStringLiteral(" minimised after the user brought the program back"));
        m_turn.append([this, w = &w] { minimise(w); });
    }
    void Restore(QWidget& w) override
    {
        programBringsUp(w);
        m_turn.append([this, w = &w] { restore(w); });
    }
    void Place(QWidget& w, Qt::WindowStates placement) override
    {
        programBringsUp(w);
        // Qt changes the state at once and reports it to the program's own window.
        setState(&w, (State(w) & ~Placement) | placement, true);
    }
    void Raise(QWidget& w) override
    {
        programBringsUp(w);
        m_turn.append([this, w = &w] {
            if (!minimised(w))
                putOnTop(w);
        });
    }
    void PutInFront(QWidget& w) override
    {
        programBringsUp(w);
        m_turn.append([this, w = &w] {
            if (minimised(w))
                return;
            putOnTop(w);
            inFront = w;
        });
    }
    QWidget* KeptAbove(const QWidget& w) const override { return m_owners.value(&w); }
    QWidget* WaitedOn() const override { return waitedOn; }
    QWidget* Active() const override { return inFront; }

    // The user's minimise (title bar, task bar, pager).
    void userMinimises(QWidget* w)
    {
        m_phase = Phase::Down;
        m_seenDown.clear();
        minimise(w);
    }
    // The user's click on w's task-bar entry.
    void userBringsBack(QWidget* w)
    {
        m_phase = Phase::Back;
        restore(w);
        putOnTop(w);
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
    // states last, until nothing is left to do. The program minimised by the
    // user stays so, window by window, from one turn of the desktop to the next.
    void settle()
    {
        for (int round = 0; round < 6; ++round) {
            while (!m_turn.isEmpty())
                m_turn.takeFirst()();
            for (QWidget* w : m_phase == Phase::Down ? Windows() : QList<QWidget*>()) {
                if (!minimised(w) && m_seenDown.contains(w))
                    m_faults.append(w->objectName()
                                    + QStringLiteral(" came up again after the user minimised the program"));
                if (minimised(w))
                    m_seenDown.insert(w);
            }
            machine.Settle();
        }
        QVERIFY2(m_turn.isEmpty(), "the program and the desktop did not come to rest");
    }

    bool minimised(const QWidget* w) const { return m_states.value(w).testFlag(Qt::WindowMinimized); }
    Qt::WindowStates placement(const QWidget* w) const { return m_states.value(w) & Placement; }
    // The windows shown, the topmost first.
    QStringList frontToBack() const
    {
        QStringList names;
        for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it) {
            if (!minimised(*it) && !m_closed.contains(*it))
                names.append((*it)->objectName());
        }
        return names;
    }
    QString faults() const { return m_faults.join(QStringLiteral("; ")); }

    QWidget* waitedOn = nullptr;
    // The windows that wait on it.
    QList<QWidget*> waiting;
    QWidget* inFront = nullptr;
    // The window the desktop gives the focus to when the focused one is
    // minimised, while it is shown; else the topmost shown.
    QWidget* focusAfterMinimise = nullptr;
    MinimiseTogether machine;

private:
    // Up; minimised by the user; brought back by the user.
    enum class Phase { Up, Down, Back };

    void programBringsUp(const QWidget& w)
    {
        if (m_phase == Phase::Down)
            m_faults.append(w.objectName() + QStringLiteral(" brought up while the user had the program minimised"));
    }
    void putOnTop(QWidget* w)
    {
        m_stack.removeAll(w);
        m_stack.append(w);
    }
    // The focus the desktop gives to a window that waits goes on to the
    // window waited on when the program says so, as its modal windows do.
    void focusTo(QWidget* w)
    {
        inFront = w;
        if (waiting.contains(w) && waitedOn && machine.HandsFocusOn(*waitedOn))
            PutInFront(*waitedOn);
    }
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
        // The focus goes to the topmost window shown.
        inFront = nullptr;
        const auto shown = std::find_if(m_stack.crbegin(), m_stack.crend(),
                                        [this](QWidget* x) { return !minimised(x) && !m_closed.contains(x); });
        if (shown == m_stack.crend())
            return;
        QWidget* next = focusAfterMinimise && !minimised(focusAfterMinimise) ? focusAfterMinimise : *shown;
        if (m_habits.testFlag(FocusToModal) && waitedOn && waitedOn != next && minimised(waitedOn)) {
            for (QWidget* x = waitedOn; x; x = m_owners.value(x))
                restore(x);
            inFront = waitedOn;
            return;
        }
        focusTo(next);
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
        putOnTop(w);
        if (m_habits.testFlag(DialogsFollow)) {
            for (QWidget* other : Windows()) {
                if (m_owners.value(other) == w)
                    restore(other);
            }
        }
        if (m_habits.testFlag(GroupRestore)) {
            for (QWidget* other : Windows()) {
                if (minimised(other)) {
                    back(other);
                    putOnTop(other);
                }
            }
        }
    }

    Habits m_habits;
    std::vector<std::unique_ptr<QWidget>> m_windows;
    QHash<const QWidget*, Qt::WindowStates> m_states;
    QHash<const QWidget*, QWidget*> m_owners;
    QList<QWidget*> m_closed;
    QList<std::function<void()>> m_turn;
    // Bottom first.
    QList<QWidget*> m_stack;
    Phase m_phase = Phase::Up;
    // The windows seen minimised since the user's minimise, once the desktop
    // had done its turn.
    QSet<QWidget*> m_seenDown;
    QStringList m_faults;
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
    // The main window and the main-menu GAF, which wait on the search, and
    // the GAF opened from the search, which stepped aside (hidden, so no
    // window of the program's to the desktop). The user minimises the GAF:
    // every window is minimised and stays so; the user brings back the
    // main-menu GAF: the others come back, maximised as before, and the
    // main-menu GAF is in front.
    void minimiseAndBringBack_data() { desktops(); }
    void minimiseAndBringBack()
    {
        QFETCH(Habits, habits);
        Desktop desktop(habits);
        QWidget* main = desktop.open(QStringLiteral("main"), Qt::WindowMaximized);
        QWidget* menu = desktop.open(QStringLiteral("menu"), Qt::WindowMaximized);
        QWidget* gaf = desktop.open(QStringLiteral("gaf"), Qt::WindowMaximized);
        desktop.waiting = {main, menu};
        desktop.inFront = gaf;

        desktop.userMinimises(gaf);
        desktop.settle();
        for (QWidget* w : {main, menu, gaf})
            QVERIFY2(desktop.minimised(w), qPrintable(w->objectName()));

        desktop.userBringsBack(menu);
        desktop.settle();
        for (QWidget* w : {main, menu, gaf}) {
            QVERIFY2(!desktop.minimised(w), qPrintable(w->objectName()));
            QCOMPARE(desktop.placement(w), Qt::WindowStates(Qt::WindowMaximized));
        }
        QCOMPARE(desktop.inFront, menu);
        QCOMPARE(desktop.frontToBack().first(), QStringLiteral("menu"));
        QVERIFY2(desktop.faults().isEmpty(), qPrintable(desktop.faults()));
    }

    // The search runs beside the GAF opened from it (the GAF's Search brought
    // it back); the main window and the main-menu GAF wait on it.
    // The user minimises the search and the desktop hands the focus on (to a
    // window that waits, or to the GAF): that is no request to bring anything
    // back. Every window goes down, and none comes up until the user brings
    // the program back with the main-menu GAF's task-bar entry: that GAF over
    // the others, the search in front of it.
    void userMinimisesTheWindowWaitedOn_data() { desktops(); }
    void userMinimisesTheWindowWaitedOn()
    {
        QFETCH(Habits, habits);
        // The focus handed to the main window, the main-menu GAF or the GAF.
        for (const int handedTo : {0, 1, 3}) {
            Desktop desktop(habits);
            QWidget* main = desktop.open(QStringLiteral("main"), Qt::WindowMaximized);
            QWidget* menu = desktop.open(QStringLiteral("menu"), Qt::WindowMaximized);
            QWidget* search = desktop.open(QStringLiteral("search"), Qt::WindowNoState);
            QWidget* gaf = desktop.open(QStringLiteral("gaf"), Qt::WindowMaximized);
            const QList<QWidget*> all = {main, menu, search, gaf};
            desktop.waitedOn = search;
            desktop.waiting = {main, menu};
            desktop.inFront = search;

            desktop.focusAfterMinimise = all.at(handedTo);
            const QString to = QStringLiteral("focus to ") + all.at(handedTo)->objectName() + QLatin1Char(' ');
            desktop.userMinimises(search);
            desktop.settle();
            for (QWidget* w : all)
                QVERIFY2(desktop.minimised(w), qPrintable(to + w->objectName()));

            desktop.userBringsBack(menu);
            desktop.settle();
            for (QWidget* w : all)
                QVERIFY2(!desktop.minimised(w), qPrintable(to + w->objectName()));
            QCOMPARE(desktop.placement(menu), Qt::WindowStates(Qt::WindowMaximized));
            QCOMPARE(desktop.inFront, search);
            QCOMPARE(desktop.frontToBack().mid(0, 2), (QStringList{QStringLiteral("search"), QStringLiteral("menu")}));
            QVERIFY2(desktop.faults().isEmpty(), qPrintable(to + desktop.faults()));
        }
    }

    // Whether a focus the desktop hands to a window now may bring the window
    // waited on forward: only while the program is up, no minimise waits and
    // that window is not minimised.
    void focusHandedOnOnlyWhileUpAndSettled()
    {
        Desktop desktop(Plain);
        QWidget* main = desktop.open(QStringLiteral("main"), Qt::WindowMaximized);
        QWidget* gaf = desktop.open(QStringLiteral("gaf"), Qt::WindowMaximized);
        QWidget* dialog = desktop.open(QStringLiteral("dialog"), Qt::WindowNoState, gaf);
        QVERIFY(desktop.machine.AtRest());
        QVERIFY(desktop.machine.HandsFocusOn(*dialog));
        desktop.userMinimises(gaf);
        QVERIFY(!desktop.machine.AtRest()); // reported, not acted on yet
        QVERIFY(!desktop.machine.HandsFocusOn(*dialog));
        desktop.machine.Settle();
        QVERIFY(!desktop.machine.AtRest()); // the program goes down
        desktop.settle();
        QVERIFY(!desktop.machine.AtRest());
        QVERIFY(!desktop.machine.HandsFocusOn(*dialog));
        desktop.userBringsBack(main);
        desktop.machine.Settle();
        QVERIFY(!desktop.machine.AtRest()); // coming back
        desktop.settle();
        QVERIFY(desktop.machine.AtRest());
        QVERIFY(desktop.machine.HandsFocusOn(*dialog));
        QVERIFY(!desktop.minimised(gaf));
    }

    // The program makes way for a program it started: every window goes
    // down as on the user's minimise, and the user's bringing back one
    // brings back all.
    void programMinimisesItself_data() { desktops(); }
    void programMinimisesItself()
    {
        QFETCH(Habits, habits);
        Desktop desktop(habits);
        // With no window on the desktop there is nothing to take down.
        desktop.machine.Minimise();
        QVERIFY(desktop.machine.AtRest());
        QWidget* main = desktop.open(QStringLiteral("main"), Qt::WindowMaximized);
        QWidget* gaf = desktop.open(QStringLiteral("gaf"), Qt::WindowMaximized);
        desktop.inFront = gaf;
        desktop.machine.Minimise();
        desktop.settle();
        QVERIFY(desktop.minimised(main));
        QVERIFY(desktop.minimised(gaf));
        desktop.userBringsBack(main);
        desktop.settle();
        QVERIFY(!desktop.minimised(gaf));
        QCOMPARE(desktop.placement(gaf), Qt::WindowStates(Qt::WindowMaximized));
        QCOMPARE(desktop.inFront, main);
        QVERIFY2(desktop.faults().isEmpty(), qPrintable(desktop.faults()));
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
        desktop.waiting = {main, viewer};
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
            QCOMPARE(desktop.frontToBack().mid(0, 2), (QStringList{QStringLiteral("dialog"), QStringLiteral("main")}));
            QVERIFY2(desktop.faults().isEmpty(), qPrintable(desktop.faults()));
        }
    }

    // A GAF shown again grows by its opening animation, unmaximised, long
    // enough for the windows to keep their states, and is then maximised by
    // the program; the user minimises the program at once: it comes back
    // maximised, as the program last placed it.
    void programPlacementHoldsAtOnce_data() { desktops(); }
    void programPlacementHoldsAtOnce()
    {
        QFETCH(Habits, habits);
        Desktop desktop(habits);
        QWidget* main = desktop.open(QStringLiteral("main"), Qt::WindowMaximized);
        QWidget* gaf = desktop.open(QStringLiteral("gaf"), Qt::WindowNoState);
        desktop.inFront = gaf;
        desktop.settle();
        desktop.programSets(gaf, Qt::WindowMaximized);
        desktop.userMinimises(gaf);
        desktop.settle();
        QVERIFY(desktop.minimised(main));
        QVERIFY(desktop.minimised(gaf));
        desktop.userBringsBack(gaf);
        desktop.settle();
        QCOMPARE(desktop.placement(gaf), Qt::WindowStates(Qt::WindowMaximized));
        QCOMPARE(desktop.placement(main), Qt::WindowStates(Qt::WindowMaximized));
        QVERIFY2(desktop.faults().isEmpty(), qPrintable(desktop.faults()));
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
