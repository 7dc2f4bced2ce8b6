#pragma once

#include "core/TfrmJBase.h"

class QCheckBox;
class QListWidget;

// "Select Division": one division of the user's, or all of them. Each showing
// starts without a choice.
class TfrmRDiv : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmRDiv(QWidget* parent = nullptr);
    ~TfrmRDiv() override;

    QListWidget* lbDivision;
    QCheckBox* cbAllDivisions;

    bool OkFlag() const { return m_ok; }
    // The abbreviation chosen, or "[All]".
    QString Abbr() const { return m_abbr; }
    QString DivisionName() const { return m_name; }

    static inline const QString ChooseMessage = QStringLiteral("Please select a Division or click the 'All' option");

protected:
    void FormShow() override;

private:
    void DivisionClick();
    void OkClick();

    bool m_ok = false;
    bool m_chosen = false;
    QString m_abbr;
    QString m_name;
};

extern TfrmRDiv* frmRDiv;
