#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

#include "app/SessionWorker.h"

class QTimer;
class QWidget;
class TJUVAConnection;

// Whether the user is in the middle of something: a mouse button held, a menu
// or drop-down list open, a message box or file dialog being answered, a key,
// click or wheel turn less than QuietMs ago, or the pointer moved since the
// last look (on its way to a click).
class InputWatch : public QObject
{
public:
    explicit InputWatch(QObject* parent);
    bool inputUnderWay();

    static constexpr int QuietMs = 1500;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qint64 m_lastInputMs = -QuietMs;
    QPoint m_lastPointer;
};

// The main window's two reminder timers: TimerDAS offers newly assigned unread
// documents every TimeProc minutes, TimerDAS2 tells of newly rejected change
// requests every hour. A timer is off while its work runs. A reminder waits
// until no input is under way (see InputWatch) and asks over the window in use,
// so that the main window does not come in front of it. The counts and
// marks run on a SessionWorker, so a slow database never freezes the window;
// their result comes back to the window's thread, and one that belongs to a
// user who has logged off since is dropped. Destruction waits for work still
// running.
class ReminderTimers : public QObject
{
    Q_OBJECT
public:
    explicit ReminderTimers(QWidget& window);

    QTimer* TimerDAS;
    QTimer* TimerDAS2;

    // At each logon: on with the interval, or off; an interval that is not
    // positive switches it off (very long ones are capped).
    void setNewDocumentsTimer(bool on, qint64 intervalMs);
    // Once the session runs: the hourly check.
    void startHourlyTimer();

    void CheckNewUnread();
    void CheckRejectedDas();

    // Whether work of a timer is running (its box may be open).
    bool busy() const { return m_unreadBusy || m_rejectedBusy; }

    static constexpr int HourMs = 3600000;

private:
    using Work = std::function<int(TJUVAConnection&, const QString& userID)>;
    // Runs work for the current user on the worker; done gets the result on
    // this object's thread, unless the user changed in between. A connection
    // that cannot be opened answers what the work answers on failure.
    void runForUser(const Work& work, const std::function<void(int)>& done, const std::function<void()>& dropped);
    // Runs ask over the window in use once no input is under way; dropped
    // instead when another user has logged on meanwhile.
    void whenQuiet(const std::function<void(QWidget* over)>& ask, const std::function<void()>& dropped,
                   const QString& userID);
    QWidget* windowInUse() const;
    void unreadFinished();
    void rejectedFinished();

    QWidget& m_window;
    bool m_newDocumentsOn = false;
    bool m_unreadBusy = false;
    bool m_rejectedBusy = false;
    InputWatch* m_input;
    SessionWorker m_worker;
};
