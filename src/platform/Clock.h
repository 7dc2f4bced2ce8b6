#pragma once

#include <QDate>
#include <QDateTime>

// The program's source of the current date and time; tests fix it.
class Clock
{
public:
    static QDateTime now();
    static QDate today();
    static void setFixed(const QDateTime& moment); // an invalid moment returns to the system clock
};
