/*
 * Enforces MaxLength on user input by checking the room left before each keystroke, input-method
 * commit and paste. Text the program sets goes through none of these overrides, so it is kept
 * whole.
 */
#include "core/LimitedMemo.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

#include <limits>

LimitedMemo::LimitedMemo(QWidget* parent) : QPlainTextEdit(parent) {}

qsizetype LimitedMemo::room() const
{
    if (MaxLength <= 0)
        return std::numeric_limits<qsizetype>::max();
    const QTextCursor cursor = textCursor();
    // characterCount includes the final paragraph separator, hence the minus one, and the
    // selection is subtracted because new text replaces it. Example: MaxLength 10, six characters
    // with two selected: kept 4, room 6.
    const qsizetype kept = (document()->characterCount() - 1) - (cursor.selectionEnd() - cursor.selectionStart());
    return qMax<qsizetype>(0, MaxLength - kept);
}

void LimitedMemo::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const bool inserts = !text.isEmpty()
        && (text.at(0).isPrint() || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter);
    // Ctrl and Alt combinations pass so shortcuts keep working, and Return or Enter counts as one
    // inserted character. Keys with no printable text, such as Backspace, are not checked.
    if (inserts && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && room() < text.size()) {
        QApplication::beep();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LimitedMemo::inputMethodEvent(QInputMethodEvent* event)
{
    const qsizetype left = room();
    if (event->commitString().size() > left) {
        QInputMethodEvent cut(event->preeditString(), event->attributes());
        cut.setCommitString(event->commitString().left(left), event->replacementStart(), event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&cut);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void LimitedMemo::insertFromMimeData(const QMimeData* source)
{
    if (MaxLength <= 0 || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    insertPlainText(source->text().left(room()));
}
