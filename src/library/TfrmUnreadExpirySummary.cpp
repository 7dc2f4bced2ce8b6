#include "library/TfrmUnreadExpirySummary.h"

#include <QApplication>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/GridScheme.h"
#include "core/TAdvGridExt.h"
#include "core/data/DataMod.h"
#include "library/UnreadLists.h"
#include "platform/MessageBox.h"

TfrmUnreadExpirySummary* frmUnreadExpirySummary = nullptr;

TfrmUnreadExpirySummary::TfrmUnreadExpirySummary(QWidget* parent)
    : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmUnreadExpirySummary"));
    setWindowTitle(QStringLiteral("Expiry of all users"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(900, 627);

    auto* layout = new QVBoxLayout(contentArea());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QWidget(contentArea());
    top->setObjectName(QStringLiteral("Panel1"));
    top->setFixedHeight(37);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(4, 2, 4, 2);
    CloseMe = new QToolButton(top);
    CloseMe->setObjectName(QStringLiteral("CloseMe"));
    CloseMe->setText(QStringLiteral("Close"));
    CloseMe->setToolTip(QStringLiteral("Exit (bye!)"));
    topLayout->addWidget(CloseMe);
    topLayout->addStretch(1);
    layout->addWidget(top);

    grExpiry = new TAdvGridExt(contentArea());
    grExpiry->setObjectName(QStringLiteral("grExpiry"));
    grExpiry->setSortingEnabled(false);
    grExpiry->SetColumns({QStringLiteral("User"), QStringLiteral("Full key"), QStringLiteral("Title"),
                          QStringLiteral("Shelf date")},
                         {158, 132, 482, 87});
    layout->addWidget(grExpiry, 1);

    ProgressBar1 = new QProgressBar(contentArea());
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setFixedHeight(17);
    ProgressBar1->setTextVisible(false);
    layout->addWidget(ProgressBar1);

    connect(CloseMe, &QToolButton::clicked, this, &QDialog::accept);
}

TfrmUnreadExpirySummary::~TfrmUnreadExpirySummary()
{
    if (frmUnreadExpirySummary == this)
        frmUnreadExpirySummary = nullptr;
}

void TfrmUnreadExpirySummary::FormShow()
{
    TfrmJBase::FormShow();
    FillAll();
}

void TfrmUnreadExpirySummary::FillAll()
{
    grExpiry->ClearRows();
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setValue(0);
    try {
        const UnreadLists::Summary summary = UnreadLists::ExpirySummary(
            [this](int done, int total) {
                ProgressBar1->setRange(0, total);
                ProgressBar1->setValue(done);
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            },
            [this](const QString&) { MessageBox::error(this, QStringLiteral("Error reading J_Proc_V4")); });
        for (const UnreadLists::SummaryRow& row : summary.rows)
            grExpiry->AddRow({row.user, row.document.fullKey, row.document.title, row.document.shelf.left(10)});
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("Error reading J_USER_V4")));
    }
    JCommon::ApplyGridColours(grExpiry, false);
}
