-- Database schema for SQL Server.
-- Tables in alphabetical order. The same tables and columns, in the same order, in every
-- engine's schema. Where rows are read whole by position the column order is part of the
-- layout. New keys are the current maximum plus one. The primary and unique keys make two
-- clients that take the same number collide instead of writing duplicates.

-- Change history of GAFs, kept by the administration program. Read whole, by position:
-- user (1), date (2), revision (7) and details (8) must keep their places.
-- Columns 3 to 6 are not read by this program. Their layout is our own choice.
CREATE TABLE [J_AUD_GAF] (
    [TheUserID] NVARCHAR(20),
    [Datum] DATETIME,
    [FlwKey] NVARCHAR(30),
    [TheType] INT,
    [TheTime] NVARCHAR(10),
    [AudGAF_ID] INT NOT NULL,
    [RevNo] INT,
    [Details] NVARCHAR(MAX),
    CONSTRAINT [PK_J_AUD_GAF] PRIMARY KEY ([AudGAF_ID])
);
CREATE INDEX [IX_J_AUD_GAF_FlwKey] ON [J_AUD_GAF] ([FlwKey]);

-- Document history kept by the administration program (amendments have TheType 3).
-- The access-trail report sorts by columns 1 and 2 (user, date). TheTime and the key are our own choice.
CREATE TABLE [J_AUD_V4] (
    [TheUserID] NVARCHAR(20),
    [Datum] DATETIME,
    [Ref] NVARCHAR(20),
    [TheType] INT,
    [TheTime] NVARCHAR(10),
    [Aud_ID] INT NOT NULL,
    [RevNo] INT,
    [Details] NVARCHAR(MAX),
    CONSTRAINT [PK_J_AUD_V4] PRIMARY KEY ([Aud_ID])
);
CREATE INDEX [IX_J_AUD_V4_Ref] ON [J_AUD_V4] ([Ref]);
CREATE INDEX [IX_J_AUD_V4_Datum] ON [J_AUD_V4] ([Datum]);

-- Change committees and their descriptions (maintained by the administration program).
CREATE TABLE [J_COMM] (
    [Comm] NVARCHAR(20) NOT NULL,
    [Descr] NVARCHAR(100),
    CONSTRAINT [PK_J_COMM] PRIMARY KEY ([Comm])
);

-- Comment history of a change request across the committees of its chain:
-- one row per approval or rejection. Read whole, same column order as J_DASCHK_V4.
CREATE TABLE [J_DASCHKLNK_V4] (
    [ReqNo] INT,
    [COMM] NVARCHAR(20),
    [TheUserID] NVARCHAR(20),
    [Appr] SMALLINT,
    [TheComment] NVARCHAR(255),
    [Datum] DATETIME,
    [Status] SMALLINT,
    [SupChk] NVARCHAR(1)
);
CREATE INDEX [IX_J_DASCHKLNK_V4_ReqNo] ON [J_DASCHKLNK_V4] ([ReqNo], [COMM]);

-- One committee member's vote on one change request (Appr 0/1/2, Status 0/1/3).
-- Inserted without a column list: exactly these eight columns, in this order.
CREATE TABLE [J_DASCHK_V4] (
    [ReqNo] INT,
    [Comm] NVARCHAR(20),
    [TheUserID] NVARCHAR(20),
    [Appr] SMALLINT,
    [TheComment] NVARCHAR(255),
    [Datum] DATETIME,
    [Status] SMALLINT,
    [SupChk] NVARCHAR(1)
);
CREATE INDEX [IX_J_DASCHK_V4_ReqNo] ON [J_DASCHK_V4] ([ReqNo]);
CREATE INDEX [IX_J_DASCHK_V4_User] ON [J_DASCHK_V4] ([TheUserID], [Status]);

-- Which committee handles changes at a level of the structure. Wider levels carry a
-- single blank in the columns below them, Div '[N]' is the committee for new documents.
-- Read whole: Comm must stay column 5.
CREATE TABLE [J_DASCOM] (
    [Div] NVARCHAR(3),
    [Dep] NVARCHAR(3),
    [Wfl] NVARCHAR(3),
    [FullKey] NVARCHAR(20),
    [Comm] NVARCHAR(20)
);
CREATE INDEX [IX_J_DASCOM_Level] ON [J_DASCOM] ([Div], [Dep], [Wfl], [FullKey]);

-- Pictures of change-request drafts that another module wrote as HTML (read only).
CREATE TABLE [J_DasDraft_DHTML_PICS_V4] (
    [TheUserid] NVARCHAR(20) NOT NULL,
    [FullKey] NVARCHAR(20) NOT NULL,
    [SeqNo] INT NOT NULL,
    [PICTURENAME] NVARCHAR(100) NOT NULL,
    [DHTMLPicture] VARBINARY(MAX),
    CONSTRAINT [PK_J_DasDraft_DHTML_PICS_V4] PRIMARY KEY ([TheUserid], [FullKey], [SeqNo], [PICTURENAME])
);

-- A user's saved drafts of change requests. Read whole, by position.
-- SeqNo is the next number among the owner's drafts of the same key.
CREATE TABLE [J_DasDraft_V4] (
    [TheUserID] NVARCHAR(20) NOT NULL,
    [FullKey] NVARCHAR(20) NOT NULL,
    [SeqNo] INT NOT NULL,
    [Datum] DATETIME,
    [ChgType] INT,
    [Title] NVARCHAR(100),
    [Reason] NVARCHAR(30),
    [TheComment] NVARCHAR(255),
    [TheFileData] VARBINARY(MAX),
    [FromJIW] INT,
    [TheFileType] NVARCHAR(10),
    [FromReqNo] INT,
    CONSTRAINT [PK_J_DasDraft_V4] PRIMARY KEY ([TheUserID], [FullKey], [SeqNo])
);

-- Committee chain: LComm takes a request over once Comm has approved it.
-- Read whole: Comm is column 1, LComm column 2.
CREATE TABLE [J_DASlnk] (
    [Comm] NVARCHAR(20),
    [LComm] NVARCHAR(20)
);
CREATE INDEX [IX_J_DASlnk_Comm] ON [J_DASlnk] ([Comm]);

-- Change requests. The request number comes from the counter J_PARM.DasNum.
-- Inserted with all 22 columns and read whole, so the order is fixed.
CREATE TABLE [J_DAS_V4] (
    [ReqNo] INT NOT NULL,
    [TheUserID] NVARCHAR(20),
    [Datum] DATETIME,
    [ChgType] INT,
    [FullKey] NVARCHAR(20),
    [Title] NVARCHAR(100),
    [Comm] NVARCHAR(20),
    [Reason] NVARCHAR(30),
    [TheComment] NVARCHAR(255),
    [Status] INT,
    [Div] NVARCHAR(3),
    [Dep] NVARCHAR(3),
    [Wfl] NVARCHAR(3),
    [TheFileData] VARBINARY(MAX),
    [ShelfDate] DATETIME,
    [FromJIW] INT,
    [IsDel] NVARCHAR(1),
    [Notified] INT DEFAULT 0,
    [OrigComm] NVARCHAR(20),
    [FlagDuplicate] NVARCHAR(10),
    [TheFileType] NVARCHAR(10),
    [FromReqNo] INT,
    CONSTRAINT [PK_J_DAS_V4] PRIMARY KEY ([ReqNo])
);
CREATE INDEX [IX_J_DAS_V4_FullKey] ON [J_DAS_V4] ([FullKey]);
CREATE INDEX [IX_J_DAS_V4_User] ON [J_DAS_V4] ([TheUserID], [Status]);

