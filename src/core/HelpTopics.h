#pragma once

#include <QList>
#include <QString>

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
// Shows the topic in the help window. Tests switch on recording: nothing is
// shown and the contexts asked for are kept.
void ShowContext(int context);

void setRecording(bool on);
QList<int> takeRecorded();

} // namespace HelpTopics
