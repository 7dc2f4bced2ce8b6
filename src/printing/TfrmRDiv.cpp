/*
 * Runs a division picker for reports. FormShow lists the divisions the user's rights allow. A
 * click records the division's name and looks up its abbreviation. OK then returns either that
 * pick or the all-divisions marker, and cancelling clears the OK flag.
 */
#include "printing/TfrmRDiv.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/CurrentUser.h"
#include "core/data/DataMod.h"
#include "platform/MessageBox.h"
#include "printing/Reports.h"

TfrmRDiv* frmRDiv = nullptr;

TfrmRDiv::TfrmRDiv(QWidget* parent) : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmRDiv"));
    setWindowTitle(QStringLiteral("Select Division"));
    // Removes the title bar's close button, so the dialog is left through OK or Cancel.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
    lbDivision = new QListWidget(contentArea());
    lbDivision->setObjectName(QStringLiteral("lbDivision"));
    cbAllDivisions = new QCheckBox(QStringLiteral("All Divisions"), contentArea());
    cbAllDivisions->setObjectName(QStringLiteral("cbAllDivisions"));
    auto* ok = new QPushButton(QStringLiteral("OK"), contentArea());
    ok->setObjectName(QStringLiteral("btnOK"));
    // OK is the default button, so Enter confirms.
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), contentArea());
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cbAllDivisions);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(contentArea());
    layout->addWidget(new QLabel(QStringLiteral("Division"), contentArea()));
    layout->addWidget(lbDivision);
    layout->addLayout(buttons);
    connect(lbDivision, &QListWidget::itemClicked, this, [this] { DivisionClick(); });
    connect(ok, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::rejected, this, [this] { m_ok = false; });
}

TfrmRDiv::~TfrmRDiv()
{
    if (frmRDiv == this)
        frmRDiv = nullptr;
}

void TfrmRDiv::FormShow()
{
    TfrmJBase::FormShow();
    m_ok = false;
    m_chosen = false;
    // The name and abbreviation start as a single space until a division is clicked or all
    // divisions are chosen.
    m_abbr = QStringLiteral(" ");
    m_name = QStringLiteral(" ");
    cbAllDivisions->setChecked(false);
    lbDivision->clear();
    try {
        // Rights are read on query 3, which leaves query 1 free for the division list below.
        const Reports::Rights rights = Reports::Rights::Load(DataWrapper->Query(3), CurrentUserID, CurrentSecLvl);
        TJUVAQuery& q = DataWrapper->Query(1);
        q.CloseQuery();
        // The '*C*' division is never listed. The others appear only if the user's rights allow
        // their abbreviation.
        q.SetSQLText(QStringLiteral("SELECT Division, Abbr FROM J_DIV WHERE (Abbr <> '*C*') ORDER BY Abbr"));
        q.PrepareSQL();
        q.Execute();
        while (q.Fetch())
            if (rights.MayShowDivision(q.GetFieldString(2)))
                lbDivision->addItem(q.GetFieldString(1));
        q.CloseQuery();
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("Error obtaining divisions")));
    }
}

void TfrmRDiv::DivisionClick()
{
    QListWidgetItem* item = lbDivision->currentItem();
    if (!item)
        return;
    m_name = item->text();
    m_chosen = true;
    try {
        TJUVAQuery& q = DataWrapper->Query(1);
        q.CloseQuery();
        q.SetSQLText(QStringLiteral("SELECT Abbr FROM J_DIV WHERE Division = ?"));
        q.PrepareSQL();
        q.SetParamString(1, m_name);
        q.Execute();
        // A name with no row in J_DIV still counts as chosen, with an empty abbreviation.
        m_abbr = q.Fetch() ? q.GetFieldString(1) : QString();
        q.CloseQuery();
    } catch (const DatabaseError& e) {
        // A failed lookup leaves nothing chosen, so OK asks for a division again.
        m_chosen = false;
        MessageBox::error(this, e.describe(QStringLiteral("Error obtaining the division")));
    }
}

void TfrmRDiv::OkClick()
{
    // The all-divisions box overrides any clicked division: the abbreviation becomes
    // Reports::AllDivisions and the name a single space.
    if (cbAllDivisions->isChecked()) {
        m_abbr = Reports::AllDivisions;
        m_name = QStringLiteral(" ");
    } else if (!m_chosen) {
        MessageBox::warning(this, ChooseMessage);
        return;
    }
    m_ok = true;
    accept();
}
