#pragma once

class QApplication;

// Qt takes a label text that looks like HTML (Qt::mightBeRichText) for rich
// text, and then loads every picture and style sheet it names by file name,
// outside the file gate. The texts the program's labels show come from data
// (names, titles, paths, typed words), and so do the texts of the boxes Qt
// builds inside its own dialogs ("File not found", "already exists", "is not
// writable" quote the typed name), the message boxes and the tool tips (Qt
// shows those in labels too). The program has no label of its own that needs
// markup: every label, whoever made it, shows its text as the text it is.
namespace PlainLabels {

// From now on, every label is plain text before Qt lays out or shows its
// text, whatever is asked of it first.
void install(QApplication& app);

} // namespace PlainLabels
