/*
 * Dialog listing the logged-on user's frequency reminders in a five-column grid: hidden reminder
 * number, procedure key, title, type and whether it is defined. SetDocument names the document
 * before the dialog is shown. Showing lists the reminders and, when none is for that document,
 * asks for a type and creates one. Selecting a row records it, and the two buttons either open
 * frmFreqDef on that row or delete its reminder, then relist.
 */
#include "library/TfrmFreq.h"

#include <algorithm>

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "core/ModalWindow.h"
#include "core/data/DataMod.h"
#include "library/FrequencyEditor.h"
#include "library/TfrmFreqDef.h"
#include "library/TfrmFreqType.h"
#include "platform/MessageBox.h"

TfrmFreq* frmFreq = nullptr;

TfrmFreq::TfrmFreq(QWidget* parent)
    : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmFreq"));
    setWindowTitle(QStringLiteral("Frequencies"));
    QWidget* area = contentArea();
    area->setFixedSize(445, 350);

    auto* top = new QWidget(area);
    top->setGeometry(0, 0, 445, 33);
    Exit = new QToolButton(top);
    Exit->setObjectName(QStringLiteral("Exit"));
    Exit->setIcon(QIcon::fromTheme(QStringLiteral("dialog-close")));
    Exit->setToolTip(QStringLiteral("Close Me"));
    Exit->setGeometry(4, 4, 25, 25);
    connect(Exit, &QToolButton::clicked, this, &QDialog::close);

    // Column 0 is hidden, so the loop starts at 1 and widths[0] is unused. The header is hidden
    // and labels at running x offsets stand in for it; the third sits at 110 + 212 + 2 = 324.
    const int widths[] = {0, 110, 212, 60, 27};
    const char* const headings[] = {"Procedure", "Title", "Fequency", "Defined"};
    FreqGrid = new QTableWidget(0, 5, area);
    FreqGrid->setObjectName(QStringLiteral("FreqGrid"));
    FreqGrid->setGeometry(0, 48, 441, 233);
    FreqGrid->horizontalHeader()->hide();
    FreqGrid->verticalHeader()->hide();
    FreqGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FreqGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FreqGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FreqGrid->setColumnHidden(0, true);
    int x = 0;
    for (int c = 1; c < 5; ++c) {
        FreqGrid->setColumnWidth(c, widths[c]);
        auto* label = new QLabel(QLatin1String(headings[c - 1]), area);
        label->move(x + 2, 34);
        x += widths[c];
    }
    // Only the new current row is taken from the signal; it is -1 when no cell is current.
    connect(FreqGrid, &QTableWidget::currentCellChanged, this, [this](int row) { FreqGridSelectCell(row); });

    Button2 = new QPushButton(QStringLiteral("Delete Selected Frequency"), area);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(24, 300, 170, 25);
    Button1 = new QPushButton(QStringLiteral("Define Selected Frequency"), area);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(208, 300, 170, 25);
    connect(Button1, &QPushButton::clicked, this, &TfrmFreq::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmFreq::Button2Click);
}

void TfrmFreq::SetDocument(const QString& fullKey, const QString& title)
{
    m_key = fullKey;
    m_title = title;
}

void TfrmFreq::FormShow()
{
    TfrmJBase::FormShow();
    list(true);
}

void TfrmFreq::list(bool create)
{
    FreqGrid->setRowCount(0);
    // The selection is dropped first, since after the rows are cleared the old index points at
    // nothing.
    m_selectedRow = -1;
    try {
        QList<FrequencyEditor::Reminder> reminders = FrequencyEditor::UserReminders();
        const bool listed = std::any_of(reminders.begin(), reminders.end(),
                                        [this](const FrequencyEditor::Reminder& r) { return r.refNo == m_key; });
        // An empty key means no document was set, so nothing is created. The new reminder is
        // appended here with defined "N" rather than read back.
        if (create && !listed && !m_key.isEmpty()) {
            if (!frmFreqType)
                frmFreqType = new TfrmFreqType;
            const QString type = frmFreqType->Ask();
            const int freqNo = FrequencyEditor::CreateReminder(m_key, m_title, type);
            reminders.append({freqNo, m_key, m_title, type, QStringLiteral("N")});
        }
        for (const FrequencyEditor::Reminder& r : reminders) {
            const int row = FreqGrid->rowCount();
            FreqGrid->insertRow(row);
            const QString cells[] = {QString::number(r.freqNo), r.refNo, r.title, r.type, r.defined};
            for (int c = 0; c < 5; ++c)
                FreqGrid->setItem(row, c, new QTableWidgetItem(cells[c]));
        }
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.message());
    }
    // After each listing no row is current, so both buttons do nothing until the user picks a row.
    FreqGrid->setCurrentCell(-1, -1);
    m_selectedRow = -1;
}

void TfrmFreq::FreqGridSelectCell(int row)
{
    m_selectedRow = row;
}

void TfrmFreq::Button1Click()
{
    if (m_selectedRow < 0 || m_selectedRow >= FreqGrid->rowCount())
        return;
    if (!frmFreqDef)
        frmFreqDef = new TfrmFreqDef;
    // When BringBackRunning answers true, the definition dialog is neither refilled nor run again.
    if (ModalWindow::BringBackRunning(*frmFreqDef))
        return;
    QLabel* labels[] = {frmFreqDef->LabelFreqNo, frmFreqDef->LabelProc, frmFreqDef->LabelTitle,
                        frmFreqDef->LabelFreqType};
    // The first four grid cells go to the labels in column order: number, procedure key, title,
    // type. frmFreqDef reads its number and type from these labels.
    for (int c = 0; c < 4; ++c)
        labels[c]->setText(FreqGrid->item(m_selectedRow, c)->text());
    ModalWindow::Run(*frmFreqDef);
    // Relisting picks up the Defined value the dialog may have changed.
    list(true);
}

void TfrmFreq::Button2Click()
{
    if (m_selectedRow < 0 || m_selectedRow >= FreqGrid->rowCount())
        return;
    if (MessageBox::confirmation(this, QStringLiteral("You are about to delete this frequency.  Are you sure?"))
        != MessageBox::Yes)
        return;
    try {
        // Column 0 holds the reminder number as text, so it is turned back into the id to delete.
        FrequencyEditor::DeleteReminder(FreqGrid->item(m_selectedRow, 0)->text().toInt());
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.message());
        return;
    }
    // Passing false keeps the relisting from at once creating a new reminder for the document
    // whose reminder was just deleted.
    list(false);
    MessageBox::information(this, QStringLiteral("Frequency Deleted."));
}
