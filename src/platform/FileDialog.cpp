#include "platform/FileDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPointer>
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

// Icons and types from a file's name and kind alone. Qt's own provider reads a
// file's first bytes when its name does not settle its type.
class NameOnlyIconProvider : public QFileIconProvider
{
public:
    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isDir())
            return icon(Folder);
        if (!info.isFile())
            return icon(File);
        const QMimeType mime = byName(info);
        QIcon themed = QIcon::fromTheme(mime.iconName());
        if (themed.isNull())
            themed = QIcon::fromTheme(mime.genericIconName());
        return themed.isNull() ? icon(File) : themed;
    }

    QString type(const QFileInfo& info) const override
    {
        // Folders, drives and links are told without their contents.
        if (!info.isFile())
            return QFileIconProvider::type(info);
        const QMimeType mime = byName(info);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    static QMimeType byName(const QFileInfo& info)
    {
        return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    }
};

QAbstractFileIconProvider* nameOnlyIcons()
{
    static NameOnlyIconProvider provider;
    return &provider;
}

// Never a platform dialog: Qt takes the platform's only for QFileDialog itself,
// not for a class derived from it, so none is made before the options are set.
class ProgramFileDialog : public QFileDialog
{
    Q_OBJECT
public:
    using QFileDialog::QFileDialog;
};

// Sets the name-only provider on each file view a widget holds as it is first
// shown, before the views' folder listings arrive.
class QtFileViewGuard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish && watched->isWidgetType())
            guard(static_cast<QWidget*>(watched));
        return false;
    }

private:
    static void guard(QWidget* widget)
    {
        if (auto* dialog = qobject_cast<QFileDialog*>(widget))
            dialog->setIconProvider(nameOnlyIcons());
        QList<QFileSystemModel*> models = widget->findChildren<QFileSystemModel*>(Qt::FindDirectChildrenOnly);
        QCompleter* completer = nullptr;
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            completer = edit->completer();
        else if (auto* box = qobject_cast<QComboBox*>(widget))
            completer = box->completer();
        if (auto* model = completer ? qobject_cast<QFileSystemModel*>(completer->model()) : nullptr)
            models.append(model);
        for (QFileSystemModel* model : std::as_const(models)) {
            if (model->iconProvider() != nameOnlyIcons())
                model->setIconProvider(nameOnlyIcons());
        }
    }
};

QString chosen(QFileDialog& dialog)
{
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}
} // namespace

std::unique_ptr<QFileDialog> FileDialog::create(QWidget* parent, Kind kind, const QString& caption,
                                                const QString& start, const QString& filter)
{
    // The folder first, the file once the provider is in place: selecting a
    // file that exists asks the provider about it at once.
    const QFileInfo startInfo(start);
    const bool fileGiven = !start.isEmpty() && !startInfo.isDir();
    // Over the window it was asked from, or the window in use when that one is hidden.
    auto dialog = std::make_unique<ProgramFileDialog>(WindowOwner::Of(parent), caption,
                                                      fileGiven ? startInfo.path() : start, filter);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    WindowOwner::OverWindowsOnTop(*dialog);
    dialog->setIconProvider(nameOnlyIcons());
    switch (kind) {
    case Kind::Open:
        dialog->setFileMode(QFileDialog::ExistingFile);
        break;
    case Kind::Save:
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        break;
    case Kind::Directory:
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (fileGiven)
        dialog->selectFile(startInfo.fileName());
    return dialog;
}

void FileDialog::guardQtFileViews()
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    static QPointer<QtFileViewGuard> guard;
    if (!guard) {
        guard = new QtFileViewGuard(qApp);
        qApp->installEventFilter(guard);
    }
}

QString FileDialog::getOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter)
{
    QString answer;
    if (takeTestAnswer(answer))
        return answer;
    return chosen(*create(parent, Kind::Open, caption, dir, filter));
}

QString FileDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter)
{
    const QString start = saveStart(dir);
    state().lastSaveStart = start;
    QString answer;
    if (takeTestAnswer(answer))
        return answer;
    return chosen(*create(parent, Kind::Save, caption, start, filter));
}

QString FileDialog::getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
    QString answer;
    if (takeTestAnswer(answer))
        return answer;
    return chosen(*create(parent, Kind::Directory, caption, dir));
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

#include "FileDialog.moc"
