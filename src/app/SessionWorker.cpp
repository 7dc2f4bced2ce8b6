#include "app/SessionWorker.h"

#include <QAtomicInt>
#include <QEventLoop>
#include <QThread>

#include <memory>

#include "core/CurrentUser.h"
#include "core/PendingWork.h"
#include "core/data/DataMod.h"

SessionWorker::SessionWorker(QObject* parent)
    : QObject(parent)
{
}

SessionWorker::~SessionWorker()
{
    if (m_waiting)
        m_waiting->quit();
    for (const QPointer<QThread>& thread : std::as_const(m_threads)) {
        if (thread)
            thread->wait();
    }
}

void SessionWorker::run(const Work& work, const std::function<void()>& dropped)
{
    static QAtomicInt serial;
    const QString user = CurrentUserID;
    const TJUVAConnection::Setup setup = DataWrapper->Connection(1).CurrentSetup();
    const QString name = QStringLiteral("SessionWorker%1").arg(serial.fetchAndAddRelaxed(1));
    QPointer<SessionWorker> self(this);
    QThread* thread = QThread::create([=] {
        std::function<void()> done;
        {
            TJUVAConnection connection(name);
            connection.SetupConnection(setup);
            try {
                connection.Connect();
            } catch (const DatabaseError&) {
            }
            done = work(connection, user);
        }
        QMetaObject::invokeMethod(
            self.data(),
            [self, user, done, dropped] {
                if (!self)
                    return;
                if (user != CurrentUserID) {
                    if (dropped)
                        dropped();
                } else if (done) {
                    done();
                }
            },
            Qt::QueuedConnection);
    });
    thread->setParent(this);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_threads.removeAll(nullptr);
    m_threads.append(thread);
    thread->start();
}

bool SessionWorker::countPendingWork(const QDate& today)
{
    const PendingWork::CountRequest request = PendingWork::CountRequest::Current(today);
    const PendingWork::CountResult from = PendingWork::CountResult::Current();
    bool asked = false;
    QEventLoop loop;
    m_waiting = &loop;
    run(
        [request, from, &asked, &loop](TJUVAConnection& connection, const QString&) -> std::function<void()> {
            auto result = std::make_shared<PendingWork::CountResult>(PendingWork::CountAll(connection, request, from));
            return [result, &asked, &loop] {
                result->Apply();
                asked = result->DashboardAsked();
                loop.quit();
            };
        },
        [&loop] { loop.quit(); });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return asked;
}
