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
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include "platform/FileGate.h"
#include "platform/MessageBox.h"
#include "platform/WindowOwner.h"

namespace {
struct FileDialogState
{
    bool testMode = false;
    QStringList answers;
    QString lastSaveStart;
};

FileDialogState& fileDialogState()
{
    static FileDialogState s;
    return s;
}

// Where a save dialog starts: the folder given when it exists on this
// machine, with the file name given; otherwise the user's documents folder
// with that file name. A user without one has the home folder for it, as the
// desktop's user folders have it; never the working folder, which holds the
// program's database. A start that ends in a separator names a folder only.
QString saveStart(const QString& start)
{
    const QFileInfo info(start);
    if (!start.isEmpty() && info.isDir())
        return start;
    const QString name = start.endsWith(QLatin1Char('/')) ? QString() : info.fileName();
    if (!name.isEmpty() && start.contains(QLatin1Char('/')) && QFileInfo(info.path()).isDir())
        return start;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QDir folder(!documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath());
    return name.isEmpty() ? folder.path() : folder.filePath(name);
}

// The extension a name filter names first ("PDF (*.pdf)" names "pdf"); empty
// for a filter of every file.
QString extensionOf(const QString& filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([^\\s*?\\[\\]();]+)"));
    return pattern.match(filter).captured(1);
}

// A name to save under, with the extension of the filter chosen when the
// name has none of its own.
QString completedName(const QString& name, const QString& filter)
{
    const QString extension = extensionOf(filter);
    if (extension.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return name;
    return name + QLatin1Char('.') + extension;
}

// False, after telling the user why, for a name that must not be taken: a
// save name typed with wildcards (told as typed, before any extension is
// added), or a file of the program's database (the name as it is taken).
bool acceptable(QWidget* parent, FileDialog::Kind kind, const QString& typed, const QString& taken)
{
    static const QRegularExpression wildcards(QStringLiteral("[*?\\[]"));
    if (kind == FileDialog::Kind::Save && QFileInfo(typed).fileName().contains(wildcards)) {
        MessageBox::error(parent, QStringLiteral("The file name \"%1\" holds a wildcard (*, ? or [). Please type a "
                                                 "name without them.")
                                      .arg(QFileInfo(typed).fileName()));
        return false;
    }
    return kind == FileDialog::Kind::Directory || FileGate::allows(parent, taken);
}

// The name a chooser gives back for the name typed: a save name gets the
// extension of the filter chosen.
QString takenName(FileDialog::Kind kind, const QString& typed, const QString& filter)
{
    return kind == FileDialog::Kind::Save ? completedName(typed, filter) : typed;
}

// The next queued answer that is acceptable, as the dialog would return it
// (an answer refused is followed by the next, as the dialog stays open).
QString testAnswer(QWidget* parent, FileDialog::Kind kind, const QString& filter)
{
    FileDialogState& s = fileDialogState();
    while (!s.answers.isEmpty()) {
        const QString answer = s.answers.takeFirst();
        if (answer.isEmpty())
            return answer;
        const QString taken = takenName(kind, answer, filter.section(QStringLiteral(";;"), 0, 0));
        if (acceptable(parent, kind, answer, taken))
            return taken;
    }
    return QString();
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
// Every name accepted is checked as the test hook checks its answers.
class ProgramFileDialog : public QFileDialog
{
    Q_OBJECT
public:
    ProgramFileDialog(QWidget* parent, FileDialog::Kind kind, const QString& caption, const QString& folder,
                      const QString& filter)
        : QFileDialog(parent, caption, folder, filter)
        , m_kind(kind)
    {
    }

    void accept() override
    {
        const QString name = selectedFiles().value(0);
        // A folder typed or chosen is opened by the dialog itself.
        if (m_kind == FileDialog::Kind::Directory || name.isEmpty() || QFileInfo(name).isDir()) {
            QFileDialog::accept();
            return;
        }
        const QString taken = takenName(m_kind, name, selectedNameFilter());
        if (!acceptable(this, m_kind, name, taken))
            return;
        // The extension goes into the name field, which the dialog reads
        // (selectFile leaves the field alone while it has the focus).
        auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (taken != name && field)
            field->setText(field->text() + taken.mid(name.size()));
        QFileDialog::accept();
    }

private:
    FileDialog::Kind m_kind;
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
    const WindowOwner::OnTopGivenUp onTopGivenUp(dialog);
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
    auto dialog = std::make_unique<ProgramFileDialog>(WindowOwner::Of(parent), kind, caption,
                                                      fileGiven ? startInfo.path() : start, filter);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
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
    if (fileDialogState().testMode)
        return testAnswer(parent, Kind::Open, filter);
    return chosen(*create(parent, Kind::Open, caption, dir, filter));
}

QString FileDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter)
{
    const QString start = saveStart(dir);
    fileDialogState().lastSaveStart = start;
    if (fileDialogState().testMode)
        return testAnswer(parent, Kind::Save, filter);
    return chosen(*create(parent, Kind::Save, caption, start, filter));
}

QString FileDialog::getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
    if (fileDialogState().testMode)
        return testAnswer(parent, Kind::Directory, QString());
    return chosen(*create(parent, Kind::Directory, caption, dir));
}

void FileDialog::setTestMode(bool on)
{
    fileDialogState().testMode = on;
}

void FileDialog::setNextAnswer(const QString& answer)
{
    fileDialogState().answers.append(answer);
}

QString FileDialog::lastSaveStart()
{
    return fileDialogState().lastSaveStart;
}

#include "FileDialog.moc"
