-- Database schema for SQLite 3: the embedded database, also used for the database type ACCESS.
-- Text columns compare without regard to case, as on the server engines.
-- Dates and date-times are stored as text "yyyy-MM-dd HH:mm:ss".
-- Tables in alphabetical order. The same tables and columns, in the same order, in every
-- engine's schema. Where rows are read whole by position the column order is part of the
-- layout. New keys are the current maximum plus one. The primary and unique keys make two
-- clients that take the same number collide instead of writing duplicates.

-- Change history of GAFs, kept by the administration program. Read whole, by position:
-- user (1), date (2), revision (7) and details (8) must keep their places.
-- Columns 3 to 6 are not read by this program. Their layout is our own choice.
CREATE TABLE "J_AUD_GAF" (
    "TheUserID" VARCHAR(20) COLLATE NOCASE,
    "Datum" TEXT COLLATE NOCASE,
    "FlwKey" VARCHAR(30) COLLATE NOCASE,
    "TheType" INTEGER,
    "TheTime" VARCHAR(10) COLLATE NOCASE,
    "AudGAF_ID" INTEGER NOT NULL,
    "RevNo" INTEGER,
    "Details" TEXT COLLATE NOCASE,
    CONSTRAINT "PK_J_AUD_GAF" PRIMARY KEY ("AudGAF_ID")
);
CREATE INDEX "IX_J_AUD_GAF_FlwKey" ON "J_AUD_GAF" ("FlwKey");

-- Document history kept by the administration program (amendments have TheType 3).
-- The access-trail report sorts by columns 1 and 2 (user, date). TheTime and the key are our own choice.
CREATE TABLE "J_AUD_V4" (
    "TheUserID" VARCHAR(20) COLLATE NOCASE,
    "Datum" TEXT COLLATE NOCASE,
    "Ref" VARCHAR(20) COLLATE NOCASE,
    "TheType" INTEGER,
    "TheTime" VARCHAR(10) COLLATE NOCASE,
    "Aud_ID" INTEGER NOT NULL,
    "RevNo" INTEGER,
    "Details" TEXT COLLATE NOCASE,
    CONSTRAINT "PK_J_AUD_V4" PRIMARY KEY ("Aud_ID")
);
CREATE INDEX "IX_J_AUD_V4_Ref" ON "J_AUD_V4" ("Ref");
CREATE INDEX "IX_J_AUD_V4_Datum" ON "J_AUD_V4" ("Datum");

-- Change committees and their descriptions (maintained by the administration program).
CREATE TABLE "J_COMM" (
    "Comm" VARCHAR(20) COLLATE NOCASE NOT NULL,
    "Descr" VARCHAR(100) COLLATE NOCASE,
    CONSTRAINT "PK_J_COMM" PRIMARY KEY ("Comm")
);

-- Comment history of a change request across the committees of its chain:
-- one row per approval or rejection. Read whole, same column order as J_DASCHK_V4.
CREATE TABLE "J_DASCHKLNK_V4" (
    "ReqNo" INTEGER,
    "COMM" VARCHAR(20) COLLATE NOCASE,
    "TheUserID" VARCHAR(20) COLLATE NOCASE,
    "Appr" INTEGER,
    "TheComment" VARCHAR(255) COLLATE NOCASE,
    "Datum" TEXT COLLATE NOCASE,
    "Status" INTEGER,
    "SupChk" VARCHAR(1) COLLATE NOCASE
);
CREATE INDEX "IX_J_DASCHKLNK_V4_ReqNo" ON "J_DASCHKLNK_V4" ("ReqNo", "COMM");

-- One committee member's vote on one change request (Appr 0/1/2, Status 0/1/3).
-- Inserted without a column list: exactly these eight columns, in this order.
CREATE TABLE "J_DASCHK_V4" (
    "ReqNo" INTEGER,
    "Comm" VARCHAR(20) COLLATE NOCASE,
    "TheUserID" VARCHAR(20) COLLATE NOCASE,
    "Appr" INTEGER,
    "TheComment" VARCHAR(255) COLLATE NOCASE,
    "Datum" TEXT COLLATE NOCASE,
    "Status" INTEGER,
    "SupChk" VARCHAR(1) COLLATE NOCASE
);
CREATE INDEX "IX_J_DASCHK_V4_ReqNo" ON "J_DASCHK_V4" ("ReqNo");
CREATE INDEX "IX_J_DASCHK_V4_User" ON "J_DASCHK_V4" ("TheUserID", "Status");

-- Which committee handles changes at a level of the structure. Wider levels carry a
-- single blank in the columns below them, Div '[N]' is the committee for new documents.
-- Read whole: Comm must stay column 5.
CREATE TABLE "J_DASCOM" (
    "Div" VARCHAR(3) COLLATE NOCASE,
    "Dep" VARCHAR(3) COLLATE NOCASE,
    "Wfl" VARCHAR(3) COLLATE NOCASE,
    "FullKey" VARCHAR(20) COLLATE NOCASE,
    "Comm" VARCHAR(20) COLLATE NOCASE
);
CREATE INDEX "IX_J_DASCOM_Level" ON "J_DASCOM" ("Div", "Dep", "Wfl", "FullKey");

-- Pictures of change-request drafts that another module wrote as HTML (read only).
CREATE TABLE "J_DasDraft_DHTML_PICS_V4" (
    "TheUserid" VARCHAR(20) COLLATE NOCASE NOT NULL,
    "FullKey" VARCHAR(20) COLLATE NOCASE NOT NULL,
    "SeqNo" INTEGER NOT NULL,
    "PICTURENAME" VARCHAR(100) COLLATE NOCASE NOT NULL,
    "DHTMLPicture" BLOB,
    CONSTRAINT "PK_J_DasDraft_DHTML_PICS_V4" PRIMARY KEY ("TheUserid", "FullKey", "SeqNo", "PICTURENAME")
);

-- A user's saved drafts of change requests. Read whole, by position.
-- SeqNo is the next number among the owner's drafts of the same key.
CREATE TABLE "J_DasDraft_V4" (
    "TheUserID" VARCHAR(20) COLLATE NOCASE NOT NULL,
    "FullKey" VARCHAR(20) COLLATE NOCASE NOT NULL,
    "SeqNo" INTEGER NOT NULL,
    "Datum" TEXT COLLATE NOCASE,
    "ChgType" INTEGER,
    "Title" VARCHAR(100) COLLATE NOCASE,
    "Reason" VARCHAR(30) COLLATE NOCASE,
    "TheComment" VARCHAR(255) COLLATE NOCASE,
    "TheFileData" BLOB,
    "FromJIW" INTEGER,
    "TheFileType" VARCHAR(10) COLLATE NOCASE,
    "FromReqNo" INTEGER,
    CONSTRAINT "PK_J_DasDraft_V4" PRIMARY KEY ("TheUserID", "FullKey", "SeqNo")
);

-- Committee chain: LComm takes a request over once Comm has approved it.
-- Read whole: Comm is column 1, LComm column 2.
CREATE TABLE "J_DASlnk" (
    "Comm" VARCHAR(20) COLLATE NOCASE,
    "LComm" VARCHAR(20) COLLATE NOCASE
);
CREATE INDEX "IX_J_DASlnk_Comm" ON "J_DASlnk" ("Comm");

-- Change requests. The request number comes from the counter J_PARM.DasNum.
-- Inserted with all 22 columns and read whole, so the order is fixed.
CREATE TABLE "J_DAS_V4" (
    "ReqNo" INTEGER NOT NULL,
    "TheUserID" VARCHAR(20) COLLATE NOCASE,
    "Datum" TEXT COLLATE NOCASE,
    "ChgType" INTEGER,
    "FullKey" VARCHAR(20) COLLATE NOCASE,
    "Title" VARCHAR(100) COLLATE NOCASE,
    "Comm" VARCHAR(20) COLLATE NOCASE,
    "Reason" VARCHAR(30) COLLATE NOCASE,
    "TheComment" VARCHAR(255) COLLATE NOCASE,
    "Status" INTEGER,
    "Div" VARCHAR(3) COLLATE NOCASE,
    "Dep" VARCHAR(3) COLLATE NOCASE,
    "Wfl" VARCHAR(3) COLLATE NOCASE,
    "TheFileData" BLOB,
    "ShelfDate" TEXT COLLATE NOCASE,
    "FromJIW" INTEGER,
    "IsDel" VARCHAR(1) COLLATE NOCASE,
    "Notified" INTEGER DEFAULT 0,
    "OrigComm" VARCHAR(20) COLLATE NOCASE,
    "FlagDuplicate" VARCHAR(10) COLLATE NOCASE,
    "TheFileType" VARCHAR(10) COLLATE NOCASE,
    "FromReqNo" INTEGER,
    CONSTRAINT "PK_J_DAS_V4" PRIMARY KEY ("ReqNo")
);
CREATE INDEX "IX_J_DAS_V4_FullKey" ON "J_DAS_V4" ("FullKey");
CREATE INDEX "IX_J_DAS_V4_User" ON "J_DAS_V4" ("TheUserID", "Status");

