-- Database schema for MariaDB 10.11 (the shared server): InnoDB, utf8mb4 with the
-- default case-insensitive collation. Div is a reserved word here: statements quote it.
-- Tables in alphabetical order. The same tables and columns, in the same order, in every
-- engine's schema. Where rows are read whole by position the column order is part of the
-- layout. New keys are the current maximum plus one. The primary and unique keys make two
-- clients that take the same number collide instead of writing duplicates.

-- Change history of GAFs, kept by the administration program. Read whole, by position:
-- user (1), date (2), revision (7) and details (8) must keep their places.
-- Columns 3 to 6 are not read by this program. Their layout is our own choice.
CREATE TABLE `J_AUD_GAF` (
    `TheUserID` VARCHAR(20),
    `Datum` DATETIME,
    `FlwKey` VARCHAR(30),
    `TheType` INT,
    `TheTime` VARCHAR(10),
    `AudGAF_ID` INT NOT NULL,
    `RevNo` INT,
    `Details` LONGTEXT,
    CONSTRAINT `PK_J_AUD_GAF` PRIMARY KEY (`AudGAF_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_J_AUD_GAF_FlwKey` ON `J_AUD_GAF` (`FlwKey`);

-- Document history kept by the administration program (amendments have TheType 3).
-- The access-trail report sorts by columns 1 and 2 (user, date). TheTime and the key are our own choice.
CREATE TABLE `J_AUD_V4` (
    `TheUserID` VARCHAR(20),
    `Datum` DATETIME,
    `Ref` VARCHAR(20),
    `TheType` INT,
    `TheTime` VARCHAR(10),
    `Aud_ID` INT NOT NULL,
    `RevNo` INT,
    `Details` LONGTEXT,
    CONSTRAINT `PK_J_AUD_V4` PRIMARY KEY (`Aud_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_J_AUD_V4_Ref` ON `J_AUD_V4` (`Ref`);
CREATE INDEX `IX_J_AUD_V4_Datum` ON `J_AUD_V4` (`Datum`);

-- Change committees and their descriptions (maintained by the administration program).
CREATE TABLE `J_COMM` (
    `Comm` VARCHAR(20) NOT NULL,
    `Descr` VARCHAR(100),
    CONSTRAINT `PK_J_COMM` PRIMARY KEY (`Comm`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Comment history of a change request across the committees of its chain:
-- one row per approval or rejection. Read whole, same column order as J_DASCHK_V4.
CREATE TABLE `J_DASCHKLNK_V4` (
    `ReqNo` INT,
    `COMM` VARCHAR(20),
    `TheUserID` VARCHAR(20),
    `Appr` SMALLINT,
    `TheComment` VARCHAR(255),
    `Datum` DATETIME,
    `Status` SMALLINT,
    `SupChk` VARCHAR(1)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_J_DASCHKLNK_V4_ReqNo` ON `J_DASCHKLNK_V4` (`ReqNo`, `COMM`);

-- One committee member's vote on one change request (Appr 0/1/2, Status 0/1/3).
-- Inserted without a column list: exactly these eight columns, in this order.
CREATE TABLE `J_DASCHK_V4` (
    `ReqNo` INT,
    `Comm` VARCHAR(20),
    `TheUserID` VARCHAR(20),
    `Appr` SMALLINT,
    `TheComment` VARCHAR(255),
    `Datum` DATETIME,
    `Status` SMALLINT,
    `SupChk` VARCHAR(1)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_J_DASCHK_V4_ReqNo` ON `J_DASCHK_V4` (`ReqNo`);
CREATE INDEX `IX_J_DASCHK_V4_User` ON `J_DASCHK_V4` (`TheUserID`, `Status`);

-- Which committee handles changes at a level of the structure. Wider levels carry a
-- single blank in the columns below them, Div '[N]' is the committee for new documents.
-- Read whole: Comm must stay column 5.
CREATE TABLE `J_DASCOM` (
    `Div` VARCHAR(3),
    `Dep` VARCHAR(3),
    `Wfl` VARCHAR(3),
    `FullKey` VARCHAR(20),
    `Comm` VARCHAR(20)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_J_DASCOM_Level` ON `J_DASCOM` (`Div`, `Dep`, `Wfl`, `FullKey`);

-- Pictures of change-request drafts that another module wrote as HTML (read only).
CREATE TABLE `J_DasDraft_DHTML_PICS_V4` (
    `TheUserid` VARCHAR(20) NOT NULL,
    `FullKey` VARCHAR(20) NOT NULL,
    `SeqNo` INT NOT NULL,
    `PICTURENAME` VARCHAR(100) NOT NULL,
    `DHTMLPicture` LONGBLOB,
    CONSTRAINT `PK_J_DasDraft_DHTML_PICS_V4` PRIMARY KEY (`TheUserid`, `FullKey`, `SeqNo`, `PICTURENAME`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- A user's saved drafts of change requests. Read whole, by position.
-- SeqNo is the next number among the owner's drafts of the same key.
CREATE TABLE `J_DasDraft_V4` (
    `TheUserID` VARCHAR(20) NOT NULL,
    `FullKey` VARCHAR(20) NOT NULL,
    `SeqNo` INT NOT NULL,
    `Datum` DATETIME,
    `ChgType` INT,
    `Title` VARCHAR(100),
    `Reason` VARCHAR(30),
    `TheComment` VARCHAR(255),
    `TheFileData` LONGBLOB,
    `FromJIW` INT,
    `TheFileType` VARCHAR(10),
    `FromReqNo` INT,
    CONSTRAINT `PK_J_DasDraft_V4` PRIMARY KEY (`TheUserID`, `FullKey`, `SeqNo`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Committee chain: LComm takes a request over once Comm has approved it.
-- Read whole: Comm is column 1, LComm column 2.
CREATE TABLE `J_DASlnk` (
    `Comm` VARCHAR(20),
    `LComm` VARCHAR(20)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_J_DASlnk_Comm` ON `J_DASlnk` (`Comm`);

-- Change requests. The request number comes from the counter J_PARM.DasNum.
-- Inserted with all 22 columns and read whole, so the order is fixed.
CREATE TABLE `J_DAS_V4` (
    `ReqNo` INT NOT NULL,
    `TheUserID` VARCHAR(20),
    `Datum` DATETIME,
    `ChgType` INT,
    `FullKey` VARCHAR(20),
    `Title` VARCHAR(100),
    `Comm` VARCHAR(20),
    `Reason` VARCHAR(30),
    `TheComment` VARCHAR(255),
    `Status` INT,
    `Div` VARCHAR(3),
    `Dep` VARCHAR(3),
    `Wfl` VARCHAR(3),
    `TheFileData` LONGBLOB,
    `ShelfDate` DATETIME,
    `FromJIW` INT,
    `IsDel` VARCHAR(1),
    `Notified` INT DEFAULT 0,
    `OrigComm` VARCHAR(20),
    `FlagDuplicate` VARCHAR(10),
    `TheFileType` VARCHAR(10),
    `FromReqNo` INT,
    CONSTRAINT `PK_J_DAS_V4` PRIMARY KEY (`ReqNo`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_J_DAS_V4_FullKey` ON `J_DAS_V4` (`FullKey`);
CREATE INDEX `IX_J_DAS_V4_User` ON `J_DAS_V4` (`TheUserID`, `Status`);

-- Departments of a division. Read whole by the report filters: Abbr is column 2,
-- Department column 3. Abbreviations and names are unique within the division.
CREATE TABLE `J_DEPT` (
    `Div` VARCHAR(3) NOT NULL,
    `Abbr` VARCHAR(3) NOT NULL,
    `Department` VARCHAR(100) NOT NULL,
    `SecLvl` INT,
    `SeqNo` INT,
    CONSTRAINT `PK_J_DEPT` PRIMARY KEY (`Div`, `Abbr`),
    CONSTRAINT `UQ_J_DEPT_Name` UNIQUE (`Div`, `Department`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Divisions. Read whole by the report filters: Abbr is column 1, Division column 2.
-- ShelfLife switches the shelf-life review on for the division's documents.
CREATE TABLE `J_DIV` (
    `Abbr` VARCHAR(3) NOT NULL,
    `Division` VARCHAR(100) NOT NULL,
    `ShelfLife` VARCHAR(1),
    CONSTRAINT `PK_J_DIV` PRIMARY KEY (`Abbr`),
    CONSTRAINT `UQ_J_DIV_Division` UNIQUE (`Division`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Scratch rows of the change-request report, shared by all users and emptied by every
-- run of the suite's other clients, which insert by position: the column order is fixed.
-- This program keeps its own rows in J_DREP1_V4_RUN.
CREATE TABLE `J_DREP1_V4` (
    `Status` VARCHAR(20),
    `ReqNo` VARCHAR(20),
    `TheUserid` VARCHAR(20),
    `Datum` DATETIME,
    `Reason` VARCHAR(30),
    `TheComment` VARCHAR(255),
    `DocDetails` VARCHAR(255)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- This program's scratch rows of the change-request report: the columns of J_DREP1_V4,
-- then the run's RunID (a UUID) and RunStarted (the database's clock when the row was
-- written). Each run writes, reads and deletes only its own rows, so that clients
-- running it at once never meet, and removes the rows of runs older than a day (a
-- client that crashed). Databases made without it get it from upgrade-<engine>.sql.
CREATE TABLE `J_DREP1_V4_RUN` (
    `Status` VARCHAR(20),
    `ReqNo` VARCHAR(20),
    `TheUserid` VARCHAR(20),
    `Datum` DATETIME,
    `Reason` VARCHAR(30),
    `TheComment` VARCHAR(255),
    `DocDetails` VARCHAR(255),
    `RunID` VARCHAR(38),
    `RunStarted` DATETIME
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_J_DREP1_V4_RUN_RunID` ON `J_DREP1_V4_RUN` (`RunID`);

-- Scratch rows of the review and document-status reports, shared as J_DREP1_V4 (inserted
-- by position). This program keeps its own rows in J_DREP2_RUN.
CREATE TABLE `J_DREP2` (
    `Status` VARCHAR(20),
    `FullKey` VARCHAR(20),
    `RevNo` INT,
    `EffDate` DATETIME,
    `RevDate` DATETIME,
    `Title` VARCHAR(100)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- This program's scratch rows of the review and document-status reports: the columns
-- of J_DREP2, then RunID and RunStarted (as J_DREP1_V4_RUN).
CREATE TABLE `J_DREP2_RUN` (
    `Status` VARCHAR(20),
    `FullKey` VARCHAR(20),
    `RevNo` INT,
    `EffDate` DATETIME,
    `RevDate` DATETIME,
    `Title` VARCHAR(100),
    `RunID` VARCHAR(38),
    `RunStarted` DATETIME
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_J_DREP2_RUN_RunID` ON `J_DREP2_RUN` (`RunID`);

-- Objects placed on a GAF (icons, labels, hot spots, frames). No key of their own.
-- Read whole, by position: the column order is fixed.
CREATE TABLE `J_FLDATA_V4` (
    `FlwKey` VARCHAR(30),
    `X` SMALLINT,
    `Y` SMALLINT,
    `X2` SMALLINT,
    `Y2` SMALLINT,
    `TheType` SMALLINT,
    `Flag` VARCHAR(1),
    `LnkKey` VARCHAR(248),
    `TextData` VARCHAR(250),
    `Shadow` SMALLINT,
    `Fill` SMALLINT,
    `ThreeD` SMALLINT,
    `Title` VARCHAR(60),
    `FCol` INT,
    `FSize` SMALLINT,
    `FName` VARCHAR(48),
    `FBold` VARCHAR(1),
    `FItalic` VARCHAR(1),
    `FUnderline` VARCHAR(1),
    `FStrike` VARCHAR(1),
    `SecLvl` INT,
    `PURGEARRAY` VARCHAR(1),
    `TEXTDATA2` LONGTEXT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_J_FLDATA_V4_FlwKey` ON `J_FLDATA_V4` (`FlwKey`);

-- Animated pictures stored for a GAF (maintained by another module).
CREATE TABLE `J_FLOW_GIF` (
    `FlowKey` VARCHAR(30) NOT NULL,
    `FileName` VARCHAR(255) NOT NULL,
    `TheFileBLOB` LONGBLOB,
    CONSTRAINT `PK_J_FLOW_GIF` PRIMARY KEY (`FlowKey`, `FileName`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- GAF headers, one per workflow GAF or librarian page. Read whole, by position.
CREATE TABLE `J_FLOW_V4` (
    `FlwKey` VARCHAR(30) NOT NULL,
    `TheImage` VARCHAR(148),
    `EffDate` DATETIME,
    `PrepBy` VARCHAR(20),
    `AppBy` VARCHAR(20),
    `NoObj` INT,
    `Title` VARCHAR(100),
    `Div` VARCHAR(3),
    `Dep` VARCHAR(3),
    `Wfl` VARCHAR(3),
    `GafAnimate` VARCHAR(1),
    `RevNo` INT,
    `RevDate` DATETIME,
    `RemoteVer` INT,
    `LibUser` VARCHAR(16),
    `PubPriv` VARCHAR(3),
    `LinNo` INT,
    `AdjustResolution` VARCHAR(1),
    CONSTRAINT `PK_J_FLOW_V4` PRIMARY KEY (`FlwKey`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_J_FLOW_V4_LibUser` ON `J_FLOW_V4` (`LibUser`, `LinNo`);

-- Weekdays of a daily re-reading reminder, one row per chosen day. Read whole.
CREATE TABLE `J_FREQDAILY` (
    `FreqNo` INT,
    `TheWeekDay` VARCHAR(10)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_J_FREQDAILY_FreqNo` ON `J_FREQDAILY` (`FreqNo`);

-- Rules of a monthly reminder: week and weekday, last day, first day or day of month
-- (one rule per row, the other rule columns NULL). Read whole, by position.
CREATE TABLE `J_FREQMONTHLY` (
    `FreqNo` INT,
    `WeekNo` INT,
    `TheWeekDay` VARCHAR(10),
    `LastDay` VARCHAR(1),
    `FirstDay` VARCHAR(1),
    `DayOfMonth` INT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_J_FREQMONTHLY_FreqNo` ON `J_FREQMONTHLY` (`FreqNo`);

-- Re-reading reminders of a user for a document or GAF. Read whole, by position.
-- Column 9 is not used by this program. Its name is our own choice.
CREATE TABLE `J_FREQUENCY_V4` (
    `FreqNo` INT NOT NULL,
    `RefNo` VARCHAR(20),
    `Title` VARCHAR(100),
    `TheUserID` VARCHAR(20),
    `Div` VARCHAR(3),
    `Dep` VARCHAR(3),
    `Wfl` VARCHAR(3),
    `FreqType` VARCHAR(10),
    `FreqNote` VARCHAR(255),
    `FreqDefined` VARCHAR(1),
    `EmployeeUserID` VARCHAR(20),
    CONSTRAINT `PK_J_FREQUENCY_V4` PRIMARY KEY (`FreqNo`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_J_FREQUENCY_V4_User` ON `J_FREQUENCY_V4` (`TheUserID`);

-- Weekday of a weekly re-reading reminder. Read whole.
CREATE TABLE `J_FREQWEEKLY` (
    `FreqNo` INT,
    `TheWeekDay` VARCHAR(10)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_J_FREQWEEKLY_FreqNo` ON `J_FREQWEEKLY` (`FreqNo`);

-- Rules of a yearly reminder, one per month used, with an optional every-n-years test.
-- Read whole, by position.
CREATE TABLE `J_FREQYEARLY` (
    `FreqNo` INT,
    `WeekNo` INT,
    `TheWeekDay` VARCHAR(10),
    `TheMonth` VARCHAR(10),
    `LastDay` VARCHAR(1),
    `FirstDay` VARCHAR(1),
    `DayOfMonth` INT,
    `UseYears` VARCHAR(1),
    `YearInterval` INT,
    `StartYear` INT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_J_FREQYEARLY_FreqNo` ON `J_FREQYEARLY` (`FreqNo`);

-- Images attached to a document, chained by SeqNo (maintained by the administration program).
CREATE TABLE `J_IMB` (
    `ImKey` VARCHAR(20),
    `ImName` VARCHAR(100),
    `ImFile` VARCHAR(255),
    `SeqNo` INT,
    `Title` VARCHAR(100)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_J_IMB_ImKey` ON `J_IMB` (`ImKey`, `SeqNo`);

-- Unread documents: one row per document (RefNo holds the FullKey) and reader.
-- Notified turns 1 once the unread timer has announced the row.
CREATE TABLE `J_LATEST_V4` (
    `RefNo` VARCHAR(20) NOT NULL,
    `Datum` DATETIME,
    `Title` VARCHAR(100),
    `ReadUsr` VARCHAR(20) NOT NULL,
    `Notified` INT DEFAULT 0,
    `Revno` SMALLINT,
    CONSTRAINT `UQ_J_LATEST_V4_Reader` UNIQUE (`ReadUsr`, `RefNo`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
-- The unread report reads the rows in reader and date order.
CREATE INDEX `IX_J_LATEST_V4_ReadDate` ON `J_LATEST_V4` (`ReadUsr`, `Datum`, `RefNo`);

-- Librarian projects and sub-projects (written by the librarian program).
-- ParentID is empty for a main project.
CREATE TABLE `J_LBR_PROJECTS` (
    `ProjectID` VARCHAR(16) NOT NULL,
    `ProjectName` VARCHAR(100),
    `ProjectOwner` VARCHAR(20),
    `ProjectSponsor` VARCHAR(20),
    `ProjectManager` VARCHAR(100),
    `Description` LONGTEXT,
    `ProjectTeam` LONGTEXT,
    `ProjectCreateDate` DATETIME,
    `CreatedByUser` VARCHAR(20),
    `ProjectReadOnly` VARCHAR(1),
    `ProjectClosed` VARCHAR(1),
    `ParentID` VARCHAR(16),
    `UnSpecified` VARCHAR(10),
    `Classification` VARCHAR(50),
    CONSTRAINT `PK_J_LBR_PROJECTS` PRIMARY KEY (`ProjectID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_J_LBR_PROJECTS_Parent` ON `J_LBR_PROJECTS` (`ParentID`);

-- Project classifications of the librarian. Read whole, the text is column 1.
-- The description column is our own choice.
CREATE TABLE `J_LBR_PROJECT_CLASS` (
    `Classification` VARCHAR(50) NOT NULL,
    `Description` VARCHAR(255),
    CONSTRAINT `PK_J_LBR_PROJECT_CLASS` PRIMARY KEY (`Classification`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Links of a document to another document (PrcOrFlow 'N') or to a GAF ('Y').
CREATE TABLE `J_LINK_V4` (
    `LnkKey` VARCHAR(20),
    `LnkName` VARCHAR(100),
    `LnkProc` VARCHAR(30),
    `LnkDB` VARCHAR(10),
    `PrcOrFlow` VARCHAR(1),
    `Title` VARCHAR(100)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_J_LINK_V4_LnkKey` ON `J_LINK_V4` (`LnkKey`);
CREATE INDEX `IX_J_LINK_V4_LnkProc` ON `J_LINK_V4` (`LnkProc`);

-- Outside files and programs attached to a document. Read whole, by position:
-- path (3), arguments (4) and kind (6, 1 = program) keep their places.
CREATE TABLE `J_OLE_V4` (
    `LnkKey` VARCHAR(20),
    `LnkName` VARCHAR(100),
    `OLEPath` VARCHAR(255),
    `OLEParams` VARCHAR(255),
    `Title` VARCHAR(100),
    `OLEType` INT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_J_OLE_V4_LnkKey` ON `J_OLE_V4` (`LnkKey`);

-- The one row of global parameters: feature switches, colours, print headers, security
-- thresholds, e-mail settings and the change-request counter DASNum.
-- Loaded by one SELECT in this exact column order.
CREATE TABLE `J_PARM` (
    `Company` VARCHAR(100),
    `JuvaAdmin` VARCHAR(50),
    `Ext` VARCHAR(20),
    `Hdr1` VARCHAR(100),
    `Hdr2` VARCHAR(100),
    `PrSecLvl` VARCHAR(10),
    `AutoRev` VARCHAR(1),
    `TrackAmend` VARCHAR(1),
    `ShowRead` VARCHAR(1),
    `PrintCover` VARCHAR(1),
    `DBVer` INT,
    `LogonFlow` VARCHAR(1),
    `LogFlowKey` VARCHAR(30),
    `AutoSave` VARCHAR(1),
    `ASinterval` INT,
    `WantCol` VARCHAR(1),
    `ChgCol` INT,
    `AutoClean` VARCHAR(1),
    `MailHost` VARCHAR(100),
    `JAimage` VARCHAR(255),
    `DASNum` INT,
    `LeftMargin` INT,
    `RightMargin` INT,
    `TopMargin` INT,
    `BottomMargin` INT,
    `Shelf` VARCHAR(1),
    `ShelfNum` INT,
    `ShelfAutoMan` VARCHAR(1),
    `ChgCol2` INT,
    `WantArch` VARCHAR(1),
    `EmailSecLvl` INT,
    `MailPort` INT,
    `ReturnEmail` VARCHAR(100),
    `TimeOn` VARCHAR(1),
    `TimeProc` INT,
    `AutoLogon` VARCHAR(1),
    `AutoRevGAF` VARCHAR(1),
    `AutoRevImage` VARCHAR(1),
    `ChgCol3` INT,
    `HeadRem` VARCHAR(1),
    `Freq` VARCHAR(1),
    `ShelfMonth` INT,
    `SysCurrency` VARCHAR(10),
    `SEQ_BATCH1` INT,
    `SEQ_BATCH2` INT,
    `SEQ_BATCH3` INT,
    `SEQ_BATCH4` INT,
    `Notify` VARCHAR(100),
    `SpecDir` VARCHAR(255),
    `ColBlue` INT,
    `ColRed` INT,
    `ColOrange` INT,
    `ColGreen` INT,
    `BatchID` INT,
    `CertificateNumber` INT,
    `OICADD` VARCHAR(1),
    `UseEmail` VARCHAR(1),
    `ViewAddendum` VARCHAR(1),
    `PrevCorr` VARCHAR(100),
    `KirvoSecurityBox` VARCHAR(1),
    `KirvoShowCheckSum` VARCHAR(1),
    `TrainNotifyPeriod` INT,
    `AuditRecords` INT,
    `Librarian_DIV` VARCHAR(3),
    `Librarian_Image` VARCHAR(255),
    `RUNLIBRARIAN` VARCHAR(1),
    `PRINT_TITLE` VARCHAR(1),
    `PRINT_REVNO` VARCHAR(1),
    `PRINT_HDR1` VARCHAR(1),
    `PRINT_HDR2` VARCHAR(1),
    `PRINT_EFFDATE` VARCHAR(1),
    `PRINT_REVDATE` VARCHAR(1),
    `PRINT_PREPBY` VARCHAR(1),
    `PRINT_APPBY` VARCHAR(1),
    `PRINT_FULLKEY` VARCHAR(1),
    `LibrarianColDistance` INT,
    `LibrarianPlacement` VARCHAR(20),
    `LibrarianHeight` INT,
    `LibrarianItemSize` INT,
    `LibrarianColHeightDistance` INT,
    `LibrarianItemBold` VARCHAR(1),
    `LibrarianItemItalic` VARCHAR(1),
    `LibrarianItemUnderline` VARCHAR(1),
    `LibrarianItemStrike` VARCHAR(1),
    `ActivateUserPublic` VARCHAR(1),
    `ActivateUserPrivate` VARCHAR(1),
    `ActivateProject` VARCHAR(1),
    `prn_RightMargin` VARCHAR(10),
    `prn_LeftMargin` VARCHAR(10),
    `prn_BottomMargin` VARCHAR(10),
    `prn_TopMargin` VARCHAR(10),
    `prn_HeaderDistance` VARCHAR(10),
    `prn_FooterDistance` VARCHAR(10),
    `prn_Orientation` VARCHAR(10),
    `prn_PaperSize` VARCHAR(10),
    `DASStopSameDay` VARCHAR(1),
    `LibIndexColDistance` INT,
    `LibIndexPlacement` VARCHAR(20),
    `LibIndexHeight` INT,
    `LibIndexItemSize` INT,
    `LibIndexColHeightDistance` INT,
    `LibIndexItemBold` VARCHAR(1),
    `LibIndexItemItalic` VARCHAR(1),
    `LibIndexItemUnderline` VARCHAR(1),
    `LibIndexItemStrike` VARCHAR(1),
    `prn_RightMarginLAND` VARCHAR(10),
    `prn_LeftMarginLAND` VARCHAR(10),
    `prn_BottomMarginLAND` VARCHAR(10),
    `prn_TopMarginLAND` VARCHAR(10),
    `prn_HeaderDistanceLAND` VARCHAR(10),
    `prn_FooterDistanceLAND` VARCHAR(10),
    `ProjectFlowBMP` VARCHAR(255),
    `CompanyLogo` VARCHAR(255),
    `PRINT_LOGO` VARCHAR(1),
    `ShelfLifeDivDep` VARCHAR(1),
    `AllowMacroPrint` VARCHAR(1),
    `DasLvl` INT,
    `PromptPrint` VARCHAR(1),
    `SysInfoForUsers` VARCHAR(1),
    `GAFMinutes` INT,
    `GRIDCOLORSCHEME` INT,
    `GAF800x600` INT,
    `GAFRES` VARCHAR(1),
    `MQXNumber` INT,
    `CCRecruitNoOfCompanies` INT,
    `SaveNewShelfLife` VARCHAR(10),
    `ShowGAFHints` VARCHAR(1),
    `ShowEMPartsOnReport` VARCHAR(1),
    `AdjustGAFResolution` VARCHAR(10),
    `SenderEmail` VARCHAR(100),
    `SMTPPassword` VARCHAR(100),
    `EMAPPNAME` VARCHAR(100),
    `TRNAPPNAME` VARCHAR(100),
    `EMVIEWALL` VARCHAR(1),
    `LOGOSIZE` VARCHAR(10),
    `repCondensed` VARCHAR(1),
    `forceHomePage` VARCHAR(1),
    `PRINT_DATEPRINTED` VARCHAR(1),
    `SecureMailOnly` VARCHAR(1),
    `MailSSL` VARCHAR(1),
    `DasRejectToDraft` VARCHAR(1),
    `SynonymnPrevAction` VARCHAR(100),
    `SynonymnPrevActionTaken` VARCHAR(100),
    `UseJEmailService` VARCHAR(1),
    `NearMissSynonymn` VARCHAR(100),
    `IgnoreNearMissInves12` VARCHAR(1),
    `AlertOIC` VARCHAR(1)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- One row per controlled copy sent to a printer. Inserted without a column list.
CREATE TABLE `J_PROC_CONTROL` (
    `ControlID` INT NOT NULL,
    `FullKey` VARCHAR(20),
    `TheUserID` VARCHAR(20),
    `ControlDate` DATETIME(3),
    `ControlCopyNumber` INT,
    CONSTRAINT `PK_J_PROC_CONTROL` PRIMARY KEY (`ControlID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_J_PROC_CONTROL_Date` ON `J_PROC_CONTROL` (`ControlDate`);

-- Pictures of a document. Exists only in a remote user's local database.
CREATE TABLE `J_PROC_DHTML_PICS_V4` (
    `FullKey` VARCHAR(20),
    `PictureName` VARCHAR(50),
    `DHTMLPicture` LONGBLOB
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_J_PROC_DHTML_PICS_V4_FullKey` ON `J_PROC_DHTML_PICS_V4` (`FullKey`);

-- Forms Online circulations (Status 0 prepared, 1 circulating, 2 completed).
-- Read whole, by position.
CREATE TABLE `J_PROC_FORMS` (
    `FORMS_ID` INT NOT NULL,
    `FullKey` VARCHAR(20),
    `Status` INT,
    `ArchiveFilePath` VARCHAR(255),
    `DateStarted` DATETIME,
    `TheFileBLOB` LONGBLOB,
    `Description` VARCHAR(255),
    `AutoReset` VARCHAR(1),
    CONSTRAINT `PK_J_PROC_FORMS` PRIMARY KEY (`FORMS_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_J_PROC_FORMS_FullKey` ON `J_PROC_FORMS` (`FullKey`, `Status`);

-- Participants of a circulation in their order (Seq), with their answers.
-- Read whole, by position.
CREATE TABLE `J_PROC_FORMS_USERS` (
    `FORMS_USERS_ID` INT NOT NULL,
    `FORMS_ID` INT,
    `TheUserId` VARCHAR(20),
    `Seq` INT,
    `Status` INT,
    `Comments` LONGTEXT,
    `CommentDate` DATETIME,
    CONSTRAINT `PK_J_PROC_FORMS_USERS` PRIMARY KEY (`FORMS_USERS_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_J_PROC_FORMS_USERS_Form` ON `J_PROC_FORMS_USERS` (`FORMS_ID`, `Seq`);
CREATE INDEX `IX_J_PROC_FORMS_USERS_User` ON `J_PROC_FORMS_USERS` (`TheUserId`, `Status`);

-- Procedure documents: the stored file with its revision data. Read whole, by position,
-- so the order of the columns is fixed. Positions 42 to 45 hold the PDF option switch
-- and value and the restricted e-mail switch and address.
CREATE TABLE `J_PROC_V4` (
    `PrcKey` VARCHAR(9) NOT NULL,
    `RefNo` SMALLINT NOT NULL,
    `ISO` VARCHAR(20),
    `EffDate` DATETIME,
    `RevDate` DATETIME,
    `RevNo` SMALLINT,
    `PrepBy` VARCHAR(20),
    `AppBy` VARCHAR(20),
    `Hdr1` VARCHAR(100),
    `Hdr2` VARCHAR(100),
    `Title` VARCHAR(100),
    `TheFileData` LONGBLOB,
    `Deleted` VARCHAR(1),
    `Div` VARCHAR(3),
    `Dep` VARCHAR(3),
    `Wfl` VARCHAR(3),
    `FullKey` VARCHAR(20) NOT NULL,
    `ReadOnly` VARCHAR(1),
    `Shelf` DATETIME,
    `ShelfStat` INT,
    `RemoteVer` INT,
    `USESELECT` VARCHAR(1),
    `TheFileType` VARCHAR(10),
    `CONVERTSTATUS` VARCHAR(10),
    `ExcelSheets` INT,
    `ExcelDisplay` VARCHAR(1),
    `KEYWORDS` VARCHAR(10),
    `RightMargin` VARCHAR(1),
    `LeftMargin` VARCHAR(1),
    `BottomMargin` VARCHAR(1),
    `TopMargin` VARCHAR(1),
    `HeaderDistance` VARCHAR(1),
    `FooterDistance` VARCHAR(1),
    `Orientation` VARCHAR(1),
    `PaperSize` VARCHAR(1),
    `prn_UseProcSettings` VARCHAR(1),
    `ShowHTMLInWORD` VARCHAR(1),
    `NoOfPages` INT,
    `ControlCopy` VARCHAR(1),
    `ControlCopyNumber` INT,
    `UseAsTemplate` VARCHAR(1),
    `PDFOption` VARCHAR(1),
    `PDFOptionValue` INT,
    `EmailRestricted` VARCHAR(1),
    `EmailRestrictedTo` VARCHAR(100),
    `RedirectOLE` VARCHAR(255),
    `DASRedirect` VARCHAR(1),
    `InternalKeywords` VARCHAR(255),
    `ShelfDateStatic` VARCHAR(1),
    CONSTRAINT `PK_J_PROC_V4` PRIMARY KEY (`FullKey`),
    CONSTRAINT `UQ_J_PROC_V4_PrcKey` UNIQUE (`PrcKey`, `RefNo`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_J_PROC_V4_Structure` ON `J_PROC_V4` (`Div`, `Dep`, `Wfl`, `RefNo`);
-- The structure tree and listings read and count a workflow's undeleted documents:
-- this index answers both without reading the rows (which hold the document files).
CREATE INDEX `IX_J_PROC_V4_Workflow` ON `J_PROC_V4` (`Div`, `Dep`, `Wfl`, `Deleted`, `PrcKey`, `RefNo`, `FullKey`, `Title`, `EffDate`);
-- The expiry counts and lists find documents by their fixed shelf date without reading the rows.
CREATE INDEX `IX_J_PROC_V4_Expiry` ON `J_PROC_V4` (`ShelfDateStatic`, `Shelf`, `Div`, `Dep`, `Wfl`, `FullKey`, `Title`);
-- The review and status reports read their columns from this index, not from the rows.
CREATE INDEX `IX_J_PROC_V4_Report` ON `J_PROC_V4` (`Deleted`, `Div`, `Dep`, `Wfl`, `FullKey`, `Shelf`, `ShelfStat`, `RefNo`, `PrcKey`, `EffDate`, `RevDate`, `RevNo`, `Title`);
-- The global search compares titles, keywords, references and the internal keyword text of
-- every document it may show: this index holds them all, so the rows (and the document
-- files stored before the later columns) are never read.
CREATE INDEX `IX_J_PROC_V4_Search` ON `J_PROC_V4` (`Deleted`, `Div`, `Dep`, `Wfl`, `FullKey`, `Title`, `KEYWORDS`, `ISO`, `InternalKeywords`);

-- Scratch lines of the structure listing, shared as J_DREP1_V4 (inserted by position).
-- This program keeps its own lines in J_SREP_RUN.
CREATE TABLE `J_SREP` (
    `Division` VARCHAR(100),
    `Department` VARCHAR(100),
    `Workflow` VARCHAR(100),
    `RefNo` VARCHAR(20),
    `Title` VARCHAR(100),
    `SeqNo` INT,
    `EffDate` DATETIME
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- This program's scratch lines of the structure listing: the columns of J_SREP, then
-- RunID and RunStarted (as J_DREP1_V4_RUN). SeqNo is the running line number of one run.
CREATE TABLE `J_SREP_RUN` (
    `Division` VARCHAR(100),
    `Department` VARCHAR(100),
    `Workflow` VARCHAR(100),
    `RefNo` VARCHAR(20),
    `Title` VARCHAR(100),
    `SeqNo` INT,
    `EffDate` DATETIME,
    `RunID` VARCHAR(38),
    `RunStarted` DATETIME
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_J_SREP_RUN_RunID` ON `J_SREP_RUN` (`RunID`);

-- Audit trail: one row per recorded action, from this program and its sibling modules.
-- TheDate is text "yyyy/mm/dd", TheTime the long time text.
CREATE TABLE `J_SYSTEM_AUDIT` (
    `Audit_ID` INT NOT NULL,
    `TheModule` VARCHAR(20),
    `TheScreenCode` VARCHAR(40),
    `TheUserID` VARCHAR(20),
    `TheDate` VARCHAR(10),
    `TheTime` VARCHAR(10),
    `WhatWasDone` VARCHAR(35),
    `MoreDetails` LONGTEXT,
    CONSTRAINT `PK_J_SYSTEM_AUDIT` PRIMARY KEY (`Audit_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_J_SYSTEM_AUDIT_UserDate` ON `J_SYSTEM_AUDIT` (`TheUserID`, `TheDate`);

-- Path mapping: a path beginning with column 1 has that prefix replaced by column 2.
-- Read whole, by position. The column names and the key are our own choice.
CREATE TABLE `J_UNC` (
    `PathPrefix` VARCHAR(255),
    `MappedPath` VARCHAR(255),
    `UNC_ID` INT NOT NULL,
    CONSTRAINT `PK_J_UNC` PRIMARY KEY (`UNC_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- A user's acknowledgement of an expired document for the shelf date it names.
CREATE TABLE `J_USER_EXPIRY` (
    `USER_EXPIRY_ID` INT NOT NULL,
    `TheUserID` VARCHAR(20),
    `FullKey` VARCHAR(20),
    `ExpiryDate` DATETIME,
    CONSTRAINT `PK_J_USER_EXPIRY` PRIMARY KEY (`USER_EXPIRY_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_J_USER_EXPIRY_User` ON `J_USER_EXPIRY` (`TheUserID`, `FullKey`);

-- Users, maintained by the administration program. This program writes only ThePassword.
CREATE TABLE `J_USER_V4` (
    `TheUserID` VARCHAR(20) NOT NULL,
    `ThePassword` VARCHAR(50),
    `DisplayName` VARCHAR(100),
    `SecLvl` INT,
    `Email` VARCHAR(100),
    `AUTOLOGON` VARCHAR(1),
    `UserNetworkID` VARCHAR(50),
    `LogFlowKey` VARCHAR(30),
    `RemoteUser` VARCHAR(1),
    `JobTitle` VARCHAR(100),
    CONSTRAINT `PK_J_USER_V4` PRIMARY KEY (`TheUserID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Committee membership. Read whole: Comm is column 1, TheUserID column 2.
CREATE TABLE `J_USRCOM_V4` (
    `Comm` VARCHAR(20) NOT NULL,
    `TheUserID` VARCHAR(20) NOT NULL,
    CONSTRAINT `PK_J_USRCOM_V4` PRIMARY KEY (`Comm`, `TheUserID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_J_USRCOM_V4_User` ON `J_USRCOM_V4` (`TheUserID`);

-- Divisions (by name) a user belongs to.
CREATE TABLE `J_USRDIV_V4` (
    `TheUserID` VARCHAR(20) NOT NULL,
    `Division` VARCHAR(100) NOT NULL,
    CONSTRAINT `PK_J_USRDIV_V4` PRIMARY KEY (`TheUserID`, `Division`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Workflows of a department. Read whole by the report filters: Abbr is column 3,
-- Workflow column 4. Abbreviations and names are unique within the department.
CREATE TABLE `J_WFL` (
    `Div` VARCHAR(3) NOT NULL,
    `Dep` VARCHAR(3) NOT NULL,
    `Abbr` VARCHAR(3) NOT NULL,
    `Workflow` VARCHAR(100) NOT NULL,
    `SecLvl` INT,
    `SeqNo` INT,
    CONSTRAINT `PK_J_WFL` PRIMARY KEY (`Div`, `Dep`, `Abbr`),
    CONSTRAINT `UQ_J_WFL_Name` UNIQUE (`Div`, `Dep`, `Workflow`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Audits of the event module (read only). The key column is our own choice.
CREATE TABLE `M_AUDIT` (
    `AUDIT_ID` INT NOT NULL,
    `STATUS` VARCHAR(20),
    `Auditee` VARCHAR(20),
    `ActionPerson` VARCHAR(20),
    `ApprovalManager` VARCHAR(20),
    `ISDEL` VARCHAR(1),
    CONSTRAINT `PK_M_AUDIT` PRIMARY KEY (`AUDIT_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Branding: read whole, by position: brand name (1), logo file (2), product title (6).
-- Columns 3 to 5 are not read by this program. Their names are our own choice.
CREATE TABLE `M_BADGE` (
    `BrandName` VARCHAR(50),
    `BrandLogoFile` VARCHAR(255),
    `BrandIconFile` VARCHAR(255),
    `BrandSplashFile` VARCHAR(255),
    `BrandURL` VARCHAR(255),
    `ProductTitleText` VARCHAR(100)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Answer texts of the call-centre scripts (read only).
CREATE TABLE `M_CC_ANSWER` (
    `AnswerID` INT NOT NULL,
    `TheAnswer` VARCHAR(255),
    `TheAction` VARCHAR(255),
    CONSTRAINT `PK_M_CC_ANSWER` PRIMARY KEY (`AnswerID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Records saved by the grid editor frame of a GAF workflow.
CREATE TABLE `M_CC_GAF_GRID` (
    `GAFGRID_ID` INT NOT NULL,
    `Division` VARCHAR(3),
    `Department` VARCHAR(3),
    `Workflow` VARCHAR(3),
    `TheUser` VARCHAR(20),
    `CaptureDate` VARCHAR(10),
    `CaptureTime` VARCHAR(5),
    `TheTitle` VARCHAR(100),
    `MaintDesc` LONGTEXT,
    CONSTRAINT `PK_M_CC_GAF_GRID` PRIMARY KEY (`GAFGRID_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Records saved by the text editor frame of a GAF workflow.
CREATE TABLE `M_CC_GAF_TEXT` (
    `GAFTEXT_ID` INT NOT NULL,
    `Division` VARCHAR(3),
    `Department` VARCHAR(3),
    `Workflow` VARCHAR(3),
    `TheUser` VARCHAR(20),
    `CaptureDate` VARCHAR(10),
    `CaptureTime` VARCHAR(5),
    `TheTitle` VARCHAR(100),
    `MaintDesc` LONGTEXT,
    CONSTRAINT `PK_M_CC_GAF_TEXT` PRIMARY KEY (`GAFTEXT_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Question texts of the call-centre scripts (read only). Read whole, by position.
CREATE TABLE `M_CC_QUESTION` (
    `QuestionID` INT NOT NULL,
    `TheQuestion` VARCHAR(1000),
    CONSTRAINT `PK_M_CC_QUESTION` PRIMARY KEY (`QuestionID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Call-centre scripts with their first question and three levels (read only).
-- Read whole, by position.
CREATE TABLE `M_CC_SCRIPT` (
    `ScriptID` INT NOT NULL,
    `ScriptName` VARCHAR(100),
    `ScriptQuestionID` INT,
    `Level1` INT,
    `Level2` INT,
    `Level3` INT,
    CONSTRAINT `PK_M_CC_SCRIPT` PRIMARY KEY (`ScriptID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Answers offered to a script question and where each leads (read only).
CREATE TABLE `M_CC_SCRIPT_ANSWER` (
    `ScriptAnswerID` INT NOT NULL,
    `AnswerID` INT,
    `ScriptQuestionID` INT,
    `FollowScriptQuestionID` INT,
    `AnswerFunction` VARCHAR(50),
    `AnswerSequence` INT,
    `AnswerWeatherPattern` INT,
    `FollowScriptID` INT,
    `NotesMandatory` VARCHAR(1),
    CONSTRAINT `PK_M_CC_SCRIPT_ANSWER` PRIMARY KEY (`ScriptAnswerID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_M_CC_SCRIPT_ANSWER_Question` ON `M_CC_SCRIPT_ANSWER` (`ScriptQuestionID`, `AnswerSequence`);

-- Questions placed in a script (read only). Read whole, by position.
CREATE TABLE `M_CC_SCRIPT_QUESTION` (
    `ScriptQuestionID` INT NOT NULL,
    `QuestionID` INT,
    CONSTRAINT `PK_M_CC_SCRIPT_QUESTION` PRIMARY KEY (`ScriptQuestionID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- One row per answered script question. SessionID groups the answers of one run.
CREATE TABLE `M_CC_SCRIPT_RESULT` (
    `ScriptResultID` INT NOT NULL,
    `ScriptID` INT,
    `ScriptQuestion` LONGTEXT,
    `ScriptAnswer` VARCHAR(255),
    `ScriptInserted` LONGTEXT,
    `TheUserID` VARCHAR(20),
    `TheGAFFlwKey` VARCHAR(30),
    `EnterDate` VARCHAR(10),
    `EnterTime` VARCHAR(5),
    `SessionID` INT,
    CONSTRAINT `PK_M_CC_SCRIPT_RESULT` PRIMARY KEY (`ScriptResultID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_M_CC_SCRIPT_RESULT_Date` ON `M_CC_SCRIPT_RESULT` (`EnterDate`);

-- Entries of a user's calendar. Read whole, by position.
CREATE TABLE `M_CC_USER_CALENDAR` (
    `UserCalendar_ID` INT NOT NULL,
    `CalendarType` VARCHAR(1),
    `CalendarDate` VARCHAR(10),
    `TheUserID` VARCHAR(20),
    `LinkToUse` VARCHAR(50),
    `AnySupportInfo` VARCHAR(255),
    `Title` VARCHAR(100),
    `OriginatedFrom` VARCHAR(100),
    `ExtraText` LONGTEXT,
    `CalendarTime` VARCHAR(5),
    CONSTRAINT `PK_M_CC_USER_CALENDAR` PRIMARY KEY (`UserCalendar_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_M_CC_USER_CALENDAR_UserDate` ON `M_CC_USER_CALENDAR` (`TheUserID`, `CalendarDate`);

-- Complaints of the event module (read only). Dates and times are texts.
-- The key column is our own choice.
CREATE TABLE `M_COMPLAINT` (
    `COMPLAINT_ID` INT NOT NULL,
    `CaseNo` VARCHAR(20),
    `ComplainantName` VARCHAR(100),
    `ComplainantSurname` VARCHAR(100),
    `DateOfIncident` VARCHAR(10),
    `TimeOfIncident` VARCHAR(10),
    `TakenBy` VARCHAR(20),
    `InsidentInvestigator` VARCHAR(20),
    `OfficialInCharge` VARCHAR(20),
    `STATUS` VARCHAR(20),
    `ISDEL` VARCHAR(1),
    CONSTRAINT `PK_M_COMPLAINT` PRIMARY KEY (`COMPLAINT_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Queue of outgoing mails, sent and removed by the e-mail service. The first four
-- columns are read by position and must stay first, in this order.
CREATE TABLE `M_EMAIL` (
    `TOADDRESS` VARCHAR(100),
    `FROMNAME` VARCHAR(100),
    `SUBJECT` VARCHAR(255),
    `BODY` LONGTEXT,
    `id_email` INT NOT NULL,
    CONSTRAINT `PK_M_EMAIL` PRIMARY KEY (`id_email`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Files attached to queued mails.
CREATE TABLE `M_EMAILATTACHMENT` (
    `id_emailAttachment` INT NOT NULL,
    `id_email` INT,
    `emailAttachmentName` VARCHAR(255),
    `emailAttachment` LONGBLOB,
    CONSTRAINT `PK_M_EMAILATTACHMENT` PRIMARY KEY (`id_emailAttachment`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_M_EMAILATTACHMENT_Mail` ON `M_EMAILATTACHMENT` (`id_email`);

-- Saved GAF routes: a user's ordered list of GAF keys, separated by commas.
CREATE TABLE `M_GAF_ROUTE` (
    `GAFRouteID` INT NOT NULL,
    `GAFRouteDesc` VARCHAR(100),
    `GAFsOnRoute` LONGTEXT,
    `TheUserID` VARCHAR(20),
    CONSTRAINT `PK_M_GAF_ROUTE` PRIMARY KEY (`GAFRouteID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Incidents of the event module (read only). Dates and times are texts.
-- The key column is our own choice.
CREATE TABLE `M_INSIDENT1` (
    `INSIDENT_ID` INT NOT NULL,
    `CaseNo` VARCHAR(20),
    `ComplainantName` VARCHAR(100),
    `ComplainantSurname` VARCHAR(100),
    `DateOfIncident` VARCHAR(10),
    `TimeOfIncident` VARCHAR(10),
    `TakenBy` VARCHAR(20),
    `Investigator` VARCHAR(20),
    `OfficialInCharge` VARCHAR(20),
    `STATUS` VARCHAR(20),
    `ISDEL` VARCHAR(1),
    CONSTRAINT `PK_M_INSIDENT1` PRIMARY KEY (`INSIDENT_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Insurance cases of the event module (read only). Dates and times are texts.
CREATE TABLE `M_INSURANCE1` (
    `INSURANCE_ID` INT NOT NULL,
    `CaseNo` VARCHAR(20),
    `ComplainantName` VARCHAR(100),
    `ComplainantSurname` VARCHAR(100),
    `DateOfIncident` VARCHAR(10),
    `TimeOfIncident` VARCHAR(10),
    `TakenBy` VARCHAR(20),
    `STATUS` VARCHAR(20),
    `ISDEL` VARCHAR(1),
    CONSTRAINT `PK_M_INSURANCE1` PRIMARY KEY (`INSURANCE_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Investigators of an insurance case (read only). The key column is our own choice.
CREATE TABLE `M_INSURANCE2` (
    `INSURANCE2_ID` INT NOT NULL,
    `INSURANCE_ID` INT,
    `Investigator` VARCHAR(20),
    `OfficialInCharge` VARCHAR(20),
    CONSTRAINT `PK_M_INSURANCE2` PRIMARY KEY (`INSURANCE2_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_M_INSURANCE2_Case` ON `M_INSURANCE2` (`INSURANCE_ID`);

-- Negotiators of an insurance case (read only). The key column is our own choice.
CREATE TABLE `M_INSURANCE3` (
    `INSURANCE3_ID` INT NOT NULL,
    `INSURANCE_ID` INT,
    `NegNameID` VARCHAR(20),
    `NoNegNameID` VARCHAR(20),
    CONSTRAINT `PK_M_INSURANCE3` PRIMARY KEY (`INSURANCE3_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_M_INSURANCE3_Case` ON `M_INSURANCE3` (`INSURANCE_ID`);

-- Module switches of the installation (one row). Read whole, by position:
-- column 1 the event module, column 4 the training module. Columns 2 and 3 are
-- not read by this program. Their names are our own choice.
CREATE TABLE `M_MODULE_V4` (
    `EVENTMANAGER` VARCHAR(1),
    `LIBRARIAN` VARCHAR(1),
    `CALLCENTRE` VARCHAR(1),
    `TRAINING` VARCHAR(1),
    `BADGING` VARCHAR(1),
    `MQXCLIENT` VARCHAR(1)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Sites of the event module (read only): one row per site member. Column 5 is the
-- member whose items the site manager also sees. Columns other than SITEMANAGER are our own choice.
CREATE TABLE `M_SITE` (
    `SITE_ID` INT NOT NULL,
    `SiteName` VARCHAR(100),
    `SiteDescription` VARCHAR(255),
    `SITEMANAGER` VARCHAR(20),
    `SiteUserID` VARCHAR(20),
    CONSTRAINT `PK_M_SITE` PRIMARY KEY (`SITE_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_M_SITE_Manager` ON `M_SITE` (`SITEMANAGER`);

-- Compulsory-training reminders of the training module (read only). Read whole:
-- column 1 the number, column 8 the type. Columns not named by this program are our own choice.
CREATE TABLE `M_TRAIN_COMPULSARY` (
    `CompulsaryID` INT NOT NULL,
    `CourseID` INT,
    `CourseTitle` VARCHAR(100),
    `TrainUserID` VARCHAR(20),
    `AssignedBy` VARCHAR(20),
    `AssignedDate` VARCHAR(10),
    `Remarks` VARCHAR(255),
    `FreqType` VARCHAR(10),
    `FreqNote` VARCHAR(255),
    `FREQDEFINED` VARCHAR(1),
    CONSTRAINT `PK_M_TRAIN_COMPULSARY` PRIMARY KEY (`CompulsaryID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_M_TRAIN_COMPULSARY_User` ON `M_TRAIN_COMPULSARY` (`TrainUserID`);

-- Weekdays of a daily training reminder (read only). Layout as J_FREQDAILY.
CREATE TABLE `M_TRAIN_FREQDAILY` (
    `CompulsaryID` INT,
    `TheWeekDay` VARCHAR(10)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_M_TRAIN_FREQDAILY_Id` ON `M_TRAIN_FREQDAILY` (`CompulsaryID`);

-- Rules of a monthly training reminder (read only). Layout as J_FREQMONTHLY,
-- except that the day of the month is text.
CREATE TABLE `M_TRAIN_FREQMONTHLY` (
    `CompulsaryID` INT,
    `WeekNo` INT,
    `TheWeekDay` VARCHAR(10),
    `LastDay` VARCHAR(1),
    `FirstDay` VARCHAR(1),
    `DayOfMonth` VARCHAR(10)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_M_TRAIN_FREQMONTHLY_Id` ON `M_TRAIN_FREQMONTHLY` (`CompulsaryID`);

-- Weekday of a weekly training reminder (read only). Layout as J_FREQWEEKLY.
CREATE TABLE `M_TRAIN_FREQWEEKLY` (
    `CompulsaryID` INT,
    `TheWeekDay` VARCHAR(10)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_M_TRAIN_FREQWEEKLY_Id` ON `M_TRAIN_FREQWEEKLY` (`CompulsaryID`);

-- Rules of a yearly training reminder (read only). Layout as J_FREQYEARLY,
-- except that the day of the month is text.
CREATE TABLE `M_TRAIN_FREQYEARLY` (
    `CompulsaryID` INT,
    `WeekNo` INT,
    `TheWeekDay` VARCHAR(10),
    `TheMonth` VARCHAR(10),
    `LastDay` VARCHAR(1),
    `FirstDay` VARCHAR(1),
    `DayOfMonth` VARCHAR(10),
    `UseYears` VARCHAR(1),
    `YearInterval` INT,
    `StartYear` INT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_M_TRAIN_FREQYEARLY_Id` ON `M_TRAIN_FREQYEARLY` (`CompulsaryID`);

-- Courses a user is booked on, with the date from which to warn (read only).
-- Dates are texts. The key and course columns are our own choice.
CREATE TABLE `M_TRAIN_FUTURE` (
    `FUTURE_ID` INT NOT NULL,
    `TrainUserID` VARCHAR(20),
    `CourseID` INT,
    `CourseDate` VARCHAR(20),
    `WarnDate` VARCHAR(20),
    CONSTRAINT `PK_M_TRAIN_FUTURE` PRIMARY KEY (`FUTURE_ID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE INDEX `IX_M_TRAIN_FUTURE_User` ON `M_TRAIN_FUTURE` (`TrainUserID`);
