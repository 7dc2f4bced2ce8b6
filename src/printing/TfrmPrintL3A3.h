#pragma once

#include "printing/Level3PrintForm.h"

// The print form of documents printed A3 portrait, used for the orientation code "3".
class TfrmPrintL3A3 : public Level3PrintForm
{
    Q_OBJECT
public:
    TfrmPrintL3A3();
};

extern TfrmPrintL3A3* frmPrintL3A3;
// The form's page counter and printed flag, shared with its callers.
extern int PrintL3A3PageCount;
extern bool PrintL3A3Printed;
