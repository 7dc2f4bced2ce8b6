#pragma once

#include <QDialog>

// Base of every window: minimise and maximise buttons. The user's minimise of
// any window minimises the whole application, and bringing any one of those
// windows back brings back the others with it (core/MinimiseTogether).
class TfrmJSuperBase : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmJSuperBase(QWidget* parent = nullptr);

    // Minimises this window alone (the program does it, not the user).
    void MinimizeOwnWindow();
    // Minimises window alone, whatever window it is: it stays minimised when
    // the application is brought back, until the program brings it back.
    static void MinimizeAlone(QWidget& window);
    // Whether window is minimised alone.
    static bool MinimizedAlone(const QWidget& window);
};
