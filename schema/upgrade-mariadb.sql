-- Upgrade of a MariaDB database that an earlier version of the suite made: adds what this
-- version needs and that database lacks, the RunID and RunStarted columns of the shared
-- scratch tables with their indexes. No row is changed or removed; what the database has
-- already is left as it is, so the script may run more than once.
-- Run it once against the suite's database, with the program closed on every machine:
--     mariadb -h HOST -u USER -p DATABASE < upgrade-mariadb.sql
ALTER TABLE `J_DREP1_V4` ADD COLUMN IF NOT EXISTS `RunID` VARCHAR(38), ADD COLUMN IF NOT EXISTS `RunStarted` DATETIME;
CREATE INDEX IF NOT EXISTS `IX_J_DREP1_V4_RunID` ON `J_DREP1_V4` (`RunID`);

ALTER TABLE `J_DREP2` ADD COLUMN IF NOT EXISTS `RunID` VARCHAR(38), ADD COLUMN IF NOT EXISTS `RunStarted` DATETIME;
CREATE INDEX IF NOT EXISTS `IX_J_DREP2_RunID` ON `J_DREP2` (`RunID`);

ALTER TABLE `J_SREP` ADD COLUMN IF NOT EXISTS `RunID` VARCHAR(38), ADD COLUMN IF NOT EXISTS `RunStarted` DATETIME;
CREATE INDEX IF NOT EXISTS `IX_J_SREP_RunID` ON `J_SREP` (`RunID`);
