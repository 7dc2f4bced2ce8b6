#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

// The program minimised and brought back as one. The user's minimise of any
// window (title bar, task bar, a pager) minimises every window of the
// program; bringing any one back brings back every window minimised with it,
// each in its placement (a maximised window stays maximised), and the window
// that waits for the user (the one the program waits on, or the one the user
// works in while that one stepped aside for it, else the one brought back)
// goes in front with the keyboard focus. A window that stepped aside
// (core/SteppingAside) is hidden, and so no window of the program's here.
//
// Window managers differ in what they do on their own: some minimise or
// restore a window's transients and group with it, some report a state twice
// or the state before for a moment, some bring a window back at once (xfwm4
// gives the focus to another window of the program when the focused one is
// minimised, Qt passes it on to its modal dialog, and xfwm4 brings that back
// with the window it is kept above), some (kwin_x11) do the program's minimise
// of a window after the program has asked for it back, or report a window
// coming back minimised once more, and the program's own requests come back
// as reports as well. So no single report is acted on: once the windows have
// kept their states for a moment (LastingMs after the last change), Settle
// acts on what they show and on the user's minimise seen since, and the
// outcome is the same whatever came between. The window the program waits on
// and the windows it is kept above are minimised last, when no other window
// is left to take the focus.
class MinimiseTogether : public QObject
{
public:
    // The program's windows as the state machine sees and changes them.
    class Desk
    {
    public:
        virtual ~Desk() = default;
        // The windows on the desktop, minimised or not.
        virtual QList<QWidget*> Windows() const = 0;
        virtual Qt::WindowStates State(const QWidget& w) const = 0;
        // Asks the desktop to minimise w, or to bring it back from minimised
        // as it was placed; State follows once the desktop has done it.
        virtual void Minimise(QWidget& w) = 0;
        virtual void Restore(QWidget& w) = 0;
        // Maximised, full screen or neither, for a window not minimised.
        virtual void Place(QWidget& w, Qt::WindowStates placement) = 0;
        // The window w is kept above (transient for); nullptr when none.
        virtual QWidget* KeptAbove(const QWidget& w) const = 0;
        // Raises w over the program's other windows.
        virtual void Raise(QWidget& w) = 0;
        // Raises w and gives it the keyboard focus.
        virtual void PutInFront(QWidget& w) = 0;
        // The window the program waits on for an answer, or the one the
        // user works in while that one stepped aside for it
        // (core/ModalWindow::InFront); nullptr when none.
        virtual QWidget* WaitedOn() const = 0;
        // The window that has the keyboard focus; nullptr when none.
        virtual QWidget* Active() const = 0;
    };

    // Longer than the window managers were seen to take between the reports
    // of one change (a state reported twice, or the state before once more).
    static constexpr int LastingMs = 200;

    explicit MinimiseTogether(Desk& desk);

    // The program's own, over its top-level windows, whose state changes it
    // follows from the start.
    static MinimiseTogether& Program();

    // The program minimises itself, as the user's minimise does (making way
    // for a program it started).
    void Minimise();

    // w's state changed; byProgram when the program changed it, not the desktop.
    void Changed(QWidget& w, bool byProgram);
    // The windows have kept their states: acts on what they show.
    void Settle();

    // The program is up and no minimise the desktop reported waits to be
    // acted on: a focus the desktop hands to a window now follows no minimise
    // (after a minimise it is no request of the user's to bring anything back).
    bool AtRest() const;
    // Whether a focus the desktop hands to a window that waits on waitedOn
    // goes on to waitedOn: only while the program is at rest and waitedOn is
    // not minimised.
    bool HandsFocusOn(const QWidget& waitedOn) const;

private:
    enum class Mode {
        Shown,     // the program's windows are up
        Minimised, // the program is minimised
        Returning  // brought back: the desktop has yet to show all of it
    };
    // A window minimised with the program, and how it was placed before.
    struct Member
    {
        QPointer<QWidget> window;
        Qt::WindowStates placement;
        bool seenMinimised = false;
    };

    bool minimised(const QWidget& w) const;
    Member* member(const QWidget* w);
    Qt::WindowStates placedBefore(const QWidget* w) const;
    void notePlacements(const QList<QWidget*>& windows);
    void notePlacement(QWidget& w);
    // Settle while the program is up: the user minimised it, or not.
    void settleShown(const QList<QWidget*>& windows, bool userMinimised);
    void minimise(const QList<QWidget*>& windows);
    void bringBack(const QList<QWidget*>& windows, const QList<QWidget*>& back);
    void finishReturn(const QList<QWidget*>& windows);
    // Brings windows back, the window the user brought back over the others
    // and the window in front over that.
    void putInPlace(const QList<QWidget*>& windows);
    // Brings w back from minimised and to its placement before.
    void restore(QWidget& w);
    // Requests made here, not reported back as changes.
    template <typename Requests>
    void request(Requests requests);

    Desk& m_desk;
    Mode m_mode = Mode::Shown;
    bool m_requesting = false;
    // The desktop reported a window minimised since the last Settle.
    bool m_minimiseSeen = false;
    QTimer m_lasting;
    QList<Member> m_members;
    // How the windows were placed when they last kept their states, shown: a
    // desktop may show a window again for a moment before it is minimised.
    QList<Member> m_placed;
    // The first window the user brought back while the program was minimised.
    QPointer<QWidget> m_firstBack;
    // Coming back: the window the user brought back, and the one in front of
    // it (the window waited on, else the same).
    QPointer<QWidget> m_chosen;
    QPointer<QWidget> m_front;
};