-- Departments of a division. Read whole by the report filters: Abbr is column 2,
-- Department column 3. Abbreviations and names are unique within the division.
CREATE TABLE [J_DEPT] (
    [Div] NVARCHAR(3) NOT NULL,
    [Abbr] NVARCHAR(3) NOT NULL,
    [Department] NVARCHAR(100) NOT NULL,
    [SecLvl] INT,
    [SeqNo] INT,
    CONSTRAINT [PK_J_DEPT] PRIMARY KEY ([Div], [Abbr]),
    CONSTRAINT [UQ_J_DEPT_Name] UNIQUE ([Div], [Department])
);

-- Divisions. Read whole by the report filters: Abbr is column 1, Division column 2.
-- ShelfLife switches the shelf-life review on for the division's documents.
CREATE TABLE [J_DIV] (
    [Abbr] NVARCHAR(3) NOT NULL,
    [Division] NVARCHAR(100) NOT NULL,
    [ShelfLife] NVARCHAR(1),
    CONSTRAINT [PK_J_DIV] PRIMARY KEY ([Abbr]),
    CONSTRAINT [UQ_J_DIV_Division] UNIQUE ([Division])
);

-- Scratch rows of the change-request report, shared by all users and emptied by every
-- run of the suite's other clients, which insert by position: the column order is fixed.
-- This program keeps its own rows in J_DREP1_V4_RUN.
CREATE TABLE [J_DREP1_V4] (
    [Status] NVARCHAR(20),
    [ReqNo] NVARCHAR(20),
    [TheUserid] NVARCHAR(20),
    [Datum] DATETIME,
    [Reason] NVARCHAR(30),
    [TheComment] NVARCHAR(255),
    [DocDetails] NVARCHAR(255)
);

-- This program's scratch rows of the change-request report: the columns of J_DREP1_V4,
-- then the run's RunID (a UUID) and RunStarted (the database's clock when the row was
-- written). Each run writes, reads and deletes only its own rows, so that clients
-- running it at once never meet, and removes the rows of runs older than a day (a
-- client that crashed). Databases made without it get it from upgrade-<engine>.sql.
CREATE TABLE [J_DREP1_V4_RUN] (
    [Status] NVARCHAR(20),
    [ReqNo] NVARCHAR(20),
    [TheUserid] NVARCHAR(20),
    [Datum] DATETIME,
    [Reason] NVARCHAR(30),
    [TheComment] NVARCHAR(255),
    [DocDetails] NVARCHAR(255),
    [RunID] NVARCHAR(38),
    [RunStarted] DATETIME
);
CREATE INDEX [IX_J_DREP1_V4_RUN_RunID] ON [J_DREP1_V4_RUN] ([RunID]);

-- Scratch rows of the review and document-status reports, shared as J_DREP1_V4 (inserted
-- by position). This program keeps its own rows in J_DREP2_RUN.
CREATE TABLE [J_DREP2] (
    [Status] NVARCHAR(20),
    [FullKey] NVARCHAR(20),
    [RevNo] INT,
    [EffDate] DATETIME,
    [RevDate] DATETIME,
    [Title] NVARCHAR(100)
);

-- This program's scratch rows of the review and document-status reports: the columns
-- of J_DREP2, then RunID and RunStarted (as J_DREP1_V4_RUN).
CREATE TABLE [J_DREP2_RUN] (
    [Status] NVARCHAR(20),
    [FullKey] NVARCHAR(20),
    [RevNo] INT,
    [EffDate] DATETIME,
    [RevDate] DATETIME,
    [Title] NVARCHAR(100),
    [RunID] NVARCHAR(38),
    [RunStarted] DATETIME
);
CREATE INDEX [IX_J_DREP2_RUN_RunID] ON [J_DREP2_RUN] ([RunID]);

-- Objects placed on a GAF (icons, labels, hot spots, frames). No key of their own.
-- Read whole, by position: the column order is fixed.
CREATE TABLE [J_FLDATA_V4] (
    [FlwKey] NVARCHAR(30),
    [X] SMALLINT,
    [Y] SMALLINT,
    [X2] SMALLINT,
    [Y2] SMALLINT,
    [TheType] SMALLINT,
    [Flag] NVARCHAR(1),
    [LnkKey] NVARCHAR(248),
    [TextData] NVARCHAR(250),
    [Shadow] SMALLINT,
    [Fill] SMALLINT,
    [ThreeD] SMALLINT,
    [Title] NVARCHAR(60),
    [FCol] INT,
    [FSize] SMALLINT,
    [FName] NVARCHAR(48),
    [FBold] NVARCHAR(1),
    [FItalic] NVARCHAR(1),
    [FUnderline] NVARCHAR(1),
    [FStrike] NVARCHAR(1),
    [SecLvl] INT,
    [PURGEARRAY] NVARCHAR(1),
    [TEXTDATA2] NVARCHAR(MAX)
);
CREATE INDEX [IX_J_FLDATA_V4_FlwKey] ON [J_FLDATA_V4] ([FlwKey]);

-- Animated pictures stored for a GAF (maintained by another module).
CREATE TABLE [J_FLOW_GIF] (
    [FlowKey] NVARCHAR(30) NOT NULL,
    [FileName] NVARCHAR(255) NOT NULL,
    [TheFileBLOB] VARBINARY(MAX),
    CONSTRAINT [PK_J_FLOW_GIF] PRIMARY KEY ([FlowKey], [FileName])
);

-- GAF headers, one per workflow GAF or librarian page. Read whole, by position.
CREATE TABLE [J_FLOW_V4] (
    [FlwKey] NVARCHAR(30) NOT NULL,
    [TheImage] NVARCHAR(148),
    [EffDate] DATETIME,
    [PrepBy] NVARCHAR(20),
    [AppBy] NVARCHAR(20),
    [NoObj] INT,
    [Title] NVARCHAR(100),
    [Div] NVARCHAR(3),
    [Dep] NVARCHAR(3),
    [Wfl] NVARCHAR(3),
    [GafAnimate] NVARCHAR(1),
    [RevNo] INT,
    [RevDate] DATETIME,
    [RemoteVer] INT,
    [LibUser] NVARCHAR(16),
    [PubPriv] NVARCHAR(3),
    [LinNo] INT,
    [AdjustResolution] NVARCHAR(1),
    CONSTRAINT [PK_J_FLOW_V4] PRIMARY KEY ([FlwKey])
);
CREATE INDEX [IX_J_FLOW_V4_LibUser] ON [J_FLOW_V4] ([LibUser], [LinNo]);

-- Weekdays of a daily re-reading reminder, one row per chosen day. Read whole.
CREATE TABLE [J_FREQDAILY] (
    [FreqNo] INT,
    [TheWeekDay] NVARCHAR(10)
);
CREATE INDEX [IX_J_FREQDAILY_FreqNo] ON [J_FREQDAILY] ([FreqNo]);

