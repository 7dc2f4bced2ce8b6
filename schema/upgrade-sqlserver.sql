-- Upgrade of a SQL Server database that an earlier version of the suite made: adds what
-- this version needs and that database lacks, the RunID and RunStarted columns of the
-- shared scratch tables with their indexes. No row is changed or removed; what the
-- database has already is left as it is, so the script may run more than once.
-- Run it once against the suite's database, with the program closed on every machine:
--     sqlcmd -S SERVER -d DATABASE -i upgrade-sqlserver.sql
IF COL_LENGTH('J_DREP1_V4', 'RunID') IS NULL ALTER TABLE [J_DREP1_V4] ADD [RunID] NVARCHAR(38);
GO
IF COL_LENGTH('J_DREP1_V4', 'RunStarted') IS NULL ALTER TABLE [J_DREP1_V4] ADD [RunStarted] DATETIME;
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'IX_J_DREP1_V4_RunID') CREATE INDEX [IX_J_DREP1_V4_RunID] ON [J_DREP1_V4] ([RunID]);
GO

IF COL_LENGTH('J_DREP2', 'RunID') IS NULL ALTER TABLE [J_DREP2] ADD [RunID] NVARCHAR(38);
GO
IF COL_LENGTH('J_DREP2', 'RunStarted') IS NULL ALTER TABLE [J_DREP2] ADD [RunStarted] DATETIME;
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'IX_J_DREP2_RunID') CREATE INDEX [IX_J_DREP2_RunID] ON [J_DREP2] ([RunID]);
GO

IF COL_LENGTH('J_SREP', 'RunID') IS NULL ALTER TABLE [J_SREP] ADD [RunID] NVARCHAR(38);
GO
IF COL_LENGTH('J_SREP', 'RunStarted') IS NULL ALTER TABLE [J_SREP] ADD [RunStarted] DATETIME;
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'IX_J_SREP_RunID') CREATE INDEX [IX_J_SREP_RunID] ON [J_SREP] ([RunID]);
GO
