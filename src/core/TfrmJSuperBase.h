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
};
