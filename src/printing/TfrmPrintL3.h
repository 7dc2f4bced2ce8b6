#pragma once

#include "printing/Level3PrintForm.h"

// The print form of documents printed A4 portrait, used for the orientation code "P".
class TfrmPrintL3 : public Level3PrintForm
{
    Q_OBJECT
public:
    TfrmPrintL3();
};

extern TfrmPrintL3* frmPrintL3;
// The form's page counter and printed flag, shared with its callers.
extern int PrintL3PageCount;
extern bool PrintL3Printed;
