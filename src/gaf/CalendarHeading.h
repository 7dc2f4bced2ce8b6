#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The heading row of a calendar view: "<<", the heading text and ">>", each
// button with its hint. A double click on the row is passed on.
class CalendarHeading : public QWidget
{
    Q_OBJECT
public:
    CalendarHeading(QWidget* parent, const QString& previousHint, const QString& nextHint);

    void setText(const QString& text);
    QString text() const;

    QPushButton* Previous;
    QLabel* Heading;
    QPushButton* Next;

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