-- Departments of a division. Read whole by the report filters: Abbr is column 2,
-- Department column 3. Abbreviations and names are unique within the division.
CREATE TABLE "J_DEPT" (
    "Div" VARCHAR(3) COLLATE NOCASE NOT NULL,
    "Abbr" VARCHAR(3) COLLATE NOCASE NOT NULL,
    "Department" VARCHAR(100) COLLATE NOCASE NOT NULL,
    "SecLvl" INTEGER,
    "SeqNo" INTEGER,
    CONSTRAINT "PK_J_DEPT" PRIMARY KEY ("Div", "Abbr"),
    CONSTRAINT "UQ_J_DEPT_Name" UNIQUE ("Div", "Department")
);

-- Divisions. Read whole by the report filters: Abbr is column 1, Division column 2.
-- ShelfLife switches the shelf-life review on for the division's documents.
CREATE TABLE "J_DIV" (
    "Abbr" VARCHAR(3) COLLATE NOCASE NOT NULL,
    "Division" VARCHAR(100) COLLATE NOCASE NOT NULL,
    "ShelfLife" VARCHAR(1) COLLATE NOCASE,
    CONSTRAINT "PK_J_DIV" PRIMARY KEY ("Abbr"),
    CONSTRAINT "UQ_J_DIV_Division" UNIQUE ("Division")
);

-- Scratch rows of the change-request report, shared by all users and emptied by every
-- run of the suite's other clients, which insert by position: the column order is fixed.
-- This program keeps its own rows in J_DREP1_V4_RUN.
CREATE TABLE "J_DREP1_V4" (
    "Status" VARCHAR(20) COLLATE NOCASE,
    "ReqNo" VARCHAR(20) COLLATE NOCASE,
    "TheUserid" VARCHAR(20) COLLATE NOCASE,
    "Datum" TEXT COLLATE NOCASE,
    "Reason" VARCHAR(30) COLLATE NOCASE,
    "TheComment" VARCHAR(255) COLLATE NOCASE,
    "DocDetails" VARCHAR(255) COLLATE NOCASE
);

-- This program's scratch rows of the change-request report: the columns of J_DREP1_V4,
-- then the run's RunID (a UUID) and RunStarted (the database's clock when the row was
-- written). Each run writes, reads and deletes only its own rows, so that clients
-- running it at once never meet, and removes the rows of runs older than a day (a
-- client that crashed). Databases made without it get it from upgrade-<engine>.sql.
CREATE TABLE "J_DREP1_V4_RUN" (
    "Status" VARCHAR(20) COLLATE NOCASE,
    "ReqNo" VARCHAR(20) COLLATE NOCASE,
    "TheUserid" VARCHAR(20) COLLATE NOCASE,
    "Datum" TEXT COLLATE NOCASE,
    "Reason" VARCHAR(30) COLLATE NOCASE,
    "TheComment" VARCHAR(255) COLLATE NOCASE,
    "DocDetails" VARCHAR(255) COLLATE NOCASE,
    "RunID" VARCHAR(38) COLLATE NOCASE,
    "RunStarted" TEXT COLLATE NOCASE
);
CREATE INDEX "IX_J_DREP1_V4_RUN_RunID" ON "J_DREP1_V4_RUN" ("RunID");

-- Scratch rows of the review and document-status reports, shared as J_DREP1_V4 (inserted
-- by position). This program keeps its own rows in J_DREP2_RUN.
CREATE TABLE "J_DREP2" (
    "Status" VARCHAR(20) COLLATE NOCASE,
    "FullKey" VARCHAR(20) COLLATE NOCASE,
    "RevNo" INTEGER,
    "EffDate" TEXT COLLATE NOCASE,
    "RevDate" TEXT COLLATE NOCASE,
    "Title" VARCHAR(100) COLLATE NOCASE
);

-- This program's scratch rows of the review and document-status reports: the columns
-- of J_DREP2, then RunID and RunStarted (as J_DREP1_V4_RUN).
CREATE TABLE "J_DREP2_RUN" (
    "Status" VARCHAR(20) COLLATE NOCASE,
    "FullKey" VARCHAR(20) COLLATE NOCASE,
    "RevNo" INTEGER,
    "EffDate" TEXT COLLATE NOCASE,
    "RevDate" TEXT COLLATE NOCASE,
    "Title" VARCHAR(100) COLLATE NOCASE,
    "RunID" VARCHAR(38) COLLATE NOCASE,
    "RunStarted" TEXT COLLATE NOCASE
);
CREATE INDEX "IX_J_DREP2_RUN_RunID" ON "J_DREP2_RUN" ("RunID");

-- Objects placed on a GAF (icons, labels, hot spots, frames). No key of their own.
-- Read whole, by position: the column order is fixed.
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

-- Animated pictures stored for a GAF (maintained by another module).
CREATE TABLE "J_FLOW_GIF" (
    "FlowKey" VARCHAR(30) COLLATE NOCASE NOT NULL,
    "FileName" VARCHAR(255) COLLATE NOCASE NOT NULL,
    "TheFileBLOB" BLOB,
    CONSTRAINT "PK_J_FLOW_GIF" PRIMARY KEY ("FlowKey", "FileName")
);

-- GAF headers, one per workflow GAF or librarian page. Read whole, by position.
CREATE TABLE "J_FLOW_V4" (
    "FlwKey" VARCHAR(30) COLLATE NOCASE NOT NULL,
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
    "AdjustResolution" VARCHAR(1) COLLATE NOCASE,
    CONSTRAINT "PK_J_FLOW_V4" PRIMARY KEY ("FlwKey")
);
CREATE INDEX "IX_J_FLOW_V4_LibUser" ON "J_FLOW_V4" ("LibUser", "LinNo");

-- Weekdays of a daily re-reading reminder, one row per chosen day. Read whole.
CREATE TABLE "J_FREQDAILY" (
    "FreqNo" INTEGER,
    "TheWeekDay" VARCHAR(10) COLLATE NOCASE
);
CREATE INDEX "IX_J_FREQDAILY_FreqNo" ON "J_FREQDAILY" ("FreqNo");

-- Rules of a monthly reminder: week and weekday, last day, first day or day of month
-- (one rule per row, the other rule columns NULL). Read whole, by position.
CREATE TABLE "J_FREQMONTHLY" (
    "FreqNo" INTEGER,
    "WeekNo" INTEGER,
    "TheWeekDay" VARCHAR(10) COLLATE NOCASE,
    "LastDay" VARCHAR(1) COLLATE NOCASE,
    "FirstDay" VARCHAR(1) COLLATE NOCASE,
    "DayOfMonth" INTEGER
);
CREATE INDEX "IX_J_FREQMONTHLY_FreqNo" ON "J_FREQMONTHLY" ("FreqNo");

