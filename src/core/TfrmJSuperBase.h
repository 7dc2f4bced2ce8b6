#pragma once

#include <QDialog>

// Base of every window: minimising any window minimises the whole application.
class TfrmJSuperBase : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmJSuperBase(QWidget* parent = nullptr);

    // Minimises this window alone (the program does it, not the user).
    void MinimizeOwnWindow();

protected:
    void changeEvent(QEvent* event) override;

private:
    bool m_minimizingSelf = false;
};
