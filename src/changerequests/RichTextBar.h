#pragma once

#include <functional>

class QAction;
class QColor;
class QComboBox;
class QFontComboBox;
class QMenu;
class QString;
class QTextEdit;
class QToolBar;

// Tool-bar pieces the rich-text editors of change requests share.
namespace RichTextBar {

// An action in menu and bar that asks for a colour and hands it to apply; its
// tool button stays pressed while the colour is chosen.
QAction* AddColourAction(QMenu* menu, QToolBar* bar, const QString& text, const QString& icon,
                         const std::function<void(const QColor&)>& apply);

// "Text Colour..." and "Text Background Colour..." for editor's typed text or selection.
void AddTextColourActions(QMenu* menu, QToolBar* bar, QTextEdit* editor);

// "Paragraph Colour...": the background of editor's current paragraphs.
void AddParagraphColourAction(QMenu* menu, QToolBar* bar, QTextEdit* editor);

struct FontBoxes
{
    QFontComboBox* name;
    QComboBox* size;
};

// The font name and size boxes ("FontName", "FontSize") for editor: they show
// the font at the caret and set the font of the typed text or selection; a
// name not in the list, or a size that is not a number, only beeps.
FontBoxes AddFontBoxes(QToolBar* bar, QTextEdit* editor);

} // namespace RichTextBar
