#pragma once

#include <QDateEdit>

// A date picker, "yyyy/MM/dd" with a calendar to drop down, that takes a date
// typed with or without its slashes wherever the user clicked into it: a click
// selects the part of the date under it, so that typed digits replace that
// part, and a slash typed just after a part was completed (the field has
// already moved on to the next part) is passed over. A field that gets the
// focus otherwise (its window opening, the tab key) has its first part
// selected, so that typing a whole date works there too.
class DateField : public QDateEdit
{
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // True while a whole part is selected because typed digits completed the
    // part before it.
    bool m_movedOn = false;
};
