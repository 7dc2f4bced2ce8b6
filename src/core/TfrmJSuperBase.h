#pragma once

#include <QDialog>

// Base of every window: minimising any window minimises the whole application.
class TfrmJSuperBase : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmJSuperBase(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
};
