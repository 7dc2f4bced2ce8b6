/*
 * Builds the network or stand-alone dialog: two radio buttons, a disabled sync check box and an OK
 * button. Every showing resets the choice to Stand Alone with sync unticked. ChosenIniName then
 * maps the choice to JUVA.INI for Network and to JUVASYNC.INI otherwise.
 */
#include "app/TfrmWhichINI.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmWhichINI::TfrmWhichINI(QWidget* parent)
    : TfrmJBase(parent)
    , m_network(new QRadioButton(QStringLiteral("Network")))
    , m_standAlone(new QRadioButton(QStringLiteral("Stand Alone")))
    , m_sync(new QCheckBox(QStringLiteral("Sync Stand Alone from Network")))
{
    setObjectName(QStringLiteral("frmWhichINI"));
    setWindowTitle(QStringLiteral("Network vs Stans Alone"));
    m_network->setObjectName(QStringLiteral("rbNetwork"));
    m_standAlone->setObjectName(QStringLiteral("rbStandAlone"));
    m_sync->setObjectName(QStringLiteral("cbSync"));
    // There is no synchronisation of a stand-alone database from the network.
    m_sync->setEnabled(false);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(contentArea());
    layout->addWidget(new QLabel(
        QStringLiteral("JRead established that this workstation can work either from the Network or as Standalone.")));
    layout->addWidget(new QLabel(QStringLiteral("Please select:")));
    layout->addWidget(m_network);
    layout->addWidget(m_standAlone);
    layout->addWidget(m_sync);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

void TfrmWhichINI::showEvent(QShowEvent* event)
{
    TfrmJBase::showEvent(event);
    // Resetting on each show keeps an earlier pick from carrying over. Both radio buttons share
    // one parent, so they are auto-exclusive and checking Stand Alone unchecks Network.
    m_standAlone->setChecked(true);
    m_sync->setChecked(false);
}

QString TfrmWhichINI::ChosenIniName() const
{
    // Anything but Network, even with no button checked, gives JUVASYNC.INI.
    return m_network->isChecked() ? QStringLiteral("JUVA.INI") : QStringLiteral("JUVASYNC.INI");
}