-- Re-reading reminders of a user for a document or GAF. Read whole, by position.
-- Column 9 is not used by this program. Its name is our own choice.
CREATE TABLE "J_FREQUENCY_V4" (
    "FreqNo" INTEGER NOT NULL,
    "RefNo" VARCHAR(20) COLLATE NOCASE,
    "Title" VARCHAR(100) COLLATE NOCASE,
    "TheUserID" VARCHAR(20) COLLATE NOCASE,
    "Div" VARCHAR(3) COLLATE NOCASE,
    "Dep" VARCHAR(3) COLLATE NOCASE,
    "Wfl" VARCHAR(3) COLLATE NOCASE,
    "FreqType" VARCHAR(10) COLLATE NOCASE,
    "FreqNote" VARCHAR(255) COLLATE NOCASE,
    "FreqDefined" VARCHAR(1) COLLATE NOCASE,
    "EmployeeUserID" VARCHAR(20) COLLATE NOCASE,
    CONSTRAINT "PK_J_FREQUENCY_V4" PRIMARY KEY ("FreqNo")
);
CREATE INDEX "IX_J_FREQUENCY_V4_User" ON "J_FREQUENCY_V4" ("TheUserID");

-- Weekday of a weekly re-reading reminder. Read whole.
CREATE TABLE "J_FREQWEEKLY" (
    "FreqNo" INTEGER,
    "TheWeekDay" VARCHAR(10) COLLATE NOCASE
);
CREATE INDEX "IX_J_FREQWEEKLY_FreqNo" ON "J_FREQWEEKLY" ("FreqNo");

-- Rules of a yearly reminder, one per month used, with an optional every-n-years test.
-- Read whole, by position.
CREATE TABLE "J_FREQYEARLY" (
    "FreqNo" INTEGER,
    "WeekNo" INTEGER,
    "TheWeekDay" VARCHAR(10) COLLATE NOCASE,
    "TheMonth" VARCHAR(10) COLLATE NOCASE,
    "LastDay" VARCHAR(1) COLLATE NOCASE,
    "FirstDay" VARCHAR(1) COLLATE NOCASE,
    "DayOfMonth" INTEGER,
    "UseYears" VARCHAR(1) COLLATE NOCASE,
    "YearInterval" INTEGER,
    "StartYear" INTEGER
);
CREATE INDEX "IX_J_FREQYEARLY_FreqNo" ON "J_FREQYEARLY" ("FreqNo");

-- Images attached to a document, chained by SeqNo (maintained by the administration program).
CREATE TABLE "J_IMB" (
    "ImKey" VARCHAR(20) COLLATE NOCASE,
    "ImName" VARCHAR(100) COLLATE NOCASE,
    "ImFile" VARCHAR(255) COLLATE NOCASE,
    "SeqNo" INTEGER,
    "Title" VARCHAR(100) COLLATE NOCASE
);
CREATE INDEX "IX_J_IMB_ImKey" ON "J_IMB" ("ImKey", "SeqNo");

-- Unread documents: one row per document (RefNo holds the FullKey) and reader.
-- Notified turns 1 once the unread timer has announced the row.
CREATE TABLE "J_LATEST_V4" (
    "RefNo" VARCHAR(20) COLLATE NOCASE NOT NULL,
    "Datum" TEXT COLLATE NOCASE,
    "Title" VARCHAR(100) COLLATE NOCASE,
    "ReadUsr" VARCHAR(20) COLLATE NOCASE NOT NULL,
    "Notified" INTEGER DEFAULT 0,
    "Revno" INTEGER,
    CONSTRAINT "UQ_J_LATEST_V4_Reader" UNIQUE ("ReadUsr", "RefNo")
);
-- The unread report reads the rows in reader and date order.
CREATE INDEX "IX_J_LATEST_V4_ReadDate" ON "J_LATEST_V4" ("ReadUsr", "Datum", "RefNo");

-- Librarian projects and sub-projects (written by the librarian program).
-- ParentID is empty for a main project.
CREATE TABLE "J_LBR_PROJECTS" (
    "ProjectID" VARCHAR(16) COLLATE NOCASE NOT NULL,
    "ProjectName" VARCHAR(100) COLLATE NOCASE,
    "ProjectOwner" VARCHAR(20) COLLATE NOCASE,
    "ProjectSponsor" VARCHAR(20) COLLATE NOCASE,
    "ProjectManager" VARCHAR(100) COLLATE NOCASE,
    "Description" TEXT COLLATE NOCASE,
    "ProjectTeam" TEXT COLLATE NOCASE,
    "ProjectCreateDate" TEXT COLLATE NOCASE,
    "CreatedByUser" VARCHAR(20) COLLATE NOCASE,
    "ProjectReadOnly" VARCHAR(1) COLLATE NOCASE,
    "ProjectClosed" VARCHAR(1) COLLATE NOCASE,
    "ParentID" VARCHAR(16) COLLATE NOCASE,
    "UnSpecified" VARCHAR(10) COLLATE NOCASE,
    "Classification" VARCHAR(50) COLLATE NOCASE,
    CONSTRAINT "PK_J_LBR_PROJECTS" PRIMARY KEY ("ProjectID")
);
CREATE INDEX "IX_J_LBR_PROJECTS_Parent" ON "J_LBR_PROJECTS" ("ParentID");

-- Project classifications of the librarian. Read whole, the text is column 1.
-- The description column is our own choice.
CREATE TABLE "J_LBR_PROJECT_CLASS" (
    "Classification" VARCHAR(50) COLLATE NOCASE NOT NULL,
    "Description" VARCHAR(255) COLLATE NOCASE,
    CONSTRAINT "PK_J_LBR_PROJECT_CLASS" PRIMARY KEY ("Classification")
);

-- Links of a document to another document (PrcOrFlow 'N') or to a GAF ('Y').
CREATE TABLE "J_LINK_V4" (
    "LnkKey" VARCHAR(20) COLLATE NOCASE,
    "LnkName" VARCHAR(100) COLLATE NOCASE,
    "LnkProc" VARCHAR(30) COLLATE NOCASE,
    "LnkDB" VARCHAR(10) COLLATE NOCASE,
    "PrcOrFlow" VARCHAR(1) COLLATE NOCASE,
    "Title" VARCHAR(100) COLLATE NOCASE
);
CREATE INDEX "IX_J_LINK_V4_LnkKey" ON "J_LINK_V4" ("LnkKey");
CREATE INDEX "IX_J_LINK_V4_LnkProc" ON "J_LINK_V4" ("LnkProc");

-- Outside files and programs attached to a document. Read whole, by position:
-- path (3), arguments (4) and kind (6, 1 = program) keep their places.
CREATE TABLE "J_OLE_V4" (
    "LnkKey" VARCHAR(20) COLLATE NOCASE,
    "LnkName" VARCHAR(100) COLLATE NOCASE,
    "OLEPath" VARCHAR(255) COLLATE NOCASE,
    "OLEParams" VARCHAR(255) COLLATE NOCASE,
    "Title" VARCHAR(100) COLLATE NOCASE,
    "OLEType" INTEGER
);
CREATE INDEX "IX_J_OLE_V4_LnkKey" ON "J_OLE_V4" ("LnkKey");

