#pragma once

#include "printing/Level3PrintForm.h"

// The print form of documents printed A4 landscape, used for every other orientation code.
class TfrmPrintL3Landscape : public Level3PrintForm
{
    Q_OBJECT
public:
    TfrmPrintL3Landscape();
};

extern TfrmPrintL3Landscape* frmPrintL3Landscape;
// The form's page counter and printed flag, shared with its callers.
extern int PrintL3LandscapePageCount;
extern bool PrintL3LandscapePrinted;
