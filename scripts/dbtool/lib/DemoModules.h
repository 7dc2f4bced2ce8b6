#pragma once

class QDir;
class TJUVAQuery;

// The suite's modules switched on (M_MODULE_V4) with rows a user meets: an
// open event item and a booked course for JSMITH (the dashboard's event and
// training rows), a compulsory course with a weekly reminder (the counter's
// course warnings), and the company's logo for the main window's centre
// (branding, the logo in the FLOW folder, which is the default badge folder).
void seedModules(TJUVAQuery& q, const QDir& dir);
