#include "platform/FileDialog.h"

#include <QFileDialog>
#include <QStringList>

namespace {
struct State
{
    bool testMode = false;
    QStringList answers;
};

State& state()
{
    static State s;
    return s;
}

bool takeTestAnswer(QString& answer)
{
    State& s = state();
    if (!s.testMode)
        return false;
    answer = s.answers.isEmpty() ? QString() : s.answers.takeFirst();
    return true;
}
} // namespace

QString FileDialog::getOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter)
{
    QString answer;
    if (takeTestAnswer(answer))
        return answer;
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString FileDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter)
{
    QString answer;
    if (takeTestAnswer(answer))
        return answer;
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QString FileDialog::getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
    QString answer;
    if (takeTestAnswer(answer))
        return answer;
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

void FileDialog::setTestMode(bool on)
{
    state().testMode = on;
}

void FileDialog::setNextAnswer(const QString& answer)
{
    state().answers.append(answer);
}