-- Rules of a monthly reminder: week and weekday, last day, first day or day of month
-- (one rule per row, the other rule columns NULL). Read whole, by position.
CREATE TABLE [J_FREQMONTHLY] (
    [FreqNo] INT,
    [WeekNo] INT,
    [TheWeekDay] NVARCHAR(10),
    [LastDay] NVARCHAR(1),
    [FirstDay] NVARCHAR(1),
    [DayOfMonth] INT
);
CREATE INDEX [IX_J_FREQMONTHLY_FreqNo] ON [J_FREQMONTHLY] ([FreqNo]);

-- Re-reading reminders of a user for a document or GAF. Read whole, by position.
-- Column 9 is not used by this program. Its name is our own choice.
CREATE TABLE [J_FREQUENCY_V4] (
    [FreqNo] INT NOT NULL,
    [RefNo] NVARCHAR(20),
    [Title] NVARCHAR(100),
    [TheUserID] NVARCHAR(20),
    [Div] NVARCHAR(3),
    [Dep] NVARCHAR(3),
    [Wfl] NVARCHAR(3),
    [FreqType] NVARCHAR(10),
    [FreqNote] NVARCHAR(255),
    [FreqDefined] NVARCHAR(1),
    [EmployeeUserID] NVARCHAR(20),
    CONSTRAINT [PK_J_FREQUENCY_V4] PRIMARY KEY ([FreqNo])
);
CREATE INDEX [IX_J_FREQUENCY_V4_User] ON [J_FREQUENCY_V4] ([TheUserID]);

-- Weekday of a weekly re-reading reminder. Read whole.
CREATE TABLE [J_FREQWEEKLY] (
    [FreqNo] INT,
    [TheWeekDay] NVARCHAR(10)
);
CREATE INDEX [IX_J_FREQWEEKLY_FreqNo] ON [J_FREQWEEKLY] ([FreqNo]);

-- Rules of a yearly reminder, one per month used, with an optional every-n-years test.
-- Read whole, by position.
CREATE TABLE [J_FREQYEARLY] (
    [FreqNo] INT,
    [WeekNo] INT,
    [TheWeekDay] NVARCHAR(10),
    [TheMonth] NVARCHAR(10),
    [LastDay] NVARCHAR(1),
    [FirstDay] NVARCHAR(1),
    [DayOfMonth] INT,
    [UseYears] NVARCHAR(1),
    [YearInterval] INT,
    [StartYear] INT
);
CREATE INDEX [IX_J_FREQYEARLY_FreqNo] ON [J_FREQYEARLY] ([FreqNo]);

-- Images attached to a document, chained by SeqNo (maintained by the administration program).
CREATE TABLE [J_IMB] (
    [ImKey] NVARCHAR(20),
    [ImName] NVARCHAR(100),
    [ImFile] NVARCHAR(255),
    [SeqNo] INT,
    [Title] NVARCHAR(100)
);
CREATE INDEX [IX_J_IMB_ImKey] ON [J_IMB] ([ImKey], [SeqNo]);

-- Unread documents: one row per document (RefNo holds the FullKey) and reader.
-- Notified turns 1 once the unread timer has announced the row.
CREATE TABLE [J_LATEST_V4] (
    [RefNo] NVARCHAR(20) NOT NULL,
    [Datum] DATETIME,
    [Title] NVARCHAR(100),
    [ReadUsr] NVARCHAR(20) NOT NULL,
    [Notified] INT DEFAULT 0,
    [Revno] SMALLINT,
    CONSTRAINT [UQ_J_LATEST_V4_Reader] UNIQUE ([ReadUsr], [RefNo])
);
-- The unread report reads the rows in reader and date order.
CREATE INDEX [IX_J_LATEST_V4_ReadDate] ON [J_LATEST_V4] ([ReadUsr], [Datum], [RefNo]);

-- Librarian projects and sub-projects (written by the librarian program).
-- ParentID is empty for a main project.
CREATE TABLE [J_LBR_PROJECTS] (
    [ProjectID] NVARCHAR(16) NOT NULL,
    [ProjectName] NVARCHAR(100),
    [ProjectOwner] NVARCHAR(20),
    [ProjectSponsor] NVARCHAR(20),
    [ProjectManager] NVARCHAR(100),
    [Description] NVARCHAR(MAX),
    [ProjectTeam] NVARCHAR(MAX),
    [ProjectCreateDate] DATETIME,
    [CreatedByUser] NVARCHAR(20),
    [ProjectReadOnly] NVARCHAR(1),
    [ProjectClosed] NVARCHAR(1),
    [ParentID] NVARCHAR(16),
    [UnSpecified] NVARCHAR(10),
    [Classification] NVARCHAR(50),
    CONSTRAINT [PK_J_LBR_PROJECTS] PRIMARY KEY ([ProjectID])
);
CREATE INDEX [IX_J_LBR_PROJECTS_Parent] ON [J_LBR_PROJECTS] ([ParentID]);

-- Project classifications of the librarian. Read whole, the text is column 1.
-- The description column is our own choice.
CREATE TABLE [J_LBR_PROJECT_CLASS] (
    [Classification] NVARCHAR(50) NOT NULL,
    [Description] NVARCHAR(255),
    CONSTRAINT [PK_J_LBR_PROJECT_CLASS] PRIMARY KEY ([Classification])
);

-- Links of a document to another document (PrcOrFlow 'N') or to a GAF ('Y').
CREATE TABLE [J_LINK_V4] (
    [LnkKey] NVARCHAR(20),
    [LnkName] NVARCHAR(100),
    [LnkProc] NVARCHAR(30),
    [LnkDB] NVARCHAR(10),
    [PrcOrFlow] NVARCHAR(1),
    [Title] NVARCHAR(100)
);
CREATE INDEX [IX_J_LINK_V4_LnkKey] ON [J_LINK_V4] ([LnkKey]);
CREATE INDEX [IX_J_LINK_V4_LnkProc] ON [J_LINK_V4] ([LnkProc]);

-- Outside files and programs attached to a document. Read whole, by position:
-- path (3), arguments (4) and kind (6, 1 = program) keep their places.
CREATE TABLE [J_OLE_V4] (
    [LnkKey] NVARCHAR(20),
    [LnkName] NVARCHAR(100),
    [OLEPath] NVARCHAR(255),
    [OLEParams] NVARCHAR(255),
    [Title] NVARCHAR(100),
    [OLEType] INT
);
CREATE INDEX [IX_J_OLE_V4_LnkKey] ON [J_OLE_V4] ([LnkKey]);