-- The one row of global parameters: feature switches, colours, print headers, security
-- thresholds, e-mail settings and the change-request counter DASNum.
-- Loaded by one SELECT in this exact column order.
CREATE TABLE "J_PARM" (
    "Company" VARCHAR(100) COLLATE NOCASE,
    "JuvaAdmin" VARCHAR(50) COLLATE NOCASE,
    "Ext" VARCHAR(20) COLLATE NOCASE,
    "Hdr1" VARCHAR(100) COLLATE NOCASE,
    "Hdr2" VARCHAR(100) COLLATE NOCASE,
    "PrSecLvl" VARCHAR(10) COLLATE NOCASE,
    "AutoRev" VARCHAR(1) COLLATE NOCASE,
    "TrackAmend" VARCHAR(1) COLLATE NOCASE,
    "ShowRead" VARCHAR(1) COLLATE NOCASE,
    "PrintCover" VARCHAR(1) COLLATE NOCASE,
    "DBVer" INTEGER,
    "LogonFlow" VARCHAR(1) COLLATE NOCASE,
    "LogFlowKey" VARCHAR(30) COLLATE NOCASE,
    "AutoSave" VARCHAR(1) COLLATE NOCASE,
    "ASinterval" INTEGER,
    "WantCol" VARCHAR(1) COLLATE NOCASE,
    "ChgCol" INTEGER,
    "AutoClean" VARCHAR(1) COLLATE NOCASE,
    "MailHost" VARCHAR(100) COLLATE NOCASE,
    "JAimage" VARCHAR(255) COLLATE NOCASE,
    "DASNum" INTEGER,
    "LeftMargin" INTEGER,
    "RightMargin" INTEGER,
    "TopMargin" INTEGER,
    "BottomMargin" INTEGER,
    "Shelf" VARCHAR(1) COLLATE NOCASE,
    "ShelfNum" INTEGER,
    "ShelfAutoMan" VARCHAR(1) COLLATE NOCASE,
    "ChgCol2" INTEGER,
    "WantArch" VARCHAR(1) COLLATE NOCASE,
    "EmailSecLvl" INTEGER,
    "MailPort" INTEGER,
    "ReturnEmail" VARCHAR(100) COLLATE NOCASE,
    "TimeOn" VARCHAR(1) COLLATE NOCASE,
    "TimeProc" INTEGER,
    "AutoLogon" VARCHAR(1) COLLATE NOCASE,
    "AutoRevGAF" VARCHAR(1) COLLATE NOCASE,
    "AutoRevImage" VARCHAR(1) COLLATE NOCASE,
    "ChgCol3" INTEGER,
    "HeadRem" VARCHAR(1) COLLATE NOCASE,
    "Freq" VARCHAR(1) COLLATE NOCASE,
    "ShelfMonth" INTEGER,
    "SysCurrency" VARCHAR(10) COLLATE NOCASE,
    "SEQ_BATCH1" INTEGER,
    "SEQ_BATCH2" INTEGER,
    "SEQ_BATCH3" INTEGER,
    "SEQ_BATCH4" INTEGER,
    "Notify" VARCHAR(100) COLLATE NOCASE,
    "SpecDir" VARCHAR(255) COLLATE NOCASE,
    "ColBlue" INTEGER,
    "ColRed" INTEGER,
    "ColOrange" INTEGER,
    "ColGreen" INTEGER,
    "BatchID" INTEGER,
    "CertificateNumber" INTEGER,
    "OICADD" VARCHAR(1) COLLATE NOCASE,
    "UseEmail" VARCHAR(1) COLLATE NOCASE,
    "ViewAddendum" VARCHAR(1) COLLATE NOCASE,
    "PrevCorr" VARCHAR(100) COLLATE NOCASE,
    "KirvoSecurityBox" VARCHAR(1) COLLATE NOCASE,
    "KirvoShowCheckSum" VARCHAR(1) COLLATE NOCASE,
    "TrainNotifyPeriod" INTEGER,
    "AuditRecords" INTEGER,
    "Librarian_DIV" VARCHAR(3) COLLATE NOCASE,
    "Librarian_Image" VARCHAR(255) COLLATE NOCASE,
    "RUNLIBRARIAN" VARCHAR(1) COLLATE NOCASE,
    "PRINT_TITLE" VARCHAR(1) COLLATE NOCASE,
    "PRINT_REVNO" VARCHAR(1) COLLATE NOCASE,
    "PRINT_HDR1" VARCHAR(1) COLLATE NOCASE,
    "PRINT_HDR2" VARCHAR(1) COLLATE NOCASE,
    "PRINT_EFFDATE" VARCHAR(1) COLLATE NOCASE,
    "PRINT_REVDATE" VARCHAR(1) COLLATE NOCASE,
    "PRINT_PREPBY" VARCHAR(1) COLLATE NOCASE,
    "PRINT_APPBY" VARCHAR(1) COLLATE NOCASE,
    "PRINT_FULLKEY" VARCHAR(1) COLLATE NOCASE,
    "LibrarianColDistance" INTEGER,
    "LibrarianPlacement" VARCHAR(20) COLLATE NOCASE,
    "LibrarianHeight" INTEGER,
    "LibrarianItemSize" INTEGER,
    "LibrarianColHeightDistance" INTEGER,
    "LibrarianItemBold" VARCHAR(1) COLLATE NOCASE,
    "LibrarianItemItalic" VARCHAR(1) COLLATE NOCASE,
    "LibrarianItemUnderline" VARCHAR(1) COLLATE NOCASE,
    "LibrarianItemStrike" VARCHAR(1) COLLATE NOCASE,
    "ActivateUserPublic" VARCHAR(1) COLLATE NOCASE,
    "ActivateUserPrivate" VARCHAR(1) COLLATE NOCASE,
    "ActivateProject" VARCHAR(1) COLLATE NOCASE,
    "prn_RightMargin" VARCHAR(10) COLLATE NOCASE,
    "prn_LeftMargin" VARCHAR(10) COLLATE NOCASE,
    "prn_BottomMargin" VARCHAR(10) COLLATE NOCASE,
    "prn_TopMargin" VARCHAR(10) COLLATE NOCASE,
    "prn_HeaderDistance" VARCHAR(10) COLLATE NOCASE,
    "prn_FooterDistance" VARCHAR(10) COLLATE NOCASE,
    "prn_Orientation" VARCHAR(10) COLLATE NOCASE,
    "prn_PaperSize" VARCHAR(10) COLLATE NOCASE,
    "DASStopSameDay" VARCHAR(1) COLLATE NOCASE,
    "LibIndexColDistance" INTEGER,
    "LibIndexPlacement" VARCHAR(20) COLLATE NOCASE,
    "LibIndexHeight" INTEGER,
    "LibIndexItemSize" INTEGER,
    "LibIndexColHeightDistance" INTEGER,
    "LibIndexItemBold" VARCHAR(1) COLLATE NOCASE,
    "LibIndexItemItalic" VARCHAR(1) COLLATE NOCASE,
    "LibIndexItemUnderline" VARCHAR(1) COLLATE NOCASE,
    "LibIndexItemStrike" VARCHAR(1) COLLATE NOCASE,
    "prn_RightMarginLAND" VARCHAR(10) COLLATE NOCASE,
    "prn_LeftMarginLAND" VARCHAR(10) COLLATE NOCASE,
    "prn_BottomMarginLAND" VARCHAR(10) COLLATE NOCASE,
    "prn_TopMarginLAND" VARCHAR(10) COLLATE NOCASE,
    "prn_HeaderDistanceLAND" VARCHAR(10) COLLATE NOCASE,
    "prn_FooterDistanceLAND" VARCHAR(10) COLLATE NOCASE,
    "ProjectFlowBMP" VARCHAR(255) COLLATE NOCASE,
    "CompanyLogo" VARCHAR(255) COLLATE NOCASE,
    "PRINT_LOGO" VARCHAR(1) COLLATE NOCASE,
    "ShelfLifeDivDep" VARCHAR(1) COLLATE NOCASE,
    "AllowMacroPrint" VARCHAR(1) COLLATE NOCASE,
    "DasLvl" INTEGER,
    "PromptPrint" VARCHAR(1) COLLATE NOCASE,
    "SysInfoForUsers" VARCHAR(1) COLLATE NOCASE,
    "GAFMinutes" INTEGER,
    "GRIDCOLORSCHEME" INTEGER,
    "GAF800x600" INTEGER,
    "GAFRES" VARCHAR(1) COLLATE NOCASE,
    "MQXNumber" INTEGER,
    "CCRecruitNoOfCompanies" INTEGER,
    "SaveNewShelfLife" VARCHAR(10) COLLATE NOCASE,
    "ShowGAFHints" VARCHAR(1) COLLATE NOCASE,
    "ShowEMPartsOnReport" VARCHAR(1) COLLATE NOCASE,
    "AdjustGAFResolution" VARCHAR(10) COLLATE NOCASE,
    "SenderEmail" VARCHAR(100) COLLATE NOCASE,
    "SMTPPassword" VARCHAR(100) COLLATE NOCASE,
    "EMAPPNAME" VARCHAR(100) COLLATE NOCASE,
    "TRNAPPNAME" VARCHAR(100) COLLATE NOCASE,
    "EMVIEWALL" VARCHAR(1) COLLATE NOCASE,
    "LOGOSIZE" VARCHAR(10) COLLATE NOCASE,
    "repCondensed" VARCHAR(1) COLLATE NOCASE,
    "forceHomePage" VARCHAR(1) COLLATE NOCASE,
    "PRINT_DATEPRINTED" VARCHAR(1) COLLATE NOCASE,
    "SecureMailOnly" VARCHAR(1) COLLATE NOCASE,
    "MailSSL" VARCHAR(1) COLLATE NOCASE,
    "DasRejectToDraft" VARCHAR(1) COLLATE NOCASE,
    "SynonymnPrevAction" VARCHAR(100) COLLATE NOCASE,
    "SynonymnPrevActionTaken" VARCHAR(100) COLLATE NOCASE,
    "UseJEmailService" VARCHAR(1) COLLATE NOCASE,
    "NearMissSynonymn" VARCHAR(100) COLLATE NOCASE,
    "IgnoreNearMissInves12" VARCHAR(1) COLLATE NOCASE,
    "AlertOIC" VARCHAR(1) COLLATE NOCASE
);

