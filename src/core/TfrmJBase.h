#pragma once

#include "core/TfrmJSuperBase.h"

class QLabel;
class QStatusBar;
class QVBoxLayout;

// Base of the system's windows: the content area, and a status bar showing
// the logged-on user (panel 1), the security level (panel 2) and messages of the
// window (panel 3).
class TfrmJBase : public TfrmJSuperBase
{
    Q_OBJECT
public:
    explicit TfrmJBase(QWidget* parent = nullptr);

    QWidget* contentArea() const { return m_content; }
    QStatusBar* BaseStatusBar() const { return m_statusBar; }
    // The text of panel 1, 2 or 3.
    QString statusPanelText(int panel) const;
    void setStatusPanelText(int panel, const QString& text);

protected:
    // Fills panels 1 and 2 from the logged-on user.
    virtual void FormShow();
    // A click or double click on the status bar: the System Information dialog
    // for this window.
    virtual void BaseStatusBarDblClick();
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_content;
    QStatusBar* m_statusBar;
    QLabel* m_panels[3];
};
