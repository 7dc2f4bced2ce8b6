/*
 * Loads the help topics once from a JSON resource and shows them in a single help window shared by
 * the whole program. TopicFor looks up a context number and falls back to context 0. ShowContext
 * either records the context (while recording is on) or creates the window on first use and shows
 * the topic there. The recording flag and list are shared state: setRecording sets and empties
 * them, takeRecorded drains the list.
 */
#include "core/HelpTopics.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWindow>

#include "core/Resources.h"
#include "core/TfrmJBase.h"
#include "platform/RichTextDocument.h"
#include "platform/WindowOwner.h"

namespace {

// Set by setRecording. While true, ShowContext only appends to recorded.
bool recording = false;
QList<int> recorded;

const QJsonObject& topics()
{
    // Built once on the first call; every later call returns the same parsed object. The resources
    // must be registered before the file can be opened.
    static const QJsonObject all = [] {
        InitResources();
        QFile f(QStringLiteral(":/help/topics.json"));
        f.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(f.readAll()).object();
    }();
    return all;
}

// The help window: one for the program, showing the topic asked for last.
class TfrmHelpTopic : public TfrmJBase
{
public:
    TfrmHelpTopic()
        : m_text(new QTextBrowser(this))
    {
        setObjectName(QStringLiteral("frmHelpTopic"));
        resize(520, 380);
        RichTextDocument::of(m_text);
        m_text->setObjectName(QStringLiteral("TopicText"));
        auto* layout = new QVBoxLayout(contentArea());
        layout->addWidget(m_text);
    }

    void showTopic(const HelpTopics::Topic& topic, const QWidget* opener)
    {
        setWindowTitle(QStringLiteral("Help - ") + topic.Title);
        // The title is escaped, but the topic text goes in as HTML.
        m_text->setHtml(QStringLiteral("<h3>%1</h3>%2").arg(topic.Title.toHtmlEscaped(), topic.Text));
        // Transient for the window it is asked from, so that the desktop keeps
        // it above that window; the desktop reads that as the window is mapped.
        const QWindow* before = windowHandle() ? windowHandle()->transientParent() : nullptr;
        WindowOwner::KeepAbove(*this, opener);
        // An already visible window is hidden when its transient parent changes, so that show()
        // maps it again and the new parent is read.
        if (isVisible() && windowHandle()->transientParent() != before)
            hide();
        show();
        raise();
        activateWindow();
    }

private:
    QTextBrowser* m_text;
};

} // namespace

namespace HelpTopics {

Topic TopicFor(int context)
{
    // Topic keys are decimal strings of the context, e.g. 42 looks up "42".
    QJsonObject entry = topics().value(QString::number(context)).toObject();
    if (entry.isEmpty()) {
        // The returned Topic reports context 0, the one actually shown, not the one asked for.
        context = 0;
        entry = topics().value(QStringLiteral("0")).toObject();
    }
    return Topic{context, entry.value(QStringLiteral("title")).toString(), entry.value(QStringLiteral("text")).toString()};
}

void ShowContext(int context, const QWidget* opener)
{
    if (recording) {
        recorded.append(context);
        return;
    }
    // Created on the first shown topic and kept for the life of the program; every later call
    // reuses it.
    static TfrmHelpTopic* window = new TfrmHelpTopic;
    window->showTopic(TopicFor(context), opener);
}

void setRecording(bool on)
{
    recording = on;
    recorded.clear();
}

QList<int> takeRecorded()
{
    // Hands over the list and leaves it empty.
    return std::exchange(recorded, {});
}

} // namespace HelpTopics