-- One row per controlled copy sent to a printer. Inserted without a column list.
CREATE TABLE "J_PROC_CONTROL" (
    "ControlID" INTEGER NOT NULL,
    "FullKey" VARCHAR(20) COLLATE NOCASE,
    "TheUserID" VARCHAR(20) COLLATE NOCASE,
    "ControlDate" TEXT COLLATE NOCASE,
    "ControlCopyNumber" INTEGER,
    CONSTRAINT "PK_J_PROC_CONTROL" PRIMARY KEY ("ControlID")
);
CREATE INDEX "IX_J_PROC_CONTROL_Date" ON "J_PROC_CONTROL" ("ControlDate");

-- Pictures of a document. Exists only in a remote user's local database.
CREATE TABLE "J_PROC_DHTML_PICS_V4" (
    "FullKey" VARCHAR(20) COLLATE NOCASE,
    "PictureName" VARCHAR(50) COLLATE NOCASE,
    "DHTMLPicture" BLOB
);
CREATE INDEX "IX_J_PROC_DHTML_PICS_V4_FullKey" ON "J_PROC_DHTML_PICS_V4" ("FullKey");

-- Forms Online circulations (Status 0 prepared, 1 circulating, 2 completed).
-- Read whole, by position.
CREATE TABLE "J_PROC_FORMS" (
    "FORMS_ID" INTEGER NOT NULL,
    "FullKey" VARCHAR(20) COLLATE NOCASE,
    "Status" INTEGER,
    "ArchiveFilePath" VARCHAR(255) COLLATE NOCASE,
    "DateStarted" TEXT COLLATE NOCASE,
    "TheFileBLOB" BLOB,
    "Description" VARCHAR(255) COLLATE NOCASE,
    "AutoReset" VARCHAR(1) COLLATE NOCASE,
    CONSTRAINT "PK_J_PROC_FORMS" PRIMARY KEY ("FORMS_ID")
);
CREATE INDEX "IX_J_PROC_FORMS_FullKey" ON "J_PROC_FORMS" ("FullKey", "Status");

-- Participants of a circulation in their order (Seq), with their answers.
-- Read whole, by position.
CREATE TABLE "J_PROC_FORMS_USERS" (
    "FORMS_USERS_ID" INTEGER NOT NULL,
    "FORMS_ID" INTEGER,
    "TheUserId" VARCHAR(20) COLLATE NOCASE,
    "Seq" INTEGER,
    "Status" INTEGER,
    "Comments" TEXT COLLATE NOCASE,
    "CommentDate" TEXT COLLATE NOCASE,
    CONSTRAINT "PK_J_PROC_FORMS_USERS" PRIMARY KEY ("FORMS_USERS_ID")
);
CREATE INDEX "IX_J_PROC_FORMS_USERS_Form" ON "J_PROC_FORMS_USERS" ("FORMS_ID", "Seq");
CREATE INDEX "IX_J_PROC_FORMS_USERS_User" ON "J_PROC_FORMS_USERS" ("TheUserId", "Status");

-- Procedure documents: the stored file with its revision data. Read whole, by position,
-- so the order of the columns is fixed. Positions 42 to 45 hold the PDF option switch
-- and value and the restricted e-mail switch and address.
CREATE TABLE "J_PROC_V4" (
    "PrcKey" VARCHAR(9) COLLATE NOCASE NOT NULL,
    "RefNo" INTEGER NOT NULL,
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
    "FullKey" VARCHAR(20) COLLATE NOCASE NOT NULL,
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
    "ShowHTMLInWORD" VARCHAR(1) COLLATE NOCASE,
    "NoOfPages" INTEGER,
    "ControlCopy" VARCHAR(1) COLLATE NOCASE,
    "ControlCopyNumber" INTEGER,
    "UseAsTemplate" VARCHAR(1) COLLATE NOCASE,
    "PDFOption" VARCHAR(1) COLLATE NOCASE,
    "PDFOptionValue" INTEGER,
    "EmailRestricted" VARCHAR(1) COLLATE NOCASE,
    "EmailRestrictedTo" VARCHAR(100) COLLATE NOCASE,
    "RedirectOLE" VARCHAR(255) COLLATE NOCASE,
    "DASRedirect" VARCHAR(1) COLLATE NOCASE,
    "InternalKeywords" VARCHAR(255) COLLATE NOCASE,
    "ShelfDateStatic" VARCHAR(1) COLLATE NOCASE,
    CONSTRAINT "PK_J_PROC_V4" PRIMARY KEY ("FullKey"),
    CONSTRAINT "UQ_J_PROC_V4_PrcKey" UNIQUE ("PrcKey", "RefNo")
);
CREATE INDEX "IX_J_PROC_V4_Structure" ON "J_PROC_V4" ("Div", "Dep", "Wfl", "RefNo");
-- The structure tree and listings read and count a workflow's undeleted documents:
-- this index answers both without reading the rows (which hold the document files).
CREATE INDEX "IX_J_PROC_V4_Workflow" ON "J_PROC_V4" ("Div", "Dep", "Wfl", "Deleted", "PrcKey", "RefNo", "FullKey", "Title", "EffDate");
-- The expiry counts and lists find documents by their fixed shelf date without reading the rows.
CREATE INDEX "IX_J_PROC_V4_Expiry" ON "J_PROC_V4" ("ShelfDateStatic", "Shelf", "Div", "Dep", "Wfl", "FullKey", "Title");
-- The review and status reports read their columns from this index, not from the rows.
CREATE INDEX "IX_J_PROC_V4_Report" ON "J_PROC_V4" ("Deleted", "Div", "Dep", "Wfl", "FullKey", "Shelf", "ShelfStat", "RefNo", "PrcKey", "EffDate", "RevDate", "RevNo", "Title");
-- The global search compares titles, keywords, references and the internal keyword text of
-- every document it may show: this index holds them all, so the rows (and the document
-- files stored before the later columns) are never read. It starts with Deleted, as the
-- report index does, so that SQLite seeks through this one, which covers the search.
CREATE INDEX "IX_J_PROC_V4_Search" ON "J_PROC_V4" ("Deleted", "Div", "Dep", "Wfl", "FullKey", "Title", "KEYWORDS", "ISO", "InternalKeywords");

-- Scratch lines of the structure listing, shared as J_DREP1_V4 (inserted by position).
-- This program keeps its own lines in J_SREP_RUN.
CREATE TABLE "J_SREP" (
    "Division" VARCHAR(100) COLLATE NOCASE,
    "Department" VARCHAR(100) COLLATE NOCASE,
    "Workflow" VARCHAR(100) COLLATE NOCASE,
    "RefNo" VARCHAR(20) COLLATE NOCASE,
    "Title" VARCHAR(100) COLLATE NOCASE,
    "SeqNo" INTEGER,
    "EffDate" TEXT COLLATE NOCASE
);

-- This program's scratch lines of the structure listing: the columns of J_SREP, then
-- RunID and RunStarted (as J_DREP1_V4_RUN). SeqNo is the running line number of one run.
CREATE TABLE "J_SREP_RUN" (
    "Division" VARCHAR(100) COLLATE NOCASE,
    "Department" VARCHAR(100) COLLATE NOCASE,
    "Workflow" VARCHAR(100) COLLATE NOCASE,
    "RefNo" VARCHAR(20) COLLATE NOCASE,
    "Title" VARCHAR(100) COLLATE NOCASE,
    "SeqNo" INTEGER,
    "EffDate" TEXT COLLATE NOCASE,
    "RunID" VARCHAR(38) COLLATE NOCASE,
    "RunStarted" TEXT COLLATE NOCASE
);
CREATE INDEX "IX_J_SREP_RUN_RunID" ON "J_SREP_RUN" ("RunID");

