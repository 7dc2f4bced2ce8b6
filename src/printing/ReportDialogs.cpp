/*
 * Shows a report's dialog with ModalWindow::Run, or in test mode shows it without a loop of its
 * own and lets the oldest queued answer act on it, rejecting it if the answer leaves it open.
 */
#include "printing/ReportDialogs.h"

#include "core/ModalWindow.h"

#include <QDialog>
#include <QList>

namespace ReportDialogs {

namespace {
struct TestState
{
    bool on = false;
    QList<std::function<void(QDialog&)>> answers;
};

TestState& test()
{
    static TestState s;
    return s;
}
} // namespace

int ShowModal(QDialog& dialog)
{
    TestState& t = test();
    if (!t.on)
        return ModalWindow::Run(dialog);
    // Rejected is preset so an answer that merely hides the dialog still reads as cancelled.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    if (!t.answers.isEmpty())
        t.answers.takeFirst()(dialog);
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result();
}

void setTestMode(bool on)
{
    // Resetting the whole state also drops answers queued by an earlier test.
    test() = TestState();
    test().on = on;
}

void setNextAnswer(const std::function<void(QDialog&)>& answer)
{
    test().answers.append(answer);
}

} // namespace ReportDialogs
