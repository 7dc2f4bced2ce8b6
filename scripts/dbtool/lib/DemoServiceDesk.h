#pragma once

class QDir;
class TJUVAQuery;

// The demo's Service Desk (workflow OPS/MNT/SDK): three call-centre scripts
// and a GAF linked from the main menu with the graphical script frame, a script
// picker, the call history and the user set-up icon (FLOWBMP/UserSetup.bmp),
// and earlier results of JSMITH and MBROWN.
void seedServiceDesk(TJUVAQuery& q, const QDir& dir);
