#pragma once

class TJUVAQuery;

// The Team desk's calendar frame, opening on today's entries of the user who
// looks at it. JSMITH has a daily reminder to look at the Team desk (so each
// day of his calendar holds its entry once opened) and two entries of his own:
// a call back today from the Service Desk's script and tomorrow's audit
// preparation from the Team desk.
void seedTeamDeskCalendar(TJUVAQuery& q);
