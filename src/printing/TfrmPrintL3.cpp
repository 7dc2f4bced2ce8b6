/*
 * Creates the A4 portrait Level3PrintForm, tied to this file's page counter and printed flag.
 */
#include "printing/TfrmPrintL3.h"

TfrmPrintL3* frmPrintL3 = nullptr;
int PrintL3PageCount = 0;
bool PrintL3Printed = false;

TfrmPrintL3::TfrmPrintL3()
    : Level3PrintForm(Form::Portrait, PrintL3PageCount, PrintL3Printed, QStringLiteral("frmPrintL3"))
{
}
