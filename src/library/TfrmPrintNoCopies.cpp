/*
 * Asks for a number of copies in a modal dialog, or answers from a queue in test mode. Ask either
 * takes the next queued answer or reuses the global instance, creating it when there is none. It
 * then resets the spin box to 1, runs the dialog modally and returns the spin box value. The test
 * state is one function-local static that every call shares.
 */
#include "library/TfrmPrintNoCopies.h"

#include "core/ModalWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Ask creates this when it is null and keeps it, so later calls reuse the same dialog.
TfrmPrintNoCopies* frmPrintNoCopies = nullptr;

namespace {
struct TestState
{
    bool on = false;
    QList<int> answers;
};

// The static is built on first use.
TestState& test()
{
    static TestState s;
    return s;
}
} // namespace

TfrmPrintNoCopies::TfrmPrintNoCopies(QWidget* parent)
    : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmPrintNoCopies"));
    setWindowTitle(QStringLiteral("Number of copies to print"));
    auto* layout = new QVBoxLayout(contentArea());
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Number of copies:"), contentArea()));
    seNoOfCopies = new QSpinBox(contentArea());
    seNoOfCopies->setObjectName(QStringLiteral("seNoOfCopies"));
    // This range bounds what Ask can return when the dialog is shown.
    seNoOfCopies->setRange(1, 50);
    row->addWidget(seNoOfCopies);
    auto* ok = new QPushButton(QStringLiteral("OK"), contentArea());
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    row->addWidget(ok);
    layout->addLayout(row);
    auto* note = new QLabel(QStringLiteral("Please take note:\n"
                                           "When pressing the print icon on the print preview,\n"
                                           "it will print the first page only.\n"
                                           "After closing the print preview, it will print the rest."),
                            contentArea());
    note->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(note);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

int TfrmPrintNoCopies::Ask()
{
    TestState& t = test();
    // With an empty queue the answer is 1: after setTestMode(true) and setNextAnswer(3), Ask
    // returns 3, then 1.
    if (t.on)
        return t.answers.isEmpty() ? 1 : t.answers.takeFirst();
    if (!frmPrintNoCopies)
        frmPrintNoCopies = new TfrmPrintNoCopies;
    TfrmPrintNoCopies& dialog = *frmPrintNoCopies;
    // The reset to 1 keeps the previous answer from carrying into this one.
    dialog.seNoOfCopies->setValue(1);
    ModalWindow::Run(dialog);
    // The value is read however the dialog was closed.
    return dialog.seNoOfCopies->value();
}

void TfrmPrintNoCopies::setTestMode(bool on)
{
    // Replacing the whole state also drops any answers still queued.
    test() = TestState();
    test().on = on;
}

void TfrmPrintNoCopies::setNextAnswer(int copies)
{
    test().answers.append(copies);
}
