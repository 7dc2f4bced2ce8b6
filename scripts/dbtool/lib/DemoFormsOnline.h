#pragma once

class QDir;
class TJUVAQuery;

// Online forms in circulation: "Corrective Action" waits for JSMITH (ADMIN
// answered first, MBROWN follows) and repeats itself; "Control of Records" was
// answered by all three. The company header of archived forms goes into DATA.
void seedFormsOnline(TJUVAQuery& q, const QDir& dir);
