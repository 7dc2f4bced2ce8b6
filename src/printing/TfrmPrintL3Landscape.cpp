/*
 * Creates the A4 landscape Level3PrintForm, tied to this file's page counter and printed flag,
 * which start at zero and false.
 */
#include "printing/TfrmPrintL3Landscape.h"

TfrmPrintL3Landscape* frmPrintL3Landscape = nullptr;
int PrintL3LandscapePageCount = 0;
bool PrintL3LandscapePrinted = false;

TfrmPrintL3Landscape::TfrmPrintL3Landscape()
    : Level3PrintForm(Form::Landscape, PrintL3LandscapePageCount, PrintL3LandscapePrinted, QStringLiteral("frmPrintL3Landscape"))
{
}
