-- For a MariaDB database that an earlier version of this program upgraded: drops the
-- RunID and RunStarted columns (and their indexes) that it added to the shared scratch
-- tables J_DREP1_V4, J_DREP2 and J_SREP, so that those tables have their own columns
-- again and the suite's other clients, which insert by position, can write to them. The
-- rows are kept with their other columns. This version keeps its rows in tables of its
-- own (see upgrade-mariadb.sql) and needs no column of these.
-- Run it once no machine runs that earlier version (it cannot report without them):
--     mariadb -h HOST -u USER -p DATABASE < drop-run-columns-mariadb.sql
DROP INDEX IF EXISTS `IX_J_DREP1_V4_RunID` ON `J_DREP1_V4`;
ALTER TABLE `J_DREP1_V4` DROP COLUMN IF EXISTS `RunID`, DROP COLUMN IF EXISTS `RunStarted`;

DROP INDEX IF EXISTS `IX_J_DREP2_RunID` ON `J_DREP2`;
ALTER TABLE `J_DREP2` DROP COLUMN IF EXISTS `RunID`, DROP COLUMN IF EXISTS `RunStarted`;

DROP INDEX IF EXISTS `IX_J_SREP_RunID` ON `J_SREP`;
ALTER TABLE `J_SREP` DROP COLUMN IF EXISTS `RunID`, DROP COLUMN IF EXISTS `RunStarted`;
