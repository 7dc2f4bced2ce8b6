#pragma once

class QColor;
class QKeyEvent;
class QTextEdit;

// What the editors of change requests and online forms do with typed text:
// typed characters take the change colour, and a web or mail address becomes a
// link when it is ended by Tab, Enter or Space.
namespace TypedText {

// Called before a key press reaches editor: a printable character takes colour
// (its background stays); one typed right after a link is not part of it. An
// address-ending key first makes the web ("http://", "https://", "ftp://",
// "www.") or mail address that ends just before the caret a link to itself
// (mail addresses "mailto:", "www." addresses "http://"); text already linked
// stays as it is.
void KeyPress(QTextEdit* editor, const QKeyEvent* key, const QColor& colour);

// The colour typed characters take: J_PARM ChgCol2.
QColor ChangeColour();

} // namespace TypedText
