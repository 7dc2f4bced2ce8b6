/*
 * Shows every message box of the program through show(), which picks the caption and the owner
 * window, then either runs a modal QMessageBox or, in test mode, takes an answer without showing
 * anything. All state lives in one function-local static: the test-mode flag, the queue of
 * answers, the record of boxes and the default caption. Each call to show appends a Shown record,
 * which takeShown hands out and empties and lastText reads. error, warning, information and
 * confirmation only fix the kind and pass an empty title, so the default caption is used.
 */
#include "platform/MessageBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include "platform/WindowOwner.h"

namespace {
// One instance, reached only through messageBoxState(), shared by every call.
struct MessageBoxState
{
    bool testMode = false;
    // Answers queued by setNextAnswer, taken front first in test mode.
    QList<MessageBox::Button> answers;
    QList<MessageBox::Shown> shown;
    QString defaultTitle;
};

MessageBoxState& messageBoxState()
{
    static MessageBoxState s;
    return s;
}

// The desktop shows the caption in the box's title bar, cut where the box
// ends: the box is kept as wide as the caption in a bold title font, with
// room for the title bar's icon and buttons.
void makeRoomForCaption(QMessageBox& box, const QString& caption)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    QFont titleFont = box.font();
    titleFont.setBold(true);
    // Worked number: a caption 200 pixels wide in bold gives a spacer 320 pixels wide.
    const int width = QFontMetrics(titleFont).horizontalAdvance(caption) + MessageBox::TitleBarRoom;
    // A new last row spanning every column, zero high and fixed vertically, so it only sets a
    // least width for the box.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

QMessageBox::StandardButtons toQt(MessageBox::Buttons buttons)
{
    switch (buttons) {
    case MessageBox::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageBox::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageBox::OkOnly:
        break;
    }
    return QMessageBox::Ok;
}

// exec returns the standard button pressed; any value that is none of the four maps to NoButton.
MessageBox::Button fromQt(int button)
{
    switch (button) {
    case QMessageBox::Ok:
        return MessageBox::Ok;
    case QMessageBox::Cancel:
        return MessageBox::Cancel;
    case QMessageBox::Yes:
        return MessageBox::Yes;
    case QMessageBox::No:
        return MessageBox::No;
    default:
        return MessageBox::NoButton;
    }
}
} // namespace

MessageBox::Button MessageBox::error(QWidget* parent, const QString& text, Buttons buttons)
{
    return show(parent, Error, QString(), text, buttons);
}

MessageBox::Button MessageBox::warning(QWidget* parent, const QString& text, Buttons buttons)
{
    return show(parent, Warning, QString(), text, buttons);
}

MessageBox::Button MessageBox::information(QWidget* parent, const QString& text, Buttons buttons)
{
    return show(parent, Information, QString(), text, buttons);
}

MessageBox::Button MessageBox::confirmation(QWidget* parent, const QString& text, Buttons buttons)
{
    return show(parent, Confirmation, QString(), text, buttons);
}

MessageBox::Button MessageBox::show(QWidget* parent, Kind kind, const QString& title, const QString& text,
                                    Buttons buttons)
{
    MessageBoxState& s = messageBoxState();
    const QString caption = title.isEmpty() ? s.defaultTitle : title;
    // Over the window it was asked from, or the window in use when that one is hidden.
    QWidget* owner = WindowOwner::Of(parent);
    Button answer;
    if (s.testMode) {
        // The owner is still worked out and recorded, so tests can check which window a box would
        // have covered.
        answer = answerInTestMode(buttons);
    } else {
        QMessageBox::Icon icon = QMessageBox::Information;
        switch (kind) {
        case Error:
            icon = QMessageBox::Critical;
            break;
        case Warning:
            icon = QMessageBox::Warning;
            break;
        case Information:
            icon = QMessageBox::Information;
            break;
        case Confirmation:
            icon = QMessageBox::Question;
            break;
        }
        QMessageBox box(icon, caption, text, toQt(buttons), owner);
        makeRoomForCaption(box, caption);
        // It lives to the end of this block, so it spans exec and ends before box is destroyed.
        const WindowOwner::OnTopGivenUp onTopGivenUp(box);
        // A disabled owner (a window that waits on a modal one) does not disable its box.
        box.setEnabled(true);
        answer = fromQt(box.exec());
    }
    // Recorded whether the box was shown or answered from the queue; parent is a QPointer, so it
    // reads null once that window is destroyed.
    s.shown.append({kind, caption, text, answer, owner});
    return answer;
}

MessageBox::Button MessageBox::answerInTestMode(Buttons buttons)
{
    MessageBoxState& s = messageBoxState();
    // A queued answer is returned as it is, even when it is not one of the box's buttons.
    if (!s.answers.isEmpty())
        return s.answers.takeFirst();
    switch (buttons) {
    case YesNo:
        return No;
    case OkCancel:
        return Cancel;
    case OkOnly:
        break;
    }
    return Ok;
}

void MessageBox::setDefaultTitle(const QString& title)
{
    messageBoxState().defaultTitle = title;
}

void MessageBox::setTestMode(bool on)
{
    messageBoxState().testMode = on;
}

void MessageBox::setNextAnswer(Button answer)
{
    messageBoxState().answers.append(answer);
}

QList<MessageBox::Shown> MessageBox::takeShown()
{
    QList<Shown> result;
    // Swapping hands over the record and leaves it empty, so each box is reported once.
    result.swap(messageBoxState().shown);
    return result;
}

QString MessageBox::lastText()
{
    const auto& shown = messageBoxState().shown;
    // Empty text when nothing has been recorded since the last takeShown.
    return shown.isEmpty() ? QString() : shown.last().text;
}
