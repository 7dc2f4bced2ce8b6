#pragma once

#include <QDialog>
#include <QTextDocument>

class QCheckBox;
class QLineEdit;
class QRadioButton;

// The viewer's modeless find dialog: the text, the direction, match case and
// whole word. Its Find Next button emits findNext.
class Level3FindDialog : public QDialog
{
    Q_OBJECT
public:
    explicit Level3FindDialog(QWidget* parent);

    QString FindText() const;
    QTextDocument::FindFlags Options() const;

    QLineEdit* edFindText;
    QCheckBox* cbMatchCase;
    QCheckBox* cbWholeWord;
    QRadioButton* rbUp;
    QRadioButton* rbDown;

signals:
    void findNext();
};
