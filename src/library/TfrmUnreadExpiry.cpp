#include "library/TfrmUnreadExpiry.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/CurrentUser.h"
#include "core/GridScheme.h"
#include "core/PendingWork.h"
#include "core/TAdvGridExt.h"
#include "core/data/DataMod.h"
#include "library/Level3Document.h"
#include "library/TfrmUnread.h"
#include "platform/MessageBox.h"

TfrmUnreadExpiry* frmUnreadExpiry = nullptr;

TfrmUnreadExpiry::TfrmUnreadExpiry(QWidget* parent)
    : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmUnreadExpiry"));
    setWindowTitle(QStringLiteral("Expiry"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(802, 627);

    // Heading, list and the way back from the top down; the list takes the
    // height the others leave.
    QWidget* area = contentArea();
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(26, 12, 8, 12);
    auto* heading = new QLabel(QStringLiteral("Expired Documents"), area);
    heading->setObjectName(QStringLiteral("Heading"));
    heading->setStyleSheet(QStringLiteral("font: bold 24px; color: maroon;"));
    layout->addWidget(heading);

    grExpiry = new TAdvGridExt(area);
    grExpiry->setObjectName(QStringLiteral("grExpiry"));
    grExpiry->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grExpiry->setSortingEnabled(false);
    grExpiry->setSelectionBehavior(QAbstractItemView::SelectRows);
    grExpiry->SetColumns({QStringLiteral("Full key"), QStringLiteral("Title"), QStringLiteral("Shelf date")},
                         {155, 107, 319});
    layout->addWidget(grExpiry, 1);

    Label6 = new QLabel(QStringLiteral("Back to change control"), area);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setStyleSheet(QStringLiteral("font: bold 19px; color: maroon;"));
    Label6->setCursor(Qt::PointingHandCursor);
    Label6->installEventFilter(this);
    layout->addWidget(Label6, 0, Qt::AlignLeft);

    Panel2 = new QWidget(area);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(768, 8, 25, 25);
    Panel2->setToolTip(QStringLiteral("Close"));
    Panel2->installEventFilter(this);

    connect(grExpiry, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { grDASClick(index.row()); });
}

TfrmUnreadExpiry::~TfrmUnreadExpiry()
{
    if (frmUnreadExpiry == this)
        frmUnreadExpiry = nullptr;
}

void TfrmUnreadExpiry::FormShow()
{
    TfrmJBase::FormShow();
    LoadList();
}

bool TfrmUnreadExpiry::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == Label6 || watched == Panel2) && event->type() == QEvent::MouseButtonRelease) {
        accept();
        return true;
    }
    return TfrmJBase::eventFilter(watched, event);
}

void TfrmUnreadExpiry::LoadList()
{
    ExpiredDocCount = 0;
    grExpiry->ClearRows();
    m_rows.clear();
    try {
        m_rows = UnreadLists::ExpiredRows(CurrentUserID);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("Error reading J_Proc_V4")));
    }
    ExpiredDocCount = int(m_rows.size());
    for (const UnreadLists::ExpiryRow& row : m_rows)
        grExpiry->AddRow({row.fullKey, row.title, row.shelf.left(10)});
    RemainingCount = int(m_rows.size());
    JCommon::ApplyGridColours(grExpiry, false);
}

void TfrmUnreadExpiry::grDASClick(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    const UnreadLists::ExpiryRow listed = m_rows.at(row);
    CurrentDocKey = listed.fullKey;
    if (listed.fullKey.isEmpty())
        return;
    Level3TitleRemark.clear();
    bool redirected = false;
    try {
        redirected = TfrmUnread::OpenListedDocument(this, listed.fullKey);
    } catch (const DatabaseError&) {
        LoadList();
        return;
    }
    if (!redirected)
        --RemainingCount;
    // Opening the document is the acknowledgement; a redirected document's
    // unread row goes with it.
    try {
        UnreadLists::Acknowledge(CurrentUserID, listed, redirected);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("Error updating J_USER_EXPIRY")));
    }
    LoadList();
}