-- The one row of global parameters: feature switches, colours, print headers, security
-- thresholds, e-mail settings and the change-request counter DASNum.
-- Loaded by one SELECT in this exact column order.
CREATE TABLE [J_PARM] (
    [Company] NVARCHAR(100),
    [JuvaAdmin] NVARCHAR(50),
    [Ext] NVARCHAR(20),
    [Hdr1] NVARCHAR(100),
    [Hdr2] NVARCHAR(100),
    [PrSecLvl] NVARCHAR(10),
    [AutoRev] NVARCHAR(1),
    [TrackAmend] NVARCHAR(1),
    [ShowRead] NVARCHAR(1),
    [PrintCover] NVARCHAR(1),
    [DBVer] INT,
    [LogonFlow] NVARCHAR(1),
    [LogFlowKey] NVARCHAR(30),
    [AutoSave] NVARCHAR(1),
    [ASinterval] INT,
    [WantCol] NVARCHAR(1),
    [ChgCol] INT,
    [AutoClean] NVARCHAR(1),
    [MailHost] NVARCHAR(100),
    [JAimage] NVARCHAR(255),
    [DASNum] INT,
    [LeftMargin] INT,
    [RightMargin] INT,
    [TopMargin] INT,
    [BottomMargin] INT,
    [Shelf] NVARCHAR(1),
    [ShelfNum] INT,
    [ShelfAutoMan] NVARCHAR(1),
    [ChgCol2] INT,
    [WantArch] NVARCHAR(1),
    [EmailSecLvl] INT,
    [MailPort] INT,
    [ReturnEmail] NVARCHAR(100),
    [TimeOn] NVARCHAR(1),
    [TimeProc] INT,
    [AutoLogon] NVARCHAR(1),
    [AutoRevGAF] NVARCHAR(1),
    [AutoRevImage] NVARCHAR(1),
    [ChgCol3] INT,
    [HeadRem] NVARCHAR(1),
    [Freq] NVARCHAR(1),
    [ShelfMonth] INT,
    [SysCurrency] NVARCHAR(10),
    [SEQ_BATCH1] INT,
    [SEQ_BATCH2] INT,
    [SEQ_BATCH3] INT,
    [SEQ_BATCH4] INT,
    [Notify] NVARCHAR(100),
    [SpecDir] NVARCHAR(255),
    [ColBlue] INT,
    [ColRed] INT,
    [ColOrange] INT,
    [ColGreen] INT,
    [BatchID] INT,
    [CertificateNumber] INT,
    [OICADD] NVARCHAR(1),
    [UseEmail] NVARCHAR(1),
    [ViewAddendum] NVARCHAR(1),
    [PrevCorr] NVARCHAR(100),
    [KirvoSecurityBox] NVARCHAR(1),
    [KirvoShowCheckSum] NVARCHAR(1),
    [TrainNotifyPeriod] INT,
    [AuditRecords] INT,
    [Librarian_DIV] NVARCHAR(3),
    [Librarian_Image] NVARCHAR(255),
    [RUNLIBRARIAN] NVARCHAR(1),
    [PRINT_TITLE] NVARCHAR(1),
    [PRINT_REVNO] NVARCHAR(1),
    [PRINT_HDR1] NVARCHAR(1),
    [PRINT_HDR2] NVARCHAR(1),
    [PRINT_EFFDATE] NVARCHAR(1),
    [PRINT_REVDATE] NVARCHAR(1),
    [PRINT_PREPBY] NVARCHAR(1),
    [PRINT_APPBY] NVARCHAR(1),
    [PRINT_FULLKEY] NVARCHAR(1),
    [LibrarianColDistance] INT,
    [LibrarianPlacement] NVARCHAR(20),
    [LibrarianHeight] INT,
    [LibrarianItemSize] INT,
    [LibrarianColHeightDistance] INT,
    [LibrarianItemBold] NVARCHAR(1),
    [LibrarianItemItalic] NVARCHAR(1),
    [LibrarianItemUnderline] NVARCHAR(1),
    [LibrarianItemStrike] NVARCHAR(1),
    [ActivateUserPublic] NVARCHAR(1),
    [ActivateUserPrivate] NVARCHAR(1),
    [ActivateProject] NVARCHAR(1),
    [prn_RightMargin] NVARCHAR(10),
    [prn_LeftMargin] NVARCHAR(10),
    [prn_BottomMargin] NVARCHAR(10),
    [prn_TopMargin] NVARCHAR(10),
    [prn_HeaderDistance] NVARCHAR(10),
    [prn_FooterDistance] NVARCHAR(10),
    [prn_Orientation] NVARCHAR(10),
    [prn_PaperSize] NVARCHAR(10),
    [DASStopSameDay] NVARCHAR(1),
    [LibIndexColDistance] INT,
    [LibIndexPlacement] NVARCHAR(20),
    [LibIndexHeight] INT,
    [LibIndexItemSize] INT,
    [LibIndexColHeightDistance] INT,
    [LibIndexItemBold] NVARCHAR(1),
    [LibIndexItemItalic] NVARCHAR(1),
    [LibIndexItemUnderline] NVARCHAR(1),
    [LibIndexItemStrike] NVARCHAR(1),
    [prn_RightMarginLAND] NVARCHAR(10),
    [prn_LeftMarginLAND] NVARCHAR(10),
    [prn_BottomMarginLAND] NVARCHAR(10),
    [prn_TopMarginLAND] NVARCHAR(10),
    [prn_HeaderDistanceLAND] NVARCHAR(10),
    [prn_FooterDistanceLAND] NVARCHAR(10),
    [ProjectFlowBMP] NVARCHAR(255),
    [CompanyLogo] NVARCHAR(255),
    [PRINT_LOGO] NVARCHAR(1),
    [ShelfLifeDivDep] NVARCHAR(1),
    [AllowMacroPrint] NVARCHAR(1),
    [DasLvl] INT,
    [PromptPrint] NVARCHAR(1),
    [SysInfoForUsers] NVARCHAR(1),
    [GAFMinutes] INT,
    [GRIDCOLORSCHEME] INT,
    [GAF800x600] INT,
    [GAFRES] NVARCHAR(1),
    [MQXNumber] INT,
    [CCRecruitNoOfCompanies] INT,
    [SaveNewShelfLife] NVARCHAR(10),
    [ShowGAFHints] NVARCHAR(1),
    [ShowEMPartsOnReport] NVARCHAR(1),
    [AdjustGAFResolution] NVARCHAR(10),
    [SenderEmail] NVARCHAR(100),
    [SMTPPassword] NVARCHAR(100),
    [EMAPPNAME] NVARCHAR(100),
    [TRNAPPNAME] NVARCHAR(100),
    [EMVIEWALL] NVARCHAR(1),
    [LOGOSIZE] NVARCHAR(10),
    [repCondensed] NVARCHAR(1),
    [forceHomePage] NVARCHAR(1),
    [PRINT_DATEPRINTED] NVARCHAR(1),
    [SecureMailOnly] NVARCHAR(1),
    [MailSSL] NVARCHAR(1),
    [DasRejectToDraft] NVARCHAR(1),
    [SynonymnPrevAction] NVARCHAR(100),
    [SynonymnPrevActionTaken] NVARCHAR(100),
    [UseJEmailService] NVARCHAR(1),
    [NearMissSynonymn] NVARCHAR(100),
    [IgnoreNearMissInves12] NVARCHAR(1),
    [AlertOIC] NVARCHAR(1)
);

