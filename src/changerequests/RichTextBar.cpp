/*
 * Adds formatting controls for a QTextEdit to a toolbar. The colour actions open a QColorDialog
 * and merge the chosen colour into the character or block format. The font name and size boxes
 * merge typed or picked values into the current character format. A currentCharFormatChanged
 * connection keeps the boxes showing the format at the cursor, with their signals blocked while
 * they are updated.
 */
#include "changerequests/RichTextBar.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

namespace RichTextBar {

namespace {

void mergeChar(QTextEdit* editor, const std::function<void(QTextCharFormat&)>& change)
{
    // An empty format that carries only the changed property, so the merge keeps every other
    // property of the selection or cursor.
    QTextCharFormat f;
    change(f);
    editor->mergeCurrentCharFormat(f);
}

void showFont(QTextEdit* editor, const FontBoxes& boxes)
{
    const QTextCharFormat format = editor->currentCharFormat();
    // Blocks the boxes' own change signals while they are set from the editor.
    const QSignalBlocker nameBlock(boxes.name);
    const QSignalBlocker sizeBlock(boxes.size);
    boxes.name->setCurrentFont(format.font());
    // fontPointSize() is 0 when the format sets no explicit size; the font's size (for example 12)
    // is shown instead.
    const qreal size = format.fontPointSize() > 0 ? format.fontPointSize() : format.font().pointSizeF();
    boxes.size->setEditText(QString::number(size));
}

} // namespace

QAction* AddColourAction(QMenu* menu, QToolBar* bar, const QString& text, const QString& icon,
                         const std::function<void(const QColor&)>& apply)
{
    QAction* a = menu->addAction(QIcon::fromTheme(icon), text);
    bar->addAction(a);
    QObject::connect(a, &QAction::triggered, bar, [a, bar, apply] {
        // The toolbar button is held down while the modal dialog is open. The dialog starts at
        // black and is titled with the action's text.
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
        if (button)
            button->setDown(true);
        const QColor colour = QColorDialog::getColor(Qt::black, bar->window(), a->text());
        if (button)
            button->setDown(false);
        // A cancelled dialog returns an invalid colour, so nothing is applied.
        if (colour.isValid())
            apply(colour);
    });
    return a;
}

void AddTextColourActions(QMenu* menu, QToolBar* bar, QTextEdit* editor)
{
    AddColourAction(menu, bar, QStringLiteral("Text &Colour..."), QStringLiteral("format-text-color"),
                    [editor](const QColor& c) { mergeChar(editor, [c](QTextCharFormat& f) { f.setForeground(c); }); });
    AddColourAction(menu, bar, QStringLiteral("Text &Background Colour..."), QStringLiteral("format-fill-color"),
                    [editor](const QColor& c) { mergeChar(editor, [c](QTextCharFormat& f) { f.setBackground(c); }); });
}

void AddParagraphColourAction(QMenu* menu, QToolBar* bar, QTextEdit* editor)
{
    AddColourAction(menu, bar, QStringLiteral("Paragraph &Colour..."), QStringLiteral("color-fill"),
                    [editor](const QColor& c) {
                        // Merging through a cursor copy gives every block the selection touches
                        // the background, leaving the rest of each block's format as it was.
                        QTextCursor cursor = editor->textCursor();
                        QTextBlockFormat f;
                        f.setBackground(c);
                        cursor.mergeBlockFormat(f);
                    });
}

FontBoxes AddFontBoxes(QToolBar* bar, QTextEdit* editor)
{
    // Created without a parent. addWidget then reparents them to the toolbar.
    FontBoxes boxes{new QFontComboBox, new QComboBox};
    boxes.name->setObjectName(QStringLiteral("FontName"));
    boxes.name->setEditable(true);
    boxes.size->setObjectName(QStringLiteral("FontSize"));
    boxes.size->setEditable(true);
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        boxes.size->addItem(QString::number(size));
    bar->addWidget(boxes.name);
    bar->addWidget(boxes.size);
    QFontComboBox* name = boxes.name;
    QComboBox* size = boxes.size;
    QObject::connect(name->lineEdit(), &QLineEdit::returnPressed, editor, [editor, name] {
        const QString family = name->currentText();
        // The typed name must match a listed font, ignoring case (MatchFixedString). Otherwise the
        // box beeps and nothing changes.
        if (name->findText(family, Qt::MatchFixedString) < 0) {
            QApplication::beep();
            return;
        }
        mergeChar(editor, [family](QTextCharFormat& f) { f.setFontFamilies({family}); });
        editor->setFocus();
    });
    QObject::connect(name, &QFontComboBox::activated, editor, [editor, name] {
        // A pick from the list takes the family of the chosen font rather than the edit text.
        const QString family = name->currentFont().family();
        mergeChar(editor, [family](QTextCharFormat& f) { f.setFontFamilies({family}); });
    });
    QObject::connect(size->lineEdit(), &QLineEdit::returnPressed, editor, [editor, size] {
        bool ok = false;
        const qreal points = size->currentText().toDouble(&ok);
        // "10.5" applies 10.5 points. "abc" or "0" beeps and leaves the format unchanged.
        if (!ok || points <= 0) {
            QApplication::beep();
            return;
        }
        mergeChar(editor, [points](QTextCharFormat& f) { f.setFontPointSize(points); });
        editor->setFocus();
    });
    QObject::connect(size, &QComboBox::activated, editor, [editor, size] {
        // A pick whose text does not parse gives 0 and is ignored without a beep.
        const qreal points = size->currentText().toDouble();
        if (points > 0)
            mergeChar(editor, [points](QTextCharFormat& f) { f.setFontPointSize(points); });
    });
    // Captures the boxes by value; only their two pointers are copied.
    QObject::connect(editor, &QTextEdit::currentCharFormatChanged, bar, [editor, boxes] { showFont(editor, boxes); });
    return boxes;
}

} // namespace RichTextBar
