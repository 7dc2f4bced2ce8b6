#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The question before a redirected document is opened: open it (OK), raise a
// change request for it instead (DAS Request), or do nothing (Cancel).
class TfrmDASRedirectQuestion : public QDialog
{
    Q_OBJECT
public:
    enum Answer { Cancel, Open, DasRequest };

    // dasRequestAvailable: whether a change request can be raised from here.
    TfrmDASRedirectQuestion(const QString& path, bool dasRequestAvailable, QWidget* parent = nullptr);

    Answer answer() const { return m_answer; }

    // Shows the question modally and answers the user's choice.
    static Answer ask(const QString& path, bool dasRequestAvailable, QWidget* parent = nullptr);

private:
    void choose(Answer answer);

    Answer m_answer = Cancel;
    QLabel* m_label;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_dasRequest;
};
