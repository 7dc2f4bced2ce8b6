-- For a SQL Server database that an earlier version of this program upgraded: drops the
-- RunID and RunStarted columns (and their indexes) that it added to the shared scratch
-- tables J_DREP1_V4, J_DREP2 and J_SREP, so that those tables have their own columns
-- again and the suite's other clients, which insert by position, can write to them. The
-- rows are kept with their other columns. This version keeps its rows in tables of its
-- own (see upgrade-sqlserver.sql) and needs no column of these.
-- Run it once no machine runs that earlier version (it cannot report without them):
--     sqlcmd -S SERVER -d DATABASE -i drop-run-columns-sqlserver.sql
IF EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'IX_J_DREP1_V4_RunID') DROP INDEX [IX_J_DREP1_V4_RunID] ON [J_DREP1_V4];
GO
IF COL_LENGTH('J_DREP1_V4', 'RunID') IS NOT NULL ALTER TABLE [J_DREP1_V4] DROP COLUMN [RunID];
GO
IF COL_LENGTH('J_DREP1_V4', 'RunStarted') IS NOT NULL ALTER TABLE [J_DREP1_V4] DROP COLUMN [RunStarted];
GO

IF EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'IX_J_DREP2_RunID') DROP INDEX [IX_J_DREP2_RunID] ON [J_DREP2];
GO
IF COL_LENGTH('J_DREP2', 'RunID') IS NOT NULL ALTER TABLE [J_DREP2] DROP COLUMN [RunID];
GO
IF COL_LENGTH('J_DREP2', 'RunStarted') IS NOT NULL ALTER TABLE [J_DREP2] DROP COLUMN [RunStarted];
GO

IF EXISTS (SELECT 1 FROM sys.indexes WHERE name = 'IX_J_SREP_RunID') DROP INDEX [IX_J_SREP_RunID] ON [J_SREP];
GO
IF COL_LENGTH('J_SREP', 'RunID') IS NOT NULL ALTER TABLE [J_SREP] DROP COLUMN [RunID];
GO
IF COL_LENGTH('J_SREP', 'RunStarted') IS NOT NULL ALTER TABLE [J_SREP] DROP COLUMN [RunStarted];
GO