-- Audit trail: one row per recorded action, from this program and its sibling modules.
-- TheDate is text "yyyy/mm/dd", TheTime the long time text.
CREATE TABLE "J_SYSTEM_AUDIT" (
    "Audit_ID" INTEGER NOT NULL,
    "TheModule" VARCHAR(20) COLLATE NOCASE,
    "TheScreenCode" VARCHAR(40) COLLATE NOCASE,
    "TheUserID" VARCHAR(20) COLLATE NOCASE,
    "TheDate" VARCHAR(10) COLLATE NOCASE,
    "TheTime" VARCHAR(10) COLLATE NOCASE,
    "WhatWasDone" VARCHAR(35) COLLATE NOCASE,
    "MoreDetails" TEXT COLLATE NOCASE,
    CONSTRAINT "PK_J_SYSTEM_AUDIT" PRIMARY KEY ("Audit_ID")
);
CREATE INDEX "IX_J_SYSTEM_AUDIT_UserDate" ON "J_SYSTEM_AUDIT" ("TheUserID", "TheDate");

-- Path mapping: a path beginning with column 1 has that prefix replaced by column 2.
-- Read whole, by position. The column names and the key are our own choice.
CREATE TABLE "J_UNC" (
    "PathPrefix" VARCHAR(255) COLLATE NOCASE,
    "MappedPath" VARCHAR(255) COLLATE NOCASE,
    "UNC_ID" INTEGER NOT NULL,
    CONSTRAINT "PK_J_UNC" PRIMARY KEY ("UNC_ID")
);

-- A user's acknowledgement of an expired document for the shelf date it names.
CREATE TABLE "J_USER_EXPIRY" (
    "USER_EXPIRY_ID" INTEGER NOT NULL,
    "TheUserID" VARCHAR(20) COLLATE NOCASE,
    "FullKey" VARCHAR(20) COLLATE NOCASE,
    "ExpiryDate" TEXT COLLATE NOCASE,
    CONSTRAINT "PK_J_USER_EXPIRY" PRIMARY KEY ("USER_EXPIRY_ID")
);
CREATE INDEX "IX_J_USER_EXPIRY_User" ON "J_USER_EXPIRY" ("TheUserID", "FullKey");

-- Users, maintained by the administration program. This program writes only ThePassword.
CREATE TABLE "J_USER_V4" (
    "TheUserID" VARCHAR(20) COLLATE NOCASE NOT NULL,
    "ThePassword" VARCHAR(50) COLLATE NOCASE,
    "DisplayName" VARCHAR(100) COLLATE NOCASE,
    "SecLvl" INTEGER,
    "Email" VARCHAR(100) COLLATE NOCASE,
    "AUTOLOGON" VARCHAR(1) COLLATE NOCASE,
    "UserNetworkID" VARCHAR(50) COLLATE NOCASE,
    "LogFlowKey" VARCHAR(30) COLLATE NOCASE,
    "RemoteUser" VARCHAR(1) COLLATE NOCASE,
    "JobTitle" VARCHAR(100) COLLATE NOCASE,
    CONSTRAINT "PK_J_USER_V4" PRIMARY KEY ("TheUserID")
);

-- Committee membership. Read whole: Comm is column 1, TheUserID column 2.
CREATE TABLE "J_USRCOM_V4" (
    "Comm" VARCHAR(20) COLLATE NOCASE NOT NULL,
    "TheUserID" VARCHAR(20) COLLATE NOCASE NOT NULL,
    CONSTRAINT "PK_J_USRCOM_V4" PRIMARY KEY ("Comm", "TheUserID")
);
CREATE INDEX "IX_J_USRCOM_V4_User" ON "J_USRCOM_V4" ("TheUserID");

-- Divisions (by name) a user belongs to.
CREATE TABLE "J_USRDIV_V4" (
    "TheUserID" VARCHAR(20) COLLATE NOCASE NOT NULL,
    "Division" VARCHAR(100) COLLATE NOCASE NOT NULL,
    CONSTRAINT "PK_J_USRDIV_V4" PRIMARY KEY ("TheUserID", "Division")
);

-- Workflows of a department. Read whole by the report filters: Abbr is column 3,
-- Workflow column 4. Abbreviations and names are unique within the department.
CREATE TABLE "J_WFL" (
    "Div" VARCHAR(3) COLLATE NOCASE NOT NULL,
    "Dep" VARCHAR(3) COLLATE NOCASE NOT NULL,
    "Abbr" VARCHAR(3) COLLATE NOCASE NOT NULL,
    "Workflow" VARCHAR(100) COLLATE NOCASE NOT NULL,
    "SecLvl" INTEGER,
    "SeqNo" INTEGER,
    CONSTRAINT "PK_J_WFL" PRIMARY KEY ("Div", "Dep", "Abbr"),
    CONSTRAINT "UQ_J_WFL_Name" UNIQUE ("Div", "Dep", "Workflow")
);

-- Audits of the event module (read only). The key column is our own choice.
CREATE TABLE "M_AUDIT" (
    "AUDIT_ID" INTEGER NOT NULL,
    "STATUS" VARCHAR(20) COLLATE NOCASE,
    "Auditee" VARCHAR(20) COLLATE NOCASE,
    "ActionPerson" VARCHAR(20) COLLATE NOCASE,
    "ApprovalManager" VARCHAR(20) COLLATE NOCASE,
    "ISDEL" VARCHAR(1) COLLATE NOCASE,
    CONSTRAINT "PK_M_AUDIT" PRIMARY KEY ("AUDIT_ID")
);

-- Branding: read whole, by position: brand name (1), logo file (2), product title (6).
-- Columns 3 to 5 are not read by this program. Their names are our own choice.
CREATE TABLE "M_BADGE" (
    "BrandName" VARCHAR(50) COLLATE NOCASE,
    "BrandLogoFile" VARCHAR(255) COLLATE NOCASE,
    "BrandIconFile" VARCHAR(255) COLLATE NOCASE,
    "BrandSplashFile" VARCHAR(255) COLLATE NOCASE,
    "BrandURL" VARCHAR(255) COLLATE NOCASE,
    "ProductTitleText" VARCHAR(100) COLLATE NOCASE
);

-- Answer texts of the call-centre scripts (read only).
CREATE TABLE "M_CC_ANSWER" (
    "AnswerID" INTEGER NOT NULL,
    "TheAnswer" VARCHAR(255) COLLATE NOCASE,
    "TheAction" VARCHAR(255) COLLATE NOCASE,
    CONSTRAINT "PK_M_CC_ANSWER" PRIMARY KEY ("AnswerID")
);

-- Records saved by the grid editor frame of a GAF workflow.
CREATE TABLE "M_CC_GAF_GRID" (
    "GAFGRID_ID" INTEGER NOT NULL,
    "Division" VARCHAR(3) COLLATE NOCASE,
    "Department" VARCHAR(3) COLLATE NOCASE,
    "Workflow" VARCHAR(3) COLLATE NOCASE,
    "TheUser" VARCHAR(20) COLLATE NOCASE,
    "CaptureDate" VARCHAR(10) COLLATE NOCASE,
    "CaptureTime" VARCHAR(5) COLLATE NOCASE,
    "TheTitle" VARCHAR(100) COLLATE NOCASE,
    "MaintDesc" TEXT COLLATE NOCASE,
    CONSTRAINT "PK_M_CC_GAF_GRID" PRIMARY KEY ("GAFGRID_ID")
);

-- Records saved by the text editor frame of a GAF workflow.
CREATE TABLE "M_CC_GAF_TEXT" (
    "GAFTEXT_ID" INTEGER NOT NULL,
    "Division" VARCHAR(3) COLLATE NOCASE,
    "Department" VARCHAR(3) COLLATE NOCASE,
    "Workflow" VARCHAR(3) COLLATE NOCASE,
    "TheUser" VARCHAR(20) COLLATE NOCASE,
    "CaptureDate" VARCHAR(10) COLLATE NOCASE,
    "CaptureTime" VARCHAR(5) COLLATE NOCASE,
    "TheTitle" VARCHAR(100) COLLATE NOCASE,
    "MaintDesc" TEXT COLLATE NOCASE,
    CONSTRAINT "PK_M_CC_GAF_TEXT" PRIMARY KEY ("GAFTEXT_ID")
);

