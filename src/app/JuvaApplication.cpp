/*
 * Installs start-up hooks in the constructor and wraps every event delivery in notify. Any
 * exception that escapes is turned into a line on standard error and, unless an error box is
 * already open, an error box.
 */
#include "app/JuvaApplication.h"

#include <QScopeGuard>

#include <cstdio>
#include <exception>

#include "core/data/DataMod.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/PlainLabels.h"

JuvaApplication::JuvaApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    FileDialog::guardQtFileViews();
    PlainLabels::install(*this);
}

bool JuvaApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DatabaseError& e) {
        reportEscaped(e.message());
    } catch (const std::exception& e) {
        reportEscaped(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        reportEscaped(QString());
    }
    // An event whose handler threw counts as not handled.
    return false;
}

QString JuvaApplication::EscapedErrorMessage(const QString& detail)
{
    const QString head = QStringLiteral("The action could not be completed because of an unexpected error.");
    // E.g. detail "disk full" gives the head, a blank line, then "disk full"; an empty detail
    // gives the head alone.
    return detail.isEmpty() ? head : head + QStringLiteral("\n\n") + detail;
}

void JuvaApplication::reportEscaped(const QString& detail)
{
    const QString text = EscapedErrorMessage(detail);
    // Written to standard error first, also when no box follows.
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
    // An error that escapes again while its box is open (a paint event that
    // keeps failing) is only written down, so boxes never pile up.
    if (m_reporting)
        return;
    m_reporting = true;
    // The guard clears the flag whenever this function leaves, also when the box itself throws.
    const auto done = qScopeGuard([this] { m_reporting = false; });
    MessageBox::error(nullptr, text);
}
