#pragma once

#include "core/TfrmJBase.h"

class QCheckBox;
class QRadioButton;

// The network or stand-alone choice, offered when JUVASYNC.INI lies in the
// start folder: "Network" works from JUVA.INI, "Stand Alone" from JUVASYNC.INI
// (the same layout, naming the local database).
class TfrmWhichINI : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmWhichINI(QWidget* parent = nullptr);

    // The INI file name the choice stands for.
    QString ChosenIniName() const;

    QRadioButton* rbNetwork() const { return m_network; }
    QRadioButton* rbStandAlone() const { return m_standAlone; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QRadioButton* m_network;
    QRadioButton* m_standAlone;
    QCheckBox* m_sync;
};