-- One row per controlled copy sent to a printer. Inserted without a column list.
CREATE TABLE [J_PROC_CONTROL] (
    [ControlID] INT NOT NULL,
    [FullKey] NVARCHAR(20),
    [TheUserID] NVARCHAR(20),
    [ControlDate] DATETIME,
    [ControlCopyNumber] INT,
    CONSTRAINT [PK_J_PROC_CONTROL] PRIMARY KEY ([ControlID])
);
CREATE INDEX [IX_J_PROC_CONTROL_Date] ON [J_PROC_CONTROL] ([ControlDate]);

-- Pictures of a document. Exists only in a remote user's local database.
CREATE TABLE [J_PROC_DHTML_PICS_V4] (
    [FullKey] NVARCHAR(20),
    [PictureName] NVARCHAR(50),
    [DHTMLPicture] VARBINARY(MAX)
);
CREATE INDEX [IX_J_PROC_DHTML_PICS_V4_FullKey] ON [J_PROC_DHTML_PICS_V4] ([FullKey]);

-- Forms Online circulations (Status 0 prepared, 1 circulating, 2 completed).
-- Read whole, by position.
CREATE TABLE [J_PROC_FORMS] (
    [FORMS_ID] INT NOT NULL,
    [FullKey] NVARCHAR(20),
    [Status] INT,
    [ArchiveFilePath] NVARCHAR(255),
    [DateStarted] DATETIME,
    [TheFileBLOB] VARBINARY(MAX),
    [Description] NVARCHAR(255),
    [AutoReset] NVARCHAR(1),
    CONSTRAINT [PK_J_PROC_FORMS] PRIMARY KEY ([FORMS_ID])
);
CREATE INDEX [IX_J_PROC_FORMS_FullKey] ON [J_PROC_FORMS] ([FullKey], [Status]);

-- Participants of a circulation in their order (Seq), with their answers.
-- Read whole, by position.
CREATE TABLE [J_PROC_FORMS_USERS] (
    [FORMS_USERS_ID] INT NOT NULL,
    [FORMS_ID] INT,
    [TheUserId] NVARCHAR(20),
    [Seq] INT,
    [Status] INT,
    [Comments] NVARCHAR(MAX),
    [CommentDate] DATETIME,
    CONSTRAINT [PK_J_PROC_FORMS_USERS] PRIMARY KEY ([FORMS_USERS_ID])
);
CREATE INDEX [IX_J_PROC_FORMS_USERS_Form] ON [J_PROC_FORMS_USERS] ([FORMS_ID], [Seq]);
CREATE INDEX [IX_J_PROC_FORMS_USERS_User] ON [J_PROC_FORMS_USERS] ([TheUserId], [Status]);

-- Procedure documents: the stored file with its revision data. Read whole, by position,
-- so the order of the columns is fixed. Positions 42 to 45 hold the PDF option switch
-- and value and the restricted e-mail switch and address.
CREATE TABLE [J_PROC_V4] (
    [PrcKey] NVARCHAR(9) NOT NULL,
    [RefNo] SMALLINT NOT NULL,
    [ISO] NVARCHAR(20),
    [EffDate] DATETIME,
    [RevDate] DATETIME,
    [RevNo] SMALLINT,
    [PrepBy] NVARCHAR(20),
    [AppBy] NVARCHAR(20),
    [Hdr1] NVARCHAR(100),
    [Hdr2] NVARCHAR(100),
    [Title] NVARCHAR(100),
    [TheFileData] VARBINARY(MAX),
    [Deleted] NVARCHAR(1),
    [Div] NVARCHAR(3),
    [Dep] NVARCHAR(3),
    [Wfl] NVARCHAR(3),
    [FullKey] NVARCHAR(20) NOT NULL,
    [ReadOnly] NVARCHAR(1),
    [Shelf] DATETIME,
    [ShelfStat] INT,
    [RemoteVer] INT,
    [USESELECT] NVARCHAR(1),
    [TheFileType] NVARCHAR(10),
    [CONVERTSTATUS] NVARCHAR(10),
    [ExcelSheets] INT,
    [ExcelDisplay] NVARCHAR(1),
    [KEYWORDS] NVARCHAR(10),
    [RightMargin] NVARCHAR(1),
    [LeftMargin] NVARCHAR(1),
    [BottomMargin] NVARCHAR(1),
    [TopMargin] NVARCHAR(1),
    [HeaderDistance] NVARCHAR(1),
    [FooterDistance] NVARCHAR(1),
    [Orientation] NVARCHAR(1),
    [PaperSize] NVARCHAR(1),
    [prn_UseProcSettings] NVARCHAR(1),
    [ShowHTMLInWORD] NVARCHAR(1),
    [NoOfPages] INT,
    [ControlCopy] NVARCHAR(1),
    [ControlCopyNumber] INT,
    [UseAsTemplate] NVARCHAR(1),
    [PDFOption] NVARCHAR(1),
    [PDFOptionValue] INT,
    [EmailRestricted] NVARCHAR(1),
    [EmailRestrictedTo] NVARCHAR(100),
    [RedirectOLE] NVARCHAR(255),
    [DASRedirect] NVARCHAR(1),
    [InternalKeywords] NVARCHAR(255),
    [ShelfDateStatic] NVARCHAR(1),
    CONSTRAINT [PK_J_PROC_V4] PRIMARY KEY ([FullKey]),
    CONSTRAINT [UQ_J_PROC_V4_PrcKey] UNIQUE ([PrcKey], [RefNo])
);
CREATE INDEX [IX_J_PROC_V4_Structure] ON [J_PROC_V4] ([Div], [Dep], [Wfl], [RefNo]);
-- The structure tree and listings read and count a workflow's undeleted documents:
-- this index answers both without reading the rows (which hold the document files).
CREATE INDEX [IX_J_PROC_V4_Workflow] ON [J_PROC_V4] ([Div], [Dep], [Wfl], [Deleted], [PrcKey], [RefNo], [FullKey], [Title], [EffDate]);
-- The expiry counts and lists find documents by their fixed shelf date without reading the rows.
CREATE INDEX [IX_J_PROC_V4_Expiry] ON [J_PROC_V4] ([ShelfDateStatic], [Shelf], [Div], [Dep], [Wfl], [FullKey], [Title]);
-- The review and status reports read their columns from this index, not from the rows.
CREATE INDEX [IX_J_PROC_V4_Report] ON [J_PROC_V4] ([Deleted], [Div], [Dep], [Wfl], [FullKey], [Shelf], [ShelfStat], [RefNo], [PrcKey], [EffDate], [RevDate], [RevNo], [Title]);
-- The global search compares titles, keywords, references and the internal keyword text of
-- every document it may show: this index holds them all, so the rows (and the document
-- files stored before the later columns) are never read.
CREATE INDEX [IX_J_PROC_V4_Search] ON [J_PROC_V4] ([Deleted], [Div], [Dep], [Wfl], [FullKey], [Title], [KEYWORDS], [ISO], [InternalKeywords]);

-- Scratch lines of the structure listing, shared as J_DREP1_V4 (inserted by position).
-- This program keeps its own lines in J_SREP_RUN.
CREATE TABLE [J_SREP] (
    [Division] NVARCHAR(100),
    [Department] NVARCHAR(100),
    [Workflow] NVARCHAR(100),
    [RefNo] NVARCHAR(20),
    [Title] NVARCHAR(100),
    [SeqNo] INT,
    [EffDate] DATETIME
);

