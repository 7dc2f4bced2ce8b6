-- Upgrade of a SQL Server database that an earlier version made: creates what this
-- version needs and that database lacks, the program's own scratch tables
-- (J_DREP1_V4_RUN, J_DREP2_RUN, J_SREP_RUN) with their indexes. No other table is
-- changed, no row is changed or removed, and what the database has already is left as
-- it is, so the script may run more than once.
-- Run it once against the suite's database, with the program closed on every machine:
--     sqlcmd -S SERVER -d DATABASE -i upgrade-sqlserver.sql
-- A database that an earlier version of this program upgraded also carries RunID and
-- RunStarted in J_DREP1_V4, J_DREP2 and J_SREP, which stops the suite's other clients
-- from writing to them. This script leaves them there: that version needs them while it
-- still runs. Once no machine runs it, drop-run-columns-sqlserver.sql removes them.
IF OBJECT_ID('J_DREP1_V4_RUN', 'U') IS NULL CREATE TABLE [J_DREP1_V4_RUN] (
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
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'IX_J_DREP1_V4_RUN_RunID') CREATE INDEX [IX_J_DREP1_V4_RUN_RunID] ON [J_DREP1_V4_RUN] ([RunID]);
GO

IF OBJECT_ID('J_DREP2_RUN', 'U') IS NULL CREATE TABLE [J_DREP2_RUN] (
    [Status] NVARCHAR(20),
    [FullKey] NVARCHAR(20),
    [RevNo] INT,
    [EffDate] DATETIME,
    [RevDate] DATETIME,
    [Title] NVARCHAR(100),
    [RunID] NVARCHAR(38),
    [RunStarted] DATETIME
);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'IX_J_DREP2_RUN_RunID') CREATE INDEX [IX_J_DREP2_RUN_RunID] ON [J_DREP2_RUN] ([RunID]);
GO

IF OBJECT_ID('J_SREP_RUN', 'U') IS NULL CREATE TABLE [J_SREP_RUN] (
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
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'IX_J_SREP_RUN_RunID') CREATE INDEX [IX_J_SREP_RUN_RunID] ON [J_SREP_RUN] ([RunID]);
GO
