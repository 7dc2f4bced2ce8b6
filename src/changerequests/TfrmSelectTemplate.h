#pragma once

#include "core/TfrmJSuperBase.h"

class TAdvGridExt;
class QPushButton;

// "Select Template": the documents marked as templates; the chosen one's key
// is the result.
class TfrmSelectTemplate : public TfrmJSuperBase
{
    Q_OBJECT
public:
    explicit TfrmSelectTemplate(QWidget* parent = nullptr);
    ~TfrmSelectTemplate() override;

    // Shows the picker modally under caption; the chosen template's key, or ""
    // when the user cancelled (or there is no template).
    QString Choose(const QString& caption);
    // The templates (FullKey, Title) in key order; fills the grid and makes the
    // first the chosen one.
    void FormActivate();

    QString TemplateKey;
    TAdvGridExt* Grid;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};

extern TfrmSelectTemplate* frmSelectTemplate;