-- This program's scratch lines of the structure listing: the columns of J_SREP, then
-- RunID and RunStarted (as J_DREP1_V4_RUN). SeqNo is the running line number of one run.
CREATE TABLE [J_SREP_RUN] (
    [Division] NVARCHAR(100),
    [Department] NVARCHAR(100),
    [Workflow] NVARCHAR(100),
    [RefNo] NVARCHAR(20),
    [Title] NVARCHAR(100),
    [SeqNo] INT,
    [EffDate] DATETIME,
    [RunID] NVARCHAR(38),
    [RunStarted] DATETIME
);
CREATE INDEX [IX_J_SREP_RUN_RunID] ON [J_SREP_RUN] ([RunID]);

-- Audit trail: one row per recorded action, from this program and its sibling modules.
-- TheDate is text "yyyy/mm/dd", TheTime the long time text.
CREATE TABLE [J_SYSTEM_AUDIT] (
    [Audit_ID] INT NOT NULL,
    [TheModule] NVARCHAR(20),
    [TheScreenCode] NVARCHAR(40),
    [TheUserID] NVARCHAR(20),
    [TheDate] NVARCHAR(10),
    [TheTime] NVARCHAR(10),
    [WhatWasDone] NVARCHAR(35),
    [MoreDetails] NVARCHAR(MAX),
    CONSTRAINT [PK_J_SYSTEM_AUDIT] PRIMARY KEY ([Audit_ID])
);
CREATE INDEX [IX_J_SYSTEM_AUDIT_UserDate] ON [J_SYSTEM_AUDIT] ([TheUserID], [TheDate]);

-- Path mapping: a path beginning with column 1 has that prefix replaced by column 2.
-- Read whole, by position. The column names and the key are our own choice.
CREATE TABLE [J_UNC] (
    [PathPrefix] NVARCHAR(255),
    [MappedPath] NVARCHAR(255),
    [UNC_ID] INT NOT NULL,
    CONSTRAINT [PK_J_UNC] PRIMARY KEY ([UNC_ID])
);

-- A user's acknowledgement of an expired document for the shelf date it names.
CREATE TABLE [J_USER_EXPIRY] (
    [USER_EXPIRY_ID] INT NOT NULL,
    [TheUserID] NVARCHAR(20),
    [FullKey] NVARCHAR(20),
    [ExpiryDate] DATETIME,
    CONSTRAINT [PK_J_USER_EXPIRY] PRIMARY KEY ([USER_EXPIRY_ID])
);
CREATE INDEX [IX_J_USER_EXPIRY_User] ON [J_USER_EXPIRY] ([TheUserID], [FullKey]);

-- Users, maintained by the administration program. This program writes only ThePassword.
CREATE TABLE [J_USER_V4] (
    [TheUserID] NVARCHAR(20) NOT NULL,
    [ThePassword] NVARCHAR(50),
    [DisplayName] NVARCHAR(100),
    [SecLvl] INT,
    [Email] NVARCHAR(100),
    [AUTOLOGON] NVARCHAR(1),
    [UserNetworkID] NVARCHAR(50),
    [LogFlowKey] NVARCHAR(30),
    [RemoteUser] NVARCHAR(1),
    [JobTitle] NVARCHAR(100),
    CONSTRAINT [PK_J_USER_V4] PRIMARY KEY ([TheUserID])
);

-- Committee membership. Read whole: Comm is column 1, TheUserID column 2.
CREATE TABLE [J_USRCOM_V4] (
    [Comm] NVARCHAR(20) NOT NULL,
    [TheUserID] NVARCHAR(20) NOT NULL,
    CONSTRAINT [PK_J_USRCOM_V4] PRIMARY KEY ([Comm], [TheUserID])
);
CREATE INDEX [IX_J_USRCOM_V4_User] ON [J_USRCOM_V4] ([TheUserID]);

-- Divisions (by name) a user belongs to.
CREATE TABLE [J_USRDIV_V4] (
    [TheUserID] NVARCHAR(20) NOT NULL,
    [Division] NVARCHAR(100) NOT NULL,
    CONSTRAINT [PK_J_USRDIV_V4] PRIMARY KEY ([TheUserID], [Division])
);

-- Workflows of a department. Read whole by the report filters: Abbr is column 3,
-- Workflow column 4. Abbreviations and names are unique within the department.
CREATE TABLE [J_WFL] (
    [Div] NVARCHAR(3) NOT NULL,
    [Dep] NVARCHAR(3) NOT NULL,
    [Abbr] NVARCHAR(3) NOT NULL,
    [Workflow] NVARCHAR(100) NOT NULL,
    [SecLvl] INT,
    [SeqNo] INT,
    CONSTRAINT [PK_J_WFL] PRIMARY KEY ([Div], [Dep], [Abbr]),
    CONSTRAINT [UQ_J_WFL_Name] UNIQUE ([Div], [Dep], [Workflow])
);

-- Audits of the event module (read only). The key column is our own choice.
CREATE TABLE [M_AUDIT] (
    [AUDIT_ID] INT NOT NULL,
    [STATUS] NVARCHAR(20),
    [Auditee] NVARCHAR(20),
    [ActionPerson] NVARCHAR(20),
    [ApprovalManager] NVARCHAR(20),
    [ISDEL] NVARCHAR(1),
    CONSTRAINT [PK_M_AUDIT] PRIMARY KEY ([AUDIT_ID])
);

-- Branding: read whole, by position: brand name (1), logo file (2), product title (6).
-- Columns 3 to 5 are not read by this program. Their names are our own choice.
CREATE TABLE [M_BADGE] (
    [BrandName] NVARCHAR(50),
    [BrandLogoFile] NVARCHAR(255),
    [BrandIconFile] NVARCHAR(255),
    [BrandSplashFile] NVARCHAR(255),
    [BrandURL] NVARCHAR(255),
    [ProductTitleText] NVARCHAR(100)
);

-- Answer texts of the call-centre scripts (read only).
CREATE TABLE [M_CC_ANSWER] (
    [AnswerID] INT NOT NULL,
    [TheAnswer] NVARCHAR(255),
    [TheAction] NVARCHAR(255),
    CONSTRAINT [PK_M_CC_ANSWER] PRIMARY KEY ([AnswerID])
);

-- Records saved by the grid editor frame of a GAF workflow.
CREATE TABLE [M_CC_GAF_GRID] (
    [GAFGRID_ID] INT NOT NULL,
    [Division] NVARCHAR(3),
    [Department] NVARCHAR(3),
    [Workflow] NVARCHAR(3),
    [TheUser] NVARCHAR(20),
    [CaptureDate] NVARCHAR(10),
    [CaptureTime] NVARCHAR(5),
    [TheTitle] NVARCHAR(100),
    [MaintDesc] NVARCHAR(MAX),
    CONSTRAINT [PK_M_CC_GAF_GRID] PRIMARY KEY ([GAFGRID_ID])
);

