#pragma once

#include <QList>
#include <QString>

class QWidget;

// The program's help: one topic per help context, kept as a resource of the
// program (help/topics.json: context number -> title and HTML text). A context
// without a topic of its own shows the contents topic (context 0).
namespace HelpTopics {

struct Topic
{
    int Context = 0;
    QString Title;
    QString Text;
};

Topic TopicFor(int context);
// Shows the topic in the help window, in front of opener's window (also of
// one kept on top, such as the search; the window in use when opener is
// nullptr) with the keyboard. Tests switch on recording: nothing is shown and
// the contexts asked for are kept.
void ShowContext(int context, const QWidget* opener = nullptr);

void setRecording(bool on);
QList<int> takeRecorded();

} // namespace HelpTopics
