#pragma once

#include <QDateEdit>

// A date picker, "yyyy/MM/dd" with a calendar to drop down, that takes a date
// typed with or without its slashes wherever the user clicked into it: a click
// selects the part of the date under it, so that typed digits replace that
// part, and a slash typed just after a part was completed (the field has
// already moved on to the next part) is passed over.
class DateField : public QDateEdit
{
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // True while a whole part is selected because typed digits completed the
    // part before it.
    bool m_movedOn = false;
};