-- Question texts of the call-centre scripts (read only). Read whole, by position.
CREATE TABLE "M_CC_QUESTION" (
    "QuestionID" INTEGER NOT NULL,
    "TheQuestion" VARCHAR(1000) COLLATE NOCASE,
    CONSTRAINT "PK_M_CC_QUESTION" PRIMARY KEY ("QuestionID")
);

-- Call-centre scripts with their first question and three levels (read only).
-- Read whole, by position.
CREATE TABLE "M_CC_SCRIPT" (
    "ScriptID" INTEGER NOT NULL,
    "ScriptName" VARCHAR(100) COLLATE NOCASE,
    "ScriptQuestionID" INTEGER,
    "Level1" INTEGER,
    "Level2" INTEGER,
    "Level3" INTEGER,
    CONSTRAINT "PK_M_CC_SCRIPT" PRIMARY KEY ("ScriptID")
);

-- Answers offered to a script question and where each leads (read only).
CREATE TABLE "M_CC_SCRIPT_ANSWER" (
    "ScriptAnswerID" INTEGER NOT NULL,
    "AnswerID" INTEGER,
    "ScriptQuestionID" INTEGER,
    "FollowScriptQuestionID" INTEGER,
    "AnswerFunction" VARCHAR(50) COLLATE NOCASE,
    "AnswerSequence" INTEGER,
    "AnswerWeatherPattern" INTEGER,
    "FollowScriptID" INTEGER,
    "NotesMandatory" VARCHAR(1) COLLATE NOCASE,
    CONSTRAINT "PK_M_CC_SCRIPT_ANSWER" PRIMARY KEY ("ScriptAnswerID")
);
CREATE INDEX "IX_M_CC_SCRIPT_ANSWER_Question" ON "M_CC_SCRIPT_ANSWER" ("ScriptQuestionID", "AnswerSequence");

-- Questions placed in a script (read only). Read whole, by position.
CREATE TABLE "M_CC_SCRIPT_QUESTION" (
    "ScriptQuestionID" INTEGER NOT NULL,
    "QuestionID" INTEGER,
    CONSTRAINT "PK_M_CC_SCRIPT_QUESTION" PRIMARY KEY ("ScriptQuestionID")
);

-- One row per answered script question. SessionID groups the answers of one run.
CREATE TABLE "M_CC_SCRIPT_RESULT" (
    "ScriptResultID" INTEGER NOT NULL,
    "ScriptID" INTEGER,
    "ScriptQuestion" TEXT COLLATE NOCASE,
    "ScriptAnswer" VARCHAR(255) COLLATE NOCASE,
    "ScriptInserted" TEXT COLLATE NOCASE,
    "TheUserID" VARCHAR(20) COLLATE NOCASE,
    "TheGAFFlwKey" VARCHAR(30) COLLATE NOCASE,
    "EnterDate" VARCHAR(10) COLLATE NOCASE,
    "EnterTime" VARCHAR(5) COLLATE NOCASE,
    "SessionID" INTEGER,
    CONSTRAINT "PK_M_CC_SCRIPT_RESULT" PRIMARY KEY ("ScriptResultID")
);
CREATE INDEX "IX_M_CC_SCRIPT_RESULT_Date" ON "M_CC_SCRIPT_RESULT" ("EnterDate");

-- Entries of a user's calendar. Read whole, by position.
CREATE TABLE "M_CC_USER_CALENDAR" (
    "UserCalendar_ID" INTEGER NOT NULL,
    "CalendarType" VARCHAR(1) COLLATE NOCASE,
    "CalendarDate" VARCHAR(10) COLLATE NOCASE,
    "TheUserID" VARCHAR(20) COLLATE NOCASE,
    "LinkToUse" VARCHAR(50) COLLATE NOCASE,
    "AnySupportInfo" VARCHAR(255) COLLATE NOCASE,
    "Title" VARCHAR(100) COLLATE NOCASE,
    "OriginatedFrom" VARCHAR(100) COLLATE NOCASE,
    "ExtraText" TEXT COLLATE NOCASE,
    "CalendarTime" VARCHAR(5) COLLATE NOCASE,
    CONSTRAINT "PK_M_CC_USER_CALENDAR" PRIMARY KEY ("UserCalendar_ID")
);
CREATE INDEX "IX_M_CC_USER_CALENDAR_UserDate" ON "M_CC_USER_CALENDAR" ("TheUserID", "CalendarDate");

-- Complaints of the event module (read only). Dates and times are texts.
-- The key column is our own choice.
CREATE TABLE "M_COMPLAINT" (
    "COMPLAINT_ID" INTEGER NOT NULL,
    "CaseNo" VARCHAR(20) COLLATE NOCASE,
    "ComplainantName" VARCHAR(100) COLLATE NOCASE,
    "ComplainantSurname" VARCHAR(100) COLLATE NOCASE,
    "DateOfIncident" VARCHAR(10) COLLATE NOCASE,
    "TimeOfIncident" VARCHAR(10) COLLATE NOCASE,
    "TakenBy" VARCHAR(20) COLLATE NOCASE,
    "InsidentInvestigator" VARCHAR(20) COLLATE NOCASE,
    "OfficialInCharge" VARCHAR(20) COLLATE NOCASE,
    "STATUS" VARCHAR(20) COLLATE NOCASE,
    "ISDEL" VARCHAR(1) COLLATE NOCASE,
    CONSTRAINT "PK_M_COMPLAINT" PRIMARY KEY ("COMPLAINT_ID")
);

-- Queue of outgoing mails, sent and removed by the e-mail service. The first four
-- columns are read by position and must stay first, in this order.
CREATE TABLE "M_EMAIL" (
    "TOADDRESS" VARCHAR(100) COLLATE NOCASE,
    "FROMNAME" VARCHAR(100) COLLATE NOCASE,
    "SUBJECT" VARCHAR(255) COLLATE NOCASE,
    "BODY" TEXT COLLATE NOCASE,
    "id_email" INTEGER NOT NULL,
    CONSTRAINT "PK_M_EMAIL" PRIMARY KEY ("id_email")
);

-- Files attached to queued mails.
CREATE TABLE "M_EMAILATTACHMENT" (
    "id_emailAttachment" INTEGER NOT NULL,
    "id_email" INTEGER,
    "emailAttachmentName" VARCHAR(255) COLLATE NOCASE,
    "emailAttachment" BLOB,
    CONSTRAINT "PK_M_EMAILATTACHMENT" PRIMARY KEY ("id_emailAttachment")
);
CREATE INDEX "IX_M_EMAILATTACHMENT_Mail" ON "M_EMAILATTACHMENT" ("id_email");

-- Saved GAF routes: a user's ordered list of GAF keys, separated by commas.
CREATE TABLE "M_GAF_ROUTE" (
    "GAFRouteID" INTEGER NOT NULL,
    "GAFRouteDesc" VARCHAR(100) COLLATE NOCASE,
    "GAFsOnRoute" TEXT COLLATE NOCASE,
    "TheUserID" VARCHAR(20) COLLATE NOCASE,
    CONSTRAINT "PK_M_GAF_ROUTE" PRIMARY KEY ("GAFRouteID")
);

-- Incidents of the event module (read only). Dates and times are texts.
-- The key column is our own choice.
CREATE TABLE "M_INSIDENT1" (
    "INSIDENT_ID" INTEGER NOT NULL,
    "CaseNo" VARCHAR(20) COLLATE NOCASE,
    "ComplainantName" VARCHAR(100) COLLATE NOCASE,
    "ComplainantSurname" VARCHAR(100) COLLATE NOCASE,
    "DateOfIncident" VARCHAR(10) COLLATE NOCASE,
    "TimeOfIncident" VARCHAR(10) COLLATE NOCASE,
    "TakenBy" VARCHAR(20) COLLATE NOCASE,
    "Investigator" VARCHAR(20) COLLATE NOCASE,
    "OfficialInCharge" VARCHAR(20) COLLATE NOCASE,
    "STATUS" VARCHAR(20) COLLATE NOCASE,
    "ISDEL" VARCHAR(1) COLLATE NOCASE,
    CONSTRAINT "PK_M_INSIDENT1" PRIMARY KEY ("INSIDENT_ID")
);

