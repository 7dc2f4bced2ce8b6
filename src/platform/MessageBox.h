#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

// The one way the program shows a message box. Tests queue answers with
// setNextAnswer() and switch on test mode, so that no modal window ever blocks;
// every box shown (or answered from the queue) is recorded for inspection.
class MessageBox
{
public:
    enum Button { NoButton = 0, Ok = 0x1, Cancel = 0x2, Yes = 0x4, No = 0x8 };
    enum Buttons { OkOnly, YesNo, OkCancel };
    enum Kind { Error, Warning, Information, Confirmation };

    struct Shown
    {
        Kind kind;
        QString title;
        QString text;
        Button answer;
        // The window the box was shown over.
        QPointer<QWidget> parent;
    };

    static Button error(QWidget* parent, const QString& text, Buttons buttons = OkOnly);
    static Button warning(QWidget* parent, const QString& text, Buttons buttons = OkOnly);
    static Button information(QWidget* parent, const QString& text, Buttons buttons = OkOnly);
    static Button confirmation(QWidget* parent, const QString& text, Buttons buttons = YesNo);
    static Button show(QWidget* parent, Kind kind, const QString& title, const QString& text, Buttons buttons);

    // Caption used when a box has none of its own (the program's title).
    static void setDefaultTitle(const QString& title);
    // A box is at least as wide as its caption in bold and this room for the
    // title bar's icon and buttons, so that the caption shows whole.
    static constexpr int TitleBarRoom = 120;

    // Test hooks. In test mode a box is never shown: the next queued answer is
    // taken, or else the box's safe answer (No, Cancel, or OK when it has only OK).
    static void setTestMode(bool on);
    static void setNextAnswer(Button answer);
    static QList<Shown> takeShown();
    static QString lastText();

private:
    static Button answerInTestMode(Buttons buttons);
};