-- Records saved by the text editor frame of a GAF workflow.
CREATE TABLE [M_CC_GAF_TEXT] (
    [GAFTEXT_ID] INT NOT NULL,
    [Division] NVARCHAR(3),
    [Department] NVARCHAR(3),
    [Workflow] NVARCHAR(3),
    [TheUser] NVARCHAR(20),
    [CaptureDate] NVARCHAR(10),
    [CaptureTime] NVARCHAR(5),
    [TheTitle] NVARCHAR(100),
    [MaintDesc] NVARCHAR(MAX),
    CONSTRAINT [PK_M_CC_GAF_TEXT] PRIMARY KEY ([GAFTEXT_ID])
);

-- Question texts of the call-centre scripts (read only). Read whole, by position.
CREATE TABLE [M_CC_QUESTION] (
    [QuestionID] INT NOT NULL,
    [TheQuestion] NVARCHAR(1000),
    CONSTRAINT [PK_M_CC_QUESTION] PRIMARY KEY ([QuestionID])
);

-- Call-centre scripts with their first question and three levels (read only).
-- Read whole, by position.
CREATE TABLE [M_CC_SCRIPT] (
    [ScriptID] INT NOT NULL,
    [ScriptName] NVARCHAR(100),
    [ScriptQuestionID] INT,
    [Level1] INT,
    [Level2] INT,
    [Level3] INT,
    CONSTRAINT [PK_M_CC_SCRIPT] PRIMARY KEY ([ScriptID])
);

-- Answers offered to a script question and where each leads (read only).
CREATE TABLE [M_CC_SCRIPT_ANSWER] (
    [ScriptAnswerID] INT NOT NULL,
    [AnswerID] INT,
    [ScriptQuestionID] INT,
    [FollowScriptQuestionID] INT,
    [AnswerFunction] NVARCHAR(50),
    [AnswerSequence] INT,
    [AnswerWeatherPattern] INT,
    [FollowScriptID] INT,
    [NotesMandatory] NVARCHAR(1),
    CONSTRAINT [PK_M_CC_SCRIPT_ANSWER] PRIMARY KEY ([ScriptAnswerID])
);
CREATE INDEX [IX_M_CC_SCRIPT_ANSWER_Question] ON [M_CC_SCRIPT_ANSWER] ([ScriptQuestionID], [AnswerSequence]);

-- Questions placed in a script (read only). Read whole, by position.
CREATE TABLE [M_CC_SCRIPT_QUESTION] (
    [ScriptQuestionID] INT NOT NULL,
    [QuestionID] INT,
    CONSTRAINT [PK_M_CC_SCRIPT_QUESTION] PRIMARY KEY ([ScriptQuestionID])
);

-- One row per answered script question. SessionID groups the answers of one run.
CREATE TABLE [M_CC_SCRIPT_RESULT] (
    [ScriptResultID] INT NOT NULL,
    [ScriptID] INT,
    [ScriptQuestion] NVARCHAR(MAX),
    [ScriptAnswer] NVARCHAR(255),
    [ScriptInserted] NVARCHAR(MAX),
    [TheUserID] NVARCHAR(20),
    [TheGAFFlwKey] NVARCHAR(30),
    [EnterDate] NVARCHAR(10),
    [EnterTime] NVARCHAR(5),
    [SessionID] INT,
    CONSTRAINT [PK_M_CC_SCRIPT_RESULT] PRIMARY KEY ([ScriptResultID])
);
CREATE INDEX [IX_M_CC_SCRIPT_RESULT_Date] ON [M_CC_SCRIPT_RESULT] ([EnterDate]);

-- Entries of a user's calendar. Read whole, by position.
CREATE TABLE [M_CC_USER_CALENDAR] (
    [UserCalendar_ID] INT NOT NULL,
    [CalendarType] NVARCHAR(1),
    [CalendarDate] NVARCHAR(10),
    [TheUserID] NVARCHAR(20),
    [LinkToUse] NVARCHAR(50),
    [AnySupportInfo] NVARCHAR(255),
    [Title] NVARCHAR(100),
    [OriginatedFrom] NVARCHAR(100),
    [ExtraText] NVARCHAR(MAX),
    [CalendarTime] NVARCHAR(5),
    CONSTRAINT [PK_M_CC_USER_CALENDAR] PRIMARY KEY ([UserCalendar_ID])
);
CREATE INDEX [IX_M_CC_USER_CALENDAR_UserDate] ON [M_CC_USER_CALENDAR] ([TheUserID], [CalendarDate]);

-- Complaints of the event module (read only). Dates and times are texts.
-- The key column is our own choice.
CREATE TABLE [M_COMPLAINT] (
    [COMPLAINT_ID] INT NOT NULL,
    [CaseNo] NVARCHAR(20),
    [ComplainantName] NVARCHAR(100),
    [ComplainantSurname] NVARCHAR(100),
    [DateOfIncident] NVARCHAR(10),
    [TimeOfIncident] NVARCHAR(10),
    [TakenBy] NVARCHAR(20),
    [InsidentInvestigator] NVARCHAR(20),
    [OfficialInCharge] NVARCHAR(20),
    [STATUS] NVARCHAR(20),
    [ISDEL] NVARCHAR(1),
    CONSTRAINT [PK_M_COMPLAINT] PRIMARY KEY ([COMPLAINT_ID])
);

-- Queue of outgoing mails, sent and removed by the e-mail service. The first four
-- columns are read by position and must stay first, in this order.
CREATE TABLE [M_EMAIL] (
    [TOADDRESS] NVARCHAR(100),
    [FROMNAME] NVARCHAR(100),
    [SUBJECT] NVARCHAR(255),
    [BODY] NVARCHAR(MAX),
    [id_email] INT NOT NULL,
    CONSTRAINT [PK_M_EMAIL] PRIMARY KEY ([id_email])
);

-- Files attached to queued mails.
CREATE TABLE [M_EMAILATTACHMENT] (
    [id_emailAttachment] INT NOT NULL,
    [id_email] INT,
    [emailAttachmentName] NVARCHAR(255),
    [emailAttachment] VARBINARY(MAX),
    CONSTRAINT [PK_M_EMAILATTACHMENT] PRIMARY KEY ([id_emailAttachment])
);
CREATE INDEX [IX_M_EMAILATTACHMENT_Mail] ON [M_EMAILATTACHMENT] ([id_email]);

-- Saved GAF routes: a user's ordered list of GAF keys, separated by commas.
CREATE TABLE [M_GAF_ROUTE] (
    [GAFRouteID] INT NOT NULL,
    [GAFRouteDesc] NVARCHAR(100),
    [GAFsOnRoute] NVARCHAR(MAX),
    [TheUserID] NVARCHAR(20),
    CONSTRAINT [PK_M_GAF_ROUTE] PRIMARY KEY ([GAFRouteID])
);

-- Incidents of the event module (read only). Dates and times are texts.
-- The key column is our own choice.
CREATE TABLE [M_INSIDENT1] (
    [INSIDENT_ID] INT NOT NULL,
    [CaseNo] NVARCHAR(20),
    [ComplainantName] NVARCHAR(100),
    [ComplainantSurname] NVARCHAR(100),
    [DateOfIncident] NVARCHAR(10),
    [TimeOfIncident] NVARCHAR(10),
    [TakenBy] NVARCHAR(20),
    [Investigator] NVARCHAR(20),
    [OfficialInCharge] NVARCHAR(20),
    [STATUS] NVARCHAR(20),
    [ISDEL] NVARCHAR(1),
    CONSTRAINT [PK_M_INSIDENT1] PRIMARY KEY ([INSIDENT_ID])
);

