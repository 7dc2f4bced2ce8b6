#include "platform/FileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include "platform/WindowOwner.h"

namespace {
struct State
{
    bool testMode = false;
    QStringList answers;
    QString lastSaveStart;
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

QString saveStart(const QString& dir)
{
    if (dir.contains(QLatin1Char('/')))
        return dir;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QDir folder(!documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::currentPath());
    return dir.isEmpty() ? folder.path() : folder.filePath(dir);
}
} // namespace

QString FileDialog::getOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter)
{
    QString answer;
    if (takeTestAnswer(answer))
        return answer;
    return QFileDialog::getOpenFileName(WindowOwner::Of(parent), caption, dir, filter);
}

QString FileDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter)
{
    const QString start = saveStart(dir);
    state().lastSaveStart = start;
    QString answer;
    if (takeTestAnswer(answer))
        return answer;
    return QFileDialog::getSaveFileName(WindowOwner::Of(parent), caption, start, filter);
}

QString FileDialog::getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
    QString answer;
    if (takeTestAnswer(answer))
        return answer;
    return QFileDialog::getExistingDirectory(WindowOwner::Of(parent), caption, dir);
}

void FileDialog::setTestMode(bool on)
{
    state().testMode = on;
}

void FileDialog::setNextAnswer(const QString& answer)
{
    state().answers.append(answer);
}

QString FileDialog::lastSaveStart()
{
    return state().lastSaveStart;
}
