#pragma once

#include <QString>

class QApplication;

// Qt takes a tool tip that looks like HTML for rich text, and then loads every
// picture and style sheet it names by file name, outside the file gate. The
// program's tool tips name what data holds (GAF hints and titles, a feed's
// trouble, a cell of a sheet) and are never markup: they are shown as the
// text they are.
namespace PlainToolTips {

// Every widget's tool tip, from now on, through shown().
void install(QApplication& app);

// The tool tip Qt is given for text: text itself, or, when Qt would take it
// for rich text, its plain-text rendering (escaped, lines kept). For the tool
// tips of item models.
QString shown(const QString& text);

} // namespace PlainToolTips