-- Insurance cases of the event module (read only). Dates and times are texts.
CREATE TABLE "M_INSURANCE1" (
    "INSURANCE_ID" INTEGER NOT NULL,
    "CaseNo" VARCHAR(20) COLLATE NOCASE,
    "ComplainantName" VARCHAR(100) COLLATE NOCASE,
    "ComplainantSurname" VARCHAR(100) COLLATE NOCASE,
    "DateOfIncident" VARCHAR(10) COLLATE NOCASE,
    "TimeOfIncident" VARCHAR(10) COLLATE NOCASE,
    "TakenBy" VARCHAR(20) COLLATE NOCASE,
    "STATUS" VARCHAR(20) COLLATE NOCASE,
    "ISDEL" VARCHAR(1) COLLATE NOCASE,
    CONSTRAINT "PK_M_INSURANCE1" PRIMARY KEY ("INSURANCE_ID")
);

-- Investigators of an insurance case (read only). The key column is our own choice.
CREATE TABLE "M_INSURANCE2" (
    "INSURANCE2_ID" INTEGER NOT NULL,
    "INSURANCE_ID" INTEGER,
    "Investigator" VARCHAR(20) COLLATE NOCASE,
    "OfficialInCharge" VARCHAR(20) COLLATE NOCASE,
    CONSTRAINT "PK_M_INSURANCE2" PRIMARY KEY ("INSURANCE2_ID")
);
CREATE INDEX "IX_M_INSURANCE2_Case" ON "M_INSURANCE2" ("INSURANCE_ID");

-- Negotiators of an insurance case (read only). The key column is our own choice.
CREATE TABLE "M_INSURANCE3" (
    "INSURANCE3_ID" INTEGER NOT NULL,
    "INSURANCE_ID" INTEGER,
    "NegNameID" VARCHAR(20) COLLATE NOCASE,
    "NoNegNameID" VARCHAR(20) COLLATE NOCASE,
    CONSTRAINT "PK_M_INSURANCE3" PRIMARY KEY ("INSURANCE3_ID")
);
CREATE INDEX "IX_M_INSURANCE3_Case" ON "M_INSURANCE3" ("INSURANCE_ID");

-- Module switches of the installation (one row). Read whole, by position:
-- column 1 the event module, column 4 the training module. Columns 2 and 3 are
-- not read by this program. Their names are our own choice.
CREATE TABLE "M_MODULE_V4" (
    "EVENTMANAGER" VARCHAR(1) COLLATE NOCASE,
    "LIBRARIAN" VARCHAR(1) COLLATE NOCASE,
    "CALLCENTRE" VARCHAR(1) COLLATE NOCASE,
    "TRAINING" VARCHAR(1) COLLATE NOCASE,
    "BADGING" VARCHAR(1) COLLATE NOCASE,
    "MQXCLIENT" VARCHAR(1) COLLATE NOCASE
);

-- Sites of the event module (read only): one row per site member. Column 5 is the
-- member whose items the site manager also sees. Columns other than SITEMANAGER are our own choice.
CREATE TABLE "M_SITE" (
    "SITE_ID" INTEGER NOT NULL,
    "SiteName" VARCHAR(100) COLLATE NOCASE,
    "SiteDescription" VARCHAR(255) COLLATE NOCASE,
    "SITEMANAGER" VARCHAR(20) COLLATE NOCASE,
    "SiteUserID" VARCHAR(20) COLLATE NOCASE,
    CONSTRAINT "PK_M_SITE" PRIMARY KEY ("SITE_ID")
);
CREATE INDEX "IX_M_SITE_Manager" ON "M_SITE" ("SITEMANAGER");

-- Compulsory-training reminders of the training module (read only). Read whole:
-- column 1 the number, column 8 the type. Columns not named by this program are our own choice.
CREATE TABLE "M_TRAIN_COMPULSARY" (
    "CompulsaryID" INTEGER NOT NULL,
    "CourseID" INTEGER,
    "CourseTitle" VARCHAR(100) COLLATE NOCASE,
    "TrainUserID" VARCHAR(20) COLLATE NOCASE,
    "AssignedBy" VARCHAR(20) COLLATE NOCASE,
    "AssignedDate" VARCHAR(10) COLLATE NOCASE,
    "Remarks" VARCHAR(255) COLLATE NOCASE,
    "FreqType" VARCHAR(10) COLLATE NOCASE,
    "FreqNote" VARCHAR(255) COLLATE NOCASE,
    "FREQDEFINED" VARCHAR(1) COLLATE NOCASE,
    CONSTRAINT "PK_M_TRAIN_COMPULSARY" PRIMARY KEY ("CompulsaryID")
);
CREATE INDEX "IX_M_TRAIN_COMPULSARY_User" ON "M_TRAIN_COMPULSARY" ("TrainUserID");

-- Weekdays of a daily training reminder (read only). Layout as J_FREQDAILY.
CREATE TABLE "M_TRAIN_FREQDAILY" (
    "CompulsaryID" INTEGER,
    "TheWeekDay" VARCHAR(10) COLLATE NOCASE
);
CREATE INDEX "IX_M_TRAIN_FREQDAILY_Id" ON "M_TRAIN_FREQDAILY" ("CompulsaryID");

-- Rules of a monthly training reminder (read only). Layout as J_FREQMONTHLY,
-- except that the day of the month is text.
CREATE TABLE "M_TRAIN_FREQMONTHLY" (
    "CompulsaryID" INTEGER,
    "WeekNo" INTEGER,
    "TheWeekDay" VARCHAR(10) COLLATE NOCASE,
    "LastDay" VARCHAR(1) COLLATE NOCASE,
    "FirstDay" VARCHAR(1) COLLATE NOCASE,
    "DayOfMonth" VARCHAR(10) COLLATE NOCASE
);
CREATE INDEX "IX_M_TRAIN_FREQMONTHLY_Id" ON "M_TRAIN_FREQMONTHLY" ("CompulsaryID");

-- Weekday of a weekly training reminder (read only). Layout as J_FREQWEEKLY.
CREATE TABLE "M_TRAIN_FREQWEEKLY" (
    "CompulsaryID" INTEGER,
    "TheWeekDay" VARCHAR(10) COLLATE NOCASE
);
CREATE INDEX "IX_M_TRAIN_FREQWEEKLY_Id" ON "M_TRAIN_FREQWEEKLY" ("CompulsaryID");

-- Rules of a yearly training reminder (read only). Layout as J_FREQYEARLY,
-- except that the day of the month is text.
CREATE TABLE "M_TRAIN_FREQYEARLY" (
    "CompulsaryID" INTEGER,
    "WeekNo" INTEGER,
    "TheWeekDay" VARCHAR(10) COLLATE NOCASE,
    "TheMonth" VARCHAR(10) COLLATE NOCASE,
    "LastDay" VARCHAR(1) COLLATE NOCASE,
    "FirstDay" VARCHAR(1) COLLATE NOCASE,
    "DayOfMonth" VARCHAR(10) COLLATE NOCASE,
    "UseYears" VARCHAR(1) COLLATE NOCASE,
    "YearInterval" INTEGER,
    "StartYear" INTEGER
);
CREATE INDEX "IX_M_TRAIN_FREQYEARLY_Id" ON "M_TRAIN_FREQYEARLY" ("CompulsaryID");

-- Courses a user is booked on, with the date from which to warn (read only).
-- Dates are texts. The key and course columns are our own choice.
CREATE TABLE "M_TRAIN_FUTURE" (
    "FUTURE_ID" INTEGER NOT NULL,
    "TrainUserID" VARCHAR(20) COLLATE NOCASE,
    "CourseID" INTEGER,
    "CourseDate" VARCHAR(20) COLLATE NOCASE,
    "WarnDate" VARCHAR(20) COLLATE NOCASE,
    CONSTRAINT "PK_M_TRAIN_FUTURE" PRIMARY KEY ("FUTURE_ID")
);
CREATE INDEX "IX_M_TRAIN_FUTURE_User" ON "M_TRAIN_FUTURE" ("TrainUserID");
