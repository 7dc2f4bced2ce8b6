/*
 * Creates the A3 Level3PrintForm, tied to this file's page counter and printed flag.
 */
#include "printing/TfrmPrintL3A3.h"

TfrmPrintL3A3* frmPrintL3A3 = nullptr;
int PrintL3A3PageCount = 0;
bool PrintL3A3Printed = false;

TfrmPrintL3A3::TfrmPrintL3A3()
    : Level3PrintForm(Form::A3, PrintL3A3PageCount, PrintL3A3Printed, QStringLiteral("frmPrintL3A3"))
{
}
