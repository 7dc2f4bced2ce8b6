/*
 * Defines the program-wide Level-3 viewer state declared in the header, with each value starting
 * empty, zero or false.
 */
#include "library/Level3Document.h"

TLevel3Document Level3Document;

QString CurrentDocKey;
QString Level3TitleRemark;

bool RequestedToday = false;
int MaxImage = 0;
int MaxLink = 0;
int MaxFlow = 0;
int MaxOle = 0;
bool Level3PrintAllowed = false;
QString Level3ReturnKey;
bool Level3LinkFollowed = false;
int CurrentDocPageCount = 0;
bool GafFromRequestLink = false;
QString ImageName;
