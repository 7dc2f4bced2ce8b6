#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTextDocument>

#include <functional>
#include <memory>

// Reads rich text (RichText::read) on a worker thread, so that a large
// document does not hold the window's thread. What it delivers comes on the
// thread that made the reading, through the event loop: first, for an RTF text
// longer than firstPartCharacters, a copy of its beginning (enough for a first
// page), then the whole document or the reader's error. Each delivered
// document belongs to the receiver and lives on its thread.
//
// Freeing the reading stops the worker soon (the reader asks every few
// thousand steps) and drops whatever it has not delivered yet; nothing
// arrives after that.
class RichTextReading : public QObject
{
    Q_OBJECT
public:
    struct Handlers
    {
        // Run on the worker on each document before it is delivered.
        std::function<void(QTextDocument*)> prepare;
        std::function<void(std::unique_ptr<QTextDocument> firstPart)> firstPartRead;
        // doc is null when the text cannot be read; error then says why.
        std::function<void(std::unique_ptr<QTextDocument> doc, const QString& error)> finished;
    };

    RichTextReading(const QByteArray& data, qsizetype firstPartCharacters, Handlers handlers,
                    QObject* parent = nullptr);
    ~RichTextReading() override;

private:
    struct Channel;
    struct Delivery;
    static void deliver(const std::shared_ptr<Channel>& channel, std::unique_ptr<QTextDocument> doc, bool whole,
                        const QString& error);
    void receive(Delivery& delivery);

    Handlers m_handlers;
    std::shared_ptr<Channel> m_channel;
};
