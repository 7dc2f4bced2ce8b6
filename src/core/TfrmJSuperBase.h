#pragma once

#include <QDialog>

// Base of every window: minimising any window minimises the whole
// application, and bringing any one of those windows back brings back the
// others with it.
class TfrmJSuperBase : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmJSuperBase(QWidget* parent = nullptr);

    // Minimises this window alone (the program does it, not the user).
    void MinimizeOwnWindow();
    // Minimises window alone, whatever window it is.
    static void MinimizeAlone(QWidget& window);

protected:
    void changeEvent(QEvent* event) override;
};