-- Insurance cases of the event module (read only). Dates and times are texts.
CREATE TABLE [M_INSURANCE1] (
    [INSURANCE_ID] INT NOT NULL,
    [CaseNo] NVARCHAR(20),
    [ComplainantName] NVARCHAR(100),
    [ComplainantSurname] NVARCHAR(100),
    [DateOfIncident] NVARCHAR(10),
    [TimeOfIncident] NVARCHAR(10),
    [TakenBy] NVARCHAR(20),
    [STATUS] NVARCHAR(20),
    [ISDEL] NVARCHAR(1),
    CONSTRAINT [PK_M_INSURANCE1] PRIMARY KEY ([INSURANCE_ID])
);

-- Investigators of an insurance case (read only). The key column is our own choice.
CREATE TABLE [M_INSURANCE2] (
    [INSURANCE2_ID] INT NOT NULL,
    [INSURANCE_ID] INT,
    [Investigator] NVARCHAR(20),
    [OfficialInCharge] NVARCHAR(20),
    CONSTRAINT [PK_M_INSURANCE2] PRIMARY KEY ([INSURANCE2_ID])
);
CREATE INDEX [IX_M_INSURANCE2_Case] ON [M_INSURANCE2] ([INSURANCE_ID]);

-- Negotiators of an insurance case (read only). The key column is our own choice.
CREATE TABLE [M_INSURANCE3] (
    [INSURANCE3_ID] INT NOT NULL,
    [INSURANCE_ID] INT,
    [NegNameID] NVARCHAR(20),
    [NoNegNameID] NVARCHAR(20),
    CONSTRAINT [PK_M_INSURANCE3] PRIMARY KEY ([INSURANCE3_ID])
);
CREATE INDEX [IX_M_INSURANCE3_Case] ON [M_INSURANCE3] ([INSURANCE_ID]);

-- Module switches of the installation (one row). Read whole, by position:
-- column 1 the event module, column 4 the training module. Columns 2 and 3 are
-- not read by this program. Their names are our own choice.
CREATE TABLE [M_MODULE_V4] (
    [EVENTMANAGER] NVARCHAR(1),
    [LIBRARIAN] NVARCHAR(1),
    [CALLCENTRE] NVARCHAR(1),
    [TRAINING] NVARCHAR(1),
    [BADGING] NVARCHAR(1),
    [MQXCLIENT] NVARCHAR(1)
);

-- Sites of the event module (read only): one row per site member. Column 5 is the
-- member whose items the site manager also sees. Columns other than SITEMANAGER are our own choice.
CREATE TABLE [M_SITE] (
    [SITE_ID] INT NOT NULL,
    [SiteName] NVARCHAR(100),
    [SiteDescription] NVARCHAR(255),
    [SITEMANAGER] NVARCHAR(20),
    [SiteUserID] NVARCHAR(20),
    CONSTRAINT [PK_M_SITE] PRIMARY KEY ([SITE_ID])
);
CREATE INDEX [IX_M_SITE_Manager] ON [M_SITE] ([SITEMANAGER]);

-- Compulsory-training reminders of the training module (read only). Read whole:
-- column 1 the number, column 8 the type. Columns not named by this program are our own choice.
CREATE TABLE [M_TRAIN_COMPULSARY] (
    [CompulsaryID] INT NOT NULL,
    [CourseID] INT,
    [CourseTitle] NVARCHAR(100),
    [TrainUserID] NVARCHAR(20),
    [AssignedBy] NVARCHAR(20),
    [AssignedDate] NVARCHAR(10),
    [Remarks] NVARCHAR(255),
    [FreqType] NVARCHAR(10),
    [FreqNote] NVARCHAR(255),
    [FREQDEFINED] NVARCHAR(1),
    CONSTRAINT [PK_M_TRAIN_COMPULSARY] PRIMARY KEY ([CompulsaryID])
);
CREATE INDEX [IX_M_TRAIN_COMPULSARY_User] ON [M_TRAIN_COMPULSARY] ([TrainUserID]);

-- Weekdays of a daily training reminder (read only). Layout as J_FREQDAILY.
CREATE TABLE [M_TRAIN_FREQDAILY] (
    [CompulsaryID] INT,
    [TheWeekDay] NVARCHAR(10)
);
CREATE INDEX [IX_M_TRAIN_FREQDAILY_Id] ON [M_TRAIN_FREQDAILY] ([CompulsaryID]);

-- Rules of a monthly training reminder (read only). Layout as J_FREQMONTHLY,
-- except that the day of the month is text.
CREATE TABLE [M_TRAIN_FREQMONTHLY] (
    [CompulsaryID] INT,
    [WeekNo] INT,
    [TheWeekDay] NVARCHAR(10),
    [LastDay] NVARCHAR(1),
    [FirstDay] NVARCHAR(1),
    [DayOfMonth] NVARCHAR(10)
);
CREATE INDEX [IX_M_TRAIN_FREQMONTHLY_Id] ON [M_TRAIN_FREQMONTHLY] ([CompulsaryID]);

-- Weekday of a weekly training reminder (read only). Layout as J_FREQWEEKLY.
CREATE TABLE [M_TRAIN_FREQWEEKLY] (
    [CompulsaryID] INT,
    [TheWeekDay] NVARCHAR(10)
);
CREATE INDEX [IX_M_TRAIN_FREQWEEKLY_Id] ON [M_TRAIN_FREQWEEKLY] ([CompulsaryID]);

-- Rules of a yearly training reminder (read only). Layout as J_FREQYEARLY,
-- except that the day of the month is text.
CREATE TABLE [M_TRAIN_FREQYEARLY] (
    [CompulsaryID] INT,
    [WeekNo] INT,
    [TheWeekDay] NVARCHAR(10),
    [TheMonth] NVARCHAR(10),
    [LastDay] NVARCHAR(1),
    [FirstDay] NVARCHAR(1),
    [DayOfMonth] NVARCHAR(10),
    [UseYears] NVARCHAR(1),
    [YearInterval] INT,
    [StartYear] INT
);
CREATE INDEX [IX_M_TRAIN_FREQYEARLY_Id] ON [M_TRAIN_FREQYEARLY] ([CompulsaryID]);

-- Courses a user is booked on, with the date from which to warn (read only).
-- Dates are texts. The key and course columns are our own choice.
CREATE TABLE [M_TRAIN_FUTURE] (
    [FUTURE_ID] INT NOT NULL,
    [TrainUserID] NVARCHAR(20),
    [CourseID] INT,
    [CourseDate] NVARCHAR(20),
    [WarnDate] NVARCHAR(20),
    CONSTRAINT [PK_M_TRAIN_FUTURE] PRIMARY KEY ([FUTURE_ID])
);
CREATE INDEX [IX_M_TRAIN_FUTURE_User] ON [M_TRAIN_FUTURE] ([TrainUserID]);
