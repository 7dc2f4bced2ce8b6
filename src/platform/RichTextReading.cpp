#include "platform/RichTextReading.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>

#include <utility>

#include "platform/RichText.h"
#include "platform/RichTextDocument.h"

// What the worker and the reading share. The worker posts to the owner only
// while holding the mutex, and the owner clears itself under the same mutex
// when it is freed, so nothing is ever posted to a freed reading.
struct RichTextReading::Channel
{
    QMutex mutex;
    RichTextReading* owner = nullptr;

    bool ownerGone()
    {
        const QMutexLocker lock(&mutex);
        return !owner;
    }
};

// A document on its way to the owner's thread. Until it is received it belongs
// to no thread, so that whichever thread drops it may free it.
struct RichTextReading::Delivery
{
    QTextDocument* doc = nullptr;
    bool whole = false;
    QString error;

    ~Delivery() { delete doc; }
};

RichTextReading::RichTextReading(const QByteArray& data, qsizetype firstPartCharacters, Handlers handlers,
                                 QObject* parent)
    : QObject(parent)
    , m_handlers(std::move(handlers))
    , m_channel(std::make_shared<Channel>())
{
    m_channel->owner = this;
    const bool wantsFirstPart = bool(m_handlers.firstPartRead);
    QThreadPool::globalInstance()->start(
        [channel = m_channel, data, firstPartCharacters, wantsFirstPart, prepare = m_handlers.prepare] {
            RichText::ReadProgress progress;
            progress.stopRequested = [&channel] { return channel->ownerGone(); };
            if (wantsFirstPart) {
                progress.firstPartCharacters = firstPartCharacters;
                // A copy of the RTF read so far, with its pictures.
                progress.firstPartRead = [&](const RichTextDocument& soFar) {
                    std::unique_ptr<QTextDocument> part = soFar.copy();
                    if (prepare)
                        prepare(part.get());
                    deliver(channel, std::move(part), false, QString());
                };
            }
            auto doc = std::make_unique<RichTextDocument>();
            QString error;
            if (RichText::read(data, doc.get(), &error, progress)) {
                if (prepare)
                    prepare(doc.get());
            } else {
                doc.reset();
            }
            deliver(channel, std::move(doc), true, error);
        });
}

RichTextReading::~RichTextReading()
{
    const QMutexLocker lock(&m_channel->mutex);
    m_channel->owner = nullptr;
}

void RichTextReading::deliver(const std::shared_ptr<Channel>& channel, std::unique_ptr<QTextDocument> doc, bool whole,
                              const QString& error)
{
    auto delivery = std::make_shared<Delivery>();
    if (doc)
        doc->moveToThread(nullptr);
    delivery->doc = doc.release();
    delivery->whole = whole;
    delivery->error = error;
    const QMutexLocker lock(&channel->mutex);
    RichTextReading* owner = channel->owner;
    if (!owner)
        return;
    // A call still queued when the owner is freed is dropped with the delivery.
    QMetaObject::invokeMethod(owner, [owner, delivery] { owner->receive(*delivery); }, Qt::QueuedConnection);
}

void RichTextReading::receive(Delivery& delivery)
{
    std::unique_ptr<QTextDocument> doc(std::exchange(delivery.doc, nullptr));
    if (doc)
        doc->moveToThread(thread());
    if (!delivery.whole)
        m_handlers.firstPartRead(std::move(doc));
    else if (m_handlers.finished)
        m_handlers.finished(std::move(doc), delivery.error);
}
