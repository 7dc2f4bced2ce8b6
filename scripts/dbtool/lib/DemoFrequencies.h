#pragma once

class TJUVAQuery;

// Re-reading reminders as the frequency editor writes them: JSMITH has daily,
// weekly, monthly and yearly ones so that each kind is due in any week, one
// concerning MBROWN and one still undefined; MBROWN has a daily and a yearly.
void seedFrequencies(TJUVAQuery& q);
