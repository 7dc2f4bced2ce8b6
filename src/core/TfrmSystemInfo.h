#pragma once

#include <QHash>

#include "core/TVersionInfo.h"
#include "core/TfrmJSuperBase.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QTabWidget;

// Facts about the computer, the INI settings, the window that asked, this
// program's version data and the print switches of the global parameters.
class TfrmSystemInfo : public TfrmJSuperBase
{
    Q_OBJECT
public:
    explicit TfrmSystemInfo(QWidget* parent = nullptr);
    ~TfrmSystemInfo() override;

    // The window whose status bar opened the dialog.
    QString CallerCaption;
    QString CallerName;

    TVersionInfo VersionInfo1;

    // Fills every page; runs whenever the dialog is shown.
    void FormShow();
    // The value shown beside a caption ("Memory Load", "DataPath", "File Version:" ...).
    QString valueOf(const QString& caption) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildPages();
    // A scrolled page of value groups in two columns, the first leftCount on the left.
    QScrollArea* groupPage(const QList<QPair<QString, QStringList>>& groups, int leftCount);
    void fitToPages();
    QLabel* addValue(class QFormLayout* form, const QString& caption);
    void setValue(const QString& caption, const QString& value);

    QTabWidget* m_pages;
    QTabWidget* m_innerPages = nullptr;
    QPlainTextEdit* m_printers = nullptr;
    QPlainTextEdit* m_environment = nullptr;
    QHash<QString, QLabel*> m_values;
    QList<QCheckBox*> m_printSwitches;
};

extern TfrmSystemInfo* frmSystemInfo;

// Shows the dialog modally for the calling window (its caption and name).
void ShowSystemInformation(QWidget* caller);
