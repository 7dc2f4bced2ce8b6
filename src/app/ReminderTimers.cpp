#include "app/ReminderTimers.h"

#include <QTimer>
#include <QWidget>

#include <climits>

#include "app/StartupSequence.h"
#include "core/CurrentUser.h"
#include "core/NotAvailable.h"
#include "core/PendingWork.h"
#include "core/data/DataMod.h"
#include "platform/MessageBox.h"

ReminderTimers::ReminderTimers(QWidget& window)
    : QObject(&window)
    , TimerDAS(new QTimer(this))
    , TimerDAS2(new QTimer(this))
    , m_window(window)
{
    TimerDAS->setObjectName(QStringLiteral("TimerDAS"));
    TimerDAS2->setObjectName(QStringLiteral("TimerDAS2"));
    TimerDAS2->setInterval(HourMs);
    connect(TimerDAS, &QTimer::timeout, this, &ReminderTimers::CheckNewUnread);
    connect(TimerDAS2, &QTimer::timeout, this, &ReminderTimers::CheckRejectedDas);
}

void ReminderTimers::setNewDocumentsTimer(bool on, qint64 intervalMs)
{
    m_newDocumentsOn = on && intervalMs > 0;
    TimerDAS->stop();
    if (!m_newDocumentsOn)
        return;
    TimerDAS->setInterval(int(qMin<qint64>(intervalMs, INT_MAX)));
    if (!m_unreadBusy)
        TimerDAS->start();
}

void ReminderTimers::startHourlyTimer()
{
    if (!m_rejectedBusy)
        TimerDAS2->start();
}

void ReminderTimers::runForUser(const Work& work, const std::function<void(int)>& done,
                                const std::function<void()>& dropped)
{
    m_worker.run(
        [work, done](TJUVAConnection& connection, const QString& user) -> std::function<void()> {
            const int result = work(connection, user);
            return [done, result] { done(result); };
        },
        dropped);
}

void ReminderTimers::unreadFinished()
{
    m_unreadBusy = false;
    if (m_newDocumentsOn)
        TimerDAS->start();
}

void ReminderTimers::rejectedFinished()
{
    m_rejectedBusy = false;
    TimerDAS2->start();
}

void ReminderTimers::CheckNewUnread()
{
    TimerDAS->stop();
    m_unreadBusy = true;
    const auto finished = [this] { unreadFinished(); };
    runForUser(PendingWork::CountNewUnread, [this, finished](int count) {
        // The list open already (from the dashboard): this tick is passed over.
        const bool listOpen = Joins().unreadListOpen && Joins().unreadListOpen();
        if (count <= 0 || listOpen) {
            finished();
            return;
        }
        const QString text = QStringLiteral("Warning: there are < %1 > new unread Procedures!. Would you like to "
                                            "review them now?")
                                 .arg(count);
        if (MessageBox::warning(&m_window, text, MessageBox::YesNo) != MessageBox::Yes
            || !CallJoin(Joins().showUnreadList, &m_window, QStringLiteral("The unread documents list"))) {
            finished();
            return;
        }
        runForUser(
            [](TJUVAConnection& c, const QString& user) { return PendingWork::MarkUnreadNotified(c, user) ? 1 : 0; },
            [this, finished](int marked) {
                if (marked != 1)
                    MessageBox::error(&m_window, QStringLiteral("Update J_LATEST_V4 failed"));
                finished();
            },
            finished);
    }, finished);
}

void ReminderTimers::CheckRejectedDas()
{
    TimerDAS2->stop();
    m_rejectedBusy = true;
    const auto finished = [this] { rejectedFinished(); };
    runForUser(PendingWork::CountNewRejectedRequests, [this, finished](int count) {
        if (count <= 0) {
            finished();
            return;
        }
        MessageBox::warning(&m_window, QStringLiteral("Warning: you have < %1 > newly rejected DAS requests!").arg(count));
        runForUser(
            [](TJUVAConnection& c, const QString& user) { return PendingWork::MarkRejectedNotified(c, user) ? 1 : 0; },
            [this, finished](int marked) {
                if (marked != 1)
                    MessageBox::error(&m_window, QStringLiteral("Update J_DAS_V4 failed"));
                finished();
            },
            finished);
    }, finished);
}
