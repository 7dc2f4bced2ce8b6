#include "app/ReminderTimers.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <climits>

#include "app/StartupSequence.h"
#include "core/CurrentUser.h"
#include "core/ModalWindow.h"
#include "core/NotAvailable.h"
#include "core/PendingWork.h"
#include "core/data/DataMod.h"
#include "platform/MessageBox.h"

InputWatch::InputWatch(QObject* parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

bool InputWatch::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::InputMethod:
        m_lastInputMs = QDateTime::currentMSecsSinceEpoch();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool InputWatch::inputUnderWay()
{
    const QPoint pointer = QCursor::pos();
    const bool pointerMoved = pointer != m_lastPointer;
    m_lastPointer = pointer;
    return pointerMoved || QApplication::mouseButtons() != Qt::NoButton || QApplication::activePopupWidget()
        || QApplication::activeModalWidget() || QDateTime::currentMSecsSinceEpoch() - m_lastInputMs < QuietMs;
}

ReminderTimers::ReminderTimers(QWidget& window)
    : QObject(&window)
    , TimerDAS(new QTimer(this))
    , TimerDAS2(new QTimer(this))
    , m_window(window)
    , m_input(new InputWatch(this))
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

void ReminderTimers::whenQuiet(const std::function<void(QWidget* over)>& ask, const std::function<void()>& dropped,
                               const QString& userID)
{
    if (CurrentUserID != userID) {
        dropped();
        return;
    }
    if (m_input->inputUnderWay()) {
        QTimer::singleShot(InputWatch::QuietMs / 3, this, [=, this] { whenQuiet(ask, dropped, userID); });
        return;
    }
    ask(windowInUse());
}

QWidget* ReminderTimers::windowInUse() const
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    if (QWidget* modal = ModalWindow::Active())
        return modal;
    return &m_window;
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
        whenQuiet([this, text, finished](QWidget* over) {
            if (MessageBox::warning(over, text, MessageBox::YesNo) != MessageBox::Yes
                || !CallJoin(Joins().showUnreadList, over, QStringLiteral("The unread documents list"))) {
                finished();
                return;
            }
            runForUser(
                [](TJUVAConnection& c, const QString& user) {
                    return PendingWork::MarkUnreadNotified(c, user) ? 1 : 0;
                },
                [this, finished](int marked) {
                    if (marked != 1)
                        MessageBox::error(windowInUse(), QStringLiteral("Update J_LATEST_V4 failed"));
                    finished();
                },
                finished);
        }, finished, CurrentUserID);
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
        whenQuiet([this, count, finished](QWidget* over) {
            MessageBox::warning(over,
                                QStringLiteral("Warning: you have < %1 > newly rejected DAS requests!").arg(count));
            runForUser(
                [](TJUVAConnection& c, const QString& user) {
                    return PendingWork::MarkRejectedNotified(c, user) ? 1 : 0;
                },
                [this, finished](int marked) {
                    if (marked != 1)
                        MessageBox::error(windowInUse(), QStringLiteral("Update J_DAS_V4 failed"));
                    finished();
                },
                finished);
        }, finished, CurrentUserID);
    }, finished);
}
