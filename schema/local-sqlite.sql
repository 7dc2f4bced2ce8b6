-- The remote user's local database (one SQLite file per user): copies of
-- documents and GAFs read from the central database, refreshed when the central
-- revision is newer. Built by the program itself from this file. PRAGMA
-- user_version holds the version of this layout, LITE_CENTRAL the central
-- database the copies come from. Tables that the central schema has too keep
-- its columns in its order (J_PROC_V4 its first 37). LITE_ tables are local only.

-- Pictures of a locally kept document.
CREATE TABLE "J_PROC_DHTML_PICS_V4" (
    "FullKey" VARCHAR(20) COLLATE NOCASE,
    "PictureName" VARCHAR(50) COLLATE NOCASE,
    "DHTMLPicture" BLOB
);

-- Document copies: the central columns up to ShowHTMLInWORD.
CREATE TABLE "J_PROC_V4" (
    "PrcKey" VARCHAR(9) COLLATE NOCASE,
    "RefNo" INTEGER,
    "ISO" VARCHAR(20) COLLATE NOCASE,
    "EffDate" TEXT COLLATE NOCASE,
    "RevDate" TEXT COLLATE NOCASE,
    "RevNo" INTEGER,
    "PrepBy" VARCHAR(20) COLLATE NOCASE,
    "AppBy" VARCHAR(20) COLLATE NOCASE,
    "Hdr1" VARCHAR(100) COLLATE NOCASE,
    "Hdr2" VARCHAR(100) COLLATE NOCASE,
    "Title" VARCHAR(100) COLLATE NOCASE,
    "TheFileData" BLOB,
    "Deleted" VARCHAR(1) COLLATE NOCASE,
    "Div" VARCHAR(3) COLLATE NOCASE,
    "Dep" VARCHAR(3) COLLATE NOCASE,
    "Wfl" VARCHAR(3) COLLATE NOCASE,
    "FullKey" VARCHAR(20) COLLATE NOCASE,
    "ReadOnly" VARCHAR(1) COLLATE NOCASE,
    "Shelf" TEXT COLLATE NOCASE,
    "ShelfStat" INTEGER,
    "RemoteVer" INTEGER,
    "USESELECT" VARCHAR(1) COLLATE NOCASE,
    "TheFileType" VARCHAR(10) COLLATE NOCASE,
    "CONVERTSTATUS" VARCHAR(10) COLLATE NOCASE,
    "ExcelSheets" INTEGER,
    "ExcelDisplay" VARCHAR(1) COLLATE NOCASE,
    "KEYWORDS" VARCHAR(10) COLLATE NOCASE,
    "RightMargin" VARCHAR(1) COLLATE NOCASE,
    "LeftMargin" VARCHAR(1) COLLATE NOCASE,
    "BottomMargin" VARCHAR(1) COLLATE NOCASE,
    "TopMargin" VARCHAR(1) COLLATE NOCASE,
    "HeaderDistance" VARCHAR(1) COLLATE NOCASE,
    "FooterDistance" VARCHAR(1) COLLATE NOCASE,
    "Orientation" VARCHAR(1) COLLATE NOCASE,
    "PaperSize" VARCHAR(1) COLLATE NOCASE,
    "prn_UseProcSettings" VARCHAR(1) COLLATE NOCASE,
    "ShowHTMLInWORD" VARCHAR(1) COLLATE NOCASE
);
CREATE UNIQUE INDEX "JPROC" ON "J_PROC_V4" ("PrcKey", "RefNo");
CREATE INDEX "FullKey" ON "J_PROC_V4" ("FullKey");

-- GAF object copies, as the central table.
CREATE TABLE "J_FLDATA_V4" (
    "FlwKey" VARCHAR(30) COLLATE NOCASE,
    "X" INTEGER,
    "Y" INTEGER,
    "X2" INTEGER,
    "Y2" INTEGER,
    "TheType" INTEGER,
    "Flag" VARCHAR(1) COLLATE NOCASE,
    "LnkKey" VARCHAR(248) COLLATE NOCASE,
    "TextData" VARCHAR(250) COLLATE NOCASE,
    "Shadow" INTEGER,
    "Fill" INTEGER,
    "ThreeD" INTEGER,
    "Title" VARCHAR(60) COLLATE NOCASE,
    "FCol" INTEGER,
    "FSize" INTEGER,
    "FName" VARCHAR(48) COLLATE NOCASE,
    "FBold" VARCHAR(1) COLLATE NOCASE,
    "FItalic" VARCHAR(1) COLLATE NOCASE,
    "FUnderline" VARCHAR(1) COLLATE NOCASE,
    "FStrike" VARCHAR(1) COLLATE NOCASE,
    "SecLvl" INTEGER,
    "PURGEARRAY" VARCHAR(1) COLLATE NOCASE,
    "TEXTDATA2" TEXT COLLATE NOCASE
);
CREATE INDEX "IX_J_FLDATA_V4_FlwKey" ON "J_FLDATA_V4" ("FlwKey");

-- GAF header copies, as the central table.
CREATE TABLE "J_FLOW_V4" (
    "FlwKey" VARCHAR(30) COLLATE NOCASE,
    "TheImage" VARCHAR(148) COLLATE NOCASE,
    "EffDate" TEXT COLLATE NOCASE,
    "PrepBy" VARCHAR(20) COLLATE NOCASE,
    "AppBy" VARCHAR(20) COLLATE NOCASE,
    "NoObj" INTEGER,
    "Title" VARCHAR(100) COLLATE NOCASE,
    "Div" VARCHAR(3) COLLATE NOCASE,
    "Dep" VARCHAR(3) COLLATE NOCASE,
    "Wfl" VARCHAR(3) COLLATE NOCASE,
    "GafAnimate" VARCHAR(1) COLLATE NOCASE,
    "RevNo" INTEGER,
    "RevDate" TEXT COLLATE NOCASE,
    "RemoteVer" INTEGER,
    "LibUser" VARCHAR(16) COLLATE NOCASE,
    "PubPriv" VARCHAR(3) COLLATE NOCASE,
    "LinNo" INTEGER,
    "AdjustResolution" VARCHAR(1) COLLATE NOCASE
);
CREATE UNIQUE INDEX "JFLOW" ON "J_FLOW_V4" ("FlwKey");

-- The central database whose copies this file keeps (driver, server, port and
-- database joined by blanks).
CREATE TABLE "LITE_CENTRAL" (
    "CentralDatabase" TEXT
);
