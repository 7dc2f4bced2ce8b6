#pragma once

#include <QApplication>

// The program's application object. Its notify is the last guard of the
// rule that no error reaches Qt's event loop: handlers catch DatabaseError
// and show it themselves; anything that still escapes an event handler
// (a DatabaseError, another exception, anything thrown) is written to the
// standard error and shown in an error box, and the program goes on.
class JuvaApplication : public QApplication
{
    Q_OBJECT
public:
    JuvaApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The text shown for an error that escaped its handler.
    static QString EscapedErrorMessage(const QString& detail);

private:
    void reportEscaped(const QString& detail);

    bool m_reporting = false;
};
