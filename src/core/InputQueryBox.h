#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// The box that asks for one line of text: the prompt, an edit holding the
// value (all of it selected, at most maxLength characters, 0 for no limit) and
// the buttons OK and Cancel, laid out in dialog units of its font.
class InputQueryBox : public QDialog
{
    Q_OBJECT
public:
    InputQueryBox(const QString& caption, const QString& prompt, const QString& value, int maxLength,
                  QWidget* parent = nullptr);

    QString text() const;
    QLineEdit* edit() const { return m_edit; }

private:
    QLabel* m_prompt;
    QLineEdit* m_edit;
};
