#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QDate;
class QEventLoop;
class QThread;
class TJUVAConnection;

// Database work for the logged-on user that must not freeze the window: it
// runs on a thread of its own with a connection of its own (set up as
// connection 1), and what it hands back runs on this object's thread, unless
// the user has logged off since: then that result is dropped. Destruction
// waits for work still running.
class SessionWorker : public QObject
{
    Q_OBJECT
public:
    using Work = std::function<std::function<void()>(TJUVAConnection&, const QString& userID)>;

    explicit SessionWorker(QObject* parent = nullptr);
    ~SessionWorker() override;

    // Runs work for CurrentUserID. The connection is opened first; when it
    // cannot be, the work's statements fail as they would on a broken one.
    // The function work answers runs here afterwards, or dropped when the
    // user changed in between.
    void run(const Work& work, const std::function<void()>& dropped = {});

    // The pending-work counts after a logon and for Change Notification, run
    // this way and waited for: the window keeps painting and its timers keep
    // running, while the user's input waits until the counts are in. Takes the
    // counts into the session's counters and answers whether the dashboard asks
    // to be shown (false when the user changed meanwhile).
    bool countPendingWork(const QDate& today);

private:
    QList<QPointer<QThread>> m_threads;
    QPointer<QEventLoop> m_waiting;
};
