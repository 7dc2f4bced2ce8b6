/*
 * Applies the change colour and address links to editors as keys are typed. KeyPress runs before
 * the key reaches the editor. An ending key first lets makeAddressLink turn the address just
 * before the caret into a link. A printable key then lets colourTyping set the colour for the
 * character about to be inserted.
 */
#include "changerequests/TypedText.h"

#include <QColor>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "core/data/CParm.h"
#include "platform/WindowsColor.h"

namespace TypedText {

namespace {

void colourTyping(QTextEdit* editor, const QColor& colour)
{
    QTextCharFormat format = editor->currentCharFormat();
    format.setForeground(colour);
    // The link is dropped from the typing format only at the end of a block with no selection.
    // Typing inside a link keeps the link.
    if (format.isAnchor()) {
        // Text typed after a link is not part of it.
        QTextCursor cursor = editor->textCursor();
        if (!cursor.hasSelection() && cursor.atBlockEnd()) {
            format.setAnchor(false);
            format.setAnchorHref(QString());
            format.setFontUnderline(false);
        }
    }
    editor->setCurrentCharFormat(format);
}

void makeAddressLink(QTextEdit* editor)
{
    QTextCursor cursor = editor->textCursor();
    if (cursor.hasSelection())
        return;
    const QTextBlock block = cursor.block();
    // Only the text from the block start to the caret is searched. The `$` anchor limits the match
    // to the word ending at the caret.
    const QString before = block.text().left(cursor.position() - block.position());
    static const QRegularExpression address(
        QStringLiteral("((?:https?|ftp)://\\S+|www\\.\\S+|[\\w.+-]+@[\\w-]+\\.[\\w.-]+)$"));
    const QRegularExpressionMatch m = address.match(before);
    if (!m.hasMatch())
        return;
    QTextCursor word(block);
    word.setPosition(block.position() + int(m.capturedStart()));
    word.setPosition(cursor.position(), QTextCursor::KeepAnchor);
    if (word.charFormat().isAnchor())
        return;
    QString href = m.captured(1);
    if (href.contains(QLatin1Char('@')) && !href.contains(QStringLiteral("://")))
        href = QStringLiteral("mailto:") + href;
    else if (href.startsWith(QStringLiteral("www.")))
        href = QStringLiteral("http://") + href;
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(href);
    link.setFontUnderline(true);
    word.mergeCharFormat(link);
    // The typing format loses the link so the ending key's own character, and what follows, are
    // not linked.
    QTextCharFormat after = editor->currentCharFormat();
    after.setAnchor(false);
    after.setAnchorHref(QString());
    after.setFontUnderline(false);
    editor->setCurrentCharFormat(after);
}

} // namespace

void KeyPress(QTextEdit* editor, const QKeyEvent* key, const QColor& colour)
{
    const bool addressEnd = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Return
        || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
    // Linking comes before colouring, so colourTyping sees the non-link format that
    // makeAddressLink left.
    if (addressEnd)
        makeAddressLink(editor);
    if (!key->text().isEmpty() && key->text().at(0).isPrint())
        colourTyping(editor, colour);
}

QColor ChangeColour()
{
    // Without global parameters, a fixed fallback value is converted instead of ChgCol2.
    return WindowsColor::toQColor(GlobalParms ? GlobalParms->ChgCol2 : 0x0000FF);
}

} // namespace TypedText
